/*
 * Reads a task's folder and brings its file entries in line with it. diskName and diskPath find
 * the folder the task's modules sit in before the commit. moduleNames and addModuleFiles list the
 * ".mod" files there, and keptNames with strayFiles work out what the commit would delete.
 * syncEntries, or TaskEntrySync in time-boxed slices, removes and appends entries to match a list
 * of module names. confirmRemoval asks the user before those deletions.
 */
#include "taskfolder.h"

#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/regularfile.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace plova {

namespace {

const QString ModuleSuffix = QStringLiteral(".mod");

} // namespace

QString TaskFolder::diskName(const doral::ModuleObject *edit)
{
    // An id from -1 up indexes the "_list" rows; an id outside them, as for a new task, falls back
    // to the edited record's own name.
    const int id = edit->cmobj(QStringLiteral("id"))->getInt(-1);
    const doral::ModuleObject *rows = edit->pmobj()->cmobj(QStringLiteral("_list"));
    if (id >= 0 && id < rows->size())
        return rows->cmobj(id)->cmobj(QStringLiteral("name"))->getString();
    return edit->cmobj(QStringLiteral("name"))->getString();
}

QString TaskFolder::diskPath(const doral::ModuleObject *edit)
{
    const QString name = diskName(edit);
    // With no name there is no folder, so the empty path passes through as "none".
    return name.isEmpty() ? QString() : KNHelper::workspacePath(QString(), name);
}

QStringList TaskFolder::strayFiles(const QString &folder, const QStringList &kept)
{
    QStringList stray;
    if (folder.isEmpty())
        return stray;
    const QFileInfoList files = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        // A file is kept only when both of its base names are listed. "x.mod" gives "x" twice, but
        // "a.b.mod" gives "a" and "a.b", so listing only "a" leaves it stray.
        if (!kept.contains(file.baseName()) || !kept.contains(file.completeBaseName()))
            stray.append(file.fileName());
    }
    return stray;
}

QStringList TaskFolder::keptNames(const doral::ModuleObject *files)
{
    QStringList names;
    for (const doral::ModuleObject *entry : files->cmobjs()) {
        // Both names count: until the commit renames it, a renamed entry's file still has its old
        // name.
        names.append(entry->cmobj(QStringLiteral("name"))->getString());
        const QString oldName = entry->cmobj(QStringLiteral("old_name"))->getString();
        if (!oldName.isEmpty())
            names.append(oldName);
    }
    return names;
}

QStringList TaskFolder::moduleNames(const QString &folder)
{
    QMap<QString, QString> files;
    addModuleFiles(folder, &files);
    // Keys are file names, so the values come in file-name order.
    return files.values();
}

void TaskFolder::addModuleFiles(const QString &folder, QMap<QString, QString> *files)
{
    if (folder.isEmpty())
        return;
    // The folder is opened once and listed through that descriptor, so the listing and each
    // fstatat look at the same folder.
    const mestra::Descriptor open(mestra::openFolder(folder));
    if (open.isValid())
        addModuleFiles(open.fd(), files);
}

void TaskFolder::addModuleFiles(int folder, QMap<QString, QString> *files)
{
    QList<QByteArray> names;
    doral::listFolderAt(folder, &names);
    for (const QByteArray &name : qAsConst(names)) {
        // Hidden files are no modules, and the suffix is matched ignoring case.
        const QString fileName = QFile::decodeName(name);
        if (name.startsWith('.') || !fileName.endsWith(ModuleSuffix, Qt::CaseInsensitive))
            continue;
        // Looked at where it is, without following a link: a link is no module.
        struct stat status;
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode)) {
            // The module name stops at the first dot: "a.b.mod" is listed as "a".
            files->insert(fileName, fileName.section(QLatin1Char('.'), 0, 0));
        }
    }
}

void TaskFolder::syncEntries(QObject *changer, doral::ModuleObject *files,
    const QStringList &onDisk, const std::function<void(doral::ModuleObject *)> &kept,
    const std::function<void(doral::ModuleObject *)> &appended)
{
    TaskEntrySync sync(changer, files, onDisk, kept, appended);
    // With the largest budget the clock never runs out, so the first step does all the work.
    while (!sync.step(std::numeric_limits<int>::max())) {
    }
}

TaskEntrySync::TaskEntrySync(QObject *changer, doral::ModuleObject *files,
    const QStringList &onDisk, const std::function<void(doral::ModuleObject *)> &kept,
    const std::function<void(doral::ModuleObject *)> &appended)
    : m_changer(changer)
    , m_files(files)
    , m_onDisk(onDisk)
    , m_onDiskSet(onDisk.cbegin(), onDisk.cend())
    , m_kept(kept)
    , m_appended(appended)
    , m_checkAt(files->size() - 1)
{
}

bool TaskEntrySync::step(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto spent = [&clock, budgetMs] { return clock.elapsed() >= budgetMs; };
    // Walking from the last entry down means a removal at m_checkAt shifts only entries already
    // looked at. If m_files goes, both loops stop and step reports done.
    for (; m_files && m_checkAt >= 0; --m_checkAt) {
        // The budget is checked before each entry, so a slice stops between entries, never inside
        // one.
        if (spent())
            return false;
        doral::ModuleObject *entry = m_files->cmobj(m_checkAt);
        const QString name = entry->cmobj(QStringLiteral("name"))->getString();
        if (!m_onDiskSet.contains(name)) {
            m_files->remove(m_changer, doral::mIndex(m_checkAt));
            continue;
        }
        // Names recorded here stop the second pass from adding a second entry for a name that
        // already has one. A name repeated in m_onDisk is also added only once.
        m_listed.insert(name);
        if (m_kept)
            m_kept(entry);
    }
    for (; m_files && m_appendAt < m_onDisk.size(); ++m_appendAt) {
        if (spent())
            return false;
        const QString &name = m_onDisk.at(m_appendAt);
        if (m_listed.contains(name))
            continue;
        m_listed.insert(name);
        auto *entry = new doral::ModuleObject(doral::ModuleObject::generateId(m_files));
        entry->set(m_changer, QStringLiteral("name"), name);
        entry->set(m_changer, QStringLiteral("description"), QString());
        m_files->insert(m_changer, entry, -1);
        if (m_appended)
            m_appended(entry);
        // The entry is activated only after the appended callback has run, so its row is drawn
        // with whatever that callback set.
        entry->activate(m_changer, entry, doral::ModuleObject::ContentChanged);
    }
    return true;
}

bool TaskFolder::confirmRemoval(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return true;
    // Every file is named in one question, joined as "a, b"; any answer but Ok means false.
    return mestra::ManagerHelper::showMsg(QStringLiteral("q"),
               tr("Are you sure to remove file %1?").arg(fileNames.join(QStringLiteral(", "))),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

} // namespace plova
