// The controller settings page against the controller simulator: identity and clock from
// the node, the identity shown as given (markup, entities, a picture named at a FIFO), the
// address check and the network configuration, the network answer, the log
// save levels, reboot (only on Ok), the alias and the clock change with its notification.

#include "../../fiforescue.h"
#include "../../showntext.h"
#include "../settledlayout.h"
#include "controllerfixture.h"
#include "robotstation.h"

#include "robot/controllerrobotpage.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using rcsim::ControllerModel;

namespace {

// Command names whose requests the simulator logs. The tests count them or read the data last sent
// with them.
const QString kSetNic = QStringLiteral("system.controller.set_nic");
const QString kGetNic = QStringLiteral("system.controller.get_nic");
const QString kReboot = QStringLiteral("system.controller.reboot");
const QString kSetParams = QStringLiteral("system.controller.set_params");
const QString kAlarmSet = QStringLiteral("system.alarm.set");
// The reboot question. The accepted network answer asks the same question after its own success
// text.
const QString kRebootQuestion = QStringLiteral(
    "Make sure the configuration information is saved, Are you sure to reboot the controller "
    "now?");

} // namespace

class TestControllerRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nodeFillsTheForm_data();
    void nodeFillsTheForm();
    void identityShowsAsGiven_data();
    void identityShowsAsGiven();
    void wrappedIdentityKeepsEveryLineThroughAZoom_data();
    void wrappedIdentityKeepsEveryLineThroughAZoom();
    void validateNicNamesEachFailingField_data();
    void validateNicNamesEachFailingField();
    void addressFieldsTakeOnlyWhatCanBecomeAnAddress();
    void configureSendsTheNetworkSettings_data();
    void configureSendsTheNetworkSettings();
    void acceptedNetworkAsksToReboot_data();
    void acceptedNetworkAsksToReboot();
    void networkAnswerSelectsTheMode_data();
    void networkAnswerSelectsTheMode();
    void logLevelAnswers_data();
    void logLevelAnswers();
    void rebootOnlyOnOk_data();
    void rebootOnlyOnOk();
    void clearAlarmAsksNothing();
    void aliasGoesOutAlone_data();
    void aliasGoesOutAlone();
    void clockChangeWaitsForItsResult_data();
    void clockChangeWaitsForItsResult();
    void localTimeFillsTheClockAndSendsIt();

private:
    // Finds a child of the page's widget by object name and type, or null.
    template <typename W>
    W *child(const QString &name) const
    {
        return m_page->wgt()->findChild<W *>(name);
    }
    void roundTrip();
    QJsonObject lastSent(const QString &name) const;
    void setText(const QStringList &names, const QStringList &texts);

    std::unique_ptr<RobotStation> m_station;
    std::unique_ptr<fixture::LogCapture> m_log;
    plova::ControllerRobotPage *m_page = nullptr;
    rcsim::Simulator *m_sim = nullptr;
    // m_questions records each question as "kind: text"; m_answer is the button every question
    // gets back.
    QStringList m_questions;
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

void TestControllerRobotPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
    // Any question not offering exactly Ok and Cancel with Ok as default gets NoButton. A page
    // that asks with other buttons therefore sends nothing, and the tests that expect a send fail.
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &kind, const QString &text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton) {
            m_questions << kind + ": " + text;
            if (buttons != (QMessageBox::Ok | QMessageBox::Cancel)
                || defaultButton != QMessageBox::Ok)
                return QMessageBox::NoButton;
            return m_answer;
        });
}

void TestControllerRobotPage::init()
{
    // Each test starts without the "cache" folder under the working directory.
    QDir(QStringLiteral("cache")).removeRecursively();
    m_questions.clear();
    m_answer = QMessageBox::Ok;
    // Each test has its own simulator, station and page. The page is shown before the connection
    // is made.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_station.reset(new RobotStation);
    m_page = m_station->page<plova::ControllerRobotPage>();
    QVERIFY(m_page);
    m_station->show(m_page);
    QVERIFY(fixture::connectTo(m_sim));
    // Waits for the get_nic command node to report true; cleanup sets it back to false for the
    // next test.
    QTRY_VERIFY(fixture::manager()->cmdMobj(kGetNic)->getBool());
    // The automatic login gives level 1, which locks the page; an administrator edits it.
    QTRY_COMPARE(doral::m("mestra.r.level")->getInt(), 1);
    // Level 2 is set directly on the node, after the login's level 1 has arrived, so the login
    // does not overwrite it.
    doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.level", 2);
    QVERIFY(m_page->wgt()->isEnabled());
    // Requests made while connecting are drained and then cleared from the simulator's log, and a
    // fresh log capture starts. Counts and messages then cover the test alone.
    roundTrip();
    m_sim->clearRequestLog();
    m_log.reset(new fixture::LogCapture);
}

