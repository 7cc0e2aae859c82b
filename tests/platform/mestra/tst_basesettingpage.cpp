/*
 * Tests the bind, load and auto-save cycle of BaseSettingPage from end to end. RobotModule creates
 * the settest.robot node from kRobot, ties its _get and _set entries to the RecordingLink
 * installed in init, and owns a LimitPage bound to soft_limit. Answers written by
 * RecordingLink::answer reach the page as node changes and call loadFromMobj. User edits set a
 * pending save, which calls saveToMobj and sends set_params. The LimitPage counters (renders,
 * loads, saves, rcLoads) let tests assert how many times each step ran, and init and cleanup
 * rebuild link and module for each test so they start fresh.
 */
#include "recordinglink.h"

#include <mestra/basesettingpage.h>
#include <mestra/nodebinder.h>
#include <mestra/qrcpaths.h>
#include <mestra/stationlog.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using namespace mestra;

namespace {
// Four fields, plus _get and _set entries naming the response the tests answer and the request the
// link records.
const char *const kRobot = R"({
    "soft_limit": {"enable": false, "upper": 10.5, "name": "wall", "type": "b",
                   "_get": {"response": "safety.soft_limit.get_params"},
                   "_set": {"request": "safety.soft_limit.set_params"}}
})";
// The soft_limit child of the module's node; tests read its fields directly.
const QString kNode = QStringLiteral("settest.robot.soft_limit");

// A setting page built the way the station's pages are: form on the content widget,
// automatic saving, bound to its node in init.
class LimitPage : public BaseSettingPage
{
public:
    LimitPage(QWidget *parentWidget, QObject *parent)
        : BaseSettingPage(QStringLiteral("soft_limit"), QStringLiteral("Soft Limit"),
                          parentWidget, parent)
    {
        auto *layout = new QVBoxLayout(contentWgt());
        btnEnable = new senk::EnableButton(contentWgt());
        dspnUpper = new senk::DoubleSpin(contentWgt());
        // The range covers -3.25 and 42.5, the values the tests load and type.
        dspnUpper->setRange(-1000, 1000);
        edtName = new QLineEdit(contentWgt());
        cmbType = new QComboBox(contentWgt());
        cmbType->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        grpPlane = new QGroupBox(contentWgt());
        // dspnPlane sits inside grpPlane, so excluding the group from auto-save also excludes this
        // spin box.
        dspnPlane = new senk::DoubleSpin(grpPlane);
        new QVBoxLayout(grpPlane);
        grpPlane->layout()->addWidget(dspnPlane);
        for (QWidget *w : {static_cast<QWidget *>(btnEnable), static_cast<QWidget *>(dspnUpper),
                           static_cast<QWidget *>(edtName), static_cast<QWidget *>(cmbType),
                           static_cast<QWidget *>(grpPlane)})
            layout->addWidget(w);
        setTitle(label());
        // Auto-save with no excluded widget: edits in any content widget then set a pending save.
        enableAutoSave(true, nullptr);
    }

    void init() override
    {
        // Once the page reaches Idle it is bound, and it has loaded once from the node when the
        // tests start. Power is left unflagged.
        autoBind(this, kNode);
        autoUpdate(true, true, true, false);
    }

    void render() override
    {
        ++renders;
        BaseSettingPage::render();
    }

    void loadFromRC() override
    {
        ++rcLoads;
        // Records whether the load guard was up while loadFromRC ran.
        guardedRcLoad = isLoading();
    }

    bool loadFromMobj() override
    {
        ++loads;
        // The false argument is the silent form that switchReplayedByThePageIsNoEdit uses before
        // emitting enabled itself.
        btnEnable->setIsEnabled(mobj()->cmobj(QStringLiteral("enable"))->getBool(), false);
        dspnUpper->setValue(mobj()->cmobj(QStringLiteral("upper"))->getDouble());
        edtName->setText(mobj()->cmobj(QStringLiteral("name"))->getString());
        cmbType->setCurrentText(mobj()->cmobj(QStringLiteral("type"))->getString());
        return true;
    }

