// The station's window at a pendant's screen size while the font or control zoom changes on
// the running station, as a person changes it on the appearance page: a zoom whose content
// needs more room than the screen grows the window to what its content takes, and going back
// brings it back to the product description's size, with the bars' buttons inside it again.
// The texts of the controller and of a project, of any length, give way instead of growing
// it (against the controller simulator on 127.0.0.1).

#include "controllerfixture.h"
#include "runfolder.h"
#include "stationhost.h"

#include "../plova/reviewlook.h"
#include "../showntext.h"

#include "frame/bodytb.h"
#include "frame/plova.h"
#include "operation/themeoptionpage.h"
#include "project/guideproject.h"

#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/statusbar.h>
#include <senk/topmenu.h>

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QSize Pendant(1024, 768);

// The longest texts of the bars: a project name as long as the station takes one from the
// controller, in the widest letter, and an alarm title and a robot type of 200 characters.
const QString LongProject(plova::GuideProject::MaxProjectNameLength, QLatin1Char('W'));

// 200 characters that begin with the row's name: a row never takes the texts that an earlier
// row left in the controller's nodes for its own.
QString longText(const QString &words)
{
    return (QString::fromLatin1(QTest::currentDataTag()) + QLatin1String(": ")
            + words.repeated(10))
        .left(200);
}

void setFontZoom(double zoom)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), zoom);
}

// The top bar's and the status bar's buttons that do not lie wholly inside the window.
QStringList buttonsOutside(QWidget *window)
{
    QList<QWidget *> buttons;
    senk::TopMenu *top = senk::instantiatedTopMenu(nullptr);
    senk::StatusBar *bottom = senk::instantiatedStatusBar(nullptr);
    if (!top || !bottom)
        return {QStringLiteral("no bars")};
    for (const char *name :
         {"btnHome", "btnProject", "btnLog", "btnTool", "btnWobj", "btnQuick1", "btnPanel"})
        buttons << top->item(QLatin1String(name));
    for (const char *name : {"btnConnection", "btnOperation", "btnState", "btnMotor",
                             "btnUser", "btnRobot"})
        buttons << bottom->item(QLatin1String(name));
    QStringList outside;
    for (QWidget *button : buttons) {
        if (!button) {
            outside << QStringLiteral("a button missing");
            continue;
        }
        const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!button->isVisible() || !window->rect().contains(place))
            outside << QStringLiteral("%1 at %2,%3 %4x%5")
                           .arg(button->objectName())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height());
    }
    return outside;
}

QPushButton *topButton(const char *name)
{
    senk::TopMenu *top = senk::instantiatedTopMenu(nullptr);
    return top ? qobject_cast<QPushButton *>(top->item(QLatin1String(name))) : nullptr;
}

QPushButton *statusButton(const char *name)
{
    senk::StatusBar *bottom = senk::instantiatedStatusBar(nullptr);
    return bottom ? qobject_cast<QPushButton *>(bottom->item(QLatin1String(name))) : nullptr;
}

// Layouts measure again on posted requests, and the window refits on a queued call.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

// The font zoom set, its looks come (probe's font changes) and laid out.
void zoomTo(double zoom, QWidget *probe)
{
    const QFont before = probe->font();
    setFontZoom(zoom);
    QTRY_VERIFY(probe->font() != before);
    settle();
}

} // namespace

class TestWindowZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowComesBackAfterAZoom_data();
    void windowComesBackAfterAZoom();
    void themeChangeKeepsTheWindowSize();
    void longTextsGiveWay_data();
    void longTextsGiveWay();

private:
    RunFolder m_run;
};

void TestWindowZoom::initTestCase()
{
    // English unless a row installs the Chinese catalogue: the library reads the language
    // when its resources are registered. The controller's settings are the tests' own.
    fixture::prepareSettings();
    m_run.setProduct(stationProduct(Pendant));
    // The library's resources (themes, catalogue); the library is the one the host loads
    // (linked here for them).
    QVERIFY(!plova::Plova::exitQuestion().isEmpty());
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Cancel; });
}

