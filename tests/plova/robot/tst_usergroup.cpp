// The user group page against the controller simulator: password encoding, the automatic
// and manual logins and what they leave behind, the password change, and the form's rules
// (level-dependent password change, Return in the password field, user list).

#include "controllerfixture.h"
#include "robotstation.h"

#include "robot/usergroup.h"

#include "rcsim/simulator.h"
#include "rcsim/model/useraccounts.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The controller address every encoding here uses; the login tests compare against encodings made
// with it after a real connection.
const QString kMac = QStringLiteral("00-1b-21-3a-4c-5d");
const QString kLogin = QStringLiteral("system.user.login");
const QString kModify = QStringLiteral("system.user.modify_password");

// Reads the user level node that login sets and that the page's password change section follows.
int currentLevel()
{
    return doral::m("mestra.r.level")->getInt();
}

// Writes any node by its dotted path from the root.
void setNode(const QString &path, const QVariant &value)
{
    doral::ModuleManager::rootMobj()->set(nullptr, path, value);
}

// The product description of this run: engineering mode or not.
void setEngineering(bool on)
{
    // Writes product.json in the working directory and reloads it, so the engineering flag holds
    // for the rest of the test.
    QFile file(QStringLiteral("product.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"debug", on}}).toJson());
    file.close();
    QVERIFY(doral::loadProduct(file.fileName()));
}

} // namespace

// init() builds a fresh simulator, log capture and station for each test, with the user group page
// shown and nothing connected yet.
class TestUserGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void encodesUnderTheControllersMac_data();
    void encodesUnderTheControllersMac();
    void encodingDiffersBetweenControllers();

    void loginsSendTheRightPairAndSetTheLevel_data();
    void loginsSendTheRightPairAndSetTheLevel();
    void loginWithoutAUserSendsNothing();
    void returnOrEnterLogsInOnlyFromThePasswordField_data();
    void returnOrEnterLogsInOnlyFromThePasswordField();
    void levelShowsThePasswordChangeAndEmptiesItsFields_data();
    void levelShowsThePasswordChangeAndEmptiesItsFields();
    void userListKeepsTheUserAndSelectionClearsThePassword();
    void passwordChange_data();
    void passwordChange();

private:
    // Rebuilds the station with the user group page shown.
    void start();
    void connectAndWaitForLogin();
    void login(const QString &user, const QString &password);
    void roundTrip();
    QJsonObject lastLogin() const;
    template <typename W>
    W *child(const QString &name) const
    {
        return m_station->page<plova::UserGroup>()->wgt()->findChild<W *>(name);
    }

    // Replaced by start(); the user group page is read through it by child().
    std::unique_ptr<RobotStation> m_station;
    // Collects the titles of the info and warning messages the tests check.
    std::unique_ptr<fixture::LogCapture> m_log;
    // Created in init() and deleted in cleanup().
    rcsim::Simulator *m_sim = nullptr;
};

void TestUserGroup::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
}

void TestUserGroup::init()
{
    // Clears the cache and sets an empty password vector, so every test begins with no cached user
    // and the default encoding.
    QDir(QStringLiteral("cache")).removeRecursively();
    mestra::SettingManager::set("password_iv", QString());
    setEngineering(false);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_log.reset(new fixture::LogCapture);
    start();
}

void TestUserGroup::cleanup()
{
    // Disconnects before the station and the simulator go away. The level node outlives the
    // station, so it is reset to 0 by hand.
    fixture::disconnect();
    m_station.reset();
    m_log.reset();
    delete m_sim;
    m_sim = nullptr;
    setNode("mestra.r.level", 0);
}

void TestUserGroup::start()
{
    // The old station is destroyed before the new one is built, so two stations never exist at the
    // same time.
    m_station.reset();
    m_station.reset(new RobotStation);
    m_station->show(m_station->page<plova::UserGroup>());
}