    bool saveToMobj() override
    {
        ++saves;
        // A refusal logs one record and returns false; the tests expect nothing sent and the node
        // unchanged.
        if (refuse) {
            ManagerHelperLike::warn(this);
            return false;
        }
        // The page passes itself as writer; pageOwnWritesDoNotReloadIt expects such writes not to
        // reload it.
        mobj()->set(this, QStringLiteral("enable"), btnEnable->getIsEnabled());
        mobj()->set(this, QStringLiteral("upper"), dspnUpper->value());
        mobj()->set(this, QStringLiteral("name"), edtName->text());
        mobj()->set(this, QStringLiteral("type"), cmbType->currentText());
        return true;
    }

    // A refill by code under the page's own guard, as pages do for their combo lists.
    void refillTypes()
    {
        // The guard keeps the page loading for its scope, so the combo index changes from clear
        // and addItems set no pending save.
        LoadGuard guard(this);
        cmbType->clear();
        cmbType->addItems({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
    }

    struct ManagerHelperLike {
        static void warn(QObject *page)
        {
            StationLog::record(page, QStringLiteral("warning"), QStringLiteral("refused"));
        }
    };

    senk::EnableButton *btnEnable;
    senk::DoubleSpin *dspnUpper;
    QLineEdit *edtName;
    QComboBox *cmbType;
    QGroupBox *grpPlane;
    senk::DoubleSpin *dspnPlane;
    int renders = 0;
    int loads = 0;
    int saves = 0;
    int rcLoads = 0;
    bool guardedRcLoad = false;
    bool refuse = false;
};

// The settings module: owns the node and binds it to the controller.
class RobotModule : public senk::BModule
{
public:
    RobotModule()
    {
        // Binding to settest.robot and then importing kRobot creates soft_limit under it, which is
        // kNode.
        bindMobj(QStringLiteral("settest.robot"));
        mobj()->importFromJson(this, QJsonDocument::fromJson(kRobot).object());
    }
    void setup() override
    {
        // The module is the page's QObject parent, and adding the page as a submodule makes
        // runToState on the module carry the page along.
        page = new LimitPage(nullptr, this);
        addSubmodule(page);
    }
    void init() override
    {
        // Ties the get response and set request named in the node to the installed link: answers
        // then load the page, and saves send set_params.
        autoBindGet(this, mobj());
        autoBindSet(this, mobj());
    }
    LimitPage *page = nullptr;
};

// Counts the page's renders when the watched widget gets its Show event.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget *watched, const LimitPage *page)
        : m_page(page)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // rendersAtShow starts at -1, so only the first Show is recorded, with the render count at
        // that moment.
        if (event->type() == QEvent::Show && rendersAtShow < 0)
            rendersAtShow = m_page->renders;
        // Returning false leaves the event to the widget.
        return false;
    }
    int rendersAtShow = -1;

private:
    const LimitPage *m_page;
};

doral::ModuleObject *field(const QString &name)
{
    return doral::m(kNode)->cmobj(name);
}
} // namespace

class TestBaseSettingPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstLoadAtIdleShowsTheNodeWithoutSaving();
    void noAutoSaveWhileLoading();
    void oneSavePerBurstOfEdits();
    void refusedSaveToMobjSendsNothing();
    void saveNowSavesAtOnceAndOnlyOnce();
    void stopAutoSaveDropsThePendingSaveOnly();
    void editsInAnExcludedWidgetDoNotSave();
    void switchReplayedByThePageIsNoEdit();
    void loadNowAsksUnderTheGuardAndDropsAPendingSave();
    void pageOwnWritesDoNotReloadIt();
    void frameHasTitleScrollingContentAndHiddenBottom();
    void titleThatFitsTakesOneLine();
    void lookWaitsForTheFirstShow_data();
    void lookWaitsForTheFirstShow();

private:
    LimitPage *page() { return m_robot->page; }
    void editByUser();

    // The link is declared before the module; cleanup resets the module first, and only then does
    // the link's destructor remove its response nodes.
    QScopedPointer<RecordingLink> m_link;
    QScopedPointer<RobotModule> m_robot;
};

void TestBaseSettingPage::init()
{
    // Removing settest lets kRobot be imported into a fresh node, so values saved by an earlier
    // test do not carry over.
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("settest"));
    // The link is created before the module, so it is already installed when the module binds at
    // Idle.
    m_link.reset(new RecordingLink);
    m_robot.reset(new RobotModule);
    m_robot->runToState(senk::BModule::Idle);
    // Showing the page lets mouse and key events reach its widgets.
    page()->wgt()->show();
}

