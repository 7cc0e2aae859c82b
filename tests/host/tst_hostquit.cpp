// A station with the main module, asked to end by a signal (a system shutdown, `kill`, the
// session's end, Ctrl+C) while it saves a large record list in the background: it ends as
// it ends when its window closes, with status 0, the list's file whole, nothing of the
// write left beside it and the module caches written. A second signal ends it at once.

#include "runfolder.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>

#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <memory>

namespace {

const QByteArray EndOfBatch("######");
// The save of the list, the detach of every module and the cache writes, with room for a
// sanitizer build on a busy machine.
const int QuitBoundMs = 60000;
const int StartBoundMs = 60000;
// Large enough that its save runs in the background (slices, then a worker) for a good part
// of a second, small enough for one console line.
const int Points = 8000;
const QString Project = QStringLiteral("LOCALHOST/big");
// Runs made before a signal finds the job under way.
const int Attempts = 5;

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

// Every point, as a list of records.
QJsonArray points()
{
    QJsonArray records;
    for (int i = 0; i < Points; ++i)
        records.append(pointRecord(i));
    return records;
}

QByteArray importLine()
{
    return "import JSON -data=" + QJsonDocument(points()).toJson(QJsonDocument::Compact);
}

// The point file of a project holding every point. Compact, unlike the station's own
// writes, so that any write of the station over it shows.
bool writePointFile(const QString &path)
{
    doral::ModuleObject list(QStringLiteral("_list"));
    list.importFromJson(nullptr, points());
    return doral::ModuleManager::writeToXmlFile(path, &list, false);
}

// The station program in a run folder, its console on a port of 127.0.0.1.
class Station
{
public:
    explicit Station(const RunFolder &run) : m_run(run) {}
    ~Station()
    {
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

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }

    bool waitForEnd() { return m_process.waitForFinished(QuitBoundMs); }
    QProcess &process() { return m_process; }

private:
    const RunFolder &m_run;
    QProcess m_process;
    QTcpSocket m_console;
    int m_port = -1;
};

} // namespace

class TestHostQuit : public QObject
{
    Q_OBJECT
private slots:
    void quitSignalEndsAsTheStationEnds_data();
    void quitSignalEndsAsTheStationEnds();
    void secondSignalEndsAtOnce();
    void signalDuringTheStartEndsTheRun();
};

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
    const QString folder = QStringLiteral("workspace/") + Project;
    const QString file = folder + QStringLiteral("/point.xml");
    std::unique_ptr<RunFolder> folderOfRun;
    std::unique_ptr<Station> running;
    QByteArray before;
    // The signal must find the job under way. A machine too busy to ask in time lets the
    // job end first; that run proves nothing, and a new one is made.
    for (int attempt = 1;; ++attempt) {
        running.reset();
        folderOfRun = std::make_unique<RunFolder>();
        const RunFolder &run = *folderOfRun;
        if (!saving) {
            QVERIFY(QDir().mkpath(run.path(folder)));
            QVERIFY(writePointFile(run.path(file)));
        }
        before = run.readFile(file);
        running = std::make_unique<Station>(run);
        Station &station = *running;
        QVERIFY(station.start());
        QVERIFY(station.console("m plova.project.cur_project"));
        // A file this large is read on a worker and filled in slices: the load runs from here.
        QVERIFY(station.console("set " + Project.toUtf8()));
        bool underWay = false;
        if (saving) {
            QVERIFY(station.console("m plova.project.point._list"));
            QVERIFY(station.console(importLine()));
            // The save waits its short delay, then copies the list and writes it (some
            // tenths of a second): its file is not there yet.
            underWay = !QFileInfo::exists(run.path(file));
        } else {
            // The last point is not in yet: the load runs (most of a second).
            QByteArray reply;
            QVERIFY(station.console(
                "m plova.project.point._list.#" + QByteArray::number(Points - 1), &reply));
            underWay = reply.contains("module not exists");
        }
        if (underWay)
            break;
        QVERIFY2(attempt < Attempts, saving ? "the save ended before the signal in every run"
                                            : "the load ended before the signal in every run");
    }
    const RunFolder &run = *folderOfRun;
    Station &station = *running;

    station.signal(number);

    QVERIFY2(station.waitForEnd(), "the station did not end within the bound");
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(QDir(run.path(folder))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"point.xml"});
    const QByteArray after = run.readFile(file);
    if (saving) {
        QVERIFY(after.endsWith("</mobj>\n"));
        QCOMPARE(after.count("<mobj name=\"name\" t=\"s\">p"), Points);
    } else {
        QVERIFY(after == before);
    }
    QVERIFY(QDir(run.path(QStringLiteral("workspace")))
                .entryList(QDir::Hidden | QDir::NoDotAndDotDot | QDir::AllEntries)
                .filter(QStringLiteral("-import-"))
                .isEmpty());
    QVERIFY(run.readFile(QStringLiteral("cache/plova/project.json")).contains(Project.toUtf8()));
    const QRegularExpression quitLine(
        QStringLiteral("\\] signal %1 \\([^)]+\\): the station quits\n").arg(number));
    QVERIFY(QString::fromUtf8(run.readFile(QStringLiteral("log/global.log"))).contains(quitLine));
}

// A second signal before the station has ended (here right after the first, the list's save
// still to come) ends the process by that signal; the file is whole or absent.
void TestHostQuit::secondSignalEndsAtOnce()
{
    RunFolder run;
    Station station(run);
    QVERIFY(station.start());
    QVERIFY(station.console("m plova.project.cur_project"));
    QVERIFY(station.console("set " + Project.toUtf8()));
    QVERIFY(station.console("m plova.project.point._list"));
    QVERIFY(station.console(importLine()));
    // Two numbers: a signal already pending is not queued twice.
    station.signal(SIGTERM);
    station.signal(SIGINT);

    QVERIFY(station.waitForEnd());
    QCOMPARE(station.process().exitStatus(), QProcess::CrashExit);
    const QString folder = QStringLiteral("workspace/") + Project;
    const QStringList entries = QDir(run.path(folder)).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(entries.isEmpty() || entries == QStringList{"point.xml"},
             qPrintable(entries.join(QLatin1Char(' '))));
    if (!entries.isEmpty()) {
        QCOMPARE(run.readFile(folder + QStringLiteral("/point.xml"))
                     .count("<mobj name=\"name\" t=\"s\">p"),
                 Points);
    }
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

QTEST_GUILESS_MAIN(TestHostQuit)
#include "tst_hostquit.moc"
