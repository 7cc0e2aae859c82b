// The log module on the one road of every station log entry (store, station log page,
// pop-up) in a host window, against rcsim on loopback for the connection entries and the
// status bar's refusal that must reach the pop-up.

#include "controllerfixture.h"
#include "hostwindow.h"

#include "diagnosis/demo.h"
#include "diagnosis/log.h"
#include "diagnosis/logwindow.h"
#include "frame/bodytb.h"
#include "rcsim/simulator.h"
#include "robot/robot.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/managerhelper.h>
#include <mestra/sidetree.h>
#include <mestra/stationlog.h>
#include <mestra/thememanager.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using mestra::ManagerHelper;

namespace {

// Its own connection name for committedRows. It is removed after each use, so the name can be
// added again.
const QString ReaderConnection = QStringLiteral("reader");

// Rows another program sees: committed ones only.
int committedRows()
{
    // Opens a separate SQLite connection on the file, so it sees only committed rows. It returns
    // -1 when the file cannot be opened or the count yields no row.
    int rows = -1;
    {
        // The inner scope destroys the handle and query before removeDatabase. Qt warns if a
        // connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ReaderConnection);
        db.setDatabaseName(QStringLiteral("DataBases/hmilog.db"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT count(*) FROM hmilogtb"), db);
            rows = query.next() ? query.value(0).toInt() : -1;
        }
    }
    QSqlDatabase::removeDatabase(ReaderConnection);
    return rows;
}

QStringList storedTitles(const plova::Log &log, const QString &level)
{
    // The level is bound as a parameter. Ordering by rowid gives the titles in insertion order.
    QSqlQuery query = log.execSql(
        QStringLiteral("SELECT title FROM hmilogtb WHERE level=? ORDER BY rowid"), {level});
    QStringList titles;
    while (query.next())
        titles << query.value(0).toString();
    return titles;
}

QStringList popUpTitles(const plova::Log &log)
{
    QStringList titles;
    // Gives an empty list both when there is no pop-up and when it is hidden, so tests can wait
    // for it to become non-empty.
    if (!log.logWindow() || !log.logWindow()->isVisible())
        return titles;
    for (int i = 0; i < log.logWindow()->list()->count(); ++i)
        titles << log.logWindow()->list()->item(i)->text();
    return titles;
}

struct Station {
    HostWindow host;
    std::unique_ptr<plova::Log> log;

    Station()
    {
        // The log reaches Render before the host is shown. Because log is declared after host, it
        // is also destroyed before host.
        log = std::make_unique<plova::Log>();
        log->runToState(senk::BModule::Render);
        host.window()->show();
    }
    ~Station() { log.reset(); }
};

} // namespace

class TestLogModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyEntryIsStoredHandedOnAndShown();
    void theFiftiethEntryCommits();
    void destructionCommitsWhatIsPending();
    void pagesGoWhileTheModuleIsWhole();
    void sideTreeListsTheLogPages();
    void connectingAndDisconnectingGiveOneEntryEach();
    void withoutStoreEntriesStillPopUp();
    void popUpFollowsTheWindow();
    void refusedMotorSwitchReachesThePopUp();

private:
    rcsim::Simulator *m_sim = nullptr;
};

void TestLogModule::initTestCase()
{
    fixture::prepareSettings();
    // Registered once for the whole run, as is the manager that fixture::manager() sets up.
    ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
}

void TestLogModule::init()
{
    // Each test starts with neither a database folder nor a plain file named DataBases.
    // withoutStoreEntriesStillPopUp leaves such a file behind if it fails before its own removal.
    QDir(QStringLiteral("DataBases")).removeRecursively();
    QFile::remove(QStringLiteral("DataBases"));
    // One simulator per test. cleanup disconnects before deleting it.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
}

void TestLogModule::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
}