void TestBaseSettingPage::cleanup()
{
    m_robot.reset();
    m_link.reset();
}

void TestBaseSettingPage::editByUser()
{
    // One burst of edits across all four fields: enable toggled, upper replaced by 42.5, x
    // appended to wall, type stepped down from b.
    QTest::mouseClick(page()->btnEnable, Qt::LeftButton);
    page()->dspnUpper->selectAll();
    QTest::keyClicks(page()->dspnUpper, QStringLiteral("42.5"));
    QTest::keyClicks(page()->edtName, QStringLiteral("x"));
    QTest::keyClick(page()->edtName, Qt::Key_Enter);
    QTest::keyClick(page()->cmbType, Qt::Key_Down);
}

void TestBaseSettingPage::firstLoadAtIdleShowsTheNodeWithoutSaving()
{
    // At Idle the page loaded once from the node and once from RC, and saved nothing.
    QCOMPARE(page()->loads, 1);
    QCOMPARE(page()->rcLoads, 1);
    QCOMPARE(page()->dspnUpper->value(), 10.5);
    QCOMPARE(page()->cmbType->currentText(), QStringLiteral("b"));
    QVERIFY(!page()->isSavePending());
    QCoreApplication::processEvents();
    QCOMPARE(page()->saves, 0);
    QVERIFY(m_link->sent.isEmpty());
}

void TestBaseSettingPage::noAutoSaveWhileLoading()
{
    // The answer refills the response node and signals it once; the load arrives through the event
    // loop, hence QTRY.
    m_link->answer(QStringLiteral("safety.soft_limit.get_params"),
                   {{"enable", true}, {"upper", -3.25}, {"name", "fence"}, {"type", "c"}});
    QTRY_COMPARE(page()->loads, 2);
    // A second event loop pass shows that the one signal gave one load only.
    QCoreApplication::processEvents();
    QCOMPARE(page()->loads, 2);
    QVERIFY(page()->btnEnable->getIsEnabled());
    QCOMPARE(page()->dspnUpper->value(), -3.25);
    QCOMPARE(page()->cmbType->currentText(), QStringLiteral("c"));
    QVERIFY(!page()->isSavePending());
    page()->refillTypes();
    QVERIFY(!page()->isSavePending());
    // An answer arriving while an edit waits to be saved replaces the widgets: the stale
    // edit is not saved over it.
    QTest::keyClick(page()->cmbType, Qt::Key_Down);
    QVERIFY(page()->isSavePending());
    // A partial answer with type a only; loading it replaces the widgets and drops the pending
    // edit.
    m_link->answer(QStringLiteral("safety.soft_limit.get_params"), {{"type", "a"}});
    QTRY_COMPARE(page()->loads, 3);
    QVERIFY(!page()->isSavePending());
    QCoreApplication::processEvents();
    QCOMPARE(page()->saves, 0);
    QVERIFY(m_link->sent.isEmpty());
}

void TestBaseSettingPage::oneSavePerBurstOfEdits()
{
    // Several edits give one pending save, which fires once and sends one set_params.
    editByUser();
    QVERIFY(page()->isSavePending());
    QTRY_COMPARE(page()->saves, 1);
    QVERIFY(!page()->isSavePending());
    QCOMPARE(m_link->sentNames(), QStringList({"safety.soft_limit.set_params"}));
    QCoreApplication::processEvents();
    QCOMPARE(m_link->sent.size(), 1);
    QCOMPARE(field(QStringLiteral("enable"))->getBool(), true);
    QCOMPARE(field(QStringLiteral("upper"))->getDouble(), 42.5);
    // wallx: the x typed into the name field is appended to the loaded name wall.
    QCOMPARE(field(QStringLiteral("name"))->getString(), QStringLiteral("wallx"));
    // Key_Down steps the combo once, from b to c.
    QCOMPARE(field(QStringLiteral("type"))->getString(), QStringLiteral("c"));
    const QJsonObject sent = m_link->sent.first().second.toObject();
    QCOMPARE(sent.value(QStringLiteral("upper")).toDouble(), 42.5);
}