void TestWindowZoom::windowComesBackAfterAZoom_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    // The node of the appearance page's zoom, "font_zoom" or "size_zoom", and the zoom.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("zoom");
    // Whether the window keeps the screen's size at the zoom, every button inside it.
    QTest::addColumn<bool>("whole");
    // The largest font zoom of the appearance page: the bars' texts give way in both
    // languages.
    const double largest = plova::ThemeOptionPage::FontScale.high;
    QTest::newRow("en zoom 2") << "default" << false << "font_zoom" << largest << true;
    QTest::newRow("cn zoom 2") << "default" << true << "font_zoom" << largest << true;
    // The control scaling widens the status bar's buttons and slider: the largest that the
    // README gives for a 1024 x 768 screen, and the next step, past the screen's width.
    QTest::newRow("en controls 1.3") << "default" << false << "size_zoom" << 1.3 << true;
    QTest::newRow("en controls 1.4") << "default" << false << "size_zoom" << 1.4 << false;
}

void TestWindowZoom::windowComesBackAfterAZoom()
{
    QFETCH(QString, kind);
    QFETCH(double, zoom);
    QFETCH(bool, whole);
    ReviewLook look;
    QVERIFY(look.isReady());
    setFontZoom(1.0);
    Host host;
    QWidget *window = host.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->size(), Pendant);
    QCOMPARE(buttonsOutside(window), QStringList());

    // The window takes what the content needs at the zoom where that is more than the
    // screen's size, and the screen's size where it is less.
    const int least = window->minimumWidth();
    const QString node = QStringLiteral("mttheme.") + kind;
    doral::ModuleManager::rootMobj()->set(nullptr, node, zoom);
    QTRY_VERIFY(window->minimumWidth() != least);
    QTRY_COMPARE(window->size(), Pendant.expandedTo(window->minimumSize()));
    QCOMPARE(window->size() == Pendant, whole);
    if (whole)
        QCOMPARE(buttonsOutside(window), QStringList());

    doral::ModuleManager::rootMobj()->set(nullptr, node, 1.0);
    QTRY_COMPARE(window->size(), Pendant);
    QCOMPARE(buttonsOutside(window), QStringList());
}

// A window a person made larger (where a window manager runs) keeps its size when the theme
// changes.
void TestWindowZoom::themeChangeKeepsTheWindowSize()
{
    setFontZoom(1.0);
    Host host;
    QWidget *window = host.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize larger(1280, 800);
    window->resize(larger);
    QTRY_COMPARE(window->size(), larger);
    const QString theme = mestra::ThemeManager::curThemeName();
    const QStringList themes = mestra::ThemeManager::getThemeNames();
    QVERIFY(themes.size() > 1);

    QVERIFY(mestra::ThemeManager::setCurrentTheme(themes.value(themes.indexOf(theme) == 0)));
    QCoreApplication::sendPostedEvents();

    QCOMPARE(window->size(), larger);
    QVERIFY(mestra::ThemeManager::setCurrentTheme(theme));
}

void TestWindowZoom::longTextsGiveWay_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<double>("zoom");
    // The words the alarm title repeats.
    QTest::addColumn<QString>("words");
    const double largest = plova::ThemeOptionPage::FontScale.high;
    const QString words = QStringLiteral("Joint 4 torque beyond the collision threshold, stopped; ");
    QTest::newRow("en zoom 1") << "default" << false << 1.0 << words;
    QTest::newRow("en largest zoom") << "default" << false << largest << words;
    QTest::newRow("cn zoom 1") << "default" << true << 1.0 << words;
    QTest::newRow("cn largest zoom") << "default" << true << largest << words;
    // A controller's title that looks like markup is text all the same: no bold, no picture
    // loaded, no entity turned into another character.
    QTest::newRow("en markup title")
        << "default" << false << 1.0
        << QStringLiteral("<b>Joint 4</b> <img src=\"file:///tmp/alarm.png\"> stopped; ");
    QTest::newRow("en ampersand title")
        << "default" << false << 1.0 << QStringLiteral("Tool A&B &lt;gripper&gt; lost; ");
}

