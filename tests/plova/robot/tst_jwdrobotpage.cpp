// The JWD page against the controller simulator: who may use it (mode and power do not
// matter), what a load shows and locks, what a save writes, and the parameters asked again
// after an accepted set, in order.

#include "robotpagesession.h"

#include "robot/jwdrobotpage.h"

#include <senk/enablebutton.h>

#include <QGroupBox>
#include <QSpinBox>

namespace {

const QString kGet = QStringLiteral("network.jwd.get_params");
const QString kSet = QStringLiteral("network.jwd.set_params");

} // namespace

class TestJwdRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init() {}
    void cleanup() { m_session.stop(); }

    void availability_data();
    void availability();
    void loadShowsAndLocks_data();
    void loadShowsAndLocks();
    void acceptedSetAsksForWhatChanged_data();
    void acceptedSetAsksForWhatChanged();

private:
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    void start(const QJsonObject &stored)
    {
        m_page = m_session.start<plova::JwdRobotPage>(2, [&](rcsim::Simulator *sim) {
            sim->model()->store(kGet, stored);
        });
        QVERIFY(m_page);
    }

    RobotPageSession m_session;
    plova::JwdRobotPage *m_page = nullptr;
};

void TestJwdRobotPage::availability_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");

    // Level -1: connected, the login unanswered (level 0 is for "no controller" only).
    QTest::newRow("connected, login unanswered, busy")
        << -1 << "auto" << "on" << "jogging" << false;
    QTest::newRow("level 1") << 1 << "manual" << "off" << "idle" << false;
    QTest::newRow("level 2, manual, idle") << 2 << "manual" << "off" << "idle" << true;
    QTest::newRow("level 2, auto, power on, idle") << 2 << "auto" << "on" << "idle" << true;
    QTest::newRow("level 2, auto, busy") << 2 << "auto" << "on" << "program_running" << false;
    QTest::newRow("level 3, manual, busy") << 3 << "manual" << "off" << "jogging" << false;
}

void TestJwdRobotPage::availability()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, power);
    QFETCH(QString, state);
    QFETCH(bool, enabled);
    start({});
    QVERIFY(m_session.prepareLevel(level));
    RobotPageSession::setNode("mestra.r.mode", mode);
    RobotPageSession::setNode("mestra.r.power", power);
    RobotPageSession::setNode("mestra.r.state", state);
    RobotPageSession::setLevel(level);
    QCOMPARE(m_page->wgt()->isEnabled(), enabled);
}

void TestJwdRobotPage::loadShowsAndLocks_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QJsonObject>("saved"); // after an edit of the address

    QTest::newRow("on") << QJsonObject{{"enable", true}, {"port", "8080"}, {"loss_rate", 150}}
                        << true << 8080 << 100
                        << QJsonObject{{"enable", true}, {"port", "8080"}, {"loss_rate", 100}};
    QTest::newRow("off, no port")
        << QJsonObject{{"enable", false}, {"port", ""}} << false << 0 << 0
        << QJsonObject{{"enable", false}, {"port", "0"}, {"loss_rate", 0}};
}

void TestJwdRobotPage::loadShowsAndLocks()
{
    QFETCH(QJsonObject, stored);
    QFETCH(bool, on);
    QFETCH(int, port);
    QFETCH(int, rate);
    QFETCH(QJsonObject, saved);
    start(stored);
    QCOMPARE(child<senk::EnableButton>("btnEnable")->getIsEnabled(), on);
    QCOMPARE(child<QGroupBox>("groupBox")->isEnabledTo(m_page->wgt()), !on);
    QCOMPARE(doral::m("plova.robot.jwd.enable")->getBool(), on);
    QCOMPARE(child<QSpinBox>("spnPort")->value(), port);
    QCOMPARE(child<QSpinBox>("spnRate")->value(), rate);
    // The switch unlocks or locks the settings at once.
    QTest::mouseClick(child<senk::EnableButton>("btnEnable"), Qt::LeftButton);
    QCOMPARE(child<QGroupBox>("groupBox")->isEnabledTo(m_page->wgt()), on);
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    saved.insert("enable", !on);
    const QJsonObject sent = m_session.lastSent(kSet);
    for (auto it = saved.begin(); it != saved.end(); ++it)
        QCOMPARE(sent.value(it.key()), it.value());
}

void TestJwdRobotPage::acceptedSetAsksForWhatChanged_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("accepted") << 0
                              << QStringList{kSet, "network.socket.get_params",
                                             "safety.collaboration.get_params",
                                             "safety.area.get_params",
                                             "safety.monitor.get_params"};
    // A refusal reads the settings back: the page shows what the controller holds.
    QTest::newRow("refused") << 10001 << QStringList{kSet, "network.jwd.get_params"};
}

void TestJwdRobotPage::acceptedSetAsksForWhatChanged()
{
    QFETCH(int, errorCode);
    QFETCH(QStringList, after);
    start({});
    if (errorCode)
        m_session.sim->setErrorCode(kSet, errorCode);
    QTest::mouseClick(child<senk::EnableButton>("btnEnable"), Qt::LeftButton);
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    RobotPageSession::roundTrip();
    RobotPageSession::roundTrip();
    QStringList commands = m_session.commands();
    commands.removeAll(QStringLiteral("system.state.get_operate"));
    // The socket page asks for its state once its parameters came back.
    commands.removeAll(QStringLiteral("network.socket.get_state"));
    QCOMPARE(commands, after);
}

QTEST_MAIN(TestJwdRobotPage)
#include "tst_jwdrobotpage.moc"
