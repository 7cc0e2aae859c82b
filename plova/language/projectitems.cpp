/*
 * Answers questions about the project record tree by walking the children of "<kind>._list": IO
 * signal names filtered by type and binding, a tool's frame with the template as fallback, and the
 * checked tasks. addCurrentPoint asks the connected controller for the robot position and passes
 * the answer to storePoint. storePoint builds a new record from the point template outside the
 * tree, removes same-named points, appends the record and clears "point.built" so the next build
 * rewrites the point output. createTaskFile writes a new module holding an empty global routine
 * through doral::replaceFile. Tree writes carry the changer given at construction.
 */
#include "language/projectitems.h"

#include <core/doral.h>
#include <core/regularfile.h>
#include <mestra/controllermanager.h>
#include <mestra/stationlog.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

const char *const kPositionGroup = "project";
const char *const kPositionCommand = "kn_program.get_rob_pos";

QString nameOf(const doral::ModuleObject *record)
{
    return record->cmobj(QStringLiteral("name"))->getString();
}

doral::ModuleObject *listOf(doral::ModuleObject *project, const char *kind)
{
    return project->cmobj(QLatin1String(kind))->cmobj(QStringLiteral("_list"));
}

void tell(QObject *sender, bool report, const char *level, const QString &text)
{
    if (report)
        mestra::StationLog::record(sender, QLatin1String(level), text);
}

} // namespace

// A module or task name that would lead out of the task folder is no name.
bool ProjectItems::isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// A null project falls back to the library's empty node, so m_project is never null for the
// readers below.
ProjectItems::ProjectItems(doral::ModuleObject *project, QObject *changer)
    : m_project(project ? project : doral::ModuleManager::emptyMobj())
    , m_changer(changer)
{
}

QStringList ProjectItems::ioSignals(const doral::ModuleObject *signalDetail, int type,
                                    bool skipBound) const
{
    if (!signalDetail)
        signalDetail = doral::ModuleManager::emptyMobj();
    QStringList names;
    for (const doral::ModuleObject *record : listOf(m_project, "io")->cmobjs(true)) {
        // A negative type keeps every record; a record without "type" reads as 0, so type 1 skips
        // it while type 0 keeps it.
        if (type >= 0 && record->cmobj(QStringLiteral("type"))->getInt(0) != type)
            continue;
        const QString name = nameOf(record);
        if (skipBound
            && signalDetail->cmobj(name)->cmobj(QStringLiteral("bind_by_function"))->getBool())
            continue;
        names << name;
    }
    return names;
}

QJsonObject ProjectItems::toolFrame(const QString &toolName) const
{
    for (const doral::ModuleObject *record : listOf(m_project, "tool")->cmobjs(true)) {
        // The match is exact and case-sensitive; when no record matches, the template
        // "tool.default.frame" is returned.
        if (nameOf(record) == toolName)
            return record->cmobj(QStringLiteral("frame"))->exportToJson(true).toObject();
    }
    return m_project->rmobj(QStringLiteral("tool.default.frame"))->exportToJson(true).toObject();
}

QStringList ProjectItems::checkedTasks() const
{
    QStringList names;
    for (const doral::ModuleObject *record : listOf(m_project, "task")->cmobjs(true)) {
        // getBool(true) counts a record with no "check" node as checked.
        if (record->cmobj(QStringLiteral("check"))->getBool(true))
            names << nameOf(record);
    }
    return names;
}

void ProjectItems::fillCheckedTasks(doral::ModuleObject *tasks) const
{
    if (!tasks)
        return;
    tasks->clear(m_changer);
    // Each name is set at the index equal to the current count, so after the clear they land at 0,
    // 1, 2, … in list order.
    for (const QString &name : checkedTasks())
        tasks->set(m_changer, doral::mIndex(tasks->cmobjCount()), name);
}

bool ProjectItems::addCurrentPoint(const QString &name, bool jointTarget,
                                   const QString &toolName, const QString &wobjName) const
{
    mestra::ControllerManager *controller = mestra::ControllerManager::instance();
    if (!controller->isConnected())
        return false;
    const QJsonObject data{{QStringLiteral("tool"), toolName},
                           {QStringLiteral("wobj"), wobjName}};
    const doral::ModuleObject *answer = controller->execRequest(
        QLatin1String(kPositionGroup), QLatin1String(kPositionCommand), data);
    if (!doral::exists(answer)) {
        mestra::StationLog::record(
            m_changer, QStringLiteral("error"),
            tr("Cannot get the current robot position: point %1 was not changed!").arg(name));
        return false;
    }
    storePoint(name, jointTarget, answer);
    return true;
}