void TestControllerRobotPage::cleanup()
{
    // Disconnects before the station and page go, and deletes the simulator last. The font zoom
    // and the get_nic node go back to their starting values so the next test's waits hold again.
    fixture::disconnect();
    m_log.reset();
    m_station.reset();
    m_page = nullptr;
    delete m_sim;
    m_sim = nullptr;
    doral::ModuleManager::rootMobj()->set(nullptr, "mttheme.font_zoom", 1.0);
    fixture::manager()->cmdMobj(kGetNic)->set(nullptr, false);
}

// A blocking request to the simulator. When it returns a non-empty answer, the tests take it that
// the requests sent before it have been handled.
void TestControllerRobotPage::roundTrip()
{
    QVERIFY(!fixture::manager()->execRequest("system.state.get_operate", nullptr)->isEmptyMobj());
}

// Scans the simulator's request log from the end and returns the data of the most recent request
// with that command, or an empty object when there is none.
QJsonObject TestControllerRobotPage::lastSent(const QString &name) const
{
    const auto log = m_sim->requestLog();
    for (int i = log.size() - 1; i >= 0; --i) {
        if (log.at(i).cmd == name)
            return log.at(i).data;
    }
    return {};
}

// texts.value(i) gives an empty string past the end of texts, so a shorter list clears the
// remaining fields.
void TestControllerRobotPage::setText(const QStringList &names, const QStringList &texts)
{
    for (int i = 0; i < names.size(); ++i)
        child<QLineEdit>(names.at(i))->setText(texts.value(i));
}

void TestControllerRobotPage::nodeFillsTheForm_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QList<int>>("spins");

    // A time in "yyyy-MM-dd hh:mm:ss" fills the six spin boxes. Any other form shows 1900-01-01
    // 00:00:00.
    QTest::newRow("time") << "2031-05-06 07:08:09" << QList<int>{2031, 5, 6, 7, 8, 9};
    QTest::newRow("time that does not parse") << "06.05.2031 07:08"
                                              << QList<int>{1900, 1, 1, 0, 0, 0};
}