void TestUserGroup::connectAndWaitForLogin()
{
    // The spy exists before connecting, so an answer that arrives while connectTo runs is still
    // counted by count() and not missed by wait().
    QSignalSpy answered(fixture::manager()->cmdMobj(kLogin), &doral::ModuleObject::changed);
    QVERIFY(fixture::connectTo(m_sim));
    QVERIFY(answered.count() > 0 || answered.wait(5000));
    // The user list comes with the module's load.
    QTRY_VERIFY(child<QComboBox>("cmbUserLevel")->count() > 0);
}

void TestUserGroup::login(const QString &user, const QString &password)
{
    auto *users = child<QComboBox>("cmbUserLevel");
    // Users are found by item data; the check that follows fails if the user is not in the list.
    users->setCurrentIndex(users->findData(user));
    QCOMPARE(users->currentData().toString(), user);
    child<QLineEdit>("edtPassword")->setText(password);
    QSignalSpy answered(fixture::manager()->cmdMobj(kLogin), &doral::ModuleObject::changed);
    child<QPushButton>("btnLogin")->click();
    // Waits only for the answer, whether the login succeeded or was refused.
    QVERIFY(answered.wait(5000));
}

// Whatever the station sent before has reached the simulator once this returns.
void TestUserGroup::roundTrip()
{
    QVERIFY(!fixture::manager()->execRequest("system.state.get_operate", nullptr)->isEmptyMobj());
}

// Walks the request log from the newest entry to the oldest and returns the last login payload, or
// an empty object if there was none.
QJsonObject TestUserGroup::lastLogin() const
{
    const auto log = m_sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == kLogin)
            return log.at(i).data;
    }
    return {};
}

void TestUserGroup::encodesUnderTheControllersMac_data()
{
    QTest::addColumn<QString>("iv"); // the setting "password_iv"
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected"); // empty: only the length is known
    QTest::addColumn<int>("digits");

    // The expected strings are compared as given.
    QTest::newRow("six digits") << "" << "123456" << "1dc6b3bf4909e37ece5058f97f98ba06" << 32;
    QTest::newRow("empty stays empty") << "" << "" << "" << 0;
    // Lengths come in whole 16-byte blocks, with one more full block when the input fills one
    // exactly: 1 and 15 bytes give 32 hex digits, and 16 bytes give 64.
    QTest::newRow("1 byte") << "" << "a" << "" << 32;
    QTest::newRow("15 bytes") << "" << "abcdefghijklmno" << "f505ea62bb0c9ecf32e6226db797fb69"
                              << 32;
    QTest::newRow("16 bytes") << "" << "0123456789abcdef" << "" << 64;
    // A setting that is not valid hex encodes the same as the empty setting.
    QTest::newRow("damaged vector setting") << "00zz" << "123456"
                                            << "1dc6b3bf4909e37ece5058f97f98ba06" << 32;
    // Setting this value explicitly encodes the same as the empty setting.
    QTest::newRow("default vector written out") << "646f72616c2d73746174696f6e2d6976"
                                                << "123456"
                                                << "1dc6b3bf4909e37ece5058f97f98ba06" << 32;
}

// The one-argument form takes the address from the controller node set just before. The simulator,
// given the same vector and address, must produce the identical string.
void TestUserGroup::encodesUnderTheControllersMac()
{
    QFETCH(QString, iv);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QFETCH(int, digits);
    mestra::SettingManager::set("password_iv", iv);
    setNode("plova.robot.controller.mac_addr", kMac);
    const QString encoded = m_station->page<plova::UserGroup>()->encodePassword(password);
    QCOMPARE(encoded.size(), digits);
    if (!expected.isEmpty())
        QCOMPARE(encoded, expected);
    // The controller decodes it with the same key and vector.
    m_sim->users()->setPasswordIv(iv);
    QCOMPARE(m_sim->users()->encode(password, kMac), encoded);
}

// Equal inputs give equal output; changing only the address's last digit, or the vector, changes
// the result.
void TestUserGroup::encodingDiffersBetweenControllers()
{
    using plova::UserGroup;
    QCOMPARE(UserGroup::encodePassword("123456", kMac), UserGroup::encodePassword("123456", kMac));
    QVERIFY(UserGroup::encodePassword("123456", kMac)
            != UserGroup::encodePassword("123456", "00-1b-21-3a-4c-5e"));
    mestra::SettingManager::set("password_iv", "009e604a6e419cd6a010ed980eea3d8a");
    QVERIFY(UserGroup::encodePassword("123456", kMac) != "1dc6b3bf4909e37ece5058f97f98ba06");
}

