// The tasks: one folder per task in the build folder with its description ".knprog" and a
// copy of each program module wrapped as a module named after its file, and the project
// file "<project>.prj" that names the load files and lists the tasks.

#include "language/kngrammar.h"
#include "language/projectbuilder.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/regularfile.h>
#include <mestra/fileutils.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Task and module names become file names in the build folder: a name that would leave
// its folder, or carry a line break into the module header, is refused.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && KNGrammar::controlCharacterAt(name) < 0;
}

QJsonValue member(const doral::ModuleObject *record, const char *name)
{
    return QJsonValue::fromVariant(record->cmobj(QString::fromLatin1(name))->get());
}

QJsonObject loadPath(const char *file)
{
    return QJsonObject{{QStringLiteral("path"), QString::fromLatin1(file)}};
}

} // namespace

bool ProjectBuilder::buildTasks()
{
    switch (buildSavedModules()) {
    case Partial::Done:
        setBuilt(Tasks);
        return true;
    case Partial::Failed:
        return false;
    case Partial::NotApplicable:
        break;
    }
    const QString folder = buildFolder();
    QDir().mkpath(folder);
    // Every run starts the task folders afresh, so a removed or renamed task leaves nothing.
    removeTaskFolders(folder);

    bool complete = true;
    QJsonObject program;
    const QList<doral::ModuleObject *> tasks = records(QStringLiteral("task"), false);
    for (const doral::ModuleObject *task : tasks) {
        complete = writeTask(task, folder) && complete;
        const QString name = task->cmobj(QStringLiteral("name"))->getString();
        program.insert(name, QJsonObject{{QStringLiteral("enable"), member(task, "auto_start")},
                                         {QStringLiteral("path"), name}});
    }

    QJsonObject project{
        {QStringLiteral("load"),
         QJsonObject{{QStringLiteral("IO"), loadPath("io_map.json")},
                     {QStringLiteral("frame"), loadPath("frame.json")},
                     {QStringLiteral("point"), loadPath("point_list.sys")},
                     {QStringLiteral("tool"), loadPath("tools.sys")},
                     {QStringLiteral("wobj"), loadPath("wobjs.sys")}}}};
    if (!tasks.isEmpty())
        project.insert(QStringLiteral("program"), program);
    const QString projectPath = folder + projectName() + QStringLiteral(".prj");
    if (!doral::ModuleManager::writeToJson(projectPath, project)) {
        reportCannotWrite(projectPath);
        complete = false;
    }

    if (complete) {
        setBuilt(Tasks);
        rememberTaskBuild();
    }
    return complete;
}

void ProjectBuilder::moduleChanged(const QString &task, const QString &module)
{
    doral::ModuleObject *kind = kindNode(kindName(Tasks));
    kind->set(changer(), QStringLiteral("built"), false);
    m_taskBuild.modules.insert({task, module});
    m_taskBuild.flagRevision = kind->cmobj(QStringLiteral("built"))->revision();
}

void ProjectBuilder::rememberTaskBuild()
{
    m_taskBuild.valid = true;
    m_taskBuild.listRevision = kindNode(kindName(Tasks))->cmobj(QStringLiteral("_list"))
                                   ->revision();
    m_taskBuild.folder = buildFolder();
    m_taskBuild.project = projectName();
    m_taskBuild.modules.clear();
}

