// The controller's word is final for every settings node the module writes: a set the
// controller refuses, or does not answer in time, leaves node and page with what the
// controller holds (read back through the node's own "_get"), names the refused setting
// in the user's language, and neither the soft limit gate nor the cache written at detach
// takes a value the controller has not confirmed.

#include "controllerfixture.h"
#include "robotstation.h"

#include "robot/robot.h"
#include "safety/softlimitrobotpage.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <senk/enablebutton.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

const QString kCache = QStringLiteral("cache/plova/robot.json");
const QString kLogin = QStringLiteral("system.user.login");
const QString kSoftLimitSet = QStringLiteral("safety.soft_limit.set_params");
const QString kSoftLimitGet = QStringLiteral("safety.soft_limit.get_params");
const int kRefusal = 20000;

void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

QJsonValue nodeJson(const QString &path)
{
    return doral::m(path)->exportToJson();
}

// A request sent now is answered after everything sent before it.
bool roundTrip()
{
    return !fixture::manager()
                ->execRequest(QStringLiteral("system.state.get_operate"), nullptr)
                ->isEmptyMobj();
}

// Fields of the pages' forms and the node entries they show: a page name, the field, the
// entry's key and, for a list, the element (-1: the entry itself).
struct ShownEntry {
    const char *page;
    const char *field;
    const char *key;
    int element;
};
const ShownEntry ShownEntries[] = {
    {"controller", "edtAlias", "alias", -1},
    {"socket", "edtIP", "ip", -1},
    {"Modbus", "edtIP", "ip", -1},
    {"Modbus", "spnPort", "port", -1},
    {"Modbus", "spnSlaveId", "slave_id", -1},
    {"jwd", "btnEnable", "enable", -1},
    {"jwd", "spnRate", "loss_rate", -1},
    {"end_tool", "spnMax1", "trip1.open_position", -1},
    {"end_tool", "spnClose2", "trip2.close_force", -1},
    {"soft_limit", "btnEnable", "enable", -1},
    {"soft_limit", "dspnMin1", "lower", 0},
    {"soft_limit", "dspnMax4", "upper", 3},
    {"soft_limit", "dspnMin7", "lower", 6},
};

// Each page's fields show its node's values and no page has a reload queued: the fields show
// the values already while a refill's reload still waits, and that reload would overwrite a
// click made meanwhile. A form not built yet (a page never shown) shows nothing.
bool pagesShowTheirNodes(const RobotStation &station)
{
    for (const mestra::BaseSettingPage *page : station.pages()) {
        if (page->isReloadQueued())
            return false;
        for (const ShownEntry &entry : ShownEntries) {
            const auto *field = page->name() == QLatin1String(entry.page)
                                    ? page->contentWgt()->findChild<QWidget *>(entry.field)
                                    : nullptr;
            if (!field)
                continue;
            QVariant held = page->mobj()->rmobj(QLatin1String(entry.key))->get();
            if (entry.element >= 0)
                held = held.toList().value(entry.element);
            const QVariant shown = shownValue(field);
            const bool same = shown.userType() == QMetaType::Double
                                  ? qAbs(held.toDouble() - shown.toDouble()) < 1e-9
                                  : held.toString() == shown.toString();
            if (!same)
                return false;
        }
    }
    return true;
}

QJsonObject readCache()
{
    QFile file(kCache);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestRefusedSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedSettingShowsWhatTheControllerHolds_data();
    void refusedSettingShowsWhatTheControllerHolds();
    void acceptedSettingStays();
    void refusedSwitchShowsOffAndTheGateStaysShut();
    void unconfirmedChangeOpensNoGateAndIsNotCached();
    void editWhileNotConnectedStaysUntilTheNextLoad();

private:
    bool connectAndLoad();

    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<RobotStation> m_station;
    std::unique_ptr<fixture::LogCapture> m_log;
};

void TestRefusedSettings::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
}

void TestRefusedSettings::init()
{
    QDir(QStringLiteral("cache")).removeRecursively();
    m_sim = fixture::startSimulator(nullptr);
    QVERIFY(m_sim);
    m_station.reset(new RobotStation);
}

void TestRefusedSettings::cleanup()
{
    fixture::disconnect();
    m_log.reset();
    m_station.reset();
    delete m_sim;
    m_sim = nullptr;
    mestra::SettingManager::set(QStringLiteral("rc_request_timeout"),
                                mestra::ControllerManager::kDefaultRequestTimeoutMs);
}

