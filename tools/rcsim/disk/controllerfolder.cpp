/*
 * Maps the controller's disk onto a local folder: open creates "<dir>/hmi" and reloads the project
 * remembered in "controller.json". reload reads a project file through diskPath, which keeps every
 * path inside the disk, and builds a LoadedProject with one ProjectTask per "program" entry. On
 * success it remembers the project and emits projectReloaded. project() answers empty once the
 * project file is gone. Failures go through fail, which records m_error and logs.
 */
#include "rcsim/disk/controllerfolder.h"

#include "rcsim/rcsimlog.h"

#include <core/savefile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rcsim {

namespace {

const QString StateFile = QStringLiteral("controller.json");
const QString CurrentProject = QStringLiteral("current_project");
const QString CheckedTasks = QStringLiteral("checked_tasks");
// Larger files are no project or task description of ours.
constexpr qint64 MaxDescriptionBytes = 4 * 1024 * 1024;

// Refuses a file that cannot be opened, is over 4 MiB, fails to parse or is not a JSON object;
// *object is written only on success.
bool readJsonObject(const QString &path, QJsonObject *object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxDescriptionBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// A name that is one plain entry of its folder.
bool isPlainName(const QString &name)
{
    // Keeps a task folder directly inside the build folder: a separator, "." or ".." could point
    // elsewhere.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

const ProjectTask *LoadedProject::task(const QString &taskName) const
{
    // Returns the first task with that name, as a pointer into tasks that stays valid only while
    // this LoadedProject is unchanged.
    for (const ProjectTask &entry : tasks) {
        if (entry.name == taskName)
            return &entry;
    }
    return nullptr;
}

ControllerFolder::ControllerFolder(QObject *parent)
    : QObject(parent)
{
}

bool ControllerFolder::open(const QString &dir)
{
    const QString folder = QDir(dir).absolutePath();
    // If the folder cannot be created, m_folder keeps its previous value.
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("hmi"))))
        return fail(QStringLiteral("cannot create the folder %1/hmi").arg(folder));
    m_folder = folder;
    // Cleared before the remembered state is read, so a failed reload leaves no project loaded.
    m_project = LoadedProject();
    QJsonObject state;
    // A missing or unreadable state file is no failure: the disk simply starts without a project.
    if (!readJsonObject(QDir(m_folder).filePath(StateFile), &state))
        return true;
    const QString remembered = state.value(CurrentProject).toString();
    if (remembered.isEmpty())
        return true;
    QStringList checked;
    for (const QJsonValue &task : state.value(CheckedTasks).toArray())
        checked << task.toString();
    // On success reload writes the same state back; on failure open still succeeds and only logs.
    if (!reload(remembered, checked))
        qCWarning(lcRcsim).noquote() << "the remembered project" << remembered
                                     << "is not loaded:" << m_error;
    return true;
}

QString ControllerFolder::diskFolder() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(QStringLiteral("hmi"));
}

