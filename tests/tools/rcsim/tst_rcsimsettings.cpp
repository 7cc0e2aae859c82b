// The controller's users and own settings as the simulator keeps them: logins compared in
// their encoded form, password changes, the alarm levels it logs, its clock with the
// notification that follows a change, its alias, and the safety functions (store, switch
// reports, the arm position).

#include "greetedstationtest.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/commands/safetycommands.h"
#include "rcsim/simulator.h"
#include "rcsim/model/useraccounts.h"

#include <os/aescipher.h>

#include <QJsonArray>
#include <QtTest>

using platform::AesCipher;
using rcsim::ControllerModel;
using rcsim::Simulator;

namespace {

// The simulator reports this address under get_params (checked in usersAreListedInLevelOrder), and
// encoded() builds its cipher key from it, so a password encoded with any other address text fails
// to log in.
const QString kMac = QStringLiteral("00-1b-21-3a-4c-5d");
// A hex vector other than the simulator's default; rows set it on the simulator, and on the sender
// too, to show that both sides must use the same one.
const QString kOtherIv = QStringLiteral("000102030405060708090a0b0c0d0e0f");

QJsonObject dataOf(const QJsonObject &message)
{
    // A message without a "data" object yields an empty object, so comparisons against an expected
    // object fail rather than crash.
    return message.value("data").toObject();
}

int errorOf(const QJsonObject &message)
{
    // Yields -1 when "error_code" is absent or not a number, so a message that lacks the code can
    // never pass a check for 0.
    return message.value("error_code").toInt(-1);
}

// The password as the station sends it.
QString encoded(const QString &password, const QString &mac = kMac,
                const QString &iv = QString())
{
    // An empty password is sent empty rather than encrypted; the Operator row depends on this.
    if (password.isEmpty())
        return QString();
    // The key comes from the address text, the vector from hex, and the cipher text is sent as
    // hex; the same three inputs always give the same text, which is what lets the simulator
    // compare encoded forms.
    return AesCipher(AesCipher::keyFromText(mac), AesCipher::ivFromHex(iv)).encryptToHex(password);
}

} // namespace

// Each private slot runs as one Qt Test case; a slot ending in _data supplies the rows that its
// partner reads with QFETCH. The m_station and m_sim members used throughout come from
// GreetedStationTest.
class TestRcsimSettings : public GreetedStationTest
{
    Q_OBJECT

private slots:

    void usersAreListedInLevelOrder();
    void loginAnswersTheLevelOfAMatchingPassword_data();
    void loginAnswersTheLevelOfAMatchingPassword();
    void passwordChangeNeedsTheOldPassword();
    void alarmLevelsAreReadAndSet_data();
    void alarmLevelsAreReadAndSet();
    void clockChangeIsNotifiedAfterItsAnswer_data();
    void clockChangeIsNotifiedAfterItsAnswer();
    void aliasIsStoredInTheParameters();
    void softLimitsStartOffWithTheArmsRanges();
    void safetyStoreKeepsWhatWasSet_data();
    void safetyStoreKeepsWhatWasSet();
    void switchingASafetyFunctionIsReportedAfterTheAnswer_data();
    void switchingASafetyFunctionIsReportedAfterTheAnswer();
    void positionFollowsTheArm();

private:
    QJsonObject login(const QString &user, const QString &password);
};

QJsonObject TestRcsimSettings::login(const QString &user, const QString &password)
{
    // Both fields go out exactly as given, so callers pass encoded() text for everything but the
    // clear-text and known-vector rows.
    return m_station->exec("system.user.login", {{"user_name", user}, {"password", password}});
}

void TestRcsimSettings::usersAreListedInLevelOrder()
{
    const QJsonObject answer = m_station->exec("system.user.query");
    // The listing order matches the levels the login rows expect: Operator 1, Admin 2, God 3.
    QCOMPARE(dataOf(answer).value("user_list").toArray(),
             QJsonArray({"Operator", "Admin", "God"}));
    // This is read from the simulator's store directly, not over the link; it pins the address
    // that encoded() assumes.
    QCOMPARE(m_sim->stored("system.controller.get_params").value("mac_addr").toString(), kMac);
}