void ProjectItems::storePoint(const QString &name, bool jointTarget,
                              const doral::ModuleObject *answer) const
{
    const QString listPath = QStringLiteral("point._list");
    // The list is created when missing and then looked up again, because the set may not have
    // produced it.
    if (!doral::exists(m_project->rmobj(listPath)))
        m_project->set(m_changer, listPath, QVariantList());
    doral::ModuleObject *point = m_project->cmobj(QStringLiteral("point"));
    doral::ModuleObject *list = point->cmobj(QStringLiteral("_list"));
    if (!doral::exists(list))
        return;

    // The record stays owned here until the list accepts it; if the insert fails, the unique_ptr
    // deletes it.
    std::unique_ptr<doral::ModuleObject> record(
        new doral::ModuleObject(doral::ModuleObject::generateId(list)));
    record->copyFrom(m_changer, point->cmobj(QStringLiteral("default")));
    record->set(m_changer, QStringLiteral("name"), name);
    record->set(m_changer, QStringLiteral("property"),
                jointTarget ? QStringLiteral("joint") : QStringLiteral("cart"));
    const QString time = QDateTime::currentDateTime().toString(tr("yyyy/MM/dd hh:mm:ss"));
    record->set(m_changer, QStringLiteral("description"), tr("Auto generate at: %1").arg(time));
    // Both parts are created when the template lacks them, then filled from the answer; a null
    // answer passes nullptr to copyFrom.
    for (const char *part : {"cartesian", "joint"}) {
        const QString key = QLatin1String(part);
        if (!record->hasCmobj(key))
            record->insert(m_changer, key);
        record->cmobj(key)->copyFrom(m_changer, answer ? answer->cmobj(key) : nullptr);
    }

    // Removing first makes the id the count after removal: with 5 records, one of them "P1" when
    // storing "p1", the new id is 4, its row once appended.
    removePoints(name);
    // The record's id is its row: the number of records left.
    record->set(m_changer, QStringLiteral("id"), list->cmobjCount());
    doral::ModuleObject *node = record.get();
    if (!list->insert(m_changer, record.get(), -1))
        return;
    record.release();
    node->set(m_changer, QVariant());
    // A false flag makes the next precompile() rewrite the point output.
    point->set(m_changer, QStringLiteral("built"), false);
}

void ProjectItems::removePoints(const QString &name) const
{
    doral::ModuleObject *list = listOf(m_project, "point");
    // The loop runs backwards so that a removal never shifts an index still to be visited.
    for (int i = list->cmobjCount() - 1; i >= 0; --i) {
        if (nameOf(list->cmobj(i)).compare(name, Qt::CaseInsensitive) == 0)
            list->remove(m_changer, doral::mIndex(i));
    }
}

bool ProjectItems::createTaskFile(QObject *sender, const QString &moduleName,
                                  const QString &taskFolder, const QString &folderPath,
                                  bool report)
{
    const QString filePath = folderPath + moduleName + QStringLiteral(".mod");
    // The name check comes after filePath is composed, so the error message can show the path that
    // was refused.
    if (!isPlainName(moduleName) || !isPlainName(taskFolder)) {
        tell(sender, report, "error", tr("Cannot write to file %1!").arg(filePath));
        return false;
    }
    if (QFileInfo::exists(filePath)) {
        tell(sender, report, "warning", tr("File %1 already exists!").arg(moduleName));
        return false;
    }
    // mkpath runs only when the folder is missing; a failure to create it refuses the module.
    if (!QDir(folderPath).exists() && !QDir().mkpath(folderPath)) {
        tell(sender, report, "error", tr("Cannot create task folder: %1").arg(taskFolder));
        return false;
    }
    // A dangling link at the new module's name is replaced, never written through.
    const QByteArray text = QStringLiteral("GLOBAL PROC %1()\nENDPROC\n").arg(moduleName).toUtf8();
    if (doral::replaceFile(filePath, [&text](QFileDevice *file) {
            // A write counts as done only when every byte went out; a short write fails the
            // replace.
            return file->write(text) == text.size();
        })) {
        return true;
    }
    tell(sender, report, "error", tr("Cannot write to file %1!").arg(filePath));
    return false;
}
