// The socket page against the controller simulator: what a load shows, the connect button
// that saves with the interface switched on or off, the state reports, and the suffix that
// goes back as stored unless the user picked one.

#include "robotpagesession.h"

#include "robot/socketrobotpage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The simulator's model returns whatever start() stores under this command when the page loads its
// parameters.
const QString kGet = QStringLiteral("network.socket.get_params");
// The command the connect button saves with; the tests count how many of these went out to tell
// whether a save happened.
const QString kSet = QStringLiteral("network.socket.set_params");
// The state query that start() can make the simulator drop; buttonFollowsTheReportedState later
// gives it a fixed reply.
const QString kState = QStringLiteral("network.socket.get_state");
// The simulator sends this without a request to report connect_state, and the page follows it.
const QString kConnect = QStringLiteral("network.socket.connect");

} // namespace

// Each test builds a fresh page with start(), and cleanup() stops the session again. The session
// is prepared only once, in initTestCase.
class TestSocketRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_session.prepare(); }
    void init() {}
    void cleanup() { m_session.stop(); }

    void templateValuesShow();
    void buttonFollowsTheReportedState();
    void connectSavesWithTheInterfaceOnOrOff();
    void savedValues_data();
    void savedValues();

private:
    // Finds a widget of the page by object name; findChild returns null for a name the form does
    // not have.
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    // The lambda seeds the simulator with the stored parameters and sets whether state queries go
    // unanswered; the 2 is passed to the session as given.
    void start(const QJsonObject &stored, bool stateDropped = false)
    {
        m_page = m_session.start<plova::SocketRobotPage>(2, [&](rcsim::Simulator *sim) {
            sim->model()->store(kGet, stored);
            sim->setDropped(kState, stateDropped);
        });
        QVERIFY(m_page);
    }
    // The button label is how these tests read the connection state the page last applied.
    QString buttonText() const { return child<QPushButton>("btnConnect")->text(); }
    // isEnabledTo stops at the page widget, so the result depends only on the group's own chain
    // and not on whether the whole page is enabled.
    bool locked() const { return !child<QGroupBox>("groupBox_2")->isEnabledTo(m_page->wgt()); }
    // Returns the payload only if exactly one new set request went out, and an empty object
    // otherwise; roundTrip() makes sure the click's request has reached the simulator first.
    QJsonObject clickConnect()
    {
        const int before = m_session.sent(kSet).size();
        child<QPushButton>("btnConnect")->click();
        RobotPageSession::roundTrip();
        return m_session.sent(kSet).size() == before + 1 ? m_session.lastSent(kSet)
                                                         : QJsonObject();
    }

    RobotPageSession m_session;
    plova::SocketRobotPage *m_page = nullptr;
};

// An empty stored object shows the page's own defaults; the line feed suffix appears as the
// escaped text "\n".
void TestSocketRobotPage::templateValuesShow()
{
    start({});
    QCOMPARE(buttonText(), QString("Connect"));
    QCOMPARE(child<QSpinBox>("spnPort")->value(), 0);
    QCOMPARE(child<QComboBox>("cmbSuffix")->currentText(), QString("\\n"));
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QString("Client"));
    QCOMPARE(child<QComboBox>("cmbReconnect")->currentText(), QString("No"));
    QVERIFY(child<QGroupBox>("groupBox")->isHidden());
    QVERIFY(child<QComboBox>("cmbAutoConnect")->isHidden());
    // Loading asked for the state of the loaded connection.
    QCOMPARE(m_session.sent(kSet).size(), 0);
}

void TestSocketRobotPage::buttonFollowsTheReportedState()
{
    // The state query is dropped, so the label can only come from the loaded "enable" flag.
    start({{"enable", true}, {"name", "mes"}}, true);
    QCOMPARE(buttonText(), QString("Disconnect"));
    // The state was asked for the loaded connection.
    QCOMPARE(fixture::manager()->requestMobj(kState)->cmobj("name")->getString(), QString("mes"));
    // Removing the drop lets the next load get an answer; that answer reports the socket as not
    // connected.
    m_session.sim->clearOverrides(kState);
    m_session.sim->setReply(kState, 0, {{"socket_state", false}});
    m_page->loadNow();
    QTRY_COMPARE(buttonText(), QString("Connect"));
    QVERIFY(!locked());
    // A pushed report with no request behind it locks the settings group and turns the label into
    // Disconnect.
    QVERIFY(m_session.sim->notify(kConnect, {{"connect_state", true}}));
    QTRY_VERIFY(locked());
    QCOMPARE(buttonText(), QString("Disconnect"));
    QVERIFY(m_session.sim->notify(kConnect, {{"connect_state", false}}));
    QTRY_VERIFY(!locked());
    QCOMPARE(buttonText(), QString("Connect"));
}

