// The connection page against rcsim on loopback: discovery answers become cards (picture,
// escaped text, button), cards and typed addresses connect and disconnect the controller and
// its upgrade service, and what the page refuses it says.

#include "controllerfixture.h"

#include "language/knhelper.h"
#include "operation/connectionoptionpage.h"
#include "rcsim/simulator.h"
#include "rcsim/disk/upgradeservice.h"

#include <core/doral.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/sidetree.h>

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;
using mestra::ManagerHelper;
using mestra::SettingManager;
using plova::ConnectionOptionPage;

namespace {

// The notify object changes once per discovery answer. answerOnce and cardsStopAtTheirBound wait
// on it.
const QString Detect = QStringLiteral("system.controller.detect");
// Each kind names a flag "plova.project.<kind>.built", for example "plova.project.task.built".
// setProjectBuilt sets all seven together.
const QStringList BuiltFlags{"task", "var", "point", "io", "user_frame", "tool", "wobj"};

ControllerManager *controller()
{
    return ControllerManager::instance();
}

void setProjectBuilt(bool built)
{
    for (const QString &kind : BuiltFlags)
        doral::ModuleManager::rootMobj()->set(nullptr, "plova.project." + kind + ".built",
                                              built);
}

// Renders the HTML through QTextDocument, so the test compares what the operator reads. For
// example "&amp;" becomes "&" and tags disappear.
QString plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestConnectionOptionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pictureNames_data();
    void pictureNames();
    void cardText_data();
    void cardText();

    void detectShowsACardPerController();
    void cardsFillTwoColumnsAndAnswersRefreshTheirCard();
    void cardsStopAtTheirBound();
    void detectWhileDetectingChangesNothing();
    void cardConnectsAndFollowsTheLink();
    void disconnectAsksOnlyForAnUnbuiltProject_data();
    void disconnectAsksOnlyForAnUnbuiltProject();
    void cardWhileConnectedElsewhereWarns();
    void occupiedControllerGetsADisabledButton();
    void upgradeOnlyCardConnectsBothServices();
    void occupiedUpgradeServiceIsDropped();
    void typedAddressesThatAreNoAddressAreRefused_data();
    void typedAddressesThatAreNoAddressAreRefused();
    void noteLinkShowsTheBasicSetup();

private:
    void startPage();
    void startSimulator(const rcsim::DetectInfo &info = rcsim::DetectInfo(),
                        bool upgradeService = false);
    // One more answer from the simulator reached the page.
    void answerOnce();
    QPushButton *cardButton(int row = 0, int column = 0) const;
    QString cardPicture(int row = 0, int column = 0) const;

    // Created once in initTestCase and kept until cleanupTestCase.
    std::unique_ptr<KNHelper> m_helper;
    // Parented to the test object, but deleted in cleanup after every test, so each test gets new
    // ports.
    rcsim::Simulator *m_sim = nullptr;
    std::unique_ptr<ConnectionOptionPage> m_page;
    // Counts the questions the page asked through ManagerHelper. Reset in init.
    int m_asked = 0;
    // What every question is answered with. Reset to Ok in init.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

void TestConnectionOptionPage::initTestCase()
{
    fixture::prepareSettings();
    fixture::manager();
    // The disconnect question depends on the project's build flags.
    m_helper = std::make_unique<KNHelper>();
    // Questions no longer open a modal box: each one is counted and answered with m_answer, so no
    // test blocks waiting for a click.
    ManagerHelper::setAutoAnswer([this](const QString &, const QString &,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) {
        ++m_asked;
        return m_answer;
    });
}

void TestConnectionOptionPage::init()
{
    m_asked = 0;
    m_answer = QMessageBox::Ok;
    // Projects count as built by default, so a disconnect asks nothing unless the test clears the
    // flags.
    setProjectBuilt(true);
    // A search of the test before is over: the manager ignores a search while one runs.
    QTRY_VERIFY(!controller()->isDetecting());
}

void TestConnectionOptionPage::cleanup()
{
    // The controller is disconnected and the shared upgrade socket aborted before the page and the
    // simulator go. The next test then starts with no link and no half-open socket.
    fixture::disconnect();
    doral::net(QStringLiteral("upgrade_tcp"))->socket()->abort();
    m_page.reset();
    delete m_sim;
    m_sim = nullptr;
}

void TestConnectionOptionPage::cleanupTestCase()
{
    // The auto-answer is removed before the helper is reset.
    ManagerHelper::setAutoAnswer(nullptr);
    m_helper.reset();
}

void TestConnectionOptionPage::startSimulator(const rcsim::DetectInfo &info, bool upgradeService)
{
    m_sim = new rcsim::Simulator(this);
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    // The simulator also serves the upgrade service only when asked to.
    options.upgradeService = upgradeService;
    options.upgradePort = 0;
    QVERIFY2(m_sim->listen(options), qPrintable(m_sim->errorString()));
    m_sim->setDetectInfo(info);
    // Set after listen, so the ports are known. Discovery, controller and upgrade settings all
    // point at this simulator on loopback.
    const QJsonObject target{{"ip", "127.0.0.1"}, {"port", m_sim->detectPort()}};
    SettingManager::set("detect_targets", QJsonArray{target});
    SettingManager::set("server", QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->tcpPort()}});
    SettingManager::set("upgrade_server",
                        QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->upgradePort()}});
}