void TestRcsimSettings::loginAnswersTheLevelOfAMatchingPassword_data()
{
    QTest::addColumn<QString>("iv");       // the simulator's vector ("" default)
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // as sent
    QTest::addColumn<int>("level");

    // The level depends on the user and not only on the password: an empty password gives Operator
    // level 1, while the same empty password for God gives 0.
    QTest::newRow("operator, empty password") << "" << "Operator" << "" << 1;
    QTest::newRow("admin") << "" << "Admin" << encoded("123456") << 2;
    QTest::newRow("god") << "" << "God" << encoded("123456") << 3;
    // This row uses a fixed cipher text instead of encoded(), so the check does not rest only on
    // the helper agreeing with itself.
    QTest::newRow("known vector") << "" << "Admin" << "1dbb289eb94029123c4984492c15e34e" << 2;
    QTest::newRow("wrong password") << "" << "Admin" << encoded("654321") << 0;
    // Unencrypted text is refused, because the simulator compares the encoded form.
    QTest::newRow("clear text") << "" << "Admin" << "123456" << 0;
    QTest::newRow("empty for a password") << "" << "God" << "" << 0;
    QTest::newRow("other controller's key") << "" << "Admin"
                                            << encoded("123456", "00-1b-21-3a-4c-5e") << 0;
    // Only the simulator's vector changes here, so the default-vector cipher text no longer
    // matches; the next row changes both sides and logs in.
    QTest::newRow("other vector") << kOtherIv << "Admin" << encoded("123456") << 0;
    QTest::newRow("same other vector") << kOtherIv << "Admin"
                                       << encoded("123456", kMac, kOtherIv) << 2;
    // An unknown user is answered like a wrong password, with level 0 and no error code.
    QTest::newRow("unknown user") << "" << "Root" << encoded("123456") << 0;
}

void TestRcsimSettings::loginAnswersTheLevelOfAMatchingPassword()
{
    QFETCH(QString, iv);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, level);
    // Each row sets the vector itself, so a row's result depends only on its own columns.
    m_sim->users()->setPasswordIv(iv);
    const QJsonObject answer = login(user, password);
    // Rejected logins still answer error 0; a refusal shows only as level 0.
    QCOMPARE(errorOf(answer), 0);
    QCOMPARE(dataOf(answer).value("user_level").toInt(-1), level);
}

void TestRcsimSettings::passwordChangeNeedsTheOldPassword()
{
    const QString name = "system.user.modify_password";
    // A wrong old password is refused with 20000, and the check that follows shows that the stored
    // password is left as it was.
    QCOMPARE(errorOf(m_station->exec(name, {{"user_name", "Admin"},
                                            {"old_password", encoded("wrong")},
                                            {"new_password", encoded("s3cret")}})),
             20000);
    // users() holds the password in clear text, while the link carries only encoded forms.
    QCOMPARE(m_sim->users()->password("Admin"), QString("123456"));
    QCOMPARE(errorOf(m_station->exec(name, {{"user_name", "Admin"},
                                            {"old_password", encoded("123456")},
                                            {"new_password", encoded("s3cret")}})),
             0);
    QCOMPARE(m_sim->users()->password("Admin"), QString("s3cret"));
    // After the change, the new password logs in at Admin's level and the old one gives 0.
    QCOMPARE(dataOf(login("Admin", encoded("s3cret"))).value("user_level").toInt(), 2);
    QCOMPARE(dataOf(login("Admin", encoded("123456"))).value("user_level").toInt(), 0);
}