void TestControllerRobotPage::nodeFillsTheForm()
{
    QFETCH(QString, time);
    QFETCH(QList<int>, spins);
    m_sim->model()->store("system.controller.get_params",
                          {{"time", time}, {"alias", "cell 4"}, {"version", "R_9"}});
    m_page->loadNow();
    QTRY_COMPARE(child<QLineEdit>("edtAlias")->text(), QString("cell 4"));
    QCOMPARE(child<QLabel>("lblVersion")->text(), QString("R_9"));
    // The stored answer names no MAC, so the label shows the simulator's own value.
    QCOMPARE(child<QLabel>("lblMac")->text(), QString("00-1b-21-3a-4c-5d"));
    const QStringList names{"spnYear", "spnMonth", "spnDay", "spnHour", "spnMinute",
                            "spnSecond"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(child<QSpinBox>(names.at(i))->value(), spins.at(i));
}

void TestControllerRobotPage::identityShowsAsGiven_data()
{
    // "$fifo" stands for the path of a FIFO that nothing writes.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("mac");

    QTest::newRow("markup, entities and a picture")
        << R"(<b>Plova7</b> <img src="$fifo"> A&B &lt;arm&gt;)" << "<i>R_9</i> &amp; 2"
        << "<u>00-1b-21-3a-4c-5d</u>";
    QTest::newRow("entities") << "A&B &lt;arm&gt;" << "&lt;R_9&gt;" << "&lt;b&gt;00-1b";
    QTest::newRow("a picture in each")
        << R"(<img src="$fifo">)" << R"(R_9 <img src="$fifo">)"
        << R"(<img src="file://$fifo">00-1b)";
}

// The controller's texts read as it wrote them, and nothing they name is loaded: a label
// that takes its text for markup loads a picture when it is laid out or painted, and a FIFO
// holds the whole window there. The labels are read before the page is shown again, so
// that a label taking markup fails the test instead of holding it.
void TestControllerRobotPage::identityShowsAsGiven()
{
    QFETCH(QString, type);
    QFETCH(QString, version);
    QFETCH(QString, mac);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath("picture");
    // mkfifo with mode 0600 makes the FIFO. Opening it to read would block, since nothing writes
    // to it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // replace() changes the fetched strings in place and also gives the texts the labels must
    // show.
    const QString texts[] = {type.replace("$fifo", fifo), version.replace("$fifo", fifo),
                             mac.replace("$fifo", fifo)};
    m_station->window()->hide();
    m_sim->model()->store("system.controller.get_params", {{"robot_type", texts[0]},
                                                           {"version", texts[1]},
                                                           {"mac_addr", texts[2]}});
    m_page->loadNow();
    // lblMac is set last, so once it matches, the labels' texts are compared with what the
    // controller sent.
    QTRY_COMPARE(child<QLabel>("lblMac")->text(), texts[2]);
    const char *const labels[] = {"lblType", "lblVersion", "lblMac"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shownText(child<QLabel>(labels[i])), texts[i]);

    // The rescue watches the FIFO while the window is shown and grabbed; finish() returning true
    // fails the test with the message.
    FifoRescue rescue(fifo);
    m_station->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_station->window()));
    // grab() paints the whole window, which is when a label taking markup would open the picture.
    m_station->window()->grab();
    QVERIFY2(!rescue.finish(), "the page waited on the picture a text named");
    // A long answer takes more lines: the page does not grow wider than the station.
    const auto *area = m_page->wgt()->findChild<QScrollArea *>();
    QVERIFY(area);
    // Pending layout requests are handled first, so the scroll bar reflects the long texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
}

void TestControllerRobotPage::wrappedIdentityKeepsEveryLineThroughAZoom_data()
{
    QTest::addColumn<QList<double>>("steps"); // font zooms, and 0 where the answer comes

    // Zoom 2 comes before the answer in one row and after it in the other, and both rows end back
    // at zoom 1.
    QTest::newRow("x2, the answer, x1") << QList<double>{2.0, 0, 1.0};
    QTest::newRow("the answer, x2, x1") << QList<double>{0, 2.0, 1.0};
}

// The identity wraps to as many lines as a 300-character answer takes at each font zoom,
// and the page never scrolls sideways, whichever comes first, the zoom or the answer.
void TestControllerRobotPage::wrappedIdentityKeepsEveryLineThroughAZoom()
{
    QFETCH(QList<double>, steps);
    // Words of many lengths, so that each zoom breaks the lines at other places.
    const auto answer = [](const QString &word) {
        // Builds words of growing and cycling length up to 300 characters. For example,
        // "R_2026.11.30" gives "R R_ R_2 …" and starts again at one character after its full
        // length.
        QString text;
        for (int i = 0; text.size() < 300; ++i)
            text += word.left(1 + i % word.size()) + QLatin1Char(' ');
        return text.left(300);
    };
    const char *const labels[] = {"lblVersion", "lblType", "lblMac"};
    const QString texts[] = {answer("R_2026.11.30"), answer("Plova7Zent-7"),
                             answer("00-1b-21-3a-4c")};
    const auto *area = m_page->wgt()->findChild<QScrollArea *>();
    QVERIFY(area);
    // Checks begin only once the answer has been loaded. A zoom before it only changes the font.
    bool answered = false;
    for (const double zoom : steps) {
        if (zoom > 0) {
            doral::ModuleManager::rootMobj()->set(nullptr, "mttheme.font_zoom", zoom);
        } else {
            m_sim->model()->store("system.controller.get_params", {{"version", texts[0]},
                                                                   {"robot_type", texts[1]},
                                                                   {"mac_addr", texts[2]}});
            m_page->loadNow();
            QTRY_COMPARE(child<QLabel>("lblMac")->text(), texts[2]);
            answered = true;
        }
        if (!answered)
            continue;
        QVERIFY(settledLayout(m_station->window()));
        for (const char *name : labels) {
            const QLabel *label = child<QLabel>(name);
            // heightForWidth gives the height in pixels the wrapped text needs at the label's
            // current width; the label must be at least that tall.
            const int lines = label->heightForWidth(label->width());
            QVERIFY2(label->height() >= lines,
                     qPrintable(QString("%1 at x%2: %3 px high, its lines take %4")
                                    .arg(name)
                                    .arg(mestra::ThemeManager::fontZoom())
                                    .arg(label->height())
                                    .arg(lines)));
        }
        // At every step after the answer, the page fits the station's width.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }
}

void TestControllerRobotPage::validateNicNamesEachFailingField_data()
{
    QTest::addColumn<QStringList>("fields"); // ip, mask, gateway, DNS
    QTest::addColumn<QString>("message");

    // Empty fields pass, as do octets with leading zeros. A failure names each failing field in
    // the order ip, mask, gateway, DNS, each with a leading space, then " pattern is invalid!".
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << "";
    QTest::newRow("all valid") << QStringList{"192.168.1.20", "255.255.255.0", "192.168.1.1",
                                              "8.8.8.8"}
                               << "";
    QTest::newRow("leading zeros") << QStringList{"010.001.000.255", "", "", ""} << "";
    QTest::newRow("mask and gateway incomplete")
        << QStringList{"192.168.1.20", "255.255.255.", "192.168.1.", "8.8.8.8"}
        << " mask gateway pattern is invalid!";
    QTest::newRow("incomplete mask") << QStringList{"", "255.255.255.", "", ""}
                                     << " mask pattern is invalid!";
    QTest::newRow("every field") << QStringList{"1.2.3", "a", "256.1.1", "1..1.1"}
                                 << " ip mask gateway DNS pattern is invalid!";
}

void TestControllerRobotPage::validateNicNamesEachFailingField()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    setText({"edtDefaultIp", "edtMask", "edtGateWay", "edtPreferDNS"}, fields);
    // The text starts as "stale", so a passing check must overwrite it with an empty string.
    QString text = "stale";
    // The result is true exactly when no message is expected.
    QCOMPARE(m_page->validateNic(&text), message.isEmpty());
    QCOMPARE(text, message);
}

