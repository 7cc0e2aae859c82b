// The Modbus page against the controller simulator: the template's values, the role sent as
// an integer, the switch that opens the connect button, connect after the set, the lock
// while connected and the IO refresh after an accepted set only.

#include "robotpagesession.h"

#include "robot/modbusrobotpage.h"

#include <senk/enablebutton.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kGet = QStringLiteral("fieldbus.modbus.get_params");
const QString kSet = QStringLiteral("fieldbus.modbus.set_params");
const QString kConnect = QStringLiteral("fieldbus.modbus.connect");
const QString kResult = QStringLiteral("fieldbus.modbus.result");
const QString kDevices = QStringLiteral("io.io_device.query");
const QString kDetail = QStringLiteral("io.io_signal.get_signal_detail");

} // namespace

class TestModbusRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init() {}
    void cleanup() { m_session.stop(); }

    void templateValuesShow();
    void roleGoesOutAsItsIndex();
    void switchOpensConnect();
    void connectSavesThenConnects();
    void ioRefreshOnlyAfterAnAcceptedSet_data();
    void ioRefreshOnlyAfterAnAcceptedSet();

private:
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    void start(const QJsonObject &stored)
    {
        m_page = m_session.start<plova::ModbusRobotPage>(2, [&](rcsim::Simulator *sim) {
            sim->model()->store(kGet, stored);
        });
        QVERIFY(m_page);
    }
    bool enabledInPage(const QString &name) const
    {
        return child<QWidget>(name)->isEnabledTo(m_page->wgt());
    }

    RobotPageSession m_session;
    plova::ModbusRobotPage *m_page = nullptr;
};

void TestModbusRobotPage::templateValuesShow()
{
    start({});
    QVERIFY(!child<senk::EnableButton>("btnEnable")->getIsEnabled());
    QCOMPARE(child<QSpinBox>("spnPort")->value(), 502);
    QCOMPARE(child<QSpinBox>("spnSlaveId")->value(), 255);
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QString("Master"));
    QCOMPARE(child<QSpinBox>("spbCoil")->value(), 64);
    QCOMPARE(child<QSpinBox>("spbInput")->value(), 64);
    QCOMPARE(child<QSpinBox>("spbKeep")->value(), 8);
    QCOMPARE(child<QSpinBox>("spbInput_2")->value(), 8);
    QVERIFY(!enabledInPage("btnConnect"));
    QCOMPARE(child<QPushButton>("btnConnect")->text(), QString("connect"));
}

void TestModbusRobotPage::roleGoesOutAsItsIndex()
{
    start({{"is_master", 0}, {"coil_num", 100}});
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QString("Master"));
    QCOMPARE(child<QSpinBox>("spbCoil")->value(), 64);
    child<QComboBox>("cmbType")->setCurrentText("Slave");
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    const QJsonObject sent = m_session.lastSent(kSet);
    QCOMPARE(sent.value("is_master"), QJsonValue(1));
    QCOMPARE(sent.value("coil_num"), QJsonValue(64));
    // rcsim kept the integer: the next load shows the role again.
    QCOMPARE(m_session.sim->stored(kGet).value("is_master"), QJsonValue(1));
}

void TestModbusRobotPage::switchOpensConnect()
{
    start({});
    auto *button = child<senk::EnableButton>("btnEnable");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(enabledInPage("btnConnect"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!enabledInPage("btnConnect"));
}

void TestModbusRobotPage::connectSavesThenConnects()
{
    start({{"enable", true}});
    QVERIFY(enabledInPage("btnConnect"));
    child<QPushButton>("btnConnect")->click();
    RobotPageSession::roundTrip();
    const QStringList commands = m_session.commands();
    QCOMPARE(commands.indexOf(kSet), 0);
    QVERIFY(commands.indexOf(kConnect) > 0);
    QTRY_COMPARE(child<QPushButton>("btnConnect")->text(), QString("Disconnect"));
    QVERIFY(!enabledInPage("groupBox"));
    QVERIFY(!enabledInPage("groupBox_2"));
    QVERIFY(m_session.sim->notify(kResult, {{"connect_state", false}}));
    QTRY_COMPARE(child<QPushButton>("btnConnect")->text(), QString("Connect"));
    QVERIFY(enabledInPage("groupBox"));
    QVERIFY(enabledInPage("groupBox_2"));
}

void TestModbusRobotPage::ioRefreshOnlyAfterAnAcceptedSet_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("accepted") << 0 << QStringList{kSet, kDevices, kDetail};
    // A refusal reads the settings back: the page shows what the controller holds.
    QTest::newRow("refused") << 10004 << QStringList{kSet, "fieldbus.modbus.get_params"};
}

void TestModbusRobotPage::ioRefreshOnlyAfterAnAcceptedSet()
{
    QFETCH(int, errorCode);
    QFETCH(QStringList, after);
    start({});
    if (errorCode)
        m_session.sim->setErrorCode(kSet, errorCode);
    child<QSpinBox>("spnSlaveId")->setValue(7);
    QTRY_COMPARE(m_session.sent(kSet).size(), 1);
    RobotPageSession::roundTrip();
    RobotPageSession::roundTrip();
    QStringList commands = m_session.commands();
    commands.removeAll(QStringLiteral("system.state.get_operate"));
    QCOMPARE(commands, after);
}

QTEST_MAIN(TestModbusRobotPage)
#include "tst_modbusrobotpage.moc"