void TestRcsimSettings::alarmLevelsAreReadAndSet_data()
{
    QTest::addColumn<QJsonObject>("set");
    QTest::addColumn<int>("error");
    QTest::addColumn<QJsonArray>("stored");

    // This is the starting list: read returns it before any set and again after a refused set.
    const QJsonArray all{"info", "warning", "error"};
    // A set replaces the whole list rather than adding to it: three levels in, one sent, one
    // stored.
    QTest::newRow("set") << QJsonObject{{"command", "set"}, {"level", QJsonArray{"error"}}} << 0
                         << QJsonArray{"error"};
    // An unknown command, levels that are not texts, or missing levels are each refused with 20000
    // and leave the list untouched.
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
    // Every row first checks the starting list, so a row cannot pass on state left behind by a
    // set.
    QCOMPARE(dataOf(m_station->exec(name, read)),
             QJsonObject({{"level", QJsonArray{"info", "warning", "error"}}}));
    const QJsonObject answer = m_station->exec(name, set);
    QCOMPARE(errorOf(answer), error);
    // Only an accepted set carries a result, and its value is the text "true" rather than a JSON
    // boolean.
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

    // The enum goes into an int column and is cast back in the test, so no metatype has to be
    // registered for ClockResult.
    const int succeeds = int(ControllerModel::ClockResult::Succeeds);
    QTest::newRow("succeeds") << succeeds << "2031-05-06 07:08:09" << 0 << QJsonValue(true)
                              << true;
    QTest::newRow("fails") << int(ControllerModel::ClockResult::Fails) << "2031-05-06 07:08:09"
                           << 0 << QJsonValue(false) << false;
    // With Silent, the time is stored but no notification follows.
    QTest::newRow("never reports") << int(ControllerModel::ClockResult::Silent)
                                   << "2031-05-06 07:08:09" << 0
                                   << QJsonValue(QJsonValue::Undefined) << true;
    // A day that does not exist is refused with 20000 even with Succeeds set, so no notification
    // is sent and nothing is stored.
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
    // The outcome has to be set before the request, since it decides what follows the answer.
    m_sim->model()->setClockResult(ControllerModel::ClockResult(outcome));
    // The earlier time is read from the simulator's store, so no extra traffic sits ahead of the
    // request on the link.
    const QString before =
        m_sim->stored("system.controller.get_params").value("time").toString();
    // Sending with request() and reading with takeResponse() keeps the later notification in the
    // client's queue, so its position can be compared with the answer's.
    const qint64 id = m_station->request("system.controller.set_params", {{"time", time}});
    QCOMPARE(errorOf(m_station->takeResponse(id)), error);
    // One more ping and pong exchange, so a notification sent after the answer has surely arrived
    // before anything is counted.
    QVERIFY(m_station->roundTrip());
    const auto result = StationClient::isNotification("system.controller.result");
    if (notified.isUndefined()) {
        QCOMPARE(m_station->count(result), 0);
    } else {
        // The notification must arrive after the response to this request id, not before it.
        QVERIFY(m_station->position(result) > m_station->position(StationClient::isResponse(id)));
        QCOMPARE(dataOf(m_station->takeNotification("system.controller.result")),
                 QJsonObject({{"time_result", notified}}));
    }
    const QJsonObject params = dataOf(m_station->exec("system.controller.get_params"));
    // A refused time or a Fails outcome leaves the earlier time in place.
    QCOMPARE(params.value("time").toString(), stored ? time : before);
}

void TestRcsimSettings::aliasIsStoredInTheParameters()
{
    // The alias is read back through get_params; a number given as the alias is refused with
    // 20000.
    QCOMPARE(errorOf(m_station->exec("system.controller.set_alias", {{"alias", "cell 4"}})), 0);
    QCOMPARE(dataOf(m_station->exec("system.controller.get_params")).value("alias").toString(),
             QString("cell 4"));
    QCOMPARE(errorOf(m_station->exec("system.controller.set_alias", {{"alias", 4}})), 20000);
}