void TestConnectionOptionPage::startPage()
{
    // The page is shown at a fixed size, because isVisible on its labels is only true once its
    // window is shown.
    m_page = std::make_unique<ConnectionOptionPage>(nullptr);
    m_page->runToState(senk::BModule::Idle);
    m_page->wgt()->resize(1000, 900);
    m_page->wgt()->show();
}

void TestConnectionOptionPage::answerOnce()
{
    // The spy is made before the search starts, so an answer that arrives quickly is still
    // counted. wait fails if no answer comes within the default timeout.
    QSignalSpy answered(controller()->notifyMobj(Detect), &doral::ModuleObject::changed);
    controller()->startDetecting();
    QVERIFY(answered.wait());
}

QPushButton *TestConnectionOptionPage::cardButton(int row, int column) const
{
    // cardAt gives null for an empty cell, and then the helper gives null too.
    QFrame *card = m_page->cardAt(row, column);
    return card ? card->findChild<QPushButton *>(QStringLiteral("btnConnect")) : nullptr;
}

QString TestConnectionOptionPage::cardPicture(int row, int column) const
{
    QFrame *card = m_page->cardAt(row, column);
    auto *picture = card ? card->findChild<QLabel *>(QStringLiteral("lblPicture")) : nullptr;
    // The picture is read from the label's "picture" property. An empty string means no card or no
    // picture label.
    return picture ? picture->property("picture").toString() : QString();
}

void TestConnectionOptionPage::pictureNames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("picture");
    // Names are matched without regard to case. Types starting with "plova" keep their digits, so
    // "Plova3Zent" gives "plova3" and "PlovaZent" gives "plova". Types starting with "qz" give
    // "qz". An empty type, another make, path steps or markup give "unknown".
    QTest::newRow("plova3zent") << "plova3zent" << "plova3";
    QTest::newRow("mixed case") << "Plova3Zent" << "plova3";
    QTest::newRow("upper case") << "PLOVA7ZENT" << "plova7";
    QTest::newRow("schema sample") << "PlovaZent" << "plova";
    QTest::newRow("qz upper") << "QZ-20" << "qz";
    QTest::newRow("qz lower") << "qzfive" << "qz";
    QTest::newRow("empty") << "" << "unknown";
    QTest::newRow("other make") << "Vexlo K9" << "unknown";
    QTest::newRow("path steps") << "plova../x" << "unknown";
    QTest::newRow("markup") << "Plova<b>" << "unknown";
}

void TestConnectionOptionPage::pictureNames()
{
    QFETCH(QString, type);
    QFETCH(QString, picture);
    QCOMPARE(ConnectionOptionPage::pictureName(type), picture);
}

