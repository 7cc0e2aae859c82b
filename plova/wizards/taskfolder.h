#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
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

} // namespace plova
