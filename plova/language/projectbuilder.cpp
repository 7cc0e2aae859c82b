// The build driver: flags, paths, reports and atomic files shared by the writers. The
// writers themselves are in recordmodulewriters.cpp, iomapwriters.cpp and taskwriter.cpp.

#include "language/projectbuilder.h"

#include "language/knanalyser.h"
#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

struct KindRow
{
    ProjectBuilder::Kind kind;
    const char *node;
    const char *output;
    int progress;
    bool (ProjectBuilder::*writer)();
};

// The writers in the order they run, with the progress shown before each.
const KindRow KindRows[] = {
    {ProjectBuilder::Vars, "var", "predefine.sys", 5, &ProjectBuilder::buildVars},
    {ProjectBuilder::Points, "point", "point_list.sys", 15, &ProjectBuilder::buildPoints},
    {ProjectBuilder::IO, "io", "io_map.json", 30, &ProjectBuilder::buildIO},
    {ProjectBuilder::UserFrames, "user_frame", "frame.json", 45,
     &ProjectBuilder::buildUserFrames},
    {ProjectBuilder::Tools, "tool", "tools.sys", 60, &ProjectBuilder::buildTools},
    {ProjectBuilder::Wobjs, "wobj", "wobjs.sys", 75, &ProjectBuilder::buildWobjs},
    {ProjectBuilder::Tasks, "task", "", 90, &ProjectBuilder::buildTasks},
};

const QString NoProject = QStringLiteral("LOCALHOST/_temp");

// Clears a flag when the scope ends, also on an early return.
class RunningScope
{
public:
    explicit RunningScope(bool *flag) : m_flag(flag) { *m_flag = true; }
    ~RunningScope() { *m_flag = false; }
    RunningScope(const RunningScope &) = delete;
    RunningScope &operator=(const RunningScope &) = delete;

private:
    bool *m_flag;
};

} // namespace

ProjectBuilder::ProjectBuilder(const KNGrammar *grammar, QObject *parent)
    : QObject(parent), m_grammar(grammar), m_changer(this)
{
}

ProjectBuilder::~ProjectBuilder() = default;

void ProjectBuilder::setProjectNode(doral::ModuleObject *project)
{
    m_project = project;
}

void ProjectBuilder::setBodyNode(doral::ModuleObject *body)
{
    m_body = body;
}

doral::ModuleObject *ProjectBuilder::projectNode() const
{
    return m_project ? m_project : doral::m(QStringLiteral("plova.project"));
}

doral::ModuleObject *ProjectBuilder::bodyNode() const
{
    return m_body ? m_body : doral::m(QStringLiteral("plova.body"));
}

void ProjectBuilder::setChanger(QObject *changer)
{
    m_changer = changer;
}

QObject *ProjectBuilder::changer() const
{
    return m_changer ? m_changer.data() : const_cast<ProjectBuilder *>(this);
}

void ProjectBuilder::setPathRule(PathRule rule)
{
    m_pathRule = std::move(rule);
}

void ProjectBuilder::setPush(Push push)
{
    m_push = std::move(push);
}

QString ProjectBuilder::workspacePath(const QString &file, const QString &folder) const
{
    if (m_pathRule)
        return m_pathRule(file, folder);
    QString project = projectNode()->cmobj(QStringLiteral("cur_project"))->getString();
    if (project.isEmpty())
        project = NoProject;
    QString relative = project + QLatin1Char('/');
    if (!folder.isEmpty())
        relative += folder + QLatin1Char('/');
    relative += file;
    return QDir(mestra::SettingManager::getStr(QStringLiteral("workspace")))
        .filePath(relative);
}

QString ProjectBuilder::buildFolder() const
{
    return workspacePath(QString(), QStringLiteral("_build"));
}

QString ProjectBuilder::projectFile(const QString &name) const
{
    return workspacePath(name, QString());
}