void TestConnectionOptionPage::cardText_data()
{
    QTest::addColumn<QStringList>("parts"); // type, version, address, alias
    QTest::addColumn<QString>("shown");
    // Type, version and address are joined by " · " on the first line and the alias goes on the
    // second. A missing address shows "Unknown", empty parts are left out, and an address alone
    // shows just the address.
    QTest::newRow("everything")
        << QStringList{"Plova7Zent", "2.1.0", "127.0.0.1", "cell 4"}
        << QString::fromUtf8("Plova7Zent · 2.1.0 · 127.0.0.1\ncell 4");
    QTest::newRow("markup stays text")
        << QStringList{"<i>t</i>", "1 & 2", "127.0.0.1", "<b>a</b>&"}
        << QString::fromUtf8("<i>t</i> · 1 & 2 · 127.0.0.1\n<b>a</b>&");
    QTest::newRow("no address") << QStringList{"Plova7Zent", "", "", ""}
                                << QString::fromUtf8("Plova7Zent · Unknown");
    QTest::newRow("address only") << QStringList{"", "", "127.0.0.1", ""} << "127.0.0.1";
}

void TestConnectionOptionPage::cardText()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, shown);
    const QString html = ConnectionOptionPage::cardText(parts.at(0), parts.at(1), parts.at(2),
                                                        parts.at(3));
    QCOMPARE(plainText(html), shown);
    // The raw HTML must not contain the input's tags. "<b>a" or "<i>" could only appear if the
    // text were not escaped.
    QVERIFY(!html.contains("<b>a") && !html.contains("<i>"));
}

void TestConnectionOptionPage::detectShowsACardPerController()
{
    rcsim::DetectInfo info;
    info.robotType = "Plova7Zent";
    info.version = "2.1.0";
    info.alias = "<b>cell</b>";
    startSimulator(info);
    startPage();
    m_page->detectButton()->click();
    // The detecting label shows at once on click and hides when the search ends.
    QVERIFY(m_page->detectingLabel()->isVisible());
    QTRY_COMPARE(m_page->cardCount(), 1);
    auto *text = m_page->cardAt(0, 0)->findChild<QLabel *>(QStringLiteral("lblText"));
    QCOMPARE(plainText(text->text()),
             QString::fromUtf8("Plova7Zent · 2.1.0 · 127.0.0.1\n<b>cell</b>"));
    QCOMPARE(cardPicture(), QString("plova7"));
    QCOMPARE(cardButton()->text(), QString("Connect"));
    QVERIFY(cardButton()->isEnabled());
    QTRY_VERIFY(!m_page->detectingLabel()->isVisible());
    QVERIFY(!m_page->localIpLabel()->text().isEmpty());

    // A type without a shipped picture shows the unknown robot; a new search starts afresh.
    info.robotType = "QZ-20";
    m_sim->setDetectInfo(info);
    // A new search clears the cards immediately, before any answer arrives, then fills them again.
    m_page->detectButton()->click();
    QCOMPARE(m_page->cardCount(), 0);
    QTRY_COMPARE(m_page->cardCount(), 1);
    QCOMPARE(cardPicture(), QString("unknown"));
}

void TestConnectionOptionPage::cardsFillTwoColumnsAndAnswersRefreshTheirCard()
{
    rcsim::DetectInfo info;
    startSimulator(info);
    startPage();
    // Five distinct serials make five cards. In two columns they fill (0,0), (0,1), (1,0), (1,1),
    // (2,0), so (2,1) stays empty.
    for (int i = 0; i < 5; ++i) {
        info.serial = QString("SN-%1").arg(i);
        m_sim->setDetectInfo(info);
        answerOnce();
        QCOMPARE(m_page->cardCount(), i + 1);
    }
    QVERIFY(m_page->cardAt(2, 0));
    QVERIFY(!m_page->cardAt(2, 1));

    // The second controller answers again, with a new alias: its card is redrawn in place.
    QFrame *second = m_page->cardAt(0, 1);
    info.serial = "SN-1";
    info.alias = "renamed";
    m_sim->setDetectInfo(info);
    answerOnce();
    QCOMPARE(m_page->cardCount(), 5);
    QVERIFY(m_page->cardAt(0, 1) != second);
    QVERIFY(m_page->cardAt(0, 1)->findChild<QLabel *>("lblText")->text().contains("renamed"));
}