void TestControllerRobotPage::addressFieldsTakeOnlyWhatCanBecomeAnAddress()
{
    auto *mask = child<QLineEdit>("edtMask");
    mask->clear();
    QTest::keyClicks(mask, "255.255.300.0x");
    QCOMPARE(mask->text(), QString("255.255.30.0"));
    QCOMPARE(mask->maxLength(), 15);
    QCOMPARE(child<QLineEdit>("edtAlias")->maxLength(), 127);
    QCOMPARE(mask->alignment(), Qt::AlignCenter);
}

void TestControllerRobotPage::configureSendsTheNetworkSettings_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QJsonObject>("sent"); // empty: nothing
    QTest::addColumn<QString>("error");

    const QStringList fields{"192.168.1.20", "255.255.255.0", "192.168.1.1", "8.8.8.8"};
    QTest::newRow("static") << "static" << fields
                            << QJsonObject{{"mode", "static"},
                                           {"ip", "192.168.1.20"},
                                           {"mask", "255.255.255.0"},
                                           {"gateway", "192.168.1.1"},
                                           {"dns", "8.8.8.8"}}
                            << "";
    // DHCP sends empty addresses even when the fields are filled, but it still refuses to send
    // when a field is invalid.
    QTest::newRow("dhcp sends empty addresses")
        << "dhcp" << fields
        << QJsonObject{{"mode", "dhcp"}, {"ip", ""}, {"mask", ""}, {"gateway", ""}, {"dns", ""}}
        << "";
    QTest::newRow("dhcp still checks the fields")
        << "dhcp" << QStringList{"192.168.1.20", "255.255.255.", "", ""} << QJsonObject()
        << " mask pattern is invalid!";
    QTest::newRow("static with a bad gateway")
        << "static" << QStringList{"192.168.1.20", "255.255.255.0", "192.168", ""}
        << QJsonObject() << " gateway pattern is invalid!";
}

void TestControllerRobotPage::configureSendsTheNetworkSettings()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, fields);
    QFETCH(QJsonObject, sent);
    QFETCH(QString, error);
    m_sim->setDropped(kSetNic); // the answer is the next test's
    child<QComboBox>("cmbMode")->setCurrentText(mode);
    // The address panel is enabled only in static mode.
    QCOMPARE(child<QWidget>("wgtIpMask")->isEnabled(), mode == "static");
    setText({"edtDefaultIp", "edtMask", "edtGateWay", "edtPreferDNS"}, fields);
    child<QPushButton>("btnConfigure")->click();
    roundTrip();
    QCOMPARE(m_sim->requestCount(kSetNic), sent.isEmpty() ? 0 : 1);
    if (!sent.isEmpty())
        QCOMPARE(lastSent(kSetNic), sent);
    QCOMPARE(m_log->titles("error"), error.isEmpty() ? QStringList() : QStringList{error});
}