void TestBaseSettingPage::refusedSaveToMobjSendsNothing()
{
    QList<QJsonObject> records;
    // Collects each StationLog record for the count below; it is reset before the event loop runs
    // again.
    StationLog::setRecorder([&](const QJsonObject &r) { records.append(r); });
    page()->refuse = true;
    editByUser();
    QTRY_COMPARE(page()->saves, 1);
    StationLog::setRecorder(nullptr);
    QCoreApplication::processEvents();
    QVERIFY(m_link->sent.isEmpty());
    QCOMPARE(field(QStringLiteral("upper"))->getDouble(), 10.5);
    QCOMPARE(field(QStringLiteral("enable"))->getBool(), false);
    QCOMPARE(records.size(), 1);
    // The widgets keep what the user entered.
    QCOMPARE(page()->dspnUpper->value(), 42.5);
}

void TestBaseSettingPage::saveNowSavesAtOnceAndOnlyOnce()
{
    editByUser();
    // saveNow saves before returning and clears the pending save, so the burst does not save a
    // second time.
    page()->saveNow();
    QCOMPARE(page()->saves, 1);
    QCOMPARE(m_link->sent.size(), 1);
    QVERIFY(!page()->isSavePending());
    // Saving unchanged values still sends: a connect button relies on it.
    page()->saveNow();
    QCOMPARE(m_link->sent.size(), 2);
    QCoreApplication::processEvents();
    // After the event loop the count is still 2: no timed save was left over.
    QCOMPARE(page()->saves, 2);
    QCOMPARE(m_link->sent.size(), 2);
}

void TestBaseSettingPage::stopAutoSaveDropsThePendingSaveOnly()
{
    QTest::mouseClick(page()->btnEnable, Qt::LeftButton);
    QVERIFY(page()->isSavePending());
    // stopAutoSave drops only the pending save; a later edit sets a new one.
    page()->stopAutoSave();
    QVERIFY(!page()->isSavePending());
    QTest::keyClick(page()->cmbType, Qt::Key_Down);
    QVERIFY(page()->isSavePending());
    QTRY_COMPARE(page()->saves, 1);
}

void TestBaseSettingPage::editsInAnExcludedWidgetDoNotSave()
{
    // false with the group excludes grpPlane and its children from auto-save; true with the same
    // group includes them again.
    page()->enableAutoSave(false, page()->grpPlane);
    page()->dspnPlane->selectAll();
    QTest::keyClicks(page()->dspnPlane, QStringLiteral("7"));
    QCOMPARE(page()->dspnPlane->value(), 7.0);
    QVERIFY(!page()->isSavePending());
    page()->enableAutoSave(true, page()->grpPlane);
    QTest::keyClicks(page()->dspnPlane, QStringLiteral("1"));
    QVERIFY(page()->isSavePending());
}

void TestBaseSettingPage::switchReplayedByThePageIsNoEdit()
{
    // The controller reported a state: the page shows it silently and replays it through
    // the switch's own signal for its handlers.
    QSignalSpy replayed(page()->btnEnable, &senk::EnableButton::enabled);
    page()->btnEnable->setIsEnabled(true, false);
    emit page()->btnEnable->enabled(true);
    QCOMPARE(replayed.count(), 1);
    QVERIFY(!page()->isSavePending());
    QCoreApplication::processEvents();
    QVERIFY(m_link->sent.isEmpty());
}

void TestBaseSettingPage::loadNowAsksUnderTheGuardAndDropsAPendingSave()
{
    QTest::keyClick(page()->cmbType, Qt::Key_Down);
    QVERIFY(page()->isSavePending());
    // loadNow calls loadFromRC with the guard up, lowers the guard before returning and drops the
    // pending save; restartSaveTimer can set one again afterwards.
    page()->loadNow();
    QCOMPARE(page()->rcLoads, 2);
    QVERIFY(page()->guardedRcLoad);
    QVERIFY(!page()->isLoading());
    QVERIFY(!page()->isSavePending());
    page()->restartSaveTimer(100);
    QVERIFY(page()->isSavePending());
}

void TestBaseSettingPage::pageOwnWritesDoNotReloadIt()
{
    // A write by the page itself: after the event loop loads is still 1.
    page()->saveNow();
    QCoreApplication::processEvents();
    QCOMPARE(page()->loads, 1);
    // A refresh by anyone else does.
    doral::m(kNode)->activate(m_robot.data(), doral::m(kNode), 0);
    QTRY_COMPARE(page()->loads, 2);
}

