#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

namespace doral {
class ModuleObject;
}

namespace plova {

// The folder on disk of the task in "plova.project.task._edit", and the files
// its commit would delete. Until the task page commits, the task's modules stay
// in the folder of the name its list row has (a rename in the task step only
// renames the record), so that is the folder a step reads; a new task has no
// row and its own name.
//
// The commit deletes every file of the task folder that no file entry names,
// whatever its kind; a step whose Next leads to that commit asks first.
class PLOVA_EXPORT TaskFolder
{
    Q_DECLARE_TR_FUNCTIONS(plova::TaskFolder)

public:
    // The task name whose folder is on disk; empty when there is none.
    static QString diskName(const doral::ModuleObject *edit);
    // Its folder (ending in "/"); empty when there is no name.
    static QString diskPath(const doral::ModuleObject *edit);

    // The names of the files in folder that the commit would delete: those whose
    // base name (up to the first dot, and up to the last) is not among kept.
    static QStringList strayFiles(const QString &folder, const QStringList &kept);
    // The base names an entry list keeps on disk: each entry's name and, for a
    // renamed entry, the name its file has until the commit renames it.
    static QStringList keptNames(const doral::ModuleObject *files);
    // The base names (up to the first dot) of the ".mod" files of folder, links left out.
    static QStringList moduleNames(const QString &folder);
    // Adds the ".mod" files of folder, links left out, to files (file name -> base name; the
    // map's order is the listing's): what moduleNames gives for several folders merged.
    static void addModuleFiles(const QString &folder, QMap<QString, QString> *files);
    // addModuleFiles for the folder open at folder, listed through that descriptor: a folder
    // reached without a path (a staged copy in a scratch folder held open).
    static void addModuleFiles(int folder, QMap<QString, QString> *files);
    // Brings a task's file entries in line with the module names on disk: entries whose
    // name is not among them go, a name without an entry gets one (empty description),
    // activated so that its row is drawn. kept (when given) is called for every entry that
    // stays, appended for every new one.
    static void syncEntries(QObject *changer, doral::ModuleObject *files, const QStringList &onDisk,
        const std::function<void(doral::ModuleObject *entry)> &kept = {},
        const std::function<void(doral::ModuleObject *entry)> &appended = {});
    // True at once when nothing is to be deleted; otherwise asks, naming every
    // file, and is true only on Ok.
    static bool confirmRemoval(const QStringList &fileNames);
};

// TaskFolder::syncEntries a slice at a time: a task of thousands of modules is not brought in
// line in one hold of the GUI thread. The list must not change between slices but through
// it; a list that goes ends the work.
class PLOVA_EXPORT TaskEntrySync
{
public:
    TaskEntrySync(QObject *changer, doral::ModuleObject *files, const QStringList &onDisk,
        const std::function<void(doral::ModuleObject *entry)> &kept = {},
        const std::function<void(doral::ModuleObject *entry)> &appended = {});

    // Works for about budgetMs; true once the entries are in line.
    bool step(int budgetMs);

private:
    QObject *m_changer;
    QPointer<doral::ModuleObject> m_files;
    QStringList m_onDisk;
    QSet<QString> m_onDiskSet;
    QSet<QString> m_listed;
    std::function<void(doral::ModuleObject *)> m_kept;
    std::function<void(doral::ModuleObject *)> m_appended;
    int m_checkAt;  // the entry looked at next, from the last one down; -1: all looked at
    int m_appendAt = 0; // the next name of m_onDisk
};

} // namespace plova
