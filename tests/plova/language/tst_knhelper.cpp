// The language helper: how it publishes itself, its worker thread and the order of the
// analysis requests, its destruction while requests run, the workspace paths and the
// registry of statement builders.

#include "analysistree.h"

#include "language/knanalyser.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <mutex>

namespace {

// The fixture root comes from DORAL_TEST_SOURCE_DIR. When that variable is unset, the path starts
// at /data/ and the copies in Workspace::fill fail.
QString sourceData(const QString &relative)
{
    return qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + QStringLiteral("/data/") + relative;
}

// Returns true only when the file opens and every byte is written. QFile closes the file when it
// goes out of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads the analyser's log at KNAnalyser::logFile() plus ".log". An unreadable log gives an empty
// string, so the contains checks on it fail instead of erroring.
QString logText()
{
    QFile log(KNAnalyser::logFile() + QStringLiteral(".log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// KNHelper::workspacePath reads the current project from this node, as the workspace path rows
// show. An empty value stands for no current project.
void setCurrentProject(const QString &project)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project.cur_project"),
                                          project);
}

// What the analyser reports, written on its thread and read on the test's: a standard mutex,
// whose hand-over the thread sanitizer sees.
class Journal
{
public:
    void add(const QString &entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.append(entry);
    }
    // Returns a copy taken under the lock, so the caller can go through the entries while the
    // analyser keeps adding.
    QStringList entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

// Records every answer of the analyser in the order it is given, on the analyser's thread.
void record(KNAnalyser *analyser, Journal *journal)
{
    // Connecting directly, with the analyser as context, runs the lambda on the emitting thread at
    // the moment of emission. The journal therefore holds emission order, and it must outlive the
    // analyser's emissions.
    QObject::connect(
        analyser, &KNAnalyser::fileAnalysed, analyser,
        [journal](QObject *, const QString &base) {
            journal->add(QStringLiteral("file ") + base);
        },
        Qt::DirectConnection);
    QObject::connect(
        analyser, &KNAnalyser::programAnalysed, analyser,
        [journal](QObject *) { journal->add(QStringLiteral("program")); }, Qt::DirectConnection);
}

// The analyser's answers as they arrive queued on the test's thread (a signal spy on the
// analyser itself would record on the analyser's thread while the test reads).
struct Answers
{
    // The receiver lives on the test thread, so both connections are queued. The fields change
    // only while the test thread processes events, as the QTRY macros do while they wait.
    explicit Answers(KNAnalyser *analyser)
    {
        QObject::connect(analyser, &KNAnalyser::fileAnalysed, &receiver,
                         [this](QObject *, const QString &base) { files.append(base); });
        QObject::connect(analyser, &KNAnalyser::programAnalysed, &receiver,
                         [this](QObject *) { ++programs; });
    }
    QObject receiver;
    QStringList files;
    int programs = 0;
};

// Generous: the sanitizer builds run many times slower.
constexpr int AnswerTimeout = 60000;

// A task folder with the fixture modules, and module files beside it.
struct Workspace
{
    QTemporaryDir dir;
    QString task() const { return dir.filePath(QStringLiteral("task")); }
    // Modules are written beside the task folder, not inside it, so a program analysis of the task
    // folder never includes them.
    QString module(const QString &name) const
    {
        return dir.filePath(name + QStringLiteral(".mod"));
    }
    // Copies the three fixture modules into the task folder and writes two one-routine modules
    // beside it. Returns false at the first failure.
    bool fill()
    {
        if (!QDir(dir.path()).mkpath(QStringLiteral("task")))
            return false;
        for (const char *name : {"declarations", "routines", "sockets"}) {
            const QString file = QString::fromLatin1(name) + QStringLiteral(".mod");
            if (!QFile::copy(sourceData(QStringLiteral("analyser/") + file),
                             QDir(task()).filePath(file))) {
                return false;
            }
        }
        return writeFile(module(QStringLiteral("first")), "PROC first()\nENDPROC\n")
            && writeFile(module(QStringLiteral("second")), "PROC second()\nENDPROC\n");
    }
};

} // namespace

// cleanup resets m_helper after every test, so each test builds its own helper. m_context is the
// QObject passed with every analysis request.
class TestKNHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void nothingAnswersBeforeTheHelperExists();
    void helperPublishesItselfInItsNode();
    void stagesSetupAndDetachChangeNothing();
    void destructionReleasesAnalyserAndGrammar();
    void requestsRunOneAfterTheOtherInEmissionOrder();
    void destructionWaitsForEveryRequestQueuedBeforeIt();
    void fileThatDisappearsBeforeItsTurnKeepsOnlyItsPath();
    void readersNeverSeeHalfATask();
    void workspacePathJoinsWorkspaceProjectAndFolder_data();
    void workspacePathJoinsWorkspaceProjectAndFolder();
    void empressionOfFindsTheBuilderHoldingTheWidget();
    void empressionOfWithoutBuildersIsNull();

private:
    std::unique_ptr<KNHelper> m_helper;
    QObject m_context;
};

// Settings go to config.ini in the current directory; the workspace path rows write their
// "workspace" value there.
void TestKNHelper::initTestCase()
{
    // The keyword file is embedded under the main module library's resource alias.
    mestra::QrcAliases::add(QStringLiteral("plova"));
    mestra::SettingManager::setFile(QDir::current().filePath(QStringLiteral("config.ini")));
}

void TestKNHelper::cleanup()
{
    // The helper goes first, then the project is cleared, so the next test starts with neither.
    m_helper.reset();
    setCurrentProject(QString());
}

void TestKNHelper::nothingAnswersBeforeTheHelperExists()
{
    // This holds only because the slot runs first: the static accessors stay null until a helper
    // is constructed.
    QVERIFY(!KNHelper::instance());
    QVERIFY(!KNHelper::grammar());
}

void TestKNHelper::helperPublishesItselfInItsNode()
{
    m_helper.reset(new KNHelper);
    // The helper stores itself in the "plova.knhelper" node as a KNHelper* variant. Its grammar is
    // parented to it and is also the shared grammar, with keywords loaded through the resource
    // alias set in initTestCase.
    const QVariant value = doral::m(QStringLiteral("plova.knhelper"))->get();
    QCOMPARE(value.userType(), qMetaTypeId<KNHelper *>());
    QCOMPARE(QByteArray(QMetaType::typeName(value.userType())), QByteArray("KNHelper*"));
    QCOMPARE(value.value<KNHelper *>(), m_helper.get());
    QCOMPARE(KNHelper::instance(), m_helper.get());
    QVERIFY(KNHelper::grammar());
    QCOMPARE(KNHelper::grammar()->parent(), m_helper.get());
    QCOMPARE(KNGrammar::shared(), KNHelper::grammar());
    QVERIFY(KNHelper::grammar()->keywords.contains(QStringLiteral("MoveJ")));
    QCOMPARE(m_helper->name(), QStringLiteral("knhelper"));
    QVERIFY(m_helper->analyser());
    QVERIFY(m_helper->analyser()->thread() != QThread::currentThread());
    QVERIFY(m_helper->analyser()->thread()->isRunning());
}

void TestKNHelper::stagesSetupAndDetachChangeNothing()
{
    Workspace workspace;
    QVERIFY(workspace.fill());
    m_helper.reset(new KNHelper);
    // After the helper runs through its stages to Detached, the instance and the analyser thread
    // are still in place, and a program request still yields the three fixture modules.
    m_helper->runToState(senk::BModule::Detached);
    QCOMPARE(KNHelper::instance(), m_helper.get());
    QVERIFY(m_helper->analyser()->thread()->isRunning());
    Answers answers(m_helper->analyser());
    emit m_helper->startToAnalyseKNProgram(&m_context, workspace.task());
    QTRY_COMPARE_WITH_TIMEOUT(answers.programs, 1, AnswerTimeout);
    QCOMPARE(m_helper->analyser()->names(QString()).size(), 3);
}

void TestKNHelper::destructionReleasesAnalyserAndGrammar()
{
    // The QPointers turn null when their objects are deleted. All three are checked right after
    // reset, so the analyser, the grammar and the thread must be gone by the time the destructor
    // returns.
    m_helper.reset(new KNHelper);
    const QPointer<KNAnalyser> analyser = m_helper->analyser();
    const QPointer<KNGrammar> grammar = KNHelper::grammar();
    const QPointer<QThread> thread = analyser->thread();
    m_helper.reset();
    QVERIFY(!analyser);
    QVERIFY(!grammar);
    QVERIFY(!thread);
    QVERIFY(!KNHelper::instance());
    QVERIFY(!KNHelper::grammar());
    QVERIFY(!KNGrammar::shared());
}

// Program analysis empties the tree first: files requested before it are gone from the tree,
// files requested after it are added to it.
void TestKNHelper::requestsRunOneAfterTheOtherInEmissionOrder()
{
    Workspace workspace;
    QVERIFY(workspace.fill());
    m_helper.reset(new KNHelper);
    Journal journal;
    record(m_helper->analyser(), &journal);
    Answers answers(m_helper->analyser());
    emit m_helper->startToAnalyseKNFile(&m_context, workspace.module(QStringLiteral("first")));
    emit m_helper->startToAnalyseKNFile(&m_context, workspace.module(QStringLiteral("second")));
    emit m_helper->startToAnalyseKNProgram(&m_context, workspace.task());
    QTRY_COMPARE_WITH_TIMEOUT(answers.programs, 1, AnswerTimeout);
    QCOMPARE(journal.entries(), (QStringList{QStringLiteral("file first"),
                                             QStringLiteral("file second"),
                                             QStringLiteral("program")}));
    // The program analysis cleared the tree, so only its three modules remain, and "first",
    // analysed just before it, is gone.
    QCOMPARE(m_helper->analyser()->names(QString()).size(), 3);
    QVERIFY(!m_helper->analyser()->contains(QString(), QStringLiteral("first")));

    emit m_helper->startToAnalyseKNProgram(&m_context, workspace.task());
    emit m_helper->startToAnalyseKNFile(&m_context, workspace.module(QStringLiteral("first")));
    // Waiting for three file answers also covers the second program answer: it was emitted before
    // the third file answer and is delivered ahead of it on the same queue.
    QTRY_COMPARE_WITH_TIMEOUT(answers.files.size(), 3, AnswerTimeout);
    QCOMPARE(answers.programs, 2);
    // The file requested after the program is added on top of the task's three modules, giving
    // four names.
    QCOMPARE(m_helper->analyser()->names(QString()).size(), 4);
    QVERIFY(m_helper->analyser()->contains(QString(), QStringLiteral("first")));
    QCOMPARE(m_helper->analyser()->value(QStringLiteral("first.func.all.first.e")).toInt(), 1);
}

// The first request holds its thread until the destructor has sent its stop request; by then
// two more requests wait behind it. The destructor returns only after all three.
void TestKNHelper::destructionWaitsForEveryRequestQueuedBeforeIt()
{
    Workspace workspace;
    QVERIFY(workspace.fill());
    auto *helper = new KNHelper;
    KNAnalyser *analyser = helper->analyser();
    QSemaphore running, gate;
    Journal journal;
    // When "first" is answered, the analyser thread releases running and then blocks on gate. This
    // keeps it busy while the next two requests are queued behind it.
    connect(
        analyser, &KNAnalyser::fileAnalysed, analyser,
        [&](QObject *, const QString &base) {
            if (base == QLatin1String("first")) {
                running.release();
                gate.acquire();
            }
        },
        Qt::DirectConnection);
    record(analyser, &journal);
    // The destructor emits tryToStopAnalysing on the test thread, where this lambda runs directly
    // and releases gate. Without it, the analyser thread would stay blocked.
    connect(helper, &KNHelper::tryToStopAnalysing, this, [&] { gate.release(); });

    emit helper->startToAnalyseKNFile(&m_context, workspace.module(QStringLiteral("first")));
    running.acquire();
    emit helper->startToAnalyseKNProgram(&m_context, workspace.task());
    emit helper->startToAnalyseKNFile(&m_context, workspace.module(QStringLiteral("second")));
    const QPointer<KNAnalyser> watched = analyser;
    const QPointer<KNGrammar> grammar = KNHelper::grammar();
    delete helper;

    // The journal is read straight after delete, with no event processing in between. The three
    // entries in emission order therefore prove that every queued request finished before the
    // destructor returned.
    QCOMPARE(journal.entries(), (QStringList{QStringLiteral("file first"),
                                             QStringLiteral("program"),
                                             QStringLiteral("file second")}));
    QVERIFY(!watched);
    QVERIFY(!grammar);
    QVERIFY(!KNHelper::instance());
}

void TestKNHelper::fileThatDisappearsBeforeItsTurnKeepsOnlyItsPath()
{
    Workspace workspace;
    QVERIFY(workspace.fill());
    m_helper.reset(new KNHelper);
    KNAnalyser *analyser = m_helper->analyser();
    const QString file = workspace.module(QStringLiteral("first"));
    Answers answers(analyser);
    emit m_helper->startToAnalyseKNFile(&m_context, file);
    // The first pass must leave names under "first", so that the empty list checked later shows
    // the second pass dropped them.
    QTRY_COMPARE_WITH_TIMEOUT(answers.files.size(), 1, AnswerTimeout);
    QVERIFY(!analyser->names(QStringLiteral("first")).isEmpty());

    // Hold the analyser's thread, request the file again, then take the file away.
    QSemaphore gate;
    // The queued lambda blocks the analyser thread until gate is released. The second request then
    // waits behind it while the file is removed.
    QMetaObject::invokeMethod(analyser, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
    emit m_helper->startToAnalyseKNFile(&m_context, file);
    QVERIFY(QFile::remove(file));
    gate.release();
    // The vanished file still gets an answer. Its node keeps only the file path as its value, with
    // no names under it, and the log records the failed open.
    QTRY_COMPARE_WITH_TIMEOUT(answers.files.size(), 2, AnswerTimeout);
    QCOMPARE(answers.files.last(), QStringLiteral("first"));
    QCOMPARE(analyser->value(QStringLiteral("first")).toString(), file);
    QVERIFY(analyser->names(QStringLiteral("first")).isEmpty());
    QVERIFY(logText().contains(QStringLiteral("cannot open: \"%1\"").arg(file)));
}

// The GUI thread reads while the analyser rebuilds the same task again and again: every read
// sees either nothing yet or the whole task, never part of it.
void TestKNHelper::readersNeverSeeHalfATask()
{
    Workspace workspace;
    QVERIFY(workspace.fill());
    m_helper.reset(new KNHelper);
    KNAnalyser *analyser = m_helper->analyser();
    Answers answers(analyser);
    // Twenty rebuilds are queued at once, so reads overlap many rebuilds.
    constexpr int rounds = 20;
    for (int i = 0; i < rounds; ++i)
        emit m_helper->startToAnalyseKNProgram(&m_context, workspace.task());
    const QStringList whole = {QStringLiteral("declarations"), QStringLiteral("routines"),
                               QStringLiteral("sockets")};
    int reads = 0;
    QElapsedTimer patience;
    patience.start();
    // Processing events lets the queued answers raise answers.programs. The timeout keeps a lost
    // answer from looping forever.
    while (answers.programs < rounds && patience.elapsed() < AnswerTimeout) {
        QStringList names = analyser->names(QString());
        names.sort();
        // An empty list is allowed, since a rebuild may have cleared the tree. Any other result
        // must be all three modules.
        if (!names.isEmpty())
            QCOMPARE(names, whole);
        // Whenever the sockets module is present, its recorded line must already be 5, never a
        // value from a partial build.
        if (analyser->contains(QString(), QStringLiteral("SOCKETS"))) {
            const QVariant line = analyser->value(QStringLiteral("sockets.ins.all.link.l"));
            QCOMPARE(line.toInt(), 5);
        }
        ++reads;
        QCoreApplication::processEvents();
    }
    QCOMPARE(answers.programs, rounds);
    QVERIFY(reads > 0);
    // After the last round, the routines dump must have size 47, the same whole result as a single
    // analysis.
    QCOMPARE(analysistree::dump(*analyser, QStringLiteral("routines")).size(), 47);
}

void TestKNHelper::workspacePathJoinsWorkspaceProjectAndFolder_data()
{
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // From these rows: the parts are joined with single slashes, and a final slash on the
    // workspace is not doubled. No project, a project with .. or an absolute project falls back to
    // LOCALHOST/_temp. No workspace gives ".". An empty file leaves a final slash, and an empty
    // folder is skipped.
    const QString ws = QStringLiteral("D:/ws");
    const QString demo = QStringLiteral("RC1/demo");
    const QString main = QStringLiteral("main.mod");
    const QString task = QStringLiteral("task0");
    QTest::newRow("task file") << ws << demo << main << task
                               << QStringLiteral("D:/ws/RC1/demo/task0/main.mod");
    QTest::newRow("no current project") << ws << QString() << main << task
                                        << QStringLiteral("D:/ws/LOCALHOST/_temp/task0/main.mod");
    QTest::newRow("build folder") << ws << demo << QString() << QStringLiteral("_build")
                                  << QStringLiteral("D:/ws/RC1/demo/_build/");
    QTest::newRow("project file") << ws << demo << QStringLiteral("demo.prj") << QString()
                                  << QStringLiteral("D:/ws/RC1/demo/demo.prj");
    QTest::newRow("workspace with final separator")
        << QStringLiteral("/data/ws/") << demo << main << task
        << QStringLiteral("/data/ws/RC1/demo/task0/main.mod");
    QTest::newRow("no workspace setting") << QString() << demo << main << QString()
                                          << QStringLiteral("./RC1/demo/main.mod");
    QTest::newRow("project leading out of the workspace")
        << ws << QStringLiteral("../../etc") << main << task
        << QStringLiteral("D:/ws/LOCALHOST/_temp/task0/main.mod");
    QTest::newRow("absolute project") << ws << QStringLiteral("/etc/demo") << main << QString()
                                      << QStringLiteral("D:/ws/LOCALHOST/_temp/main.mod");
}

void TestKNHelper::workspacePathJoinsWorkspaceProjectAndFolder()
{
    QFETCH(QString, workspace);
    QFETCH(QString, project);
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // set reports failure through its return value, so a setting that cannot be written fails the
    // row here and not in the comparison.
    QVERIFY(mestra::SettingManager::set(QStringLiteral("workspace"), workspace));
    setCurrentProject(project);
    QCOMPARE(KNHelper::workspacePath(file, folder), expected);
}

void TestKNHelper::empressionOfFindsTheBuilderHoldingTheWidget()
{
    m_helper.reset(new KNHelper);
    // Builders are registered in the order gone, first, second.
    QWidget first, second, outside;
    auto *gone = new QWidget;
    m_helper->addEmpression(gone);
    m_helper->addEmpression(&first);
    m_helper->addEmpression(&second);
    delete gone; // the registry does not keep builders alive, and skips those that went
    auto *inSecond = new QWidget(new QWidget(&second));
    auto *inFirst = new QWidget(&first);
    // The lookup climbs from the widget to the registered builder that holds it: inSecond sits two
    // levels below second, and inFirst directly below first.
    QCOMPARE(m_helper->empressionOf<QWidget>(inSecond), &second);
    QCOMPARE(m_helper->empressionOf<QWidget>(inFirst), &first);

    outside.setObjectName(QStringLiteral("strayField"));
    // A widget under no builder gives the first live builder and logs a warning naming the
    // widget's class and object name.
    QCOMPARE(m_helper->empressionOf<QWidget>(&outside), &first);
    QVERIFY(logText().contains(QStringLiteral("[W|")));
    QVERIFY(logText().contains(QStringLiteral("no empression for: QWidget(")));
    QVERIFY(logText().contains(QStringLiteral("strayField")));
}

void TestKNHelper::empressionOfWithoutBuildersIsNull()
{
    m_helper.reset(new KNHelper);
    QWidget widget;
    // With no builders registered, the lookup gives nullptr.
    QCOMPARE(m_helper->empressionOf<QWidget>(&widget), nullptr);
}

// QTEST_MAIN creates an application object, which the QWidget instances in the builder tests need.
QTEST_MAIN(TestKNHelper)
#include "tst_knhelper.moc"