// Connects and waits until every page's load and the login have their answers.
bool TestRefusedSettings::connectAndLoad()
{
    if (!fixture::connectTo(m_sim))
        return false;
    if (!QTest::qWaitFor([this] { return m_sim->requestCount(kLogin) > 0; }))
        return false;
    if (!roundTrip())
        return false;
    // The answers' refills reach the pages through a reload each page queues: a click before
    // it would be overwritten by it.
    if (!QTest::qWaitFor([this] { return pagesShowTheirNodes(*m_station); }))
        return false;
    m_sim->clearRequestLog();
    m_log.reset(new fixture::LogCapture);
    return true;
}

void TestRefusedSettings::refusedSettingShowsWhatTheControllerHolds_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("edited");
    QTest::addColumn<QString>("setName");
    QTest::addColumn<QString>("getName");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("message");

    const QVariantList sevenOnes{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    const QString refused = QStringLiteral(" was refused by the controller: ");
    struct Row {
        const char *node;
        const char *field;
        QVariant edited;
        const char *set;
        const char *get;
        const char *step;
    };
    const Row rows[] = {
        {"controller", "time", QStringLiteral("2031-01-01 00:00:00"),
         "system.controller.set_params", "system.controller.get_params",
         "Writing the controller settings"},
        {"soft_limit", "enable", true, "safety.soft_limit.set_params",
         "safety.soft_limit.get_params", "Writing the soft limit settings"},
        {"virtual_wall", "enable", true, "safety.virtual_wall.set_params",
         "safety.virtual_wall.get_params", "Writing the virtual wall settings"},
        {"collision", "coeff_level", 3, "safety.collision.set_params",
         "safety.collision.get_params", "Writing the collision detection settings"},
        {"area", "action", 7, "safety.area.set_params", "safety.area.get_params",
         "Writing the safe area settings"},
        {"collaboration", "override", 123, "safety.collaboration.set_params",
         "safety.collaboration.get_params", "Writing the collaboration settings"},
        {"monitor", "jnt_max_speed", sevenOnes, "safety.monitor.set_params",
         "safety.monitor.get_params", "Writing the safety monitor settings"},
        {"system_io", "output_system_io",
         QStringList{"refused", "", "", "", "", ""}, "io.system_io.update_configuration",
         "io.system_io.query_configuration", "Writing the system IO settings"},
        {"socket", "ip", QStringLiteral("127.0.0.9"), "network.socket.set_params",
         "network.socket.get_params", "Writing the socket settings"},
        {"modbus", "port", 1502, "fieldbus.modbus.set_params", "fieldbus.modbus.get_params",
         "Writing the Modbus settings"},
        {"body", "DH_params", sevenOnes, "robot.body.set_DH_params",
         "robot.body.get_DH_params", "Writing the DH parameters"},
        {"end_tool", "trip_index", 2, "endtool.gripper.set_params",
         "endtool.gripper.get_params", "Writing the end tool settings"},
        {"jwd", "loss_rate", 9, "network.jwd.set_params", "network.jwd.get_params",
         "Writing the JWD settings"},
    };
    for (const Row &row : rows) {
        const QString step = QString::fromLatin1(row.step);
        QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(row.node)))
            << row.node << row.field << row.edited << row.set << row.get << true
            << step + refused + QStringLiteral("package parsing error (error %1)").arg(kRefusal);
    }
    for (const Row &row : {rows[1], rows[7], rows[11]}) {
        const QString step = QString::fromLatin1(row.step);
        QTest::newRow(qPrintable(QStringLiteral("%1 unanswered").arg(row.node)))
            << row.node << row.field << row.edited << row.set << row.get << false
            << step + QStringLiteral(": no answer from the controller");
    }
}