void TestControllerRobotPage::acceptedNetworkAsksToReboot_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("reboots");
    QTest::addColumn<QString>("warning"); // the page's own

    // A success shows one question joining the success text and the reboot question, and the
    // default Ok then sends one reboot. Error code 20000 gives the page's warning and no question.
    QTest::newRow("accepted") << 0
                              << QStringList{"info: Config success, need to restart RC."
                                             + kRebootQuestion}
                              << 1 << "";
    QTest::newRow("refused") << 20000 << QStringList() << 0 << "Network configuration failed!";
}

void TestControllerRobotPage::acceptedNetworkAsksToReboot()
{
    QFETCH(int, errorCode);
    QFETCH(QStringList, questions);
    QFETCH(int, reboots);
    QFETCH(QString, warning);
    if (errorCode != 0)
        m_sim->setErrorCode(kSetNic, errorCode);
    // Waits for the set_nic node to change with the answer before the questions and reboots are
    // counted.
    QSignalSpy done(fixture::manager()->cmdMobj(kSetNic), &doral::ModuleObject::changed);
    child<QPushButton>("btnConfigure")->click();
    QVERIFY(done.wait(5000));
    roundTrip();
    QCOMPARE(m_questions, questions);
    QCOMPARE(m_sim->requestCount(kReboot), reboots);
    // contains() is used because other warnings may be logged alongside the page's own.
    QCOMPARE(m_log->titles("warning").contains("Network configuration failed!"),
             !warning.isEmpty());
}

void TestControllerRobotPage::networkAnswerSelectsTheMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("panel");

    // The mode text selects the combo entry by exact match: static is 0, and dhcp and the empty
    // text are 1. "Static" and unknown modes select nothing and leave the panel disabled, while
    // the addresses are filled in every row.
    QTest::newRow("static") << "static" << 0 << true;
    QTest::newRow("dhcp") << "dhcp" << 1 << false;
    QTest::newRow("empty means dhcp") << "" << 1 << false;
    QTest::newRow("other case matches nothing") << "Static" << -1 << false;
    QTest::newRow("unknown mode") << "pppoe" << -1 << false;
}

void TestControllerRobotPage::networkAnswerSelectsTheMode()
{
    QFETCH(QString, mode);
    QFETCH(int, index);
    QFETCH(bool, panel);
    m_sim->model()->store(kGetNic, {{"mode", mode}, {"ip", "10.0.0.7"}, {"dns", "10.0.0.1"}});
    QSignalSpy answered(fixture::manager()->cmdMobj(kGetNic), &doral::ModuleObject::changed);
    m_page->loadNow();
    QVERIFY(answered.wait(5000));
    QCOMPARE(child<QComboBox>("cmbMode")->currentIndex(), index);
    QCOMPARE(child<QWidget>("wgtIpMask")->isEnabled(), panel);
    QCOMPARE(child<QLineEdit>("edtDefaultIp")->text(), QString("10.0.0.7"));
    QCOMPARE(child<QLineEdit>("edtPreferDNS")->text(), QString("10.0.0.1"));
}

void TestControllerRobotPage::logLevelAnswers_data()
{
    QTest::addColumn<QString>("button"); // what asks: the page's load or its Ok
    QTest::addColumn<QJsonObject>("answer"); // empty: the simulator's own
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");

    // A read expects the levels in the order "warning", "error", which selects index 1. Another
    // order or an empty list selects 0 with an error, and an answer with neither field changes
    // nothing. A set sends index 2 as ["error"] and reports according to "result".
    QTest::newRow("read") << "" << QJsonObject{{"level", QJsonArray{"warning", "error"}}} << 1
                          << "" << "";
    QTest::newRow("read in another order")
        << "" << QJsonObject{{"level", QJsonArray{"error", "warning"}}} << 0 << "error"
        << "Log save level return invalid string.";
    QTest::newRow("read nothing known") << "" << QJsonObject{{"level", QJsonArray{}}} << 0
                                        << "error" << "Log save level return invalid string.";
    QTest::newRow("neither field") << "" << QJsonObject() << 0 << "" << "";
    QTest::newRow("set") << "btnLogLevelsOk" << QJsonObject() << 2 << "info"
                         << "Log save levels was set successfully!";
    QTest::newRow("set refused") << "btnLogLevelsOk" << QJsonObject{{"result", "false"}} << 2
                                 << "error" << "Log save levels was set failed!";
}