QStringList ControllerFolder::projects() const
{
    if (m_folder.isEmpty())
        return {};
    return QDir(diskFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Example: "/hmi/p/_build/p.prj" becomes "p/_build/p.prj", then "<folder>/hmi/p/_build/p.prj".
// "/hmi/" leaves an empty path and is refused.
QString ControllerFolder::diskPath(const QString &stationPath) const
{
    if (m_folder.isEmpty())
        return QString();
    QString relative = stationPath;
    // A controller's own answer names its disk "/hmi/..."; the station names it relative.
    if (relative.startsWith(QLatin1String("/hmi/")))
        relative = relative.mid(5);
    while (relative.startsWith(QLatin1Char('/')))
        relative = relative.mid(1);
    const QString disk = diskFolder();
    const QString path = QDir::cleanPath(QDir(disk).filePath(relative));
    // The trailing "/" keeps out a sibling such as "hmi2", the disk folder itself, and paths that
    // ".." cleans to outside the disk.
    if (relative.isEmpty() || !path.startsWith(disk + QLatin1Char('/')))
        return QString();
    return path;
}

bool ControllerFolder::reload(const QString &prjPath, const QStringList &checkedTasks)
{
    // Read into a local first, so a failed read leaves the current project untouched.
    LoadedProject loaded;
    if (!readProject(prjPath, &loaded))
        return false;
    loaded.checkedTasks = checkedTasks;
    m_project = loaded;
    remember();
    qCInfo(lcRcsim).noquote() << "project" << m_project.name << "loaded from" << prjPath
                              << "with" << m_project.tasks.size() << "tasks";
    emit projectReloaded();
    return true;
}

bool ControllerFolder::readProject(const QString &prjPath, LoadedProject *project)
{
    const QString path = diskPath(prjPath);
    if (path.isEmpty())
        return fail(QStringLiteral("%1 is no path on the controller's disk").arg(prjPath));
    QJsonObject file;
    if (!readJsonObject(path, &file))
        return fail(QStringLiteral("cannot read the project file %1").arg(prjPath));
    const QFileInfo info(path);
    // Stored relative to the disk, e.g. "p/_build/p.prj", which diskPath maps back.
    project->prjPath = QDir(diskFolder()).relativeFilePath(path);
    project->name = info.completeBaseName();
    project->buildFolder = info.absolutePath();
    // The project file lies in the project's build folder "<project>/_build".
    project->folder = QFileInfo(project->buildFolder).absolutePath();
    const QJsonObject program = file.value(QStringLiteral("program")).toObject();
    for (auto it = program.begin(); it != program.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // The task name doubles as the folder when "path" is missing or not a string.
        const QString folderName = entry.value(QStringLiteral("path")).toString(it.key());
        if (!isPlainName(folderName))
            return fail(QStringLiteral("task %1 names the folder %2").arg(it.key(), folderName));
        ProjectTask task;
        task.name = it.key();
        task.folder = QDir(project->buildFolder).filePath(folderName);
        // A missing or non-boolean "enable" counts as enabled.
        task.enable = entry.value(QStringLiteral("enable")).toBool(true);
        QJsonObject description;
        // A missing ".knprog" is tolerated: the type then defaults to "normal".
        readJsonObject(QDir(task.folder).filePath(QStringLiteral(".knprog")), &description);
        task.type = description.value(QStringLiteral("task_type")).toString(
            QStringLiteral("normal"));
        // Only files matching "*.mod", sorted by name.
        task.modules = QDir(task.folder).entryList({QStringLiteral("*.mod")}, QDir::Files,
                                                   QDir::Name);
        project->tasks.append(task);
    }
    return true;
}

LoadedProject ControllerFolder::project() const
{
    // Existence is checked on every call, so deleting the file empties the answer while m_project
    // is kept.
    if (m_project.isEmpty() || !QFileInfo::exists(diskPath(m_project.prjPath)))
        return LoadedProject();
    return m_project;
}

void ControllerFolder::clearProject()
{
    // Remembering the empty path means the next open loads no project.
    m_project = LoadedProject();
    remember();
}

void ControllerFolder::remember()
{
    // Before open there is no folder to write to.
    if (m_folder.isEmpty())
        return;
    const QString path = QDir(m_folder).filePath(StateFile);
    const QJsonObject state{{CurrentProject, m_project.prjPath},
                            {CheckedTasks, QJsonArray::fromStringList(m_project.checkedTasks)}};
    QString why;
    // A failed write is only logged; the in-memory project stays as set.
    if (!doral::saveWhole(path, QJsonDocument(state).toJson(), &why))
        qCWarning(lcRcsim).noquote() << "cannot write" << path + QLatin1Char(':') << why;
}

bool ControllerFolder::fail(const QString &error)
{
    // Returns false so callers can end with "return fail(...)"; m_error keeps the latest failure.
    m_error = error;
    qCWarning(lcRcsim).noquote() << error;
    return false;
}

} // namespace rcsim