void TestBaseSettingPage::frameHasTitleScrollingContentAndHiddenBottom()
{
    QCOMPARE(page()->title(), QStringLiteral("Soft Limit"));
    QVERIFY(page()->bottomWgt()->isHidden());
    // The content widget sits in the scroll area's viewport, hence the two parentWidget steps.
    QVERIFY(qobject_cast<QScrollArea *>(page()->contentWgt()->parentWidget()->parentWidget()));
    QCOMPARE(page()->mobj(), doral::m(kNode));
    // The page is styled from the setting page description of the libraries' resources.
    QrcAliases::add(QStringLiteral("beta"));
    page()->render();
    // The alias is present only during render, so later tests render without it.
    QrcAliases::remove(QStringLiteral("beta"));
    QVERIFY2(page()->wgt()->styleSheet().contains(QStringLiteral("QLabel{color:#111111;}")),
             qPrintable(page()->wgt()->styleSheet()));
}

// A title that fits the page's width on one line takes one line's height. The label measured
// its text narrower than it draws it (the toolkit's indent beside a styled padding) and kept
// an empty second line under a title that only just fitted.
void TestBaseSettingPage::titleThatFitsTakesOneLine()
{
    QWidget *frame = page()->wgt();
    frame->setStyleSheet(QStringLiteral("QLabel#lblTitle{padding:8px 12px;}"));
    page()->setTitle(QStringLiteral("Calibrate User Frame: userframe1"));
    auto *title = frame->findChild<QLabel *>(QStringLiteral("lblTitle"));
    QVERIFY(title);
    // Asked for a very wide width, heightForWidth gives the height of a single line.
    const int oneLine = title->heightForWidth(10000);
    const QMargins padding = title->contentsMargins();
    // The page as wide as the title's padding and text, and a pixel.
    frame->resize(padding.left() + title->fontMetrics().horizontalAdvance(title->text())
                      + padding.right() + 1,
                  400);
    // QTRY waits for the layout to give the title the frame's full width.
    QTRY_COMPARE(title->width(), frame->width());
    QCOMPARE(title->height(), oneLine);
}

void TestBaseSettingPage::lookWaitsForTheFirstShow_data()
{
    QTest::addColumn<bool>("themeChangeFirst");
    QTest::addColumn<bool>("detachedFirst");
    QTest::newRow("shown") << false << false;
    QTest::newRow("theme changed before the show") << true << false;
    QTest::newRow("detached before the show") << false << true;
}

// A page nobody opened has its form, values and bindings but no look yet; its look comes
// before anything in it shows, once, and later theme changes restyle it at once.
void TestBaseSettingPage::lookWaitsForTheFirstShow()
{
    QFETCH(bool, themeChangeFirst);
    QFETCH(bool, detachedFirst);
    // A page with no module and no widget parent; it binds to kNode, which init's module created.
    LimitPage unshown(nullptr, nullptr);
    // Watching a content widget shows whether the render came before anything inside the page was
    // shown.
    const ShowWatch watch(unshown.btnEnable, &unshown);
    unshown.runToState(senk::BModule::Idle);
    QCOMPARE(unshown.renders, 0);
    QCOMPARE(unshown.loads, 1);
    QCOMPARE(unshown.dspnUpper->value(), 10.5);
    QCOMPARE(unshown.mobj(), doral::m(kNode));
    if (themeChangeFirst)
        unshown.renderAgain();
    if (detachedFirst)
        unshown.runToState(senk::BModule::Detached);
    QCOMPARE(unshown.renders, 0);

    unshown.wgt()->show();
    QVERIFY(QTest::qWaitForWindowExposed(unshown.wgt()));
    // One render at the first show, or none after Detached, with or without an earlier
    // renderAgain.
    const int looks = detachedFirst ? 0 : 1;
    QCOMPARE(unshown.renders, looks);
    QCOMPARE(watch.rendersAtShow, looks);
    unshown.wgt()->hide();
    unshown.wgt()->show();
    QCOMPARE(unshown.renders, looks);
    unshown.renderAgain();
    // Once shown, renderAgain renders at once unless the page was detached.
    QCOMPARE(unshown.renders, detachedFirst ? 0 : 2);
    unshown.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestBaseSettingPage)
#include "tst_basesettingpage.moc"