// Every joint has a range around its zero wide enough for the arm's poses, and the
// station's run gate has something to switch on.
void TestRcsimSettings::softLimitsStartOffWithTheArmsRanges()
{
    // The limits start disabled, with seven joint ranges that alternate between ±170 and ±120 and
    // end at ±175.
    const QJsonObject limits = dataOf(m_station->exec("safety.soft_limit.get_params"));
    QCOMPARE(limits.value("enable"), QJsonValue(false));
    QCOMPARE(limits.value("lower"),
             QJsonValue(QJsonArray{-170, -120, -170, -120, -170, -120, -175}));
    QCOMPARE(limits.value("upper"),
             QJsonValue(QJsonArray{170, 120, 170, 120, 170, 120, 175}));
    // softLimits() reads the same stored values as typed ranges, one per joint, so its last lower
    // bound matches the JSON's -175.
    const QVector<rcsim::JointRange> ranges = rcsim::softLimits(m_sim->model());
    QCOMPARE(ranges.size(), ControllerModel::kJoints);
    QCOMPARE(ranges.at(6).lower, -175.0);
    QVERIFY(!rcsim::softLimitsEnabled(m_sim->model()));
    // Enabling through the station is what softLimitsEnabled() reports afterwards.
    QCOMPARE(errorOf(m_station->exec("safety.soft_limit.set_params", {{"enable", true}})), 0);
    QVERIFY(rcsim::softLimitsEnabled(m_sim->model()));
}

void TestRcsimSettings::safetyStoreKeepsWhatWasSet_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("error");

    // Only enable and lower are sent, so upper must keep its earlier value: the store replaces
    // each sent key and keeps the rest.
    QTest::newRow("soft limit") << "soft_limit"
                                << QJsonObject{{"enable", true},
                                               {"lower", QJsonArray{-1, -2, -3, -4, -5, -6, -7}}}
                                << 0;
    // The sent cuboid object replaces the whole stored cuboid object; the expected value is built
    // the same way, one key deep.
    QTest::newRow("virtual wall") << "virtual_wall"
                                  << QJsonObject{{"type", "cuboid"},
                                                 {"cuboid", QJsonObject{{"center", QJsonObject{
                                                     {"x", 1}, {"y", 2}, {"z", 3}}}}}}
                                  << 0;
    QTest::newRow("collision") << "collision" << QJsonObject{{"coeff_level", 3}} << 0;
    // An empty plane list is accepted and stored as empty.
    QTest::newRow("area") << "area" << QJsonObject{{"action", 2}, {"plane", QJsonArray{}}} << 0;
    QTest::newRow("collaboration") << "collaboration" << QJsonObject{{"override", 250}} << 0;
    QTest::newRow("monitor") << "monitor" << QJsonObject{{"total_power", 80}} << 0;
    // A text where a boolean or a number is expected is refused with 20000, and the store stays as
    // it was read before.
    QTest::newRow("soft limit, enable as text") << "soft_limit"
                                                << QJsonObject{{"enable", "on"}} << 20000;
    QTest::newRow("collision, level as text") << "collision"
                                              << QJsonObject{{"coeff_level", "3"}} << 20000;
}

void TestRcsimSettings::safetyStoreKeepsWhatWasSet()
{
    QFETCH(QString, item);
    QFETCH(QJsonObject, data);
    QFETCH(int, error);
    const QString get = "safety." + item + ".get_params";
    // The earlier state is read over the link, so each row compares against whatever that item
    // held at the start.
    const QJsonObject before = dataOf(m_station->exec(get));
    QCOMPARE(errorOf(m_station->exec("safety." + item + ".set_params", data)), error);
    // The expected state is the earlier one with each sent top-level key replaced, and this
    // applies only when the set was accepted.
    QJsonObject expected = before;
    if (error == 0) {
        for (auto it = data.begin(); it != data.end(); ++it)
            expected.insert(it.key(), it.value());
    }
    QCOMPARE(dataOf(m_station->exec(get)), expected);
}