// The response node keeps fields of earlier answers (a "read" leaves its "level" behind), so
// only the fields of the latest answer tell a "set" from a "read".
void TestControllerRobotPage::logLevelAnswers()
{
    QFETCH(QString, button);
    QFETCH(QJsonObject, answer);
    QFETCH(int, index);
    QFETCH(QString, level);
    QFETCH(QString, message);
    auto *levels = child<QComboBox>("cmbLogLevels");
    QCOMPARE(levels->currentIndex(), 0); // the simulator keeps all three
    // Reads and answers given in the row get that reply. A set with an empty answer gets the
    // simulator's own reply.
    if (!answer.isEmpty() || button.isEmpty())
        m_sim->setReply(kAlarmSet, 0, answer);
    // For a set, index 2 stays selected and is what Ok sends; for a read, the combo is back at 0
    // before loading.
    levels->setCurrentIndex(2);
    if (button.isEmpty())
        levels->setCurrentIndex(0);
    QSignalSpy done(fixture::manager()->cmdMobj(kAlarmSet), &doral::ModuleObject::changed);
    if (button.isEmpty())
        m_page->loadNow();
    else
        child<QPushButton>(button)->click();
    QVERIFY(done.wait(5000));
    QCOMPARE(levels->currentIndex(), index);
    // Info and error titles together must be exactly the expected message, and the row's level
    // must be the one that holds it.
    const QStringList messages = m_log->titles("info") + m_log->titles("error");
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (!level.isEmpty())
        QCOMPARE(m_log->titles(level), QStringList{message});
    if (!button.isEmpty())
        QCOMPARE(lastSent(kAlarmSet),
                 QJsonObject({{"command", "set"}, {"level", QJsonArray{"error"}}}));
}

void TestControllerRobotPage::rebootOnlyOnOk_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("reboots");

    // The question is asked in each row, and only Ok sends a reboot.
    QTest::newRow("Ok") << int(QMessageBox::Ok) << 1;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 0;
    QTest::newRow("closed without an answer") << int(QMessageBox::NoButton) << 0;
}

void TestControllerRobotPage::rebootOnlyOnOk()
{
    QFETCH(int, answer);
    QFETCH(int, reboots);
    m_answer = QMessageBox::StandardButton(answer);
    child<QPushButton>("btnReboot")->click();
    roundTrip();
    QCOMPARE(m_questions, QStringList{"info: " + kRebootQuestion});
    QCOMPARE(m_sim->requestCount(kReboot), reboots);
}

void TestControllerRobotPage::clearAlarmAsksNothing()
{
    child<QPushButton>("btnClearAlarm")->click();
    roundTrip();
    QCOMPARE(m_sim->requestCount("robot.servo.clear_alarm"), 1);
    QVERIFY(m_questions.isEmpty());
}

void TestControllerRobotPage::aliasGoesOutAlone_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");

    QTest::newRow("accepted") << 0 << "info" << "Set alias succeed!";
    QTest::newRow("refused") << 20000 << "warning" << "Set alias failed!";
}

// The node's clock is as old as the last load: the alias must not take it along in the
// node's own set request.
void TestControllerRobotPage::aliasGoesOutAlone()
{
    QFETCH(int, errorCode);
    QFETCH(QString, level);
    QFETCH(QString, message);
    if (errorCode != 0)
        m_sim->setErrorCode("system.controller.set_alias", errorCode);
    // The controller's stored time is kept so it can be checked unchanged after the alias is sent.
    const QString time = m_sim->stored("system.controller.get_params").value("time").toString();
    child<QLineEdit>("edtAlias")->setText("cell 7");
    QSignalSpy done(fixture::manager()->cmdMobj("system.controller.set_alias"),
                    &doral::ModuleObject::changed);
    child<QPushButton>("btnAliasOk")->click();
    QVERIFY(done.wait(5000));
    roundTrip();
    // The alias node holds the new text, the set_alias request carries only the alias, and no
    // set_params request was made.
    QCOMPARE(doral::m("plova.robot.controller.alias")->getString(), QString("cell 7"));
    QCOMPARE(lastSent("system.controller.set_alias"), QJsonObject({{"alias", "cell 7"}}));
    QCOMPARE(m_sim->requestCount(kSetParams), 0);
    QCOMPARE(m_sim->stored("system.controller.get_params").value("time").toString(), time);
    QVERIFY(m_log->titles(level).contains(message));
}