void TestLogModule::everyEntryIsStoredHandedOnAndShown()
{
    Station station;
    QJsonValue handedOn;
    QObject watching;
    // `watching` is the connection's context. Being declared after station, it is destroyed first,
    // so the lambda that captures station by reference cannot run on a station that is gone.
    connect(doral::resource()->getWatcher(this, QStringLiteral("hmi_log"),
                                          QStringLiteral("cur_hmi_log")),
            &doral::ResourceWatcher::valueChanged, &watching,
            [&](const QJsonValue &value) {
                handedOn = value;
                // Stored before it is handed on.
                QCOMPARE(station.log->store().rowCount(), qint64(1));
            });
    QObject sender;
    const QJsonObject record = mestra::StationLog::record(&sender, QStringLiteral("warning"),
                                                          QStringLiteral("it's 'quoted'"));
    // handedOn is checked right after record() returns. The watcher must therefore have fired
    // during that call.
    QCOMPARE(handedOn.toObject(), record);
    // The apostrophes must survive storing, the pop-up and the hand-on unchanged.
    QCOMPARE(storedTitles(*station.log, QStringLiteral("warning")),
             QStringList{"it's 'quoted'"});
    QCOMPARE(popUpTitles(*station.log), QStringList{"it's 'quoted'"});
}

void TestLogModule::theFiftiethEntryCommits()
{
    Station station;
    QObject sender;
    // Entries 1 to 49 stay pending: the module's store counts 49 while another connection sees 0.
    // The 50th entry commits all 50 at once and leaves none pending.
    for (int i = 1; i < 50; ++i)
        ManagerHelper::throwLog(&sender, QStringLiteral("info"), QString::number(i));
    QCOMPARE(committedRows(), 0);
    QCOMPARE(station.log->store().rowCount(), qint64(49));
    ManagerHelper::throwLog(&sender, QStringLiteral("info"), QStringLiteral("50"));
    QCOMPARE(committedRows(), 50);
    QCOMPARE(station.log->store().pending(), 0);
}

void TestLogModule::destructionCommitsWhatIsPending()
{
    {
        Station station;
        QObject sender;
        // This single pending entry must be committed by the Station's destruction. The check runs
        // after the scope closes, through the separate connection.
        ManagerHelper::throwLog(&sender, QStringLiteral("error"), QStringLiteral("last words"));
        QCOMPARE(committedRows(), 0);
    }
    QCOMPARE(committedRows(), 1);
}

// The pages read the module's store, also while they go (a page shown in place of a deleted
// one refills itself): each goes while the module is still whole, its store open.
void TestLogModule::pagesGoWhileTheModuleIsWhole()
{
    auto station = std::make_unique<Station>();
    plova::Log *log = station->log.get();
    const QList<senk::BModule *> pages = log->submodules();
    // Five pages. The first is shown in the centre before teardown.
    QCOMPARE(pages.size(), 5);
    station->host.centre->showPage(qobject_cast<mestra::BasePage *>(pages.first())->wgt());
    QStringList goneWithoutTheModule;
    for (senk::BModule *page : pages) {
        const QString name = page->name();
        // The log is captured as a plain pointer and only cast, never dereferenced. Once
        // destruction has reached the QObject base, qobject_cast yields null and the page's name
        // is recorded.
        connect(page, &QObject::destroyed, this, [log, name, &goneWithoutTheModule] {
            // While the module's own destructor runs it is still a Log.
            if (!qobject_cast<plova::Log *>(static_cast<QObject *>(log)))
                goneWithoutTheModule << name;
        });
    }
    station.reset();
    // An empty list means all five pages went while the log was still a Log.
    QCOMPARE(goneWithoutTheModule, QStringList());
}

void TestLogModule::sideTreeListsTheLogPages()
{
    Station station;
    // Each side tree key is "log." plus the page's name, in submodule order.
    QCOMPARE(mestra::SideTree::instance()->pageKeys(QStringLiteral("log")),
             QStringList({"log.hmi_log", "log.rc_log", "log.log_timeline",
                          "log.log_statistics", "log.internal_log"}));
    QStringList pages;
    for (senk::BModule *page : station.log->submodules())
        pages << page->name();
    QCOMPARE(pages, QStringList({"hmi_log", "rc_log", "log_timeline", "log_statistics",
                                 "internal_log"}));
}

