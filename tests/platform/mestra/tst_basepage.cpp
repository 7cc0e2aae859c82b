/*
 * Tests how a page follows the controller status held in the nodes mestra.r.level, mode, state and
 * power, and how styling of pages is delayed. setRobot writes the four nodes one at a time. Each
 * write re-runs the page's availability check, which enables or disables its widget. The four
 * flags given to autoUpdate choose which of the nodes may restrict the page. DragPage replaces the
 * check with its own rule. PanelPage counts renders and paints to show that render waits for the
 * first show of the panel holding its form.
 */
#include <core/doral.h>
#include <mestra/basesettingpage.h>

#include <QLabel>
#include <QPointer>
#include <QtTest>

using namespace mestra;

namespace {
// Each set is a separate change, so a page following all four nodes runs its check four times per
// call.
void setRobot(int level, const QString &mode, const QString &state, const QString &power)
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    root->set(nullptr, QStringLiteral("mestra.r.level"), level);
    root->set(nullptr, QStringLiteral("mestra.r.mode"), mode);
    root->set(nullptr, QStringLiteral("mestra.r.state"), state);
    root->set(nullptr, QStringLiteral("mestra.r.power"), power);
}

// A page with its own rule: usable while the robot is idle or dragged.
class DragPage : public BaseSettingPage
{
public:
    DragPage() : BaseSettingPage(QStringLiteral("drag"), QStringLiteral("Drag"), nullptr) {}
    // Replaces the default check; runs counts every call so the test can match calls to node
    // changes.
    void updateAvailability() override
    {
        ++runs;
        // The list names the states this page accepts; the test sees dragging enable the widget
        // and jogging disable it.
        wgt()->setEnabled(isAvailable({QStringLiteral("idle"), QStringLiteral("dragging")}));
    }
    int runs = 0;
};

// A page whose form lives in a panel: the look it gets is a sheet; paintsBeforeLook counts
// the form's paints that came before any render.
class PanelPage : public BasePage
{
public:
    // The form's parent is the given panel, so whether the form is shown depends on the panel.
    explicit PanelPage(QWidget *panel)
        : BasePage(QStringLiteral("panel_page"), QStringLiteral("Panel page"))
        , form(new QLabel(QStringLiteral("jog"), panel))
    {
        // Filtering the form's events lets paints be counted before render has run.
        form->installEventFilter(this);
    }
    QWidget *wgt() override { return form; }
    void render() override
    {
        ++renders;
        // A look that can be checked afterwards through styleSheet.
        form->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == form && event->type() == QEvent::Paint && renders == 0)
            ++paintsBeforeLook;
        // Passing on to BasePage::eventFilter keeps the base class's own handling of these events.
        return BasePage::eventFilter(watched, event);
    }
    // Exposes renderWhenShown, which ties the first render to the first show of the given widget.
    void watch(QWidget *panel) { renderWhenShown(panel); }

    QLabel *form;
    int renders = 0;
    int paintsBeforeLook = 0;
};
} // namespace

class TestBasePage : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and row: level 0 restricts nothing, so no row inherits the previous
    // one's status.
    void init() { setRobot(0, QString(), QString(), QString()); }
    void availabilityFollowsLevelModeStateAndPower_data();
    void availabilityFollowsLevelModeStateAndPower();
    void ownRuleRunsOnEveryChangeOfTheFourNodes();
    void pageWithoutAControllerIsAvailable();
    void shownPageChecksItsAvailabilityAgain();
    void lookWaitsUntilItsPanelFirstShows_data();
    void lookWaitsUntilItsPanelFirstShows();
};

void TestBasePage::availabilityFollowsLevelModeStateAndPower_data()
{
    // flags are the four autoUpdate arguments in the order level, mode, state, power.
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("power");
    QTest::addColumn<bool>("available");
    // safety checks level, mode and state; controller checks level, mode and power.
    const QList<bool> safety{true, true, true, false};
    const QList<bool> controller{true, true, false, true};
    const QList<bool> all{true, true, true, true};
    const QList<bool> none{false, false, false, false};
    QTest::newRow("level 0 lifts every restriction")
        << all << 0 << "auto" << "program_running" << "on" << true;
    QTest::newRow("level 0 offline") << all << 0 << "" << "" << "" << true;
    // From the rows: level 1 restricts and level 2 or 3 passes; a flagged mode passes manual and
    // not auto; a flagged state passes idle and not dragging or error; a flagged power restricts
    // when on. Unflagged nodes never restrict.
    QTest::newRow("level 1 operator") << safety << 1 << "manual" << "idle" << "off" << false;
    QTest::newRow("level 2 manual idle, power on not flagged")
        << safety << 2 << "manual" << "idle" << "on" << true;
    QTest::newRow("level 3 manual idle") << safety << 3 << "manual" << "idle" << "off" << true;
    QTest::newRow("mode auto") << safety << 3 << "auto" << "idle" << "off" << false;
    QTest::newRow("state dragging") << safety << 2 << "manual" << "dragging" << "off" << false;
    QTest::newRow("state error") << safety << 2 << "manual" << "error" << "off" << false;
    QTest::newRow("power flagged, on")
        << controller << 2 << "manual" << "jogging" << "on" << false;
    QTest::newRow("power flagged, off, state not flagged")
        << controller << 2 << "manual" << "jogging" << "off" << true;
    QTest::newRow("no flags") << none << 1 << "auto" << "error" << "on" << true;
    QTest::newRow("level flag alone") << QList<bool>{true, false, false, false} << 1 << "auto"
                                      << "error" << "on" << false;
    QTest::newRow("mode flag alone") << QList<bool>{false, true, false, false} << 1 << "auto"
                                     << "idle" << "off" << false;
    QTest::newRow("state flag alone, idle") << QList<bool>{false, false, true, false} << 1
                                            << "auto" << "idle" << "on" << true;
}

