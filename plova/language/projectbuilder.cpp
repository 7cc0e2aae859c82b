// The build driver: flags, paths, reports and atomic files shared by the writers. The
// writers themselves are in recordmodulewriters.cpp, iomapwriters.cpp and taskwriter.cpp.

#include "language/projectbuilder.h"

#include "language/knanalyser.h"
#include "language/kndefines.h"
#include "language/projectbuildwork.h"
#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/regularfile.h>
#include <mestra/fileutils.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <limits>

namespace {

struct KindRow
{
    ProjectBuilder::Kind kind;
    const char *node;
    const char *output;
    int progress;
    bool withSystem;  // the predefined records are written too
    bool recordFile;  // the writer saves the record list as the kind's record file
};

// The writers in the order they run, with the progress shown before each.
const KindRow KindRows[] = {
    {ProjectBuilder::Vars, "var", "predefine.sys", 5, true, false},
    {ProjectBuilder::Points, "point", "point_list.sys", 15, false, false},
    {ProjectBuilder::IO, "io", "io_map.json", 30, false, true},
    {ProjectBuilder::UserFrames, "user_frame", "frame.json", 45, true, true},
    {ProjectBuilder::Tools, "tool", "tools.sys", 60, true, true},
    {ProjectBuilder::Wobjs, "wobj", "wobjs.sys", 75, true, true},
    {ProjectBuilder::Tasks, "task", "", 90, false, false},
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

ProjectBuilder::~ProjectBuilder()
{
    waitForBuild();
}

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

void ProjectBuilder::setReadyWait(ReadyWait wait)
{
    m_readyWait = std::move(wait);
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

// Composes and writes the stale kinds in the order of the rows, telling the builder's
// thread (queued) which writer it is at.
class ProjectBuilder::Worker : public QThread
{
public:
    Worker(ProjectBuilder *builder, Work *work) : m_builder(builder), m_work(work) {}

protected:
    void run() override
    {
        // A full rebuild starts from nothing, so files of renamed records do not linger.
        if (m_work->clearFolder && QFileInfo::exists(m_work->folder))
            mestra::rmAll(m_work->folder);
        QDir().mkpath(m_work->folder);
        ProjectBuilder *builder = m_builder;
        for (const KindRow &row : KindRows) {
            const int value = row.progress;
            QMetaObject::invokeMethod(
                builder, [builder, value] { emit builder->progress(value); },
                Qt::QueuedConnection);
            if (m_work->stale[row.kind]) {
                builder->composeKind(m_work, row.kind);
                // Freeing what was taken of a large list takes tens of milliseconds.
                KindWork &done = m_work->kinds[row.kind];
                done.records = QVector<Taken>();
                done.recordData = doral::TreeData();
            }
        }
    }

private:
    ProjectBuilder *m_builder;
    Work *m_work;
};

bool ProjectBuilder::Work::complete() const
{
    for (int kind = 0; kind < KindCount; ++kind) {
        if (stale[kind] && !(kind == Tasks ? tasks.complete : kinds[kind].complete))
            return false;
    }
    return true;
}

// What is left of a build (the composed lines the last build of a large list kept, the
// flags' watch) is freed on a thread of its own: for 100 000 records that takes tens of
// milliseconds.
void ProjectBuilder::releaseOffThread(std::unique_ptr<Work> work)
{
    QThread *thread = QThread::create([work = work.release()] { delete work; });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool ProjectBuilder::precompile(bool push)
{
    // The event loop turns while the build runs, and with it a second Run.
    if (m_running)
        return false;
    RunningScope running(&m_running);
    if (m_readyWait)
        m_readyWait();

    auto owned = std::make_unique<Work>();
    Work &work = *owned;
    bool anyStale = false;
    bool allStale = true;
    for (const KindRow &row : KindRows) {
        work.stale[row.kind] = !isKindBuilt(row.kind);
        anyStale = anyStale || work.stale[row.kind];
        allStale = allStale && work.stale[row.kind];
    }
    if (!anyStale)
        return true;

    emit started();
    emit progress(0);
    work.folder = buildFolder();
    work.clearFolder = allStale;
    for (const KindRow &row : KindRows) {
        if (!work.stale[row.kind] || row.kind == Tasks)
            continue;
        beginKind(&work, row.kind);
        while (!takeSlice(&work, row.kind, SliceMs))
            QCoreApplication::processEvents();
    }
    if (work.stale[Tasks])
        takeTasks(&work);

    Worker worker(this, &work);
    QEventLoop loop;
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    m_worker = &worker;
    worker.start();
    loop.exec();
    // The loop also ends when the application quits; the work must be complete first.
    worker.wait();
    m_worker = nullptr;
    // Progress told by the worker that the loop did not deliver before it ended.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    apply(&work);
    emit progress(100);
    emit finished();
    const bool complete = work.complete();
    releaseOffThread(std::move(owned));

    if (!push)
        return true;
    // Pushing after a failed writer would have the controller run stale files.
    if (!complete)
        return false;
    return m_push ? m_push() : false;
}

void ProjectBuilder::waitForBuild()
{
    if (m_worker)
        m_worker->wait();
}

bool unchangedSince(const QVector<WatchedNode> &watched)
{
    for (const WatchedNode &list : watched) {
        if (!list.node || list.node->revision() != list.revision)
            return false;
    }
    return true;
}

void ProjectBuilder::beginKind(Work *work, Kind kind) const
{
    KindWork &out = work->kinds[kind];
    const KindRow &row = KindRows[kind];
    const QString name = kindName(kind);
    doral::ModuleObject *node = kindNode(name);
    const int restarts = out.restarts;
    out = KindWork();
    out.kind = kind;
    out.restarts = restarts;
    // A change of any of these while the build runs keeps the kind stale.
    QList<doral::ModuleObject *> lists{node->cmobj(QStringLiteral("system_list")),
                                       node->cmobj(QStringLiteral("_list")),
                                       node->cmobj(QStringLiteral("built"))};
    if (kind == Wobjs) {
        doral::ModuleObject *frames = kindNode(QStringLiteral("user_frame"));
        lists << frames->cmobj(QStringLiteral("system_list"))
              << frames->cmobj(QStringLiteral("_list"));
        for (const doral::ModuleObject *frame : records(QStringLiteral("user_frame"), true))
            out.uuids.append(frame->cmobj(QStringLiteral("uuid"))->getString());
        out.systemFrames = frames->cmobj(QStringLiteral("system_list"))->cmobjCount();
    }
    for (doral::ModuleObject *list : qAsConst(lists))
        out.watched.append({list, list->revision()});
    out.pending = records(name, row.withSystem);
    out.records.reserve(out.pending.size());
    out.output = work->folder + outputName(kind);
    if (row.recordFile)
        out.recordFile = projectFile(RecordFiles::fileName(name));
}

// Takes records until budgetMs is spent (at least one); true when the kind is taken whole.
// A change of the kind's lists between two slices starts it over (the records taken may be
// gone); after as many restarts as a record list's copy allows, the rest is taken in one go.
bool ProjectBuilder::takeSlice(Work *work, Kind kind, int budgetMs) const
{
    KindWork &out = work->kinds[kind];
    constexpr int MaxRestarts = doral::TreeSnapshot::MaxRestarts;
    if (out.restarts < MaxRestarts && !unchangedSince(out.watched)) {
        ++out.restarts;
        beginKind(work, kind);
    }
    budgetMs = doral::TreeSnapshot::sliceBudget(out.restarts, budgetMs);
    QElapsedTimer timer;
    timer.start();
    const bool mapped = kind == IO || kind == UserFrames;
    while (out.next < out.pending.size()) {
        const doral::ModuleObject *record = out.pending.at(out.next++);
        if (mapped)
            takeMapped(&out, record);
        else
            takeDeclared(&out, record);
        if (out.next % 16 == 0 && timer.elapsed() >= budgetMs)
            return false;
    }
    if (!out.recordFile.isEmpty() && !out.snapshot) {
        out.snapshot = std::make_unique<doral::TreeSnapshot>(
            kindNode(kindName(kind))->cmobj(QStringLiteral("_list")));
    }
    if (out.snapshot) {
        const qint64 left = budgetMs - timer.elapsed();
        if (!out.snapshot->step(int(qBound<qint64>(1, left, budgetMs))))
            return false;
        if (out.restarts < MaxRestarts && !unchangedSince(out.watched)) {
            ++out.restarts;
            beginKind(work, kind);
            return false;
        }
        out.recordGone = out.snapshot->isGone();
        out.recordData = out.snapshot->take();
        out.snapshot.reset();
    }
    out.pending.clear();
    return true;
}

// One kind on this thread, in one go: a page's build after a change of its records.
bool ProjectBuilder::buildNow(Kind kind)
{
    Work work;
    work.stale[kind] = true;
    work.folder = buildFolder();
    if (kind == Tasks) {
        takeTasks(&work);
    } else {
        beginKind(&work, kind);
        takeSlice(&work, kind, std::numeric_limits<int>::max());
    }
    composeKind(&work, kind);
    apply(&work);
    return work.kinds[kind].built;
}

void ProjectBuilder::composeKind(Work *work, Kind kind) const
{
    KindWork *out = &work->kinds[kind];
    switch (kind) {
    case Vars:
        composeVars(work, out);
        break;
    case Points:
        composePoints(work, out);
        break;
    case IO:
        composeIO(work, out);
        break;
    case UserFrames:
        composeUserFrames(work, out);
        break;
    case Tools:
        composeItems(work, out, QStringLiteral("_TOOLLIST"), KNDefines::TOOL);
        break;
    case Wobjs:
        composeItems(work, out, QStringLiteral("_WOBJLIST"), KNDefines::WOBJ);
        break;
    case Tasks:
        composeTasks(work);
        break;
    case KindCount:
        break;
    }
}

// The record file follows the list whatever the load file gave: the pages read it back. A
// list that went away while it was copied leaves its file as it was.
void ProjectBuilder::writeRecordFile(Work *work, const KindWork &out) const
{
    if (out.recordFile.isEmpty() || out.recordGone)
        return;
    if (!RecordFiles::writeData(out.recordData, out.recordFile))
        work->note(QStringLiteral("error"), cannotWrite(out.recordFile));
}

void ProjectBuilder::apply(Work *work)
{
    for (const Note &note : qAsConst(work->notes)) {
        if (note.toModuleLog) {
            // The main module library's own log, not a message to the user.
            doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                         QString(), KNAnalyser::logFile())
                << note.text;
        } else {
            report(note.level, note.text);
        }
    }
    bool kept[KindCount];
    for (const KindRow &row : KindRows)
        kept[row.kind] = work->stale[row.kind] && unchangedSince(work->kinds[row.kind].watched);
    for (const KindRow &row : KindRows) {
        if (!work->stale[row.kind])
            continue;
        KindWork &out = work->kinds[row.kind];
        if (row.kind == Vars || row.kind == Points)
            m_composed[row.kind].swap(out.composed);
        if (row.kind == Tasks)
            applyTasks(work, kept[Tasks]);
        else if (out.complete && kept[row.kind])
            setBuilt(row.kind);
        out.built = row.kind == Tasks ? work->tasks.complete && kept[Tasks]
                                      : out.complete && kept[row.kind];
        if (row.kind == Tools)
            keepCurrentItem(QStringLiteral("tool"), QStringLiteral("tool0"), out);
        else if (row.kind == Wobjs)
            keepCurrentItem(QStringLiteral("wobj"), QStringLiteral("wobj0"), out);
    }
}

void ProjectBuilder::report(const QString &level, const QString &text) const
{
    mestra::StationLog::record(changer(), level, text);
}

QString ProjectBuilder::cannotWrite(const QString &path)
{
    return QCoreApplication::translate("KNHelper", "Cannot write file: %1").arg(path);
}

bool ProjectBuilder::writeFile(const QString &path, const QByteArray &bytes)
{
    // A page may call a writer before the first build made the folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The build's names are the station's own: a link put at one is replaced, never written
    // through.
    return doral::replaceFile(path, [&bytes](QFileDevice *out) {
        return out->write(bytes) == bytes.size();
    });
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

bool ProjectBuilder::buildVars()
{
    return buildNow(Vars);
}

bool ProjectBuilder::buildPoints()
{
    return buildNow(Points);
}

bool ProjectBuilder::buildIO()
{
    return buildNow(IO);
}

bool ProjectBuilder::buildUserFrames()
{
    return buildNow(UserFrames);
}

bool ProjectBuilder::buildTools()
{
    return buildNow(Tools);
}

bool ProjectBuilder::buildWobjs()
{
    return buildNow(Wobjs);
}

bool ProjectBuilder::buildTasks()
{
    return buildNow(Tasks);
}