// A change written into the node (as a page's save or a menu does) that the controller
// refuses or leaves unanswered: the node goes back to what the controller holds, its own
// get request reads it again, and the message names the setting and the reason.
void TestRefusedSettings::refusedSettingShowsWhatTheControllerHolds()
{
    QFETCH(QString, node);
    QFETCH(QString, field);
    QFETCH(QVariant, edited);
    QFETCH(QString, setName);
    QFETCH(QString, getName);
    QFETCH(bool, answers);
    QFETCH(QString, message);
    if (answers) {
        m_sim->setErrorCode(setName, kRefusal);
    } else {
        m_sim->setDropped(setName);
        mestra::SettingManager::set(QStringLiteral("rc_request_timeout"), 400);
    }
    QVERIFY(connectAndLoad());
    const QString path = QStringLiteral("plova.robot.%1.%2").arg(node, field);
    const QJsonValue held = nodeJson(path);

    setNode(path, edited);
    QVERIFY(nodeJson(path) != held);
    QTRY_COMPARE(m_sim->requestCount(setName), 1);
    // Read back through the node's own get request, answered after the refusal.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->requestCount(getName), 1, 10000);
    QVERIFY(roundTrip());
    QCOMPARE(nodeJson(path), held);
    QVERIFY2(m_log->titles().contains(message), qPrintable(m_log->titles().join('\n')));
    // The request name is for the log only.
    for (const QString &title : m_log->titles())
        QVERIFY2(!title.contains(setName), qPrintable(title));
    // Nothing is sent again for the values put back.
    QCOMPARE(m_sim->requestCount(setName), 1);
}

void TestRefusedSettings::acceptedSettingStays()
{
    QVERIFY(connectAndLoad());
    setNode("plova.robot.soft_limit.enable", true);
    QTRY_COMPARE(m_sim->requestCount(kSoftLimitSet), 1);
    QVERIFY(roundTrip());
    QVERIFY(doral::m("plova.robot.soft_limit.enable")->getBool());
    QVERIFY(plova::Robot::softLimitOn());
    QCOMPARE(m_sim->requestCount(kSoftLimitGet), 0);
    QVERIFY(m_log->titles().isEmpty());
}

// The case measured: the user switches soft limits on, the controller refuses. The page's
// switch shows off again, its limits stay editable, the program and demo gate stays shut
// and the cache keeps soft limits off.
void TestRefusedSettings::refusedSwitchShowsOffAndTheGateStaysShut()
{
    m_sim->setErrorCode(kSoftLimitSet, kRefusal);
    auto *page = m_station->page<plova::SoftLimitRobotPage>();
    QVERIFY(page);
    m_station->show(page);
    QVERIFY(connectAndLoad());
    // An administrator edits the safety pages.
    setNode("mestra.r.level", 2);
    auto *button = page->wgt()->findChild<senk::EnableButton *>("btnEnable");
    QVERIFY(button);
    QVERIFY(!button->getIsEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->getIsEnabled());
    QTRY_COMPARE(m_sim->requestCount(kSoftLimitSet), 1);
    QTRY_COMPARE(m_sim->requestCount(kSoftLimitGet), 1);
    QVERIFY(roundTrip());
    QTRY_VERIFY(!button->getIsEnabled());
    QVERIFY(page->wgt()->findChild<QGroupBox *>("groupBox")->isEnabled());
    QVERIFY(!doral::m("plova.robot.soft_limit.enable")->getBool(true));
    QVERIFY(!plova::Robot::softLimitOn());
    fixture::disconnect();
    m_station.reset();
    QCOMPARE(readCache().value("soft_limit").toObject().value("enable"), QJsonValue(false));
}

// While the switch-on is on its way the controller has not said yes: the gate stays shut
// until it does, and a station closed meanwhile caches what the controller confirmed.
void TestRefusedSettings::unconfirmedChangeOpensNoGateAndIsNotCached()
{
    m_sim->setDelay(kSoftLimitSet, 60000);
    QVERIFY(connectAndLoad());
    setNode("plova.robot.soft_limit.enable", true);
    QTRY_COMPARE(m_sim->requestCount(kSoftLimitSet), 1);
    QVERIFY(doral::m("plova.robot.soft_limit.enable")->getBool());
    QVERIFY(!plova::Robot::softLimitOn());
    m_station.reset();
    QCOMPARE(readCache().value("soft_limit").toObject().value("enable"), QJsonValue(false));
}

// Offline there is nobody to refuse: the edit stays in node and cache, and the next
// connection's reload shows what the controller holds.
void TestRefusedSettings::editWhileNotConnectedStaysUntilTheNextLoad()
{
    setNode("plova.robot.soft_limit.enable", true);
    QTRY_VERIFY(pagesShowTheirNodes(*m_station));
    QVERIFY(doral::m("plova.robot.soft_limit.enable")->getBool());
    QVERIFY(plova::Robot::softLimitOn());
    QVERIFY(connectAndLoad());
    QVERIFY(!doral::m("plova.robot.soft_limit.enable")->getBool(true));
    m_station.reset();
    QCOMPARE(readCache().value("soft_limit").toObject().value("enable"), QJsonValue(false));
}

QTEST_MAIN(TestRefusedSettings)
#include "tst_refusedsettings.moc"
