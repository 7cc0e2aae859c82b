// A station with the main module, asked to end by a signal (a system shutdown, `kill`, the
// session's end, Ctrl+C) while it saves a large record list in the background: it ends as
// it ends when its window closes, with status 0, the list's file whole, nothing of the
// write left beside it and the module caches written. The signals that come with a system
// stop do not cut that end short; the first signal's own number sent again after a pause
// ends it at once. A file-size limit fails a save, not the station.
//
// The record job is held at its start by the station's test gate (a FIFO named in
// DORAL_TEST_RECORD_GATE) until the test lets it go, after the signal: the signal always
// finds the job under way.

#include "../filesizelimit.h"
#include "runfolder.h"

#include "quitsignals.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray EndOfBatch("######");
// The save of the list, the detach of every module and the cache writes, with room for a
// sanitizer build on a busy machine.
const int QuitBoundMs = 60000;
const int StartBoundMs = 60000;
// Twice what the list page saves in the background (slices, then a worker) and a file the
// page loads on a worker, so that each job meets the gate; no more, since every start of a
// held save imports them all.
const int Points = 2000;
const QString Project = QStringLiteral("LOCALHOST/big");
const QString Folder = QStringLiteral("workspace/") + Project;
const QString PointFile = Folder + QStringLiteral("/point.xml");
const QString Gate = QStringLiteral("record-gate");
// Far below the point file of every point, far above anything else the station writes.
const rlim_t SizeLimit = 1024 * 1024;

int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : -1;
}

QJsonArray zeros(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(0);
    return array;
}

// A point record as the template shapes it.
QJsonObject pointRecord(int index)
{
    QJsonObject conf;
    for (const char *name : {"cf1", "cf2", "cf3", "cf4", "cf5", "cf6", "cf7", "cfx"})
        conf.insert(QLatin1String(name), 0);
    const QJsonObject orientation{
        {"euler", QJsonObject{{"a", 0.0}, {"b", 0.0}, {"c", 0.0}}},
        {"quaternion", QJsonObject{{"q1", 1.0}, {"q2", 0.0}, {"q3", 0.0}, {"q4", 0.0}}}};
    const QJsonObject frame{{"pos", QJsonObject{{"x", index}, {"y", 0.0}, {"z", 0.0}}},
                            {"ori", orientation}};
    const QJsonObject record{
        {"id", 0}, {"name", QStringLiteral("p%1").arg(index)}, {"description", ""},
        {"property", "VAR"},
        {"cartesian", QJsonObject{{"conf", conf}, {"external_joint", zeros(6)},
                                  {"pose", QJsonObject{{"elb", 0.0}, {"frame", frame}}}}},
        {"joint", QJsonObject{{"inner_pos", zeros(7)}, {"extern_pos", zeros(6)}}},
        {"coordinate", QJsonObject{{"tool", ""}, {"wobj", ""}}}};
    return record;
}

// The first count points (every point by default), as a list of records.
QJsonArray points(int count = Points)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(pointRecord(i));
    return records;
}

// Made once: a few tenths of a second a row otherwise, and every held save sends it.
const QByteArray &importLine()
{
    static const QByteArray line =
        "import JSON -data=" + QJsonDocument(points()).toJson(QJsonDocument::Compact);
    return line;
}

// The point file of a project holding the first count points. Compact, unlike the station's
// own writes, so that any write of the station over it shows.
bool writePointFile(const QString &path, int count = Points)
{
    doral::ModuleObject list(QStringLiteral("_list"));
    list.importFromJson(nullptr, points(count));
    return doral::ModuleManager::writeToXmlFile(path, &list, false);
}

// Whether number is still waiting for delivery to the process (its shared pending set).
bool pending(qint64 pid, int number)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("ShdPnd:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
    }
    return false;
}