void TestUserGroup::loginsSendTheRightPairAndSetTheLevel_data()
{
    QTest::addColumn<bool>("engineering");
    QTest::addColumn<QString>("operatorPassword"); // the controller's
    QTest::addColumn<QString>("cachedUser");
    // "connect", "login <user> <password>", "reconnect", "restart" (the station closes and
    // starts again, then connects).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("sentUser");
    QTest::addColumn<QString>("sentPassword"); // clear text
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");

    const QString admin = "User level changed to Admin";
    const QString operatorIn = "User level changed to Operator";
    // The controller's Operator password is empty, so connecting logs in automatically as Operator
    // with an empty password and gives level 1.
    QTest::newRow("connection logs in as Operator")
        << false << "" << "" << QStringList{"connect"} << "Operator" << "" << 1 << operatorIn;
    // Outside engineering mode the cached user plays no part in the automatic login.
    QTest::newRow("cached user unused outside engineering")
        << false << "" << "God" << QStringList{"connect"} << "Operator" << "" << 1
        << operatorIn;
    // Operator's password is "x", so the automatic login is refused, yet the level is 1 and "Login
    // failed." is reported.
    QTest::newRow("refused automatic login still gives level 1")
        << false << "x" << "" << QStringList{"connect"} << "Operator" << "" << 1
        << "Login failed.";
    QTest::newRow("manual login")
        << false << "" << "" << QStringList{"connect", "login Admin 123456"} << "Admin"
        << "123456" << 2 << admin;
    // The refused God login is the last one sent, but the level stays at Admin's 2.
    QTest::newRow("failed login keeps the level")
        << false << "" << "" << QStringList{"connect", "login Admin 123456", "login God 1"}
        << "God" << "1" << 2 << "Login failed.";
    // Outside engineering mode, a reconnection falls back to Operator.
    QTest::newRow("reconnection logs in as Operator again")
        << false << "" << "" << QStringList{"connect", "login Admin 123456", "reconnect"}
        << "Operator" << "" << 1 << operatorIn;
    // In engineering mode, a reconnection repeats the last successful login.
    QTest::newRow("engineering: reconnection repeats the last login")
        << true << "" << "" << QStringList{"connect", "login Admin 123456", "reconnect"}
        << "Admin" << "123456" << 2 << admin;
    // A refused login does not replace the one that is repeated.
    QTest::newRow("engineering: a failed login is not repeated")
        << true << "" << ""
        << QStringList{"connect", "login Admin 123456", "login God 1", "reconnect"} << "Admin"
        << "123456" << 2 << admin;
    // A restart forgets the remembered login even in engineering mode.
    QTest::newRow("engineering: after a restart Operator")
        << true << "" << "" << QStringList{"connect", "login God 123456", "restart"}
        << "Operator" << "" << 1 << operatorIn;
    // Even in engineering mode, a cached user is not used on the first connection.
    QTest::newRow("engineering: first connection Operator")
        << true << "" << "God" << QStringList{"connect"} << "Operator" << "" << 1 << operatorIn;
}

