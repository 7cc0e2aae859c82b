// The option pages as a person sees them, in each theme of the station's list and in English
// and Chinese: every button and label shows its whole text, and the connection page's card
// shows a shipped picture. Grabs are left in the working folder
// ("option_<page>_<theme>_<language>.png").

#include "controllerfixture.h"
#include "../wholetexts.h"

#include "operation/baseoptionpage.h"
#include "operation/connectionoptionpage.h"
#include "operation/filecontroloptionpage.h"
#include "operation/themeoptionpage.h"
#include "operation/updateoptionpage.h"
#include "rcsim/simulator.h"

#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using mestra::ManagerHelper;
using mestra::SettingManager;
using mestra::ThemeManager;

class TestOptionLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesShowTheirWholeTexts_data();
    void pagesShowTheirWholeTexts();

private:
    // Parented to the test object, so it lives for the whole run; the detection in each row talks
    // to it.
    rcsim::Simulator *m_sim = nullptr;
};

void TestOptionLook::initTestCase()
{
    fixture::prepareSettings();
    ManagerHelper::registQrcAlias("plova");
    // Creates the manager before the simulator starts.
    fixture::manager();
    // At least two themes, so the rows cover more than one look.
    QVERIFY(ThemeManager::getThemeNames().size() >= 2);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // The detect answer the connection page shows on its card; the robot type set here decides the
    // picture checked below.
    rcsim::DetectInfo info;
    info.robotType = "Plova7Zent";
    info.version = "4.7.0";
    info.alias = "cell 4";
    m_sim->setDetectInfo(info);
    // Detection targets only the simulator's detect port on loopback, so exactly one card appears.
    SettingManager::set("detect_targets",
                        QJsonArray{QJsonObject{{"ip", "127.0.0.1"}, {"port", m_sim->detectPort()}}});
}

void TestOptionLook::cleanupTestCase()
{
    ManagerHelper::cancelQrcAlias("plova");
}

void TestOptionLook::pagesShowTheirWholeTexts_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    // One row per theme and language. For example, two themes give four rows.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("cn")}) {
        for (const QString &theme : ThemeManager::getThemeNames())
            QTest::newRow(qPrintable(theme + " " + language)) << theme << language;
    }
}

void TestOptionLook::pagesShowTheirWholeTexts()
{
    QFETCH(QString, theme);
    QFETCH(QString, language);
    // The alias is dropped and registered again after the language changes, so it is set up under
    // the row's language.
    ManagerHelper::cancelQrcAlias("plova");
    SettingManager::set("language", language);
    ManagerHelper::registQrcAlias("plova");
    QVERIFY(ThemeManager::setCurrentTheme(theme));

    QWidget window;
    window.resize(1024, 620);
    // All five pages share one window, and each is shown alone below.
    plova::ConnectionOptionPage connection(&window);
    plova::BaseOptionPage base(&window);
    plova::ThemeOptionPage appearance(&window);
    plova::FileControlOptionPage files(&window);
    plova::UpdateOptionPage update(&window);
    for (senk::BModule *page : std::initializer_list<senk::BModule *>{
             &connection, &base, &appearance, &files, &update})
        page->runToState(senk::BModule::Idle);
    window.show();

    // Waits for any running detection to end, so the click starts a new one instead of being
    // ignored.
    QTRY_VERIFY(!mestra::ControllerManager::instance()->isDetecting());
    connection.detectButton()->click();
    // Exactly one card comes from the simulator's answer. Its picture label names the picture for
    // the robot type given in init.
    QTRY_COMPARE(connection.cardCount(), 1);
    QCOMPARE(connection.cardAt(0, 0)->findChild<QLabel *>("lblPicture")->property("picture")
                 .toString(),
             QString("plova7"));

    for (mestra::BaseSettingPage *page : std::initializer_list<mestra::BaseSettingPage *>{
             &connection, &base, &appearance, &files, &update}) {
        // Each page covers the whole window and is raised. processEvents lets the layout settle
        // before cutTexts looks for shortened texts.
        page->wgt()->setGeometry(window.rect());
        page->wgt()->show();
        page->wgt()->raise();
        QCoreApplication::processEvents();
        // An empty list means every label and button shows its whole text.
        QCOMPARE(cutTexts(page->wgt(), page->name()), QStringList());
        const QString file = QString("option_%1_%2_%3.png").arg(page->name(), theme, language);
        QVERIFY(window.grab().save(file));
        page->wgt()->hide();
    }

    // The update page when its listing cannot be read: the reason in the row's language.
    QTcpServer free;
    // A port that was free and is now closed again, so a load from it fails with a connection
    // error.
    QVERIFY(free.listen(QHostAddress::LocalHost));
    const quint16 port = free.serverPort();
    free.close();
    update.wgt()->setGeometry(window.rect());
    update.wgt()->show();
    update.wgt()->findChild<QLineEdit *>("edtUrl")->setText(
        QString("http://127.0.0.1:%1/Quillo/").arg(port));
    update.wgt()->findChild<QPushButton *>("btnLoad")->click();
    auto *listing = update.wgt()->findChild<QLabel *>("lblContent");
    // The label shows "Waiting" until the load ends. The failure text must name the port and still
    // fit unshortened.
    QTRY_VERIFY(listing->text() != "Waiting");
    QVERIFY2(listing->text().contains(QString::number(port)), qPrintable(listing->text()));
    QCOMPARE(cutTexts(update.wgt(), update.name()), QStringList());
    QVERIFY(window.grab().save(QString("option_update_unread_%1_%2.png").arg(theme, language)));
}

QTEST_MAIN(TestOptionLook)
#include "tst_optionlook.moc"
