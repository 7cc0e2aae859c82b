// The tasks: one folder per task in the build folder with its description ".knprog" and a
// copy of each program module wrapped as a module named after its file, and the project
// file "<project>.prj" that names the load files and lists the tasks.

#include "language/kngrammar.h"
#include "language/projectbuilder.h"
#include "language/projectbuildwork.h"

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

#include <algorithm>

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

// What the task build needs: the task records and the module sources, or, when only
// program modules were saved since the last complete build (and nothing else was written
// to the tasks: their records, their flag, another project or folder), those alone.
void ProjectBuilder::takeTasks(Work *work) const
{
    TaskWork &out = work->tasks;
    const doral::ModuleObject *kind = kindNode(kindName(Tasks));
    const doral::ModuleObject *list = kind->cmobj(QStringLiteral("_list"));
    doral::ModuleObject *flag = kind->cmobj(QStringLiteral("built"));
    work->kinds[Tasks].kind = Tasks;
    work->kinds[Tasks].watched = {{const_cast<doral::ModuleObject *>(list), list->revision()},
                                  {flag, flag->revision()}};
    out.listRevision = list->revision();
    out.project = projectName();
    out.projectPath = work->folder + out.project + QStringLiteral(".prj");

    for (const doral::ModuleObject *task : records(kindName(Tasks), false)) {
        TaskWork::Task taken;
        taken.name = task->cmobj(QStringLiteral("name"))->getString();
        taken.autoStart = member(task, "auto_start");
        taken.preTask = member(task, "pre_task");
        taken.priority = member(task, "priority");
        taken.type = member(task, "type");
        for (const doral::ModuleObject *file : task->cmobj(QStringLiteral("files"))->cmobjs()) {
            const QString module = file->cmobj(QStringLiteral("name"))->getString();
            taken.modules.append(module);
            taken.sources.append(workspacePath(module + QStringLiteral(".mod"), taken.name));
        }
        out.tasks.append(taken);
    }

    const TaskBuild &last = m_taskBuild;
    out.partial = Partial::NotApplicable;
    if (work->clearFolder || !last.valid || last.modules.isEmpty()
        || flag->revision() != last.flagRevision || list->revision() != last.listRevision
        || work->folder != last.folder || out.project != last.project)
        return;
    for (const auto &saved : qAsConst(last.modules)) {
        const auto listed = std::find_if(out.tasks.cbegin(), out.tasks.cend(),
                                         [&saved](const TaskWork::Task &task) {
                                             return task.name == saved.first;
                                         });
        if (listed == out.tasks.cend() || !listed->modules.contains(saved.second)
            || !QFileInfo(work->folder + saved.first).isDir())
            return;
        out.saved.append(saved);
        out.savedSources.append(listed->sources.at(listed->modules.indexOf(saved.second)));
    }
    out.partial = Partial::Done;
}

void ProjectBuilder::composeTasks(Work *work) const
{
    TaskWork &out = work->tasks;
    if (out.partial == Partial::Done) {
        bool complete = true;
        for (int i = 0; i < out.saved.size(); ++i) {
            const QString &task = out.saved.at(i).first;
            complete = copyModule(work, work->folder + task + QLatin1Char('/'),
                                  out.saved.at(i).second, out.savedSources.at(i))
                && complete;
        }
        out.complete = complete;
        if (!complete)
            out.partial = Partial::Failed;
        return;
    }
    const QString &folder = work->folder;
    QDir().mkpath(folder);
    // Every run starts the task folders afresh, so a removed or renamed task leaves nothing.
    removeTaskFolders(folder);

    bool complete = true;
    QJsonObject program;
    for (int i = 0; i < out.tasks.size(); ++i) {
        complete = writeTask(work, i) && complete;
        const TaskWork::Task &task = out.tasks.at(i);
        program.insert(task.name, QJsonObject{{QStringLiteral("enable"), task.autoStart},
                                              {QStringLiteral("path"), task.name}});
    }

    QJsonObject project{
        {QStringLiteral("load"),
         QJsonObject{{QStringLiteral("IO"), loadPath("io_map.json")},
                     {QStringLiteral("frame"), loadPath("frame.json")},
                     {QStringLiteral("point"), loadPath("point_list.sys")},
                     {QStringLiteral("tool"), loadPath("tools.sys")},
                     {QStringLiteral("wobj"), loadPath("wobjs.sys")}}}};
    if (!out.tasks.isEmpty())
        project.insert(QStringLiteral("program"), program);
    if (!doral::ModuleManager::writeToJson(out.projectPath, project)) {
        work->note(QStringLiteral("error"), cannotWrite(out.projectPath));
        complete = false;
    }
    out.complete = complete;
}