void TestRcsimSettings::switchingASafetyFunctionIsReportedAfterTheAnswer_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("notification"); // empty: none
    QTest::addColumn<QJsonObject>("reported");

    // Turning a function on is reported under that function's own notification name and field.
    QTest::newRow("collision on") << "collision" << QJsonObject{{"enable", true}}
                                  << "safety.collision.set_state"
                                  << QJsonObject{{"collision_state", true}};
    QTest::newRow("wall on") << "virtual_wall" << QJsonObject{{"enable", true}}
                             << "safety.virtual_wall.state_change"
                             << QJsonObject{{"wall_state", true}};
    // Sending enable false, which changes nothing here, is not reported, even though coeff_level
    // changes.
    QTest::newRow("collision unchanged") << "collision"
                                         << QJsonObject{{"enable", false}, {"coeff_level", 2}}
                                         << "" << QJsonObject();
    // Enable given as a number is refused, and a refused set is not reported.
    QTest::newRow("refused") << "virtual_wall" << QJsonObject{{"enable", 1}} << ""
                             << QJsonObject();
    // Switching the soft limit is never reported.
    QTest::newRow("soft limit has no report") << "soft_limit" << QJsonObject{{"enable", true}}
                                              << "" << QJsonObject();
}

void TestRcsimSettings::switchingASafetyFunctionIsReportedAfterTheAnswer()
{
    QFETCH(QString, item);
    QFETCH(QJsonObject, data);
    QFETCH(QString, notification);
    QFETCH(QJsonObject, reported);
    const qint64 id = m_station->request("safety." + item + ".set_params", data);
    // The answer is taken but not checked, so refused rows go down the same path.
    m_station->takeResponse(id);
    QVERIFY(m_station->roundTrip());
    // This matches any safety notification, so a report sent under the wrong name still counts
    // toward the totals below.
    const auto isReport = [](const QJsonObject &message) {
        return message.value("t").toString() == "ntf"
               && message.value("cmd").toString().startsWith("safety.");
    };
    if (notification.isEmpty()) {
        QCOMPARE(m_station->count(isReport), 0);
        return;
    }
    // Exactly one report is allowed: a second or duplicate notification fails the row.
    QCOMPARE(m_station->count(isReport), 1);
    QVERIFY(m_station->position(isReport)
            > m_station->position(StationClient::isResponse(id)));
    QCOMPARE(dataOf(m_station->takeNotification(notification)), reported);
    // Switching off is reported too.
    data.insert("enable", false);
    m_station->exec("safety." + item + ".set_params", data);
    // Each row that reaches this point has exactly one reported field, and switching off sends
    // that same field as false.
    const QString field = reported.keys().first();
    QCOMPARE(dataOf(m_station->takeNotification(notification)),
             QJsonObject({{field, false}}));
}

void TestRcsimSettings::positionFollowsTheArm()
{
    // The joints are set first, because the Cartesian values read and set next belong to the
    // model's current pose.
    m_sim->model()->setJoints({10, 20, 30, 40, 50, 60, 70});
    // The joints' own pose, but for the coordinates a test sets.
    const double y = m_sim->model()->cartesian(1);
    m_sim->model()->setCartesian(0, 400.5);
    m_sim->model()->setCartesian(2, -12);
    const QJsonObject pos = dataOf(m_station->exec("motion.move.get_pos"));
    // The position has three values, and the joint list keeps all seven with the last one at 70.
    QCOMPARE(pos.value("position").toArray(), QJsonArray({400.5, y, -12}));
    QCOMPARE(pos.value("joint").toArray().size(), 7);
    QCOMPARE(pos.value("joint").toArray().at(6).toDouble(), 70.0);
    // Each get_pos reads the model afresh, so a later change to y shows up in the next answer.
    m_sim->model()->setCartesian(1, 7);
    QCOMPARE(dataOf(m_station->exec("motion.move.get_pos")).value("position").toArray(),
             QJsonArray({400.5, 7, -12}));
}

// Qt Test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestRcsimSettings)
#include "tst_rcsimsettings.moc"