void TestConnectionOptionPage::cardsStopAtTheirBound()
{
    rcsim::DetectInfo info;
    startSimulator(info);
    startPage();
    QSignalSpy answered(controller()->notifyMobj(Detect), &doral::ModuleObject::changed);
    // Three answers past the bound, each with a new serial. The card count must stop at MaxCards.
    const int answers = ConnectionOptionPage::MaxCards + 3;
    for (int i = 0; i < answers; ++i) {
        info.serial = QString("SN-%1").arg(i);
        m_sim->setDetectInfo(info);
        controller()->startDetecting();
        // Each answer is awaited before the serial changes for the next one.
        QTRY_COMPARE(answered.count(), i + 1);
    }
    QCOMPARE(m_page->cardCount(), ConnectionOptionPage::MaxCards);
}

void TestConnectionOptionPage::detectWhileDetectingChangesNothing()
{
    startSimulator();
    startPage();
    m_page->detectButton()->click();
    QTRY_COMPARE(m_page->cardCount(), 1);
    QFrame *card = m_page->cardAt(0, 0);
    // The first card arrives while the search is still running, so the second click falls within
    // it. That click leaves the card, its frame and the detecting label unchanged.
    QVERIFY(controller()->isDetecting());
    m_page->detectButton()->click();
    QCOMPARE(m_page->cardCount(), 1);
    QCOMPARE(m_page->cardAt(0, 0), card);
    QVERIFY(m_page->detectingLabel()->isVisible());
    QTRY_VERIFY(!m_page->detectingLabel()->isVisible());
    QCOMPARE(m_page->cardCount(), 1);
}

void TestConnectionOptionPage::cardConnectsAndFollowsTheLink()
{
    startSimulator();
    startPage();
    m_page->detectButton()->click();
    QTRY_COMPARE(m_page->cardCount(), 1);
    QSignalSpy connected(controller(), &ControllerManager::rcConnected);
    cardButton()->click();
    // Connecting is asynchronous, so the test waits for rcConnected.
    QVERIFY(connected.wait());
    const QString where = QString("Connected to [127.0.0.1:%1]").arg(m_sim->tcpPort());
    QCOMPARE(m_page->controllerStateLabel()->text(), where);
    QCOMPARE(m_page->controllerButton()->text(), QString("Disconnect"));
    QCOMPARE(m_page->controllerEdit()->text(), QString("127.0.0.1"));
    QCOMPARE(cardButton()->text(), QString("Disconnect"));

    // The card's second press ends the link; the project is built, so nothing is asked.
    cardButton()->click();
    // Disconnecting takes effect within the click, so it is checked without waiting.
    QVERIFY(!controller()->isConnected());
    QCOMPARE(m_asked, 0);
    QCOMPARE(m_page->controllerStateLabel()->text(), QString("Disconnected"));
    QCOMPARE(m_page->controllerButton()->text(), QString("Connect"));
    QCOMPARE(cardButton()->text(), QString("Connect"));
}

void TestConnectionOptionPage::disconnectAsksOnlyForAnUnbuiltProject_data()
{
    QTest::addColumn<bool>("built");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("disconnected");
    // A built project disconnects without asking, whatever the answer. For an unbuilt one the page
    // asks once, and only Ok disconnects; Cancel or a closed box (NoButton) keeps the link.
    QTest::newRow("built") << true << int(QMessageBox::Cancel) << 0 << true;
    QTest::newRow("unbuilt, Ok") << false << int(QMessageBox::Ok) << 1 << true;
    QTest::newRow("unbuilt, Cancel") << false << int(QMessageBox::Cancel) << 1 << false;
    QTest::newRow("unbuilt, box closed") << false << int(QMessageBox::NoButton) << 1 << false;
}