void TestUserGroup::loginsSendTheRightPairAndSetTheLevel()
{
    QFETCH(bool, engineering);
    QFETCH(QString, operatorPassword);
    QFETCH(QString, cachedUser);
    QFETCH(QStringList, steps);
    QFETCH(QString, sentUser);
    QFETCH(QString, sentPassword);
    QFETCH(int, level);
    QFETCH(QString, message);

    setEngineering(engineering);
    // An empty Operator password is what the automatic login sends, so it is accepted; "x" makes
    // it fail.
    m_sim->users()->setPassword("Operator", operatorPassword);
    if (!cachedUser.isEmpty()) {
        // The user goes into the node, the robot module is detached, and a new station is built
        // while the node holds that user.
        setNode("plova.robot.user.user", cachedUser);
        m_station->robot()->runToState(senk::BModule::Detached);
        start();
    }
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        if (words.first() == "connect") {
            connectAndWaitForLogin();
        } else if (words.first() == "login") {
            login(words.at(1), words.at(2));
        } else {
            fixture::disconnect();
            if (words.first() == "restart")
                start();
            connectAndWaitForLogin();
        }
    }
    // The simulator encodes the clear-text password from the row under the same address, so the
    // row can list it unencoded.
    QCOMPARE(lastLogin(),
             QJsonObject({{"user_name", sentUser},
                          {"password", m_sim->users()->encode(sentPassword, kMac)}}));
    QCOMPARE(currentLevel(), level);
    QStringList messages = m_log->titles("info") + m_log->titles("warning");
    QVERIFY2(messages.contains(message), qPrintable(messages.join('|')));
    // Only the user name is ever kept in the node.
    QCOMPARE(doral::m("plova.robot.user.passwd")->getString(), QString());
    // The user node is checked only when the login succeeded, because the level-change message is
    // the success case.
    if (message.startsWith("User level"))
        QCOMPARE(doral::m("plova.robot.user.user")->getString(), sentUser);
}

// Before connecting, the user list is empty, so Login only warns; after connecting, the automatic
// login is the only one.
void TestUserGroup::loginWithoutAUserSendsNothing()
{
    QCOMPARE(child<QComboBox>("cmbUserLevel")->count(), 0);
    child<QPushButton>("btnLogin")->click();
    QCOMPARE(m_log->titles("warning"), QStringList{"Please select a user."});
    QVERIFY(fixture::connectTo(m_sim));
    roundTrip();
    QCOMPARE(m_sim->requestCount(kLogin), 1); // the automatic one only
}

void TestUserGroup::returnOrEnterLogsInOnlyFromThePasswordField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("logins");

    // Both Return and the keypad Enter log in, but only from the login password field.
    QTest::newRow("Return in the password") << "edtPassword" << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter in the password") << "edtPassword" << int(Qt::Key_Enter) << 1;
    QTest::newRow("a letter in the password") << "edtPassword" << int(Qt::Key_A) << 0;
    QTest::newRow("Return in the old password") << "edtOldPassword" << int(Qt::Key_Return)
                                                << 0;
    QTest::newRow("Return in the new password") << "edtNewPassword" << int(Qt::Key_Return)
                                                << 0;
}

void TestUserGroup::returnOrEnterLogsInOnlyFromThePasswordField()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, logins);
    connectAndWaitForLogin();
    // The automatic login is answered and the log cleared, so only a login caused by the key is
    // counted.
    roundTrip();
    m_sim->clearRequestLog();
    auto *edit = child<QLineEdit>(field);
    edit->setText("123456");
    QTest::keyClick(edit, Qt::Key(key));
    // Makes sure any login the key sent has arrived before counting.
    roundTrip();
    QCOMPARE(m_sim->requestCount(kLogin), logins);
    // The key also reaches the field.
    if (key == Qt::Key_A)
        QCOMPARE(edit->text(), QString("123456a"));
}

void TestUserGroup::levelShowsThePasswordChangeAndEmptiesItsFields_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("shown");

    // Each row moves the level to a different value; the section is shown only at level 2 or 3.
    QTest::newRow("operator") << 2 << 1 << false;
    QTest::newRow("admin") << 1 << 2 << true;
    QTest::newRow("god") << 2 << 3 << true;
    QTest::newRow("logged out") << 3 << 0 << false;
}

void TestUserGroup::levelShowsThePasswordChangeAndEmptiesItsFields()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, shown);
    setNode("mestra.r.level", from);
    const QStringList fields{"edtOldPassword", "edtNewPassword", "edtConfirmPassword"};
    for (const QString &name : fields)
        child<QLineEdit>(name)->setText("typed");
    // All three fields are emptied on every level change, whichever way the level moves.
    setNode("mestra.r.level", to);
    QCOMPARE(child<QGroupBox>("grbModify")->isVisible(), shown);
    for (const QString &name : fields)
        QCOMPARE(child<QLineEdit>(name)->text(), QString());
}