void TestBasePage::availabilityFollowsLevelModeStateAndPower()
{
    QFETCH(QList<bool>, flags);
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(QString, power);
    QFETCH(bool, available);
    BaseSettingPage page(QStringLiteral("p"), QStringLiteral("P"), nullptr);
    page.autoUpdate(flags.at(0), flags.at(1), flags.at(2), flags.at(3));
    // The page starts enabled because init left level 0.
    QVERIFY(page.wgt()->isEnabled());
    // The page follows each change of the controller state, one node at a time.
    setRobot(level, mode, state, power);
    // isAvailable and the widget's enabled state agree once the last node is written.
    QCOMPARE(page.isAvailable(), available);
    QCOMPARE(page.wgt()->isEnabled(), available);
    // Going back to level 0 alone re-enables the page, whatever the other three nodes hold.
    setRobot(0, mode, state, power);
    QVERIFY(page.wgt()->isEnabled());
}

void TestBasePage::ownRuleRunsOnEveryChangeOfTheFourNodes()
{
    DragPage page;
    // Each autoUpdate call runs the rule once at once, so runs is 2. The second call adds no
    // second set of watchers: the four writes of setRobot add one run each (6), and one more write
    // makes 7.
    page.autoUpdate(true, true, true, false);
    page.autoUpdate(true, true, true, false);
    QCOMPARE(page.runs, 2);
    setRobot(2, QStringLiteral("manual"), QStringLiteral("dragging"), QStringLiteral("on"));
    QCOMPARE(page.runs, 6);
    QVERIFY(page.wgt()->isEnabled());
    doral::m(QStringLiteral("mestra.r.state"))->set(nullptr, QStringLiteral("jogging"));
    QCOMPARE(page.runs, 7);
    QVERIFY(!page.wgt()->isEnabled());
}

void TestBasePage::pageWithoutAControllerIsAvailable()
{
    // With the mestra.r subtree gone the page still starts enabled, and setRobot then recreates
    // the nodes.
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("mestra.r"));
    BaseSettingPage page(QStringLiteral("p"), QStringLiteral("P"), nullptr);
    page.autoUpdate(true, true, true, true);
    QVERIFY(page.wgt()->isEnabled());
    // The page watches the nodes the controller connection will fill.
    setRobot(1, QStringLiteral("manual"), QStringLiteral("idle"), QStringLiteral("off"));
    QVERIFY(!page.wgt()->isEnabled());
}

void TestBasePage::shownPageChecksItsAvailabilityAgain()
{
    BaseSettingPage page(QStringLiteral("p"), QStringLiteral("P"), nullptr);
    page.autoUpdate(true, false, false, false);
    QSignalSpy shown(&page, &BaseSettingPage::shown);
    QSignalSpy hidden(&page, &BaseSettingPage::hidden);
    // Disabled by hand; showing the page runs the check again, and level 0 re-enables it.
    page.wgt()->setEnabled(false);
    page.wgt()->show();
    QCOMPARE(shown.count(), 1);
    QVERIFY(page.wgt()->isEnabled());
    page.wgt()->hide();
    QCOMPARE(hidden.count(), 1);
}

void TestBasePage::lookWaitsUntilItsPanelFirstShows_data()
{
    // panelShownFirst puts the panel on screen before the page is tied to it; themeChangeFirst
    // calls renderAgain while the look still waits; pageGoneFirst deletes the page before the
    // panel ever shows.
    QTest::addColumn<bool>("panelShownFirst");
    QTest::addColumn<bool>("themeChangeFirst");
    QTest::addColumn<bool>("pageGoneFirst");
    QTest::newRow("panel opened later") << false << false << false;
    QTest::newRow("theme changed before the panel opens") << false << true << false;
    QTest::newRow("page gone before the panel opens") << false << false << true;
    QTest::newRow("panel on the screen already") << true << false << false;
}

// The look of a page in a closed panel waits for the panel's first show and is in place
// before the page's first paint; once shown, a theme change restyles it at once.
void TestBasePage::lookWaitsUntilItsPanelFirstShows()
{
    QFETCH(bool, panelShownFirst);
    QFETCH(bool, themeChangeFirst);
    QFETCH(bool, pageGoneFirst);
    QWidget panel;
    panel.resize(200, 100);
    QPointer<PanelPage> page = new PanelPage(&panel);
    if (panelShownFirst) {
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    page->watch(&panel);
    page->runToState(senk::BModule::Idle);
    // At Idle the page renders only when its panel is already shown: 1 then, otherwise 0.
    const int atStage = panelShownFirst ? 1 : 0;
    QCOMPARE(page->renders, atStage);
    // renderAgain while the look waits does not render early.
    if (themeChangeFirst)
        page->renderAgain();
    QCOMPARE(page->renders, atStage);
    if (pageGoneFirst)
        delete page.data();

    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    if (pageGoneFirst)
        return;
    QTRY_VERIFY(page->form->isVisible());
    // A single render at the first show, even after a renderAgain while waiting.
    QCOMPARE(page->renders, 1);
    // A panel already on the screen was painted before the stage: only a waiting look
    // must come before the first paint.
    QCOMPARE(page->paintsBeforeLook > 0, panelShownFirst);
    QCOMPARE(page->form->styleSheet(), QStringLiteral("QLabel { color: red; }"));
    // Hiding and showing again does not render again: only the first show counts.
    panel.hide();
    panel.show();
    QCOMPARE(page->renders, 1);
    // Once the look is in place, renderAgain renders at once.
    page->renderAgain();
    QCOMPARE(page->renders, 2);
    delete page.data();
}

QTEST_MAIN(TestBasePage)
#include "tst_basepage.moc"