ProjectBuilder::Partial ProjectBuilder::buildSavedModules()
{
    // Any other write to the tasks since (a record, the flag set by someone else), another
    // project or folder: the whole kind is rebuilt.
    const doral::ModuleObject *kind = kindNode(kindName(Tasks));
    TaskBuild &last = m_taskBuild;
    if (!last.valid || last.modules.isEmpty()
        || kind->cmobj(QStringLiteral("built"))->revision() != last.flagRevision
        || kind->cmobj(QStringLiteral("_list"))->revision() != last.listRevision
        || buildFolder() != last.folder || projectName() != last.project)
        return Partial::NotApplicable;
    QHash<QString, QStringList> listed;
    for (const doral::ModuleObject *task : records(kindName(Tasks), false)) {
        QStringList &modules = listed[task->cmobj(QStringLiteral("name"))->getString()];
        for (const doral::ModuleObject *file : task->cmobj(QStringLiteral("files"))->cmobjs())
            modules.append(file->cmobj(QStringLiteral("name"))->getString());
    }
    const QString folder = buildFolder();
    for (const auto &saved : qAsConst(last.modules)) {
        if (!listed.value(saved.first).contains(saved.second)
            || !QFileInfo(folder + saved.first).isDir())
            return Partial::NotApplicable;
    }
    bool complete = true;
    for (const auto &saved : qAsConst(last.modules))
        complete = copyModule(saved.first, folder + saved.first + QLatin1Char('/'), saved.second)
                   && complete;
    if (!complete)
        return Partial::Failed;
    last.modules.clear();
    return Partial::Done;
}

void ProjectBuilder::removeTaskFolders(const QString &folder) const
{
    // Hidden folders are not tasks; files directly in the folder are other writers' output.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        mestra::rmAll(QDir(folder).filePath(name));
}

bool ProjectBuilder::writeTask(const doral::ModuleObject *task, const QString &folder)
{
    const QString name = task->cmobj(QStringLiteral("name"))->getString();
    const QString taskFolder = folder + name + QLatin1Char('/');
    if (!isPlainFileName(name)
        || (!QFileInfo(taskFolder).isDir() && !QDir(folder).mkdir(name))) {
        report(QStringLiteral("error"),
               QCoreApplication::translate("KNHelper", "Cannot create folder: %1").arg(name));
        return false;
    }

    bool complete = true;
    const QJsonObject description{
        {QStringLiteral("load"),
         QJsonArray{QStringLiteral("predefine"), QStringLiteral("point_list"),
                    QStringLiteral("tools"), QStringLiteral("wobjs")}},
        {QStringLiteral("pre_task_name"), member(task, "pre_task")},
        {QStringLiteral("priority"), member(task, "priority")},
        {QStringLiteral("project_name"), projectName()},
        {QStringLiteral("task_name"), name},
        {QStringLiteral("task_type"), member(task, "type")},
    };
    const QString descriptionPath = taskFolder + QStringLiteral(".knprog");
    if (!doral::ModuleManager::writeToJson(descriptionPath, description)) {
        reportCannotWrite(descriptionPath);
        complete = false;
    }
    for (const doral::ModuleObject *file : task->cmobj(QStringLiteral("files"))->cmobjs()) {
        const QString module = file->cmobj(QStringLiteral("name"))->getString();
        complete = copyModule(name, taskFolder, module) && complete;
    }
    return complete;
}

bool ProjectBuilder::copyModule(const QString &task, const QString &taskFolder,
                                const QString &name)
{
    const QString copyPath = taskFolder + name + QStringLiteral(".mod");
    if (!isPlainFileName(name)) {
        reportCannotWrite(copyPath);
        return false;
    }
    const QString sourcePath = workspacePath(name + QStringLiteral(".mod"), task);
    QByteArray source;
    QFile in(sourcePath);
    if (!in.exists()) {
        // The copy is still made, but the controller will lack this module's routines.
        report(QStringLiteral("warning"),
               QCoreApplication::translate("KNHelper", "Module file is missing: %1")
                   .arg(sourcePath));
    } else if (!doral::openRegularFile(&in)) {
        report(QStringLiteral("warning"),
               QCoreApplication::translate("KNHelper", "Cannot read module file: %1")
                   .arg(sourcePath));
    } else {
        source = in.readAll();
    }
    if (!writeFile(copyPath, wrapModule(name, source))) {
        reportCannotWrite(copyPath);
        return false;
    }
    return true;
}