void TestConnectionOptionPage::disconnectAsksOnlyForAnUnbuiltProject()
{
    QFETCH(bool, built);
    QFETCH(int, answer);
    QFETCH(int, asked);
    QFETCH(bool, disconnected);
    startSimulator();
    startPage();
    // The link is made before the project is marked unbuilt.
    QVERIFY(fixture::connectTo(m_sim));
    setProjectBuilt(built);
    m_answer = QMessageBox::StandardButton(answer);
    // While connected the typed address does not matter.
    m_page->controllerEdit()->setText("127.0.0.77");
    m_page->controllerButton()->click();
    QCOMPARE(m_asked, asked);
    QCOMPARE(!controller()->isConnected(), disconnected);
    QCOMPARE(m_page->controllerButton()->text(),
             QString(disconnected ? "Connect" : "Disconnect"));
}

void TestConnectionOptionPage::cardWhileConnectedElsewhereWarns()
{
    // The station holds one controller and finds another, which is free.
    rcsim::DetectInfo info;
    info.addrList = QStringList{"127.0.0.2"};
    startSimulator(info);
    startPage();
    // The held controller is a second simulator from the fixture. The card shown belongs to m_sim,
    // which is not the controller the station holds.
    rcsim::Simulator *held = fixture::startSimulator(m_sim);
    QVERIFY(held);
    QVERIFY(fixture::connectTo(held));
    m_page->detectButton()->click();
    QTRY_COMPARE(m_page->cardCount(), 1);
    fixture::LogCapture log;
    cardButton()->click();
    // Only this warning is logged. The link stays, and the server setting still points at
    // 127.0.0.1.
    QCOMPARE(log.titles(), QStringList{"Please disconnect current robot"});
    QVERIFY(controller()->isConnected());
    QCOMPARE(SettingManager::getObj("server").value("ip").toString(), QString("127.0.0.1"));
}

void TestConnectionOptionPage::occupiedControllerGetsADisabledButton()
{
    rcsim::DetectInfo info;
    // The answer names another station as the controller's holder.
    info.occupiedAddr = "127.0.0.9";
    startSimulator(info);
    startPage();
    m_page->detectButton()->click();
    QTRY_COMPARE(m_page->cardCount(), 1);
    QCOMPARE(cardButton()->text(), QString("Occupied by: 127.0.0.9"));
    QVERIFY(!cardButton()->isEnabled());
    // Connection signals leave it as it is.
    QVERIFY(fixture::connectTo(m_sim));
    fixture::disconnect();
    QCOMPARE(cardButton()->text(), QString("Occupied by: 127.0.0.9"));
}

void TestConnectionOptionPage::upgradeOnlyCardConnectsBothServices()
{
    rcsim::DetectInfo info;
    info.serial = "SN-UP";
    // Only the upgrade service answers. The card appears only after upgradeServerDetected, with no
    // picture and just the address. By then the search has ended.
    info.answerAsController = false;
    startSimulator(info, true);
    startPage();
    QSignalSpy announced(controller(), &ControllerManager::upgradeServerDetected);
    m_page->detectButton()->click();
    QVERIFY(announced.wait());
    QCOMPARE(m_page->cardCount(), 0);
    QTRY_COMPARE(m_page->cardCount(), 1);
    QVERIFY(!m_page->detectingLabel()->isVisible());
    QCOMPARE(cardPicture(), QString("unknown"));
    QCOMPARE(plainText(m_page->cardAt(0, 0)->findChild<QLabel *>("lblText")->text()),
             QString("127.0.0.1"));

    QSignalSpy held(m_sim->upgradeService(), &rcsim::UpgradeService::stationConnected);
    cardButton()->click();
    QTRY_VERIFY(controller()->isConnected());
    // The station may connect before the spy is checked, so a count already at 1 passes without
    // waiting.
    QVERIFY(held.count() == 1 || held.wait());
    QTRY_COMPARE(m_page->upgradeStateLabel()->text(),
                 QString("Connected to [127.0.0.1:%1]").arg(m_sim->upgradePort()));
    QCOMPARE(m_page->upgradeButton()->text(), QString("Disconnect"));

    // The upgrade button ends that connection only.
    m_page->upgradeButton()->click();
    QTRY_COMPARE(m_page->upgradeStateLabel()->text(), QString("Disconnected"));
    QCOMPARE(m_page->upgradeButton()->text(), QString("Connect"));
    QVERIFY(controller()->isConnected());
}