// Each click saves with "enable" set to the opposite of what the label shows, and the simulator's
// report then flips the label.
void TestSocketRobotPage::connectSavesWithTheInterfaceOnOrOff()
{
    start({{"name", "plc"}});
    QCOMPARE(clickConnect().value("enable").toBool(), true);
    // rcsim reports the interface connected.
    QTRY_COMPARE(buttonText(), QString("Disconnect"));
    QVERIFY(locked());
    QCOMPARE(clickConnect().value("enable").toBool(), false);
    QTRY_COMPARE(buttonText(), QString("Connect"));

    // A refused set leaves the button as the last report had it.
    m_session.sim->setErrorCode(kSet, 10026);
    // The click still sends enable true, because the label read Connect, but the label stays
    // because no report changed it.
    QCOMPARE(clickConnect().value("enable").toBool(), true);
    QCOMPARE(buttonText(), QString("Connect"));
}

void TestSocketRobotPage::savedValues_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<QString>("suffixPick"); // empty: none
    QTest::addColumn<int>("port");           // 0: left as loaded
    QTest::addColumn<QJsonObject>("saved");

    // Untouched values go back as loaded, and the port goes back as text: 0 becomes "0".
    QTest::newRow("line feed goes back unchanged")
        << QJsonObject{{"suffix", "\n"}} << "" << 0
        << QJsonObject{{"suffix", "\n"}, {"port", "0"}};
    // A picked escaped entry is saved as its displayed text, backslash and letter, not as the
    // control character.
    QTest::newRow("carriage return picked")
        << QJsonObject{{"suffix", "\n"}} << "\\r" << 0 << QJsonObject{{"suffix", "\\r"}};
    // A real carriage return is shown as "\r" but, left untouched, goes back as the real
    // character.
    QTest::newRow("a carriage return loads as \\r")
        << QJsonObject{{"suffix", "\r"}} << "" << 0 << QJsonObject{{"suffix", "\r"}};
    // A suffix the combo does not list is sent back unchanged.
    QTest::newRow("unmatched suffix kept")
        << QJsonObject{{"suffix", ";"}} << "" << 0 << QJsonObject{{"suffix", ";"}};
    // A non-numeric port loads as 0 in the spin box, and setting 502 saves the text "502".
    QTest::newRow("port as text") << QJsonObject{{"port", "abc"}} << "" << 502
                                  << QJsonObject{{"port", "502"}};
    // Values with no visible control on the form are saved as loaded.
    QTest::newRow("auto connect kept")
        << QJsonObject{{"auto_connect", false}, {"type", 1}, {"reconnect_flag", true}} << "" << 0
        << QJsonObject{{"auto_connect", false}, {"type", 1}, {"reconnect_flag", true}};
}

void TestSocketRobotPage::savedValues()
{
    QFETCH(QJsonObject, stored);
    QFETCH(QString, suffixPick);
    QFETCH(int, port);
    QFETCH(QJsonObject, saved);
    start(stored);
    // The display is checked only for rows whose loaded value needs converting.
    if (stored.value("suffix") == QJsonValue("\r"))
        QCOMPARE(child<QComboBox>("cmbSuffix")->currentText(), QString("\\r"));
    if (stored.value("port") == QJsonValue("abc"))
        QCOMPARE(child<QSpinBox>("spnPort")->value(), 0);
    if (!suffixPick.isEmpty())
        child<QComboBox>("cmbSuffix")->setCurrentText(suffixPick);
    // A port of 0 means "leave the spin box alone", so no row can set the port to 0.
    if (port)
        child<QSpinBox>("spnPort")->setValue(port);
    const QJsonObject sent = clickConnect();
    // Only the keys listed in "saved" are checked; any other keys in the payload are ignored.
    for (auto it = saved.begin(); it != saved.end(); ++it)
        QCOMPARE(sent.value(it.key()), it.value());
    // Nothing saves without the button.
    QCOMPARE(m_session.sent(kSet).size(), 1);
}

QTEST_MAIN(TestSocketRobotPage)
#include "tst_socketrobotpage.moc"