void TestLogModule::connectingAndDisconnectingGiveOneEntryEach()
{
    Station station;
    // The id set on the simulator must appear in the rcid column of the connection entry.
    m_sim->setId(QStringLiteral("RC42"));
    QVERIFY(fixture::connectTo(m_sim));
    // The connection entry is waited for, because it arrives after connectTo returns.
    QTRY_COMPARE(storedTitles(*station.log, QStringLiteral("info")),
                 QStringList{"Connection with RC established"});
    QSqlQuery rcid = station.log->execSql(QStringLiteral("SELECT rcid FROM hmilogtb"));
    QVERIFY(rcid.next());
    QCOMPARE(rcid.value(0).toString(), QStringLiteral("RC42"));
    QCOMPARE(popUpTitles(*station.log), QStringList{"Connection with RC established"});

    fixture::disconnect();
    // Checked without waiting: the disconnection entry is already stored when fixture::disconnect
    // returns.
    QCOMPARE(storedTitles(*station.log, QStringLiteral("info")),
             QStringList({"Connection with RC established", "Disconnected with RC"}));
}

void TestLogModule::withoutStoreEntriesStillPopUp()
{
    // A plain file where the folder should be: the store cannot be made.
    QFile blocker(QStringLiteral("DataBases"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Station station;
    // With a plain file in its place the folder cannot be made, so the store stays closed. Entries
    // must still reach the pop-up, and queries return no row.
    QVERIFY(!station.log->store().isOpen());
    QObject sender;
    ManagerHelper::throwLog(&sender, QStringLiteral("error"), QStringLiteral("still shown"));
    QCOMPARE(popUpTitles(*station.log), QStringList{"still shown"});
    QVERIFY(!station.log->execSql(QStringLiteral("SELECT 1")).next());
    QFile::remove(QStringLiteral("DataBases"));
}

void TestLogModule::popUpFollowsTheWindow()
{
    Station station;
    QObject sender;
    // One entry brings the pop-up up. It is then checked at two window sizes.
    ManagerHelper::throwLog(&sender, QStringLiteral("info"), QStringLiteral("here"));
    LogWindow *popUp = station.log->logWindow();
    QWidget *window = station.host.wgt();
    for (const QSize &size : {QSize(1280, 800), QSize(900, 560)}) {
        window->resize(size);
        const int gap = mestra::ThemeManager::getSize(2);
        const int bar = station.host.statusBar->height();
        // Bottom-right where no control lies there, else another free spot: always inside the
        // window, above the status bar.
        const QRect area(gap, gap, size.width() - 2 * gap, size.height() - bar - 2 * gap);
        QTRY_VERIFY(area.contains(popUp->geometry()));
    }
}

void TestLogModule::refusedMotorSwitchReachesThePopUp()
{
    Station station;
    plova::Demo demo;
    plova::Robot robot;
    plova::BodyTB body;
    // Body at Render supplies the status bar whose btnMotor is clicked below.
    body.runToState(senk::BModule::Render);
    QVERIFY(fixture::connectTo(m_sim));
    // Waits for the connection entry, so the pop-up is already showing before the refusal.
    QTRY_VERIFY(!popUpTitles(*station.log).isEmpty());
    m_sim->setState({{QStringLiteral("robot_state"), QStringLiteral("program_running")},
                     {QStringLiteral("power"), QStringLiteral("on")}});
    // Waits until the running state has reached the model. Only then is the click refused.
    QTRY_COMPARE(doral::m(QStringLiteral("mestra.r.state"))->getString(),
                 QStringLiteral("program_running"));
    auto *motor =
        qobject_cast<QPushButton *>(station.host.statusBar->item(QStringLiteral("btnMotor")));
    QVERIFY(motor);
    QTest::mouseClick(motor, Qt::LeftButton);
    const QString refusal = QStringLiteral("Forbidden to operate the robot while it is running!");
    QVERIFY(popUpTitles(*station.log).contains(refusal));
    // Exactly one warning is stored, and it is the refusal.
    QCOMPARE(storedTitles(*station.log, QStringLiteral("warning")), QStringList{refusal});
    fixture::disconnect();
    // Body is detached before the locals go. Station, declared first, goes last.
    body.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestLogModule)
#include "tst_logmodule.moc"