// The project, the alarm and the robot type that the controller tells are cut with an
// ellipsis, each whole in its tooltip, and the window keeps the screen's size with every
// button of the bars inside it; an alarm cleared by a double click stays cleared through
// the next zoom.
void TestWindowZoom::longTextsGiveWay()
{
    QFETCH(double, zoom);
    QFETCH(QString, words);
    ReviewLook look;
    QVERIFY(look.isReady());
    setFontZoom(1.0);
    // No project of an earlier row comes back from the cache.
    QDir(m_run.path(QStringLiteral("cache"))).removeRecursively();
    Host host;
    QWidget *window = host.window;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->size(), Pendant);

    const QString title = longText(words);
    const QString type = longText(QStringLiteral("PlovaZent-7 collaborative arm, 7 kg; "));
    std::unique_ptr<rcsim::Simulator> sim(fixture::startSimulator(nullptr));
    QVERIFY(sim);
    sim->setId(QStringLiteral("RC1"));
    sim->model()->store(QStringLiteral("system.controller.get_params"),
                        {{QStringLiteral("robot_type"), type}});
    rcsim::setCurrentProject(sim->model(),
                             QStringLiteral("/hmi/%1/_build/%1.prj").arg(LongProject));
    const std::unique_ptr<QObject, void (*)(QObject *)> disconnect(
        sim.get(), [](QObject *) { fixture::disconnect(); });
    QVERIFY(fixture::connectAndSwitch(sim.get(), QStringLiteral("RC1/") + LongProject));
    QVERIFY(sim->reportAlarm({{QStringLiteral("level"), QStringLiteral("error")},
                              {QStringLiteral("title"), title},
                              {QStringLiteral("msg"), false}}));

    QPushButton *project = topButton("btnProject");
    QPushButton *log = topButton("btnLog");
    QPushButton *robot = statusButton("btnRobot");
    QVERIFY(project && log && robot);
    // The texts have come when their nodes hold them.
    QTRY_COMPARE(fixture::manager()
                     ->notifyMobj(QStringLiteral("system.alarm.report"))
                     ->cmobj(QStringLiteral("title"))
                     ->getString(),
                 title);
    QTRY_COMPARE(doral::m(QStringLiteral("plova.robot.controller.robot_type"))->getString(),
                 type);

    settle();
    if (zoom != 1.0)
        zoomTo(zoom, log);
    QTRY_VERIFY2(window->minimumWidth() <= Pendant.width(),
                 qPrintable(QString::number(window->minimumWidth())));
    QTRY_COMPARE(window->size(), Pendant);
    QCOMPARE(buttonsOutside(window), QStringList());
    // Each cut at its end, whole in its tooltip.
    const QChar ellipsis(0x2026);
    const QString projectText =
        plova::BodyTB::projectButtonText(QStringLiteral("RC1/") + LongProject);
    for (const auto &shown : {qMakePair(project, projectText), qMakePair(log, title),
                              qMakePair(robot, type)}) {
        QPushButton *button = shown.first;
        QVERIFY2(button->text().endsWith(ellipsis), qPrintable(button->objectName()));
        // The button doubles each "&" of the text it shows.
        QVERIFY(shown.second.startsWith(
            button->text().chopped(1).replace(QLatin1String("&&"), QLatin1String("&"))));
        QCOMPARE(shownToolTip(button), shown.second);
    }

    // Cleared as a person clears it; the next zoom leaves it cleared.
    QTest::mouseClick(log, Qt::LeftButton);
    QTest::mouseDClick(log, Qt::LeftButton);
    QTest::mouseRelease(log, Qt::LeftButton);
    QCOMPARE(log->text(), QString());
    const double next = zoom == 1.0 ? plova::ThemeOptionPage::FontScale.high : 1.0;
    zoomTo(next, log);
    QCOMPARE(log->text(), QString());
    QCOMPARE(shownToolTip(log), QString());
    QVERIFY(log->icon().isNull());
    if (next != 1.0)
        zoomTo(1.0, log);
    QTRY_COMPARE(window->size(), Pendant);
}

QTEST_MAIN(TestWindowZoom)
#include "tst_windowzoom.moc"