void TestControllerRobotPage::clockChangeWaitsForItsResult_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("level"); // empty: no message, the buttons stay disabled
    QTest::addColumn<QString>("message");

    // With Silent, the simulator accepts the request but never reports the clock change.
    QTest::newRow("succeeds") << int(ControllerModel::ClockResult::Succeeds) << "info"
                              << "Setting system time succeed!";
    QTest::newRow("fails") << int(ControllerModel::ClockResult::Fails) << "warning"
                           << "Setting system time failed!";
    QTest::newRow("never reported") << int(ControllerModel::ClockResult::Silent) << "" << "";
}

void TestControllerRobotPage::clockChangeWaitsForItsResult()
{
    QFETCH(int, outcome);
    QFETCH(QString, level);
    QFETCH(QString, message);
    m_sim->model()->setClockResult(ControllerModel::ClockResult(outcome));
    const QList<int> values{2031, 5, 6, 7, 8, 9};
    const QStringList names{"spnYear", "spnMonth", "spnDay", "spnHour", "spnMinute",
                            "spnSecond"};
    for (int i = 0; i < names.size(); ++i)
        child<QSpinBox>(names.at(i))->setValue(values.at(i));
    auto *current = child<QPushButton>("btnCurrentTime");
    auto *ok = child<QPushButton>("btnTime");
    auto *info = child<QLabel>("labInfo");
    // The information label is hidden before the change is sent.
    QVERIFY(!info->isVisible());
    QSignalSpy accepted(fixture::manager()->cmdMobj(kSetParams), &doral::ModuleObject::changed);
    ok->click();
    QVERIFY(accepted.wait(5000));
    // The six spin boxes go out as one "time" text, 2031-05-06 07:08:09.
    QCOMPARE(lastSent(kSetParams), QJsonObject({{"time", "2031-05-06 07:08:09"}}));
    // With no report, the two clock buttons stay disabled and the information label stays visible
    // even after a round trip.
    if (level.isEmpty()) {
        roundTrip(); // a notification sent with the answer would have come by now
        QVERIFY(!current->isEnabled());
        QVERIFY(!ok->isEnabled());
        QVERIFY(info->isVisible());
        QCOMPARE(m_log->titles("info") + m_log->titles("warning"), QStringList());
        return;
    }
    // A report re-enables both buttons, hides the label and logs exactly one message at its level.
    QTRY_VERIFY(ok->isEnabled());
    QVERIFY(current->isEnabled());
    QVERIFY(!info->isVisible());
    QCOMPARE(m_log->titles(level), QStringList{message});
}

void TestControllerRobotPage::localTimeFillsTheClockAndSendsIt()
{
    // The sent text has no milliseconds, so it can fall just before the start time. For example, a
    // start at 12:00:00.700 sends "12:00:00", which the one-second margin accepts.
    const QDateTime before = QDateTime::currentDateTime();
    QSignalSpy accepted(fixture::manager()->cmdMobj(kSetParams), &doral::ModuleObject::changed);
    child<QPushButton>("btnCurrentTime")->click();
    QVERIFY(accepted.wait(5000));
    const QDateTime sent =
        QDateTime::fromString(lastSent(kSetParams).value("time").toString(), "yyyy-MM-dd hh:mm:ss");
    QVERIFY(sent.isValid());
    QVERIFY(sent >= before.addSecs(-1) && sent <= QDateTime::currentDateTime());
    // The year and second spin boxes show the time that was sent.
    QCOMPARE(child<QSpinBox>("spnYear")->value(), sent.date().year());
    QCOMPARE(child<QSpinBox>("spnSecond")->value(), sent.time().second());
}

QTEST_MAIN(TestControllerRobotPage)
#include "tst_controllerrobotpage.moc"