// Everything in the project's folder.
QStringList folderEntries(const RunFolder &run)
{
    return QDir(run.path(Folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// How many points the file holds.
int pointsIn(const QByteArray &file)
{
    return file.count("<mobj name=\"name\" t=\"s\">p");
}

// The station program in a run folder, its console on a port of 127.0.0.1; gated, its record
// jobs wait at their start until the test lets them go.
class Station
{
public:
    explicit Station(const RunFolder &run, bool gated = true) : m_run(run), m_gated(gated) {}
    ~Station()
    {
        releaseJob();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts the program; true when it runs.
    bool launch()
    {
        m_port = freePort();
        const QJsonObject product{
            {"splash", QJsonObject{{"enable", false}}},
            {"ui", QJsonObject{{"topmenu", "0,0,1,3"}, {"leftsidebar", "1,0,1,1"},
                               {"centerwidget", "1,1,1,1"}, {"rightsidebar", "1,2,1,1"},
                               {"statusbar", "2,0,1,3"}}},
            {"module", QJsonArray{QJsonObject{{"path", QStringLiteral(PLOVA_LIBRARY)}}}},
            {"debug", true},
            {"server", m_port}};
        if (m_port < 0 || !m_run.writeFile(QStringLiteral("product.json"),
                                           QJsonDocument(product).toJson())
            || !m_run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DORAL_PRODUCT"));
        environment.remove(QStringLiteral("DORAL_TEST_RECORD_GATE"));
        if (m_gated) {
            if (mkfifo(QFile::encodeName(m_run.path(Gate)).constData(), 0600) != 0)
                return false;
            environment.insert(QStringLiteral("DORAL_TEST_RECORD_GATE"), m_run.path(Gate));
        }
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(m_run.path());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(HOST_PROGRAM), QStringList());
        return m_process.waitForStarted();
    }

    // Starts the program and waits for its console, which answers once the window is up.
    bool start()
    {
        if (!launch())
            return false;
        return QTest::qWaitFor(
            [this] {
                if (m_process.state() == QProcess::NotRunning)
                    return true;
                m_console.connectToHost(QHostAddress::LocalHost, quint16(m_port));
                if (m_console.waitForConnected(1000))
                    return true;
                m_console.abort();
                return false;
            },
            StartBoundMs)
            && m_console.state() == QAbstractSocket::ConnectedState;
    }

    // Runs the line and waits for the end of its batch (the lines of each block the console
    // receives make one batch), whose text goes to *reply.
    bool console(const QByteArray &line, QByteArray *reply = nullptr)
    {
        QByteArray received;
        m_console.write(line + '\r');
        const bool answered = QTest::qWaitFor(
            [this, &received] {
                m_console.waitForReadyRead(100);
                received += m_console.readAll();
                return received.contains(EndOfBatch);
            },
            StartBoundMs);
        if (reply)
            *reply = received;
        return answered;
    }

    // Waits until a record job has come to the gate (it has opened the FIFO, so a writer's
    // open no longer fails) and holds it there.
    bool waitForJob()
    {
        const QByteArray gate = QFile::encodeName(m_run.path(Gate));
        return QTest::qWaitFor(
            [this, &gate] {
                m_gateWriter = ::open(gate.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return m_gateWriter >= 0 || m_process.state() == QProcess::NotRunning;
            },
            StartBoundMs)
            && m_gateWriter >= 0;
    }
    // Lets the held job go on (its read of the FIFO ends).
    void releaseJob()
    {
        if (m_gateWriter >= 0)
            ::close(m_gateWriter);
        m_gateWriter = -1;
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    // Waits until the process has taken the signal (its handler runs or has run). Looks
    // often: a second signal sent right after should come within milliseconds of the first.
    bool waitForDelivery(int number)
    {
        QDeadlineTimer bound(QuitBoundMs);
        while (pending(m_process.processId(), number)) {
            if (bound.hasExpired())
                return false;
            usleep(100);
        }
        return true;
    }
    // Waits for the log line of the quit that signal number (or other, when not 0) asked for.
    bool waitForQuitLine(int number, int other = 0)
    {
        const QString numbers = other ? QStringLiteral("(?:%1|%2)").arg(number).arg(other)
                                      : QString::number(number);
        const QRegularExpression quitLine(
            QStringLiteral("\\] signal %1 \\([^)]+\\): the station quits\n").arg(numbers));
        return QTest::qWaitFor(
            [this, &quitLine] {
                return QString::fromUtf8(m_run.readFile(QStringLiteral("log/global.log")))
                    .contains(quitLine);
            },
            QuitBoundMs);
    }

    bool waitForEnd() { return m_process.waitForFinished(QuitBoundMs); }
    QProcess &process() { return m_process; }

    // The project chosen and its point list current in the console.
    bool openPoints()
    {
        return console("m plova.project.cur_project") && console("set " + Project.toUtf8())
               && console("m plova.project.point._list");
    }

private:
    const RunFolder &m_run;
    const bool m_gated;
    QProcess m_process;
    QTcpSocket m_console;
    int m_port = -1;
    int m_gateWriter = -1;
};

} // namespace

class TestHostQuit : public QObject
{
    Q_OBJECT
private slots:
    void quitSignalEndsAsTheStationEnds_data();
    void quitSignalEndsAsTheStationEnds();
    void signalsOfOneStopDoNotCutTheEnd_data();
    void signalsOfOneStopDoNotCutTheEnd();
    void repeatedSignalAfterThePause_data();
    void repeatedSignalAfterThePause();
    void signalDuringTheStartEndsTheRun();
    void fileSizeLimitFailsTheSaveNotTheStation();
    void recordGateIsSaidAtTheStart_data();
    void recordGateIsSaidAtTheStart();

private:
    // Starts the station with the record gate and has it save every point (the job then
    // held at the gate, its file not written yet).
    bool startHeldSave(Station &station);
};

bool TestHostQuit::startHeldSave(Station &station)
{
    // The save waits its short delay, copies the list, and its worker comes to the gate.
    return station.start() && station.openPoints() && station.console(importLine())
           && station.waitForJob();
}

void TestHostQuit::quitSignalEndsAsTheStationEnds_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("saving"); // the list is being saved; else loaded
    QTest::newRow("SIGTERM while a large file loads") << SIGTERM << false;
    QTest::newRow("SIGTERM while a large list is saved") << SIGTERM << true;
    QTest::newRow("SIGHUP while a large list is saved") << SIGHUP << true;
    QTest::newRow("SIGINT while a large file loads") << SIGINT << false;
}

// A load in the background has nothing to keep: it stops, and the partly filled list is not
// written over its file. A save asked for (its short delay running, or its slices and write
// under way) is completed.
void TestHostQuit::quitSignalEndsAsTheStationEnds()
{
    QFETCH(int, number);
    QFETCH(bool, saving);
    RunFolder run;
    if (!saving) {
        QVERIFY(QDir().mkpath(run.path(Folder)));
        QVERIFY(writePointFile(run.path(PointFile)));
    }
    const QByteArray before = run.readFile(PointFile);
    Station station(run);
    if (saving) {
        QVERIFY(startHeldSave(station));
        QVERIFY(!QFileInfo::exists(run.path(PointFile)));
    } else {
        // A file this large is read on a worker, which waits at the gate before reading.
        QVERIFY(station.start());
        QVERIFY(station.console("m plova.project.cur_project"));
        QVERIFY(station.console("set " + Project.toUtf8()));
        QVERIFY(station.waitForJob());
        QByteArray reply;
        QVERIFY(station.console("m plova.project.point._list.#" + QByteArray::number(Points - 1),
                                &reply));
        QVERIFY(reply.contains("module not exists"));
    }

    station.signal(number);
    QVERIFY(station.waitForQuitLine(number));
    station.releaseJob();

    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(folderEntries(run), QStringList{"point.xml"});
    const QByteArray after = run.readFile(PointFile);
    if (saving) {
        QVERIFY(after.endsWith("</mobj>\n"));
        QCOMPARE(pointsIn(after), Points);
    } else {
        QVERIFY(after == before);
    }
    QVERIFY(run.readFile(QStringLiteral("cache/plova/project.json")).contains(Project.toUtf8()));
}

void TestHostQuit::signalsOfOneStopDoNotCutTheEnd_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // A system stop (the init system's SendSIGHUP=), a terminal closed after Ctrl+C.
    QTest::newRow("SIGTERM then SIGHUP at once") << SIGTERM << SIGHUP;
    QTest::newRow("SIGINT then SIGHUP at once") << SIGINT << SIGHUP;
    // `timeout` and other senders that repeat themselves.
    QTest::newRow("SIGTERM twice before the pause") << SIGTERM << SIGTERM;
    // Any other number.
    QTest::newRow("SIGTERM then SIGINT at once") << SIGTERM << SIGINT;
}

// The second signal of a stop comes while the first one's end is under way (here the held
// save, which the detach waits for): it is ignored, and the station ends as after one signal.
void TestHostQuit::signalsOfOneStopDoNotCutTheEnd()
{
    QFETCH(int, first);
    QFETCH(int, second);
    RunFolder run;
    Station station(run);
    QVERIFY(startHeldSave(station));

    QElapsedTimer sent;
    sent.start();
    station.signal(first);
    // One after the other, not pending together (the same number would be delivered once).
    QVERIFY(station.waitForDelivery(first));
    station.signal(second);
    QVERIFY(station.waitForDelivery(second));
    QVERIFY2(sent.elapsed() < host::QuitSignals::RepeatAfterMs,
             "the second signal came too late to be one of the same stop");
    QVERIFY(station.waitForQuitLine(first));
    station.releaseJob();

    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(folderEntries(run), QStringList{"point.xml"});
    QCOMPARE(pointsIn(run.readFile(PointFile)), Points);
}

void TestHostQuit::repeatedSignalAfterThePause_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("together"); // sent with the first, both pending at once; 0: none
    QTest::addColumn<int>("repeat"); // sent once the pause has passed
    QTest::addColumn<bool>("ends"); // the repeat ends the process at once, by its number
    QTest::newRow("SIGINT again ends by SIGINT") << SIGINT << 0 << SIGINT << true;
    QTest::newRow("SIGTERM again ends by SIGTERM") << SIGTERM << 0 << SIGTERM << true;
    QTest::newRow("SIGHUP again is ignored") << SIGHUP << 0 << SIGHUP << false;
    // A closed terminal began the quit.
    QTest::newRow("SIGHUP then SIGTERM ends by SIGTERM") << SIGHUP << 0 << SIGTERM << true;
    // A system stop: the kernel hands over whichever it likes first, SIGHUP as a rule.
    QTest::newRow("SIGHUP and SIGTERM together, then SIGTERM ends by SIGTERM")
        << SIGHUP << SIGTERM << SIGTERM << true;
    QTest::newRow("SIGINT then SIGTERM ends by SIGTERM") << SIGINT << 0 << SIGTERM << true;
}

// A station that does not get to its end (here its save held) is ended by a SIGTERM or SIGINT
// sent after the pause that follows the first quit signal, whatever that one was: at once, by
// that signal, the file whole or absent. A SIGHUP never ends it.
void TestHostQuit::repeatedSignalAfterThePause()
{
    QFETCH(int, first);
    QFETCH(int, together);
    QFETCH(int, repeat);
    QFETCH(bool, ends);
    RunFolder run;
    Station station(run);
    QVERIFY(startHeldSave(station));

    if (together) {
        // One right after the other, as a stop sends them: often both pending at once, and
        // either may be handed over first.
        station.signal(first);
        station.signal(together);
        QVERIFY(station.waitForDelivery(first));
        QVERIFY(station.waitForDelivery(together));
    } else {
        station.signal(first);
    }
    // The quit line comes after the first signal's handler: the pause counts from here.
    QVERIFY(station.waitForQuitLine(first, together));
    QTest::qWait(host::QuitSignals::RepeatAfterMs);
    station.signal(repeat);

    if (ends) {
        // The job is still held: only the signal can end the process.
        QVERIFY2(station.waitForEnd(), "the repeated signal did not end the station");
        QCOMPARE(station.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(station.process().exitCode(), repeat);
        const QStringList entries = folderEntries(run);
        QVERIFY2(entries.isEmpty(), qPrintable(entries.join(QLatin1Char(' '))));
        return;
    }
    QVERIFY(station.waitForDelivery(repeat));
    station.releaseJob();
    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(folderEntries(run), QStringList{"point.xml"});
    QCOMPARE(pointsIn(run.readFile(PointFile)), Points);
}

// The handlers are in place before the start line is written; a signal from then on, while
// the modules start and the window comes up, ends the run once the start is done, as a
// signal to the running station does.
void TestHostQuit::signalDuringTheStartEndsTheRun()
{
    RunFolder run;
    Station station(run);
    QVERIFY(station.launch());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return station.process().state() == QProcess::NotRunning
                   || run.readFile(QStringLiteral("log/global.log")).contains("[doral version");
        },
        StartBoundMs));

    station.signal(SIGTERM);

    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QVERIFY(run.readFile(QStringLiteral("log/global.log")).contains(": the station quits\n"));
}

