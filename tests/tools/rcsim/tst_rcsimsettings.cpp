// The controller's users and own settings as the simulator keeps them: logins compared in
// their encoded form, password changes, the alarm levels it logs, its clock with the
// notification that follows a change, and its alias.

#include "stationclient.h"

#include "rcsim/controllermodel.h"
#include "rcsim/simulator.h"
#include "rcsim/useraccounts.h"

#include <os/aescipher.h>

#include <QJsonArray>
#include <QtTest>

using platform::AesCipher;
using rcsim::ControllerModel;
using rcsim::Simulator;

namespace {

const QString kMac = QStringLiteral("00-1b-21-3a-4c-5d");
const QString kOtherIv = QStringLiteral("000102030405060708090a0b0c0d0e0f");

QJsonObject dataOf(const QJsonObject &message)
{
    return message.value("data").toObject();
}

int errorOf(const QJsonObject &message)
{
    return message.value("error_code").toInt(-1);
}

// The password as the station sends it.
QString encoded(const QString &password, const QString &mac = kMac,
                const QString &iv = QString())
{
    if (password.isEmpty())
        return QString();
    return AesCipher(AesCipher::keyFromText(mac), AesCipher::ivFromHex(iv)).encryptToHex(password);
}

} // namespace

class TestRcsimSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usersAreListedInLevelOrder();
    void loginAnswersTheLevelOfAMatchingPassword_data();
    void loginAnswersTheLevelOfAMatchingPassword();
    void passwordChangeNeedsTheOldPassword();
    void alarmLevelsAreReadAndSet_data();
    void alarmLevelsAreReadAndSet();
    void clockChangeIsNotifiedAfterItsAnswer_data();
    void clockChangeIsNotifiedAfterItsAnswer();
    void aliasIsStoredInTheParameters();

private:
    QJsonObject login(const QString &user, const QString &password);

    Simulator *m_sim = nullptr;
    StationClient *m_station = nullptr;
};

void TestRcsimSettings::init()
{
    m_sim = new Simulator(this);
    QVERIFY2(m_sim->listen(rcsim::ListenOptions::anyFreePorts()),
             qPrintable(m_sim->errorString()));
    m_station = new StationClient(this);
    QCOMPARE(m_station->connectAndGreet(m_sim->tcpPort()).value("t").toString(),
             QString("welcome"));
}

void TestRcsimSettings::cleanup()
{
    delete m_station;
    m_station = nullptr;
    delete m_sim;
    m_sim = nullptr;
}

QJsonObject TestRcsimSettings::login(const QString &user, const QString &password)
{
    return m_station->exec("system.user.login", {{"user_name", user}, {"password", password}});
}

void TestRcsimSettings::usersAreListedInLevelOrder()
{
    const QJsonObject answer = m_station->exec("system.user.query");
    QCOMPARE(dataOf(answer).value("user_list").toArray(),
             QJsonArray({"Operator", "Admin", "God"}));
    QCOMPARE(m_sim->stored("system.controller.get_params").value("mac_addr").toString(), kMac);
}

void TestRcsimSettings::loginAnswersTheLevelOfAMatchingPassword_data()
{
    QTest::addColumn<QString>("iv");       // the simulator's vector ("" default)
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // as sent
    QTest::addColumn<int>("level");

    QTest::newRow("operator, empty password") << "" << "Operator" << "" << 1;
    QTest::newRow("admin") << "" << "Admin" << encoded("123456") << 2;
    QTest::newRow("god") << "" << "God" << encoded("123456") << 3;
    QTest::newRow("known vector") << "" << "Admin" << "1dbb289eb94029123c4984492c15e34e" << 2;
    QTest::newRow("wrong password") << "" << "Admin" << encoded("654321") << 0;
    QTest::newRow("clear text") << "" << "Admin" << "123456" << 0;
    QTest::newRow("empty for a password") << "" << "God" << "" << 0;
    QTest::newRow("other controller's key") << "" << "Admin"
                                            << encoded("123456", "00-1b-21-3a-4c-5e") << 0;
    QTest::newRow("other vector") << kOtherIv << "Admin" << encoded("123456") << 0;
    QTest::newRow("same other vector") << kOtherIv << "Admin"
                                       << encoded("123456", kMac, kOtherIv) << 2;
    QTest::newRow("unknown user") << "" << "Root" << encoded("123456") << 0;
}

void TestRcsimSettings::loginAnswersTheLevelOfAMatchingPassword()
{
    QFETCH(QString, iv);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, level);
    m_sim->users()->setPasswordIv(iv);
    const QJsonObject answer = login(user, password);
    QCOMPARE(errorOf(answer), 0);
    QCOMPARE(dataOf(answer).value("user_level").toInt(-1), level);
}