void TestConnectionOptionPage::occupiedUpgradeServiceIsDropped()
{
    startSimulator(rcsim::DetectInfo(), true);
    startPage();
    // Another station connects to the upgrade service first and holds it.
    doral::NetworkObject *other = doral::net(QStringLiteral("other_station"));
    QSignalSpy held(m_sim->upgradeService(), &rcsim::UpgradeService::stationConnected);
    other->socket()->connectToHost(QHostAddress::LocalHost, m_sim->upgradePort());
    QVERIFY(held.wait());

    fixture::LogCapture log;
    QSignalSpy refused(m_sim->upgradeService(), &rcsim::UpgradeService::stationRefused);
    // The simulator refuses the page's upgrade connection. The page logs the error, shows
    // "Disconnected" and leaves its socket unconnected.
    m_page->upgradeButton()->click();
    QVERIFY(refused.wait());
    QTRY_COMPARE(log.titles("error"),
                 QStringList{"Upgrade Server connection is already occupied!"});
    QTRY_COMPARE(m_page->upgradeStateLabel()->text(), QString("Disconnected"));
    QVERIFY(!doral::net(QStringLiteral("upgrade_tcp"))->isConnected());
    // The other station's socket is closed here, because cleanup aborts only the page's upgrade
    // socket.
    other->socket()->abort();
}

void TestConnectionOptionPage::typedAddressesThatAreNoAddressAreRefused_data()
{
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    const QString noAddress = "Invalid controller address";
    QTest::newRow("controller, empty") << false << "  "
                                       << "Please enter the address of the controller.";
    QTest::newRow("controller, garbage") << false << "robot one" << noAddress;
    QTest::newRow("upgrade, empty") << true << ""
                                    << "Please enter the address of the upgrade service.";
    QTest::newRow("upgrade, garbage") << true << "300.1.1.1" << noAddress;
}

void TestConnectionOptionPage::typedAddressesThatAreNoAddressAreRefused()
{
    QFETCH(bool, upgrade);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    startSimulator(rcsim::DetectInfo(), true);
    startPage();
    // Both settings are captured, so the test can check that a refused address writes neither.
    const QJsonObject server = SettingManager::getObj("server");
    const QJsonObject upgradeServer = SettingManager::getObj("upgrade_server");
    fixture::LogCapture log;
    (upgrade ? m_page->upgradeEdit() : m_page->controllerEdit())->setText(typed);
    (upgrade ? m_page->upgradeButton() : m_page->controllerButton())->click();
    QCOMPARE(log.titles(), QStringList{warning});
    QCOMPARE(SettingManager::getObj("server"), server);
    QCOMPARE(SettingManager::getObj("upgrade_server"), upgradeServer);
    QVERIFY(!controller()->isConnected());
    QVERIFY(!doral::net(QStringLiteral("upgrade_tcp"))->isConnected());
    // The socket stays unconnected: no connection is even attempted.
    QCOMPARE(doral::net(QStringLiteral("upgrade_tcp"))->socket()->state(),
             QAbstractSocket::UnconnectedState);
}

void TestConnectionOptionPage::noteLinkShowsTheBasicSetup()
{
    startPage();
    // The signal is emitted directly, without a click. The link "option.base" becomes the option
    // page node's current key in the side tree.
    emit m_page->detectionNote()->linkActivated(QStringLiteral("option.base"));
    QCOMPARE(doral::m(mestra::SideTree::pageNodePath("option"))->getString(),
             QString("option.base"));
}

QTEST_MAIN(TestConnectionOptionPage)
#include "tst_connectionoptionpage.moc"