// Under a file-size limit (the station's own, as a full disk would be), a save that would
// write past it fails with its error: the old file stays whole, nothing is left beside it,
// and the station runs on and ends normally.
void TestHostQuit::fileSizeLimitFailsTheSaveNotTheStation()
{
    RunFolder run;
    QVERIFY(QDir().mkpath(run.path(Folder)));
    QVERIFY(writePointFile(run.path(PointFile), 3));
    const QByteArray before = run.readFile(PointFile);
    Station station(run, false);
    QVERIFY(station.start());
    bool limited = false;
    FileSizeLimit limit(pid_t(station.process().processId()), SizeLimit, &limited);
    QVERIFY(limited);

    QVERIFY(station.openPoints());
    QVERIFY(station.console(importLine()));
    const QString error = QStringLiteral("Cannot write to file: ");
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return station.process().state() == QProcess::NotRunning
                            || QString::fromUtf8(run.readFile(QStringLiteral("log/plova.log")))
                                   .contains(error);
                 },
                 QuitBoundMs),
             "the failed save was not reported");
    QCOMPARE(station.process().state(), QProcess::Running);
    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("log/plova.log")));
    QVERIFY2(log.contains(error + QStringLiteral("./") + PointFile), qPrintable(log));
    QByteArray reply;
    QVERIFY(station.console("m plova.project.point._list.#" + QByteArray::number(Points - 1),
                            &reply));
    QVERIFY2(!reply.contains("module not exists"), reply.constData());
    QCOMPARE(folderEntries(run), QStringList{"point.xml"});
    QVERIFY(run.readFile(PointFile) == before);

    station.signal(SIGTERM);
    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(folderEntries(run), QStringList{"point.xml"});
    QVERIFY(run.readFile(PointFile) == before);
}

void TestHostQuit::recordGateIsSaidAtTheStart_data()
{
    QTest::addColumn<bool>("gated");
    QTest::newRow("set") << true;
    QTest::newRow("not set") << false;
}

// The record gate left set makes every record job wait, silently but for one warning line of
// the start in the host log, naming the variable and its value.
void TestHostQuit::recordGateIsSaidAtTheStart()
{
    QFETCH(bool, gated);
    RunFolder run;
    Station station(run, gated);
    QVERIFY(station.start());
    station.signal(SIGTERM);
    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitCode(), 0);

    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("log/global.log")));
    const QString line = QStringLiteral("DORAL_TEST_RECORD_GATE is set (%1)").arg(run.path(Gate));
    QCOMPARE(log.count(QStringLiteral("DORAL_TEST_RECORD_GATE")), gated ? 1 : 0);
    if (gated)
        QVERIFY2(QRegularExpression(QStringLiteral("\\[W\\|[^]]+\\] ")
                                    + QRegularExpression::escape(line))
                     .match(log)
                     .hasMatch(),
                 qPrintable(log));
}

QTEST_GUILESS_MAIN(TestHostQuit)
#include "tst_hostquit.moc"