void TestRcsimSettings::passwordChangeNeedsTheOldPassword()
{
    const QString name = "system.user.modify_password";
    QCOMPARE(errorOf(m_station->exec(name, {{"user_name", "Admin"},
                                            {"old_password", encoded("wrong")},
                                            {"new_password", encoded("s3cret")}})),
             20000);
    QCOMPARE(m_sim->users()->password("Admin"), QString("123456"));
    QCOMPARE(errorOf(m_station->exec(name, {{"user_name", "Admin"},
                                            {"old_password", encoded("123456")},
                                            {"new_password", encoded("s3cret")}})),
             0);
    QCOMPARE(m_sim->users()->password("Admin"), QString("s3cret"));
    QCOMPARE(dataOf(login("Admin", encoded("s3cret"))).value("user_level").toInt(), 2);
    QCOMPARE(dataOf(login("Admin", encoded("123456"))).value("user_level").toInt(), 0);
}

void TestRcsimSettings::alarmLevelsAreReadAndSet_data()
{
    QTest::addColumn<QJsonObject>("set");
    QTest::addColumn<int>("error");
    QTest::addColumn<QJsonArray>("stored");

    const QJsonArray all{"info", "warning", "error"};
    QTest::newRow("set") << QJsonObject{{"command", "set"}, {"level", QJsonArray{"error"}}} << 0
                         << QJsonArray{"error"};
    QTest::newRow("unknown command") << QJsonObject{{"command", "write"}} << 20000 << all;
    QTest::newRow("levels not texts")
        << QJsonObject{{"command", "set"}, {"level", QJsonArray{1, 2}}} << 20000 << all;
    QTest::newRow("no levels") << QJsonObject{{"command", "set"}} << 20000 << all;
}

void TestRcsimSettings::alarmLevelsAreReadAndSet()
{
    QFETCH(QJsonObject, set);
    QFETCH(int, error);
    QFETCH(QJsonArray, stored);
    const QString name = "system.alarm.set";
    const QJsonObject read{{"command", "read"}};
    QCOMPARE(dataOf(m_station->exec(name, read)),
             QJsonObject({{"level", QJsonArray{"info", "warning", "error"}}}));
    const QJsonObject answer = m_station->exec(name, set);
    QCOMPARE(errorOf(answer), error);
    if (error == 0)
        QCOMPARE(dataOf(answer), QJsonObject({{"result", "true"}}));
    QCOMPARE(dataOf(m_station->exec(name, read)), QJsonObject({{"level", stored}}));
}

void TestRcsimSettings::clockChangeIsNotifiedAfterItsAnswer_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("error");
    QTest::addColumn<QJsonValue>("notified"); // undefined: no notification
    QTest::addColumn<bool>("stored");

    const int succeeds = int(ControllerModel::ClockResult::Succeeds);
    QTest::newRow("succeeds") << succeeds << "2031-05-06 07:08:09" << 0 << QJsonValue(true)
                              << true;
    QTest::newRow("fails") << int(ControllerModel::ClockResult::Fails) << "2031-05-06 07:08:09"
                           << 0 << QJsonValue(false) << false;
    QTest::newRow("never reports") << int(ControllerModel::ClockResult::Silent)
                                   << "2031-05-06 07:08:09" << 0
                                   << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("not a time") << succeeds << "2031-02-30 07:08:09" << 20000
                                << QJsonValue(QJsonValue::Undefined) << false;
}

void TestRcsimSettings::clockChangeIsNotifiedAfterItsAnswer()
{
    QFETCH(int, outcome);
    QFETCH(QString, time);
    QFETCH(int, error);
    QFETCH(QJsonValue, notified);
    QFETCH(bool, stored);
    m_sim->model()->setClockResult(ControllerModel::ClockResult(outcome));
    const QString before =
        m_sim->stored("system.controller.get_params").value("time").toString();
    const qint64 id = m_station->request("system.controller.set_params", {{"time", time}});
    QCOMPARE(errorOf(m_station->takeResponse(id)), error);
    QVERIFY(m_station->roundTrip());
    const auto result = StationClient::isNotification("system.controller.result");
    if (notified.isUndefined()) {
        QCOMPARE(m_station->count(result), 0);
    } else {
        QVERIFY(m_station->position(result) > m_station->position(StationClient::isResponse(id)));
        QCOMPARE(dataOf(m_station->takeNotification("system.controller.result")),
                 QJsonObject({{"time_result", notified}}));
    }
    const QJsonObject params = dataOf(m_station->exec("system.controller.get_params"));
    QCOMPARE(params.value("time").toString(), stored ? time : before);
}

void TestRcsimSettings::aliasIsStoredInTheParameters()
{
    QCOMPARE(errorOf(m_station->exec("system.controller.set_alias", {{"alias", "cell 4"}})), 0);
    QCOMPARE(dataOf(m_station->exec("system.controller.get_params")).value("alias").toString(),
             QString("cell 4"));
    QCOMPARE(errorOf(m_station->exec("system.controller.set_alias", {{"alias", 4}})), 20000);
}

QTEST_GUILESS_MAIN(TestRcsimSettings)
#include "tst_rcsimsettings.moc"