void TestUserGroup::userListKeepsTheUserAndSelectionClearsThePassword()
{
    // The Admin login makes the list select Admin, and the reload that follows must keep that
    // selection.
    connectAndWaitForLogin();
    login("Admin", "123456");
    auto *users = child<QComboBox>("cmbUserLevel");
    QCOMPARE(users->currentText(), QString("Admin"));
    // A refreshed list keeps the user of the last login selected.
    QSignalSpy filled(fixture::manager()->cmdMobj("system.user.query"),
                      &doral::ModuleObject::changed);
    m_station->page<plova::UserGroup>()->loadNow();
    QVERIFY(filled.wait(5000));
    QCOMPARE(users->currentText(), QString("Admin"));
    // The list the simulator gives back holds three users.
    QCOMPARE(users->count(), 3);
    // Selecting another user clears the typed password and shows the new name in lblUser.
    child<QLineEdit>("edtPassword")->setText("secret");
    users->setCurrentIndex(users->findText("God"));
    QCOMPARE(child<QLineEdit>("edtPassword")->text(), QString());
    QCOMPARE(child<QLabel>("lblUser")->text(), QString("God"));
}

void TestUserGroup::passwordChange_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("stored");  // the controller's password afterwards

    // The simulator's God password starts as 123456.
    QTest::newRow("changed") << "God" << "123456" << "s3cret" << "s3cret" << true
                             << "Password of God changed successfully!" << "s3cret";
    QTest::newRow("empty old password") << "God" << "" << "s3cret" << "s3cret" << false
                                        << "Please input the password." << "123456";
    QTest::newRow("empty new password") << "God" << "123456" << "" << "" << false
                                        << "Please input the password." << "123456";
    QTest::newRow("confirmation differs") << "God" << "123456" << "s3cret" << "s3cre" << false
                                          << "Password does not match." << "123456";
    // The request is still sent, the controller refuses it, and the password stays as it was.
    QTest::newRow("refused by the controller") << "God" << "654321" << "s3cret" << "s3cret"
                                               << true << "" << "123456";
}

// The change applies to the user selected in the list, not to the one logged in. Admin is needed
// so the section is shown.
void TestUserGroup::passwordChange()
{
    QFETCH(QString, user);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(bool, sent);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    connectAndWaitForLogin();
    login("Admin", "123456");
    QVERIFY(child<QGroupBox>("grbModify")->isVisible());
    auto *users = child<QComboBox>("cmbUserLevel");
    users->setCurrentIndex(users->findData(user));
    QCOMPARE(child<QLabel>("lblUser")->text(), user);
    // A marker in the login password field shows whether it is cleared; it should be only when the
    // change succeeds.
    child<QLineEdit>("edtPassword")->setText("kept until success");
    child<QLineEdit>("edtOldPassword")->setText(oldPassword);
    child<QLineEdit>("edtNewPassword")->setText(newPassword);
    child<QLineEdit>("edtConfirmPassword")->setText(confirm);
    // Only the messages from this change are checked.
    m_log->clear();
    QSignalSpy done(fixture::manager()->cmdMobj(kModify), &doral::ModuleObject::changed);
    child<QPushButton>("btnModify")->click();
    roundTrip();
    // Rows the form rejects must send nothing at all.
    QCOMPARE(m_sim->requestCount(kModify), sent ? 1 : 0);
    if (sent)
        QTRY_COMPARE(done.count(), 1);
    const QStringList messages = m_log->titles("info") + m_log->titles("warning");
    QCOMPARE(messages.contains(message), !message.isEmpty());
    QCOMPARE(m_sim->users()->password(user), stored);
    // Only the "changed" row leaves a password other than 123456, and only then is the login
    // password field emptied.
    const bool changed = stored != "123456";
    QCOMPARE(child<QLineEdit>("edtPassword")->text().isEmpty(), changed);
    // The fields keep their text until the level changes.
    QCOMPARE(child<QLineEdit>("edtNewPassword")->text(), newPassword);
}

QTEST_MAIN(TestUserGroup)
#include "tst_usergroup.moc"