// A complete build is remembered, so that saved modules alone rebuild little next time; a
// module saved while the build ran is still to be copied.
void ProjectBuilder::applyTasks(Work *work, bool unchanged)
{
    const TaskWork &out = work->tasks;
    if (!out.complete)
        return;
    if (out.partial == Partial::Done) {
        for (const auto &saved : out.saved)
            m_taskBuild.modules.remove(saved);
    } else {
        m_taskBuild.valid = true;
        m_taskBuild.listRevision = out.listRevision;
        m_taskBuild.folder = work->folder;
        m_taskBuild.project = out.project;
        m_taskBuild.modules.clear();
    }
    if (unchanged)
        setBuilt(Tasks);
}

void ProjectBuilder::moduleChanged(const QString &task, const QString &module)
{
    doral::ModuleObject *kind = kindNode(kindName(Tasks));
    kind->set(changer(), QStringLiteral("built"), false);
    m_taskBuild.modules.insert({task, module});
    m_taskBuild.flagRevision = kind->cmobj(QStringLiteral("built"))->revision();
}

void ProjectBuilder::removeTaskFolders(const QString &folder)
{
    // Hidden folders are not tasks; files directly in the folder are other writers' output.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        mestra::rmAll(QDir(folder).filePath(name));
}

bool ProjectBuilder::writeTask(Work *work, int index) const
{
    const TaskWork::Task &task = work->tasks.tasks.at(index);
    const QString &folder = work->folder;
    const QString &name = task.name;
    const QString taskFolder = folder + name + QLatin1Char('/');
    if (!isPlainFileName(name)
        || (!QFileInfo(taskFolder).isDir() && !QDir(folder).mkdir(name))) {
        work->note(QStringLiteral("error"),
                   QCoreApplication::translate("KNHelper", "Cannot create folder: %1").arg(name));
        return false;
    }

    bool complete = true;
    const QJsonObject description{
        {QStringLiteral("load"),
         QJsonArray{QStringLiteral("predefine"), QStringLiteral("point_list"),
                    QStringLiteral("tools"), QStringLiteral("wobjs")}},
        {QStringLiteral("pre_task_name"), task.preTask},
        {QStringLiteral("priority"), task.priority},
        {QStringLiteral("project_name"), work->tasks.project},
        {QStringLiteral("task_name"), name},
        {QStringLiteral("task_type"), task.type},
    };
    const QString descriptionPath = taskFolder + QStringLiteral(".knprog");
    if (!doral::ModuleManager::writeToJson(descriptionPath, description)) {
        work->note(QStringLiteral("error"), cannotWrite(descriptionPath));
        complete = false;
    }
    for (int i = 0; i < task.modules.size(); ++i)
        complete = copyModule(work, taskFolder, task.modules.at(i), task.sources.at(i))
            && complete;
    return complete;
}

bool ProjectBuilder::copyModule(Work *work, const QString &taskFolder, const QString &name,
                                const QString &sourcePath)
{
    const QString copyPath = taskFolder + name + QStringLiteral(".mod");
    if (!isPlainFileName(name)) {
        work->note(QStringLiteral("error"), cannotWrite(copyPath));
        return false;
    }
    QByteArray source;
    QFile in(sourcePath);
    if (!in.exists()) {
        // The copy is still made, but the controller will lack this module's routines.
        work->note(QStringLiteral("warning"),
                   QCoreApplication::translate("KNHelper", "Module file is missing: %1")
                       .arg(sourcePath));
    } else if (!doral::openRegularFile(&in)) {
        work->note(QStringLiteral("warning"),
                   QCoreApplication::translate("KNHelper", "Cannot read module file: %1")
                       .arg(sourcePath));
    } else {
        source = in.readAll();
    }
    if (!writeFile(copyPath, wrapModule(name, source))) {
        work->note(QStringLiteral("error"), cannotWrite(copyPath));
        return false;
    }
    return true;
}