QString ProjectBuilder::projectName() const
{
    const QString current = projectNode()->cmobj(QStringLiteral("cur_project"))->getString();
    return current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ProjectBuilder::kindName(Kind kind)
{
    return QString::fromLatin1(KindRows[kind].node);
}

QString ProjectBuilder::outputName(Kind kind)
{
    return QString::fromLatin1(KindRows[kind].output);
}

int ProjectBuilder::progressValue(Kind kind)
{
    return KindRows[kind].progress;
}

doral::ModuleObject *ProjectBuilder::kindNode(const QString &kind) const
{
    return projectNode()->cmobj(kind);
}

bool ProjectBuilder::isKindBuilt(Kind kind) const
{
    return kindNode(kindName(kind))->cmobj(QStringLiteral("built"))->getBool(false);
}

bool ProjectBuilder::isBuilt() const
{
    for (const KindRow &row : KindRows) {
        if (!isKindBuilt(row.kind))
            return false;
    }
    return true;
}

void ProjectBuilder::setBuilt(Kind kind)
{
    kindNode(kindName(kind))->set(changer(), QStringLiteral("built"), true);
}

bool ProjectBuilder::precompile(bool push)
{
    // The progress view lets the event loop run, and with it a second Run.
    if (m_running)
        return false;
    RunningScope running(&m_running);

    bool stale[KindCount];
    bool anyStale = false;
    bool allStale = true;
    for (const KindRow &row : KindRows) {
        stale[row.kind] = !isKindBuilt(row.kind);
        anyStale = anyStale || stale[row.kind];
        allStale = allStale && stale[row.kind];
    }
    if (!anyStale)
        return true;

    emit started();
    emit progress(0);
    const QString folder = buildFolder();
    // A full rebuild starts from nothing, so files of renamed records do not linger.
    if (allStale && QFileInfo::exists(folder))
        mestra::rmAll(folder);
    QDir().mkpath(folder);

    bool written = true;
    for (const KindRow &row : KindRows) {
        emit progress(row.progress);
        if (stale[row.kind])
            written = (this->*row.writer)() && written;
    }
    emit progress(100);
    emit finished();

    if (!push)
        return true;
    // Pushing after a failed writer would have the controller run stale files.
    if (!written)
        return false;
    return m_push ? m_push() : false;
}

void ProjectBuilder::report(const QString &level, const QString &text) const
{
    mestra::StationLog::record(changer(), level, text);
}

void ProjectBuilder::reportCannotWrite(const QString &path) const
{
    report(QStringLiteral("error"),
           QCoreApplication::translate("KNHelper", "Cannot write file: %1").arg(path));
}

void ProjectBuilder::moduleLog(const QString &text) const
{
    // The main module library's own log, not a message to the user.
    doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                 QString(), KNAnalyser::logFile())
        << text;
}

bool ProjectBuilder::writeFile(const QString &path, const QByteArray &bytes) const
{
    // A page may call a writer before the first build made the folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        out.cancelWriting();
        return false;
    }
    return true;
}

// A record file that is blocked (its last read failed and it could not be set aside) keeps
// its content; the user learns that the list was not stored.
void ProjectBuilder::writeRecordFile(const QString &kind) const
{
    const QString path = projectFile(RecordFiles::fileName(kind));
    if (!RecordFiles::write(kindNode(kind)->cmobj(QStringLiteral("_list")), path))
        reportCannotWrite(path);
}

QList<doral::ModuleObject *> ProjectBuilder::records(const QString &kind, bool withSystem) const
{
    QList<doral::ModuleObject *> list;
    const doral::ModuleObject *node = kindNode(kind);
    if (withSystem) {
        for (doral::ModuleObject *record : node->cmobj(QStringLiteral("system_list"))->cmobjs())
            list.append(record);
    }
    for (doral::ModuleObject *record : node->cmobj(QStringLiteral("_list"))->cmobjs())
        list.append(record);
    return list;
}

QByteArray ProjectBuilder::wrapModule(const QString &moduleName, const QByteArray &source)
{
    QByteArray bytes = QStringLiteral("MODULE MOD_%1\n").arg(moduleName.toUpper()).toUtf8();
    bytes.reserve(bytes.size() + source.size() + 10);
    bytes += source;
    bytes += "\nENDMODULE";
    return bytes;
}
