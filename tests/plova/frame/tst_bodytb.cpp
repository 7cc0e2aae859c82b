// The body's tool bar in a host window against the controller simulator on 127.0.0.1: the
// seven top menu buttons, alarm reports on the log button and what clears them, the log
// button's single and double click, the current tool and work object (one request per
// choice, none for the controller's own answer), navigation, the quick and panel buttons,
// the robot state icons and the body's cached node.

#include "../../showntext.h"
#include "controllerfixture.h"

#include "frame/bodytb.h"
#include "frame/homemenu.h"
#include "frame/twmenu.h"
#include "operation/monitor.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/sidetree.h>
#include <mestra/thememanager.h>
#include <senk/sidebar.h>
#include <senk/topmenu.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using mestra::ControllerManager;
using mestra::ThemeManager;

namespace {

// Path of the node naming the module the side tree shows; tests set it beforehand and read it back
// through nodeText to see where a click navigated.
const QString kRoot = QStringLiteral("mestra.sidetree.cur_root");
// Request the station sends when the current tool or work object changes; the simulator counts it
// by this name, and the tests expect at most one per choice.
const QString kSetFrame = QStringLiteral("robot.frame.set_current");
// Request the station sends once on connecting to learn the current frame; the tests also read
// back through stored() what the simulator would now answer to it.
const QString kGetFrame = QStringLiteral("robot.frame.get_current");

// The host module: the main window with the units the body fills, registered as "doral".
class Host : public senk::BModule
{
public:
    // Registers under the same name that name() returns and the destructor cancels, so each Host
    // pairs one regist with one cancel.
    Host()
    {
        doral::resource()->regist(this, QStringLiteral("doral"));
        // The top menu and the side bar are children of m_window, so Qt deletes them with it and
        // the raw pointers below never outlive the window.
        auto *layout = new QVBoxLayout(&m_window);
        topMenu = new senk::TopMenu(&m_window);
        sideBar = new senk::SideBar(false, &m_window);
        layout->addWidget(topMenu);
        layout->addWidget(sideBar);
        // The width the station starts at; longTitleGivesWay squeezes the window and then restores
        // this width.
        m_window.resize(1024, 640);
    }
    ~Host() override { doral::resource()->cancel(this, QStringLiteral("doral")); }
    QString name() const override { return QStringLiteral("doral"); }
    QWidget *wgt() override { return &m_window; }

    senk::TopMenu *topMenu;
    senk::SideBar *sideBar;

private:
    QWidget m_window;
};

// A host with the body and the monitor module in it, brought to the idle stage.
struct Station {
    // Declared first, so it is built before body and monitor, whose initialisers take &host as
    // their parent.
    Host host;
    plova::BodyTB *body;
    plova::Monitor *monitor;

    Station()
        : body(new plova::BodyTB(&host))
        , monitor(new plova::Monitor(&host))
    {
        // Both submodules are added before runToState, so they are taken through the stages up to
        // Idle along with the host; showing comes last, so the size and position checks see
        // laid-out widgets.
        host.addSubmodule(body);
        host.addSubmodule(monitor);
        host.runToState(senk::BModule::Idle);
        host.wgt()->show();
    }
    // The destructor body runs before host is destroyed, so the host detaches while its submodules
    // and widgets still exist.
    ~Station() { host.startDetach(); }

    // Null when the top menu has no item of that name or the item is not a QPushButton;
    // topMenuHoldsTheSevenButtonsInOrder checks this for each name.
    QPushButton *button(const QString &name) const
    {
        return qobject_cast<QPushButton *>(host.topMenu->item(name));
    }
    // Looks the timer up by objectName among all of the body's descendants; null if no timer has
    // that name.
    QTimer *timer(const QString &name) const { return body->findChild<QTimer *>(name); }
};

// Renders at one fixed size and format, so two icons from different sources can be compared pixel
// by pixel with QImage's ==.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool showsIcon(QPushButton *button, const QString &group, const QString &name)
{
    // The null check comes first because two null images compare equal; without it a button with
    // no icon could match a theme lookup that also came back null.
    return !button->icon().isNull()
           && iconImage(button->icon()) == iconImage(ThemeManager::getIcon(group, name));
}

bool isCleared(QPushButton *button)
{
    // The state the log button is left in once an alarm is cleared; the initial "System ready."
    // with its info icon does not count as cleared.
    return button->text().isEmpty() && button->icon().isNull();
}

void setNode(const QString &path, const QVariant &value, QObject *changer = nullptr)
{
    // changer arrives as the sender of the node's changed signal; the tests pass a QObject other
    // than the body to stand for another subsystem, and the body's own writes carry the body.
    doral::ModuleManager::rootMobj()->set(changer, path, value);
}

QString nodeText(const QString &path)
{
    return doral::m(path)->getString();
}

// One message box answered by the auto-answer hook in init, kept so tests can check its kind,
// text, buttons and default button.
struct Question {
    QString kind;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

} // namespace

class TestBodyTB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void topMenuHoldsTheSevenButtonsInOrder();
    void stateIcons_data();
    void stateIcons();
    void projectButtonNamesTheCurrentProject_data();
    void projectButtonNamesTheCurrentProject();
    void projectButtonShowsTheEditorRootFirst();

    void alarmReportShowsOnTheLogButton_data();
    void alarmReportShowsOnTheLogButton();
    void nonErrorAlarmClearsItselfAfterFiveSeconds();
    void secondReportRestartsTheClearing();
    void errorStaysUntilDealtWith_data();
    void errorStaysUntilDealtWith();
    void fieldsAReportLacksTakeTheirDefaults();
    void messageReportAsksThenVerifies_data();
    void messageReportAsksThenVerifies();
    void longTitleGivesWay();
    void ampersandInATitleShowsAsItIs();

    void singleClickShowsTheLogModuleAfterAPause();
    void doubleClickClearsTheAlarmAndCancelsTheClick();

    void controllerAnswerSetsTheFrameWithoutEcho();
    void menuChoiceSendsOneRequestWithBothNames_data();
    void menuChoiceSendsOneRequestWithBothNames();
    void choosingTheCurrentNameSendsNothing();
    void changeByAnotherSubsystemIsSent();
    void frameMenuListsSystemThenProjectRecords();

    void frameMenuRowsAndScrolling_data();
    void frameMenuRowsAndScrolling();
    void longNamesAreCutAtTheirEnd_data();
    void longNamesAreCutAtTheirEnd();
    void frameMenuShowsOnlyTheLatestNames();
    void frameMenuIsCentredBelowItsAnchor();
    void homeMenuShowsSixModules();
    void homeMenuButtonSelectsItsModuleAndCloses_data();
    void homeMenuButtonSelectsItsModuleAndCloses();
    void homeButtonOpensTheMenuBelowIt();

    void quickButtonOpensAndClosesTheMonitorWindow();
    void quickButtonIconComesFromTheNode_data();
    void quickButtonIconComesFromTheNode();
    void idleClosesThePanelAndShowsTheProject();
    void panelButtonTogglesTheSideBar();

    void bodyNodeComesBackFromTheCache();
    void detachRemovesTheTopMenuItems();

private:
    void connectStation();
    void reportAndWait(QPushButton *log, const QJsonObject &alarm, const QString &title);
    // Sends a request and waits for its answer: whatever the station sent before has been
    // received by then, so a count taken afterwards is final.
    void roundTrip();

    // Held by pointer so a test can destroy the station and build a new one, which the cache tests
    // need.
    std::unique_ptr<Station> m_station;
    // Created in init and deleted in cleanup only after the station is gone, so the station never
    // talks to a deleted simulator.
    rcsim::Simulator *m_sim = nullptr;
    // Cleared in init and filled by the auto-answer hook; an empty list means no box was asked
    // for.
    QVector<Question> m_questions;
};

void TestBodyTB::initTestCase()
{
    // Runs once before all tests; the checks stop the run early if the schema or the themes failed
    // to load, since every later test depends on them.
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(fixture::manager()->hasSchema());
    QVERIFY(ThemeManager::hasThemes());
    QCOMPARE(ThemeManager::getSize(1), 1);
}

void TestBodyTB::init()
{
    // Each test starts without a cached body node; bodyNodeComesBackFromTheCache and
    // quickButtonIconComesFromTheNode write cache/plova/body.json, and a leftover file would carry
    // their values into the next station.
    QDir(QStringLiteral("cache")).removeRecursively();
    m_questions.clear();
    // Every box is answered Ok at once and recorded, so no test blocks on a modal dialog.
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &kind, const QString &text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton) {
            m_questions.append({kind, text, buttons, defaultButton});
            return QMessageBox::Ok;
        });
    // The simulator is started before the station is built, but nothing connects until a test
    // calls connectStation.
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    m_station.reset(new Station);
}

void TestBodyTB::cleanup()
{
    // Disconnecting first means the station is destroyed while still able to reach the live
    // simulator; the plova.project subtree the tests filled is then dropped so the next test's
    // menus start from the template.
    fixture::disconnect();
    m_station.reset();
    doral::ModuleManager::rootMobj()->remove(nullptr, "plova.project");
    delete m_sim;
    m_sim = nullptr;
    // Turns the hook off again, since its lambda captures this.
    mestra::ManagerHelper::setAutoAnswer(nullptr);
}

void TestBodyTB::connectStation()
{
    ControllerManager *manager = fixture::manager();
    // The spy is attached before connecting because the answer can arrive during connectTo itself;
    // count() > 0 covers that case, and wait() covers an answer that comes later.
    QSignalSpy answered(manager->cmdMobj(kGetFrame), &doral::ModuleObject::changed);
    QVERIFY(fixture::connectTo(m_sim));
    QVERIFY(answered.count() > 0 || answered.wait(5000));
}

void TestBodyTB::reportAndWait(QPushButton *log, const QJsonObject &alarm, const QString &title)
{
    // QTRY_COMPARE keeps the event loop running and polls until the title shows or QTest's default
    // timeout passes.
    QVERIFY(m_sim->reportAlarm(alarm));
    QTRY_COMPARE(log->text(), title);
}

void TestBodyTB::roundTrip()
{
    // The answer must be non-empty; otherwise a dropped connection would let the counts taken
    // afterwards pass without proving anything.
    QVERIFY(!fixture::manager()
                 ->execRequest(QStringLiteral("system.state.get_operate"), nullptr)
                 ->isEmptyMobj());
}

void TestBodyTB::topMenuHoldsTheSevenButtonsInOrder()
{
    // Checked twice: once by the item names and once by each button's index in the layout, so a
    // button registered under its name but placed elsewhere fails.
    const QStringList names{"btnHome", "btnProject", "btnLog", "btnTool",
                            "btnWobj", "btnQuick1",  "btnPanel"};
    QCOMPARE(m_station->host.topMenu->itemNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        QPushButton *button = m_station->button(names.at(i));
        QVERIFY2(button, qPrintable(names.at(i)));
        QCOMPARE(m_station->host.topMenu->itemLayout()->indexOf(button), i);
    }
    // State before any connection: no project and the ready text with the info icon.
    QCOMPARE(m_station->button("btnProject")->text(), QString("No Project"));
    QVERIFY(m_station->button("btnProject")->icon().isNull());
    // The project button keeps a fixed width while the log button expands, so the log button takes
    // up whatever width is left.
    QCOMPARE(m_station->button("btnProject")->sizePolicy().horizontalPolicy(),
             QSizePolicy::Fixed);
    QCOMPARE(m_station->button("btnLog")->text(), QString("System ready."));
    QVERIFY(showsIcon(m_station->button("btnLog"), "log", "info"));
    QCOMPARE(m_station->button("btnLog")->sizePolicy().horizontalPolicy(),
             QSizePolicy::Expanding);
    QCOMPARE(m_station->button("btnTool")->text(), QString("tool0"));
    QCOMPARE(m_station->button("btnWobj")->text(), QString("wobj0"));
    QVERIFY(showsIcon(m_station->button("btnHome"), "body", "home"));
    QVERIFY(showsIcon(m_station->button("btnTool"), "body", "tool"));
    QVERIFY(showsIcon(m_station->button("btnWobj"), "body", "wobj"));
    QVERIFY(showsIcon(m_station->button("btnQuick1"), "body", "monitor"));
    QVERIFY(showsIcon(m_station->button("btnPanel"), "body", "menu_panel"));
    // The top menu is styled from the body's description, with the theme's values filled.
    const QString sheet = m_station->host.topMenu->styleSheet();
    QVERIFY(sheet.contains("QPushButton#btnTool, QPushButton#btnWobj"));
    QVERIFY(!sheet.contains('$'));
}

void TestBodyTB::stateIcons_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("error") << "error" << "error";
    QTest::newRow("idle") << "idle" << "idle";
    QTest::newRow("jogging") << "jogging" << "jog_move";
    QTest::newRow("dynamic identification") << "dynamic_identing" << "dynamic_ident";
    QTest::newRow("load identification shares the dynamic icon")
        << "load_identing" << "dynamic_ident";
    QTest::newRow("dragging") << "dragging" << "drag";
    // The state strings keep the controller's own spelling, so a corrected spelling would fall
    // through to "start".
    QTest::newRow("force control as the controller spells it") << "force_controling" << "start";
    QTest::newRow("program running") << "program_running" << "start";
    QTest::newRow("collaboration as the controller spells it")
        << "collabration_state" << "collaboration";
    QTest::newRow("demo") << "demo" << "demo_stop";
    QTest::newRow("demo running") << "demo_running" << "demo_stop";
    QTest::newRow("unknown state") << "warming_up" << "start";
    QTest::newRow("no state yet") << "" << "start";
    QTest::newRow("states are case sensitive") << "Idle" << "start";
}

void TestBodyTB::stateIcons()
{
    QFETCH(QString, state);
    QFETCH(QString, suffix);
    QCOMPARE(plova::BodyTB::stateIconSuffix(state), suffix);
}

void TestBodyTB::projectButtonNamesTheCurrentProject_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text");
    QTest::newRow("project of a controller") << "RC01/welding" << "Project: welding";
    QTest::newRow("scratch project") << "RC01/_temp" << "No Project";
    QTest::newRow("no project") << "" << "No Project";
    QTest::newRow("no controller part") << "welding" << "Project: welding";
    QTest::newRow("bare scratch project") << "_temp" << "No Project";
    QTest::newRow("trailing slash") << "RC01/" << "No Project";
    QTest::newRow("last part counts") << "a/b/c" << "Project: c";
}

void TestBodyTB::projectButtonNamesTheCurrentProject()
{
    QFETCH(QString, current);
    QFETCH(QString, text);
    QPushButton *button = m_station->button("btnProject");
    // Writing a different value first makes the second write a real change in every row, including
    // "" after cleanup emptied the node, so the button is always updated.
    setNode("plova.project.cur_project", "RC01/other");
    setNode("plova.project.cur_project", current);
    // Whole in the tooltip at once, on the button once the bar has made room for it.
    QCOMPARE(shownToolTip(button), text);
    QTRY_COMPARE(button->text(), text);
}

void TestBodyTB::projectButtonShowsTheEditorRootFirst()
{
    // Both nodes start away from the values the click writes, so each write is a change and emits
    // once.
    setNode(kRoot, "log");
    setNode("mestra.sidetree.cur_project", "project.tasks");
    QStringList writes;
    QObject context;
    for (const QString &path : {kRoot, QString("mestra.sidetree.cur_project")}) {
        // context is the receiver, so both connections end when the function returns, before the
        // captured writes list and path go out of scope.
        connect(doral::m(path), &doral::ModuleObject::changed, &context,
                [&writes, path](const QVariant &value, const QVariant &, QObject *sender) {
                    writes << path + "=" + value.toString()
                                  + (qobject_cast<plova::BodyTB *>(sender) ? " by body" : "");
                });
    }
    QTest::mouseClick(m_station->button("btnProject"), Qt::LeftButton);
    // The order is part of the check: the root is switched to the project module before the
    // editor's current project is set.
    QCOMPARE(writes, (QStringList{"mestra.sidetree.cur_root=project by body",
                                  "mestra.sidetree.cur_project=project.coder by body"}));
}

void TestBodyTB::alarmReportShowsOnTheLogButton_data()
{
    QTest::addColumn<QString>("level");
    // Only errors stay on the button; info and warning start the clearing timer.
    QTest::addColumn<bool>("clearsItself");
    QTest::newRow("info") << "info" << true;
    QTest::newRow("warning") << "warning" << true;
    QTest::newRow("error") << "error" << false;
}

void TestBodyTB::alarmReportShowsOnTheLogButton()
{
    QFETCH(QString, level);
    QFETCH(bool, clearsItself);
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    // "msg" false means no box and no verification.
    reportAndWait(log, {{"level", level}, {"title", "Joint 3 " + level}, {"msg", false}},
                  "Joint 3 " + level);
    QVERIFY(showsIcon(log, "log", level));
    QTimer *clear = m_station->timer("alarmClearTimer");
    QCOMPARE(clear->isActive(), clearsItself);
    // The interval is only checked when the timer runs, since an error leaves it stopped.
    if (clearsItself)
        QCOMPARE(clear->interval(), plova::BodyTB::AlarmClearMs);
    QVERIFY(m_questions.isEmpty());
    // After the round trip any verify request the station might have sent has arrived, so a count
    // of zero is final.
    roundTrip();
    QCOMPARE(m_sim->requestCount("system.alarm.verify"), 0);
}

void TestBodyTB::nonErrorAlarmClearsItselfAfterFiveSeconds()
{
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    reportAndWait(log, {{"level", "warning"}, {"title", "Door open"}}, "Door open");
    QVERIFY(!isCleared(log));
    // The timeout is three clearing intervals, leaving slack for a slow event loop without letting
    // the button stay filled forever.
    QTRY_VERIFY_WITH_TIMEOUT(isCleared(log), 3 * plova::BodyTB::AlarmClearMs);
}

void TestBodyTB::secondReportRestartsTheClearing()
{
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    QTimer *clear = m_station->timer("alarmClearTimer");
    reportAndWait(log, {{"level", "info"}, {"title", "first"}}, "first");
    // Waiting until less than half of the first interval is left puts the second report at least
    // half an interval after the first. With an interval of 5000 ms the second report comes when
    // under 2500 ms remain, and a restart moves the clearing at least 5000 ms past it.
    const int half = plova::BodyTB::AlarmClearMs / 2;
    QTRY_VERIFY_WITH_TIMEOUT(clear->remainingTime() < half, 2 * plova::BodyTB::AlarmClearMs);
    // Fixes the first run's deadline before the second report, so it can be compared with a
    // restarted timer.
    const QDeadlineTimer firstDue(clear->remainingTime(), Qt::PreciseTimer);
    reportAndWait(log, {{"level", "warning"}, {"title", "second"}}, "second");
    QVERIFY(clear->isActive());
    // At the moment the first clearing was due the log still shows the second report. The
    // event loop fires due timers in the order of their deadlines, so this check comes
    // before a restarted clearing however late the loop comes round.
    bool checked = false;
    bool clearedWhenFirstDue = true;
    QObject context;
    // The timer's deadline is the moment the first clearing would have fired had the second report
    // not restarted it.
    QTimer::singleShot(int(firstDue.remainingTime()), Qt::PreciseTimer, &context, [&] {
        checked = true;
        clearedWhenFirstDue = isCleared(log);
    });
    QTRY_VERIFY_WITH_TIMEOUT(checked, 2 * plova::BodyTB::AlarmClearMs);
    QVERIFY(!clearedWhenFirstDue);
    // Still running after the first deadline has passed, which only a restarted timer can be.
    QVERIFY(clear->isActive());
}

void TestBodyTB::errorStaysUntilDealtWith_data()
{
    QTest::addColumn<QString>("action");
    // The three ways an error ends: a double click on the log button, a later report that is not
    // an error, and a fresh connection.
    QTest::newRow("double click") << "double click";
    QTest::newRow("later non-error report") << "report";
    QTest::newRow("new connection") << "connection";
}

void TestBodyTB::errorStaysUntilDealtWith()
{
    QFETCH(QString, action);
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    QTimer *clear = m_station->timer("alarmClearTimer");
    // A pending clearing from an earlier report does not end the error either.
    reportAndWait(log, {{"level", "info"}, {"title", "before"}}, "before");
    reportAndWait(log, {{"level", "error"}, {"title", "Collision"}}, "Collision");
    // The error stopped the timer the earlier info report had started.
    QVERIFY(!clear->isActive());
    QVERIFY(showsIcon(log, "log", "error"));
    if (action == "double click") {
        // After these events the error is cleared at once, with no timer involved.
        QTest::mouseClick(log, Qt::LeftButton);
        QTest::mouseDClick(log, Qt::LeftButton);
        QTest::mouseRelease(log, Qt::LeftButton);
        QVERIFY(isCleared(log));
    } else if (action == "report") {
        reportAndWait(log, {{"level", "warning"}, {"title", "Speed limited"}}, "Speed limited");
        // The warning replaces the error and starts the clearing timer again, so the button clears
        // by itself.
        QVERIFY(clear->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(isCleared(log), 3 * plova::BodyTB::AlarmClearMs);
    } else {
        fixture::disconnect();
        // Losing the connection alone leaves the error shown; only the new connection clears it.
        QVERIFY(!isCleared(log));
        QVERIFY(fixture::connectTo(m_sim));
        QVERIFY(isCleared(log));
    }
}

void TestBodyTB::fieldsAReportLacksTakeTheirDefaults()
{
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    QTimer *clear = m_station->timer("alarmClearTimer");
    reportAndWait(log, {{"id", 1}, {"level", "warning"}, {"title", "Warm"}, {"msg", false}},
                  "Warm");
    // No level: an error; no title: the stand-in text; no "msg": on the button.
    QVERIFY(m_sim->notify("system.alarm.report", {{"id", 2}}));
    QTRY_COMPARE(log->text(), QString("Unknown alarm title"));
    QVERIFY(showsIcon(log, "log", "error"));
    // The report without a level counts as an error, which also stops the clearing the earlier
    // warning had started.
    QVERIFY(!clear->isActive());
    // After a report that asked for a box, one without "msg" asks nothing.
    QVERIFY(m_sim->reportAlarm({{"level", "info"}, {"title", "Boxed"}, {"msg", true}}));
    // A report asking for a box is counted once the hook has recorded its question.
    QTRY_COMPARE(m_questions.size(), 1);
    QVERIFY(m_sim->notify("system.alarm.report", {{"id", 9}, {"title", "Plain"}}));
    QTRY_COMPARE(log->text(), QString("Plain"));
    QCOMPARE(m_questions.size(), 1);
    roundTrip();
    // Only the boxed report was verified; the plain one after it asks nothing and verifies
    // nothing.
    QCOMPARE(m_sim->model()->verifiedAlarms().size(), 1);
}

void TestBodyTB::messageReportAsksThenVerifies_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("kind");
    QTest::newRow("info") << "info" << "info";
    QTest::newRow("warning") << "warning" << "warning";
    QTest::newRow("error") << "error" << "error";
    // This row leaves the level key out entirely rather than sending an empty string.
    QTest::newRow("no level is an error") << "" << "error";
}

void TestBodyTB::messageReportAsksThenVerifies()
{
    QFETCH(QString, level);
    QFETCH(QString, kind);
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    reportAndWait(log, {{"level", "warning"}, {"title", "Shown before"}}, "Shown before");
    QJsonObject alarm{{"id", 41}, {"title", "Check the gripper"}, {"msg", true}};
    // An empty row value means no level key is inserted, so the report arrives without one.
    if (!level.isEmpty())
        alarm.insert("level", level);
    QVERIFY(m_sim->notify("system.alarm.report", alarm));
    // The station verifies only after the auto-answer hook returned Ok, so waiting for the
    // verified id also waits for the question.
    QTRY_COMPARE(m_sim->model()->verifiedAlarms(), QVector<qint64>{41});
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions.first().kind, kind);
    QCOMPARE(m_questions.first().text, QString("Check the gripper"));
    QCOMPARE(m_questions.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(m_questions.first().defaultButton, QMessageBox::Ok);
    QCOMPARE(m_sim->requestCount("system.alarm.verify"), 1);
    // The verify request carries the alarm's id and nothing else.
    QCOMPARE(m_sim->requestLog().last().data, (QJsonObject{{"id", 41}}));
    // The log button keeps what it showed.
    QCOMPARE(log->text(), QString("Shown before"));
    QVERIFY(showsIcon(log, "log", "warning"));
}

// The log button needs no more than its icon and an ellipsis, whatever the title: the top
// menu's least width stays that of a short title, and squeezed to it the button shows the
// ellipsis beside the icon, with the whole title in its tooltip.
void TestBodyTB::longTitleGivesWay()
{
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    senk::TopMenu *top = m_station->host.topMenu;
    reportAndWait(log, {{"level", "error"}, {"title", "Door open"}}, "Door open");
    // Taken while the title is short; the long title must not raise it.
    const int least = top->minimumSizeHint().width();
    const QString title =
        QStringLiteral("Joint 4 torque beyond the collision threshold; ").repeated(5).left(200);
    QVERIFY(m_sim->reportAlarm({{"level", "error"}, {"title", title}}));
    QTRY_COMPARE(shownToolTip(log), title);
    QCOMPARE(top->minimumSizeHint().width(), least);

    QWidget *window = m_station->host.wgt();
    // Squeezing the window to its own least width squeezes the log button to its least width as
    // well.
    window->resize(window->minimumSizeHint().width(), window->height());
    QTRY_COMPARE(log->width(), log->minimumSizeHint().width());
    // At its least width the button shows only the ellipsis character beside the icon.
    QCOMPARE(log->text(), QString(QChar(0x2026)));
    QVERIFY(showsIcon(log, "log", "error"));
    window->resize(1024, window->height());
    QTRY_VERIFY(log->text().size() > 1);
    QVERIFY(log->text().endsWith(QChar(0x2026)));
    // Once widened, the text is a leading part of the title followed by the ellipsis.
    QVERIFY(title.startsWith(log->text().chopped(1)));
}

// An "&" in the controller's text is shown and marks no shortcut of the log button.
void TestBodyTB::ampersandInATitleShowsAsItIs()
{
    connectStation();
    QPushButton *log = m_station->button("btnLog");
    const QString title = QStringLiteral("Door&Gate open");
    QVERIFY(m_sim->reportAlarm({{"level", "warning"}, {"title", title}}));
    QTRY_COMPARE(shownToolTip(log), title);
    // A QPushButton shows a doubled "&" as a single one, so the text is compared with doubled
    // ampersands folded back.
    QTRY_COMPARE(log->text().replace(QLatin1String("&&"), QLatin1String("&")), title);
    // An empty mnemonic means the text defines no Alt shortcut.
    QVERIFY(QKeySequence::mnemonic(log->text()).isEmpty());
}

void TestBodyTB::singleClickShowsTheLogModuleAfterAPause()
{
    // Starts away from "log" so that the delayed navigation is a visible change.
    setNode(kRoot, "project");
    QPushButton *log = m_station->button("btnLog");
    QTimer *click = m_station->timer("singleClickTimer");
    QTest::mouseClick(log, Qt::LeftButton);
    // Not yet: a second click could still make it a double click.
    QCOMPARE(nodeText(kRoot), QString("project"));
    QVERIFY(click->isActive());
    QCOMPARE(click->interval(), plova::BodyTB::SingleClickMs);
    QTRY_COMPARE(nodeText(kRoot), QString("log"));
    QVERIFY(!click->isActive());
    // A plain click only navigates; it leaves the alarm text as it was.
    QCOMPARE(log->text(), QString("System ready."));
}

void TestBodyTB::doubleClickClearsTheAlarmAndCancelsTheClick()
{
    connectStation();
    setNode(kRoot, "project");
    QPushButton *log = m_station->button("btnLog");
    reportAndWait(log, {{"level", "warning"}, {"title", "Door open"}}, "Door open");
    QTest::mouseClick(log, Qt::LeftButton);
    QVERIFY(m_station->timer("singleClickTimer")->isActive());
    QTest::mouseDClick(log, Qt::LeftButton);
    QTest::mouseRelease(log, Qt::LeftButton);
    QVERIFY(isCleared(log));
    // The pending click is dropped, so nothing navigates; the clearing timer runs on.
    QVERIFY(!m_station->timer("singleClickTimer")->isActive());
    QCOMPARE(nodeText(kRoot), QString("project"));
    QVERIFY(m_station->timer("alarmClearTimer")->isActive());
}

void TestBodyTB::controllerAnswerSetsTheFrameWithoutEcho()
{
    // Set before connecting, so the station's first frame request is answered with these names.
    m_sim->setReply(kGetFrame, 0, {{"tool_name", "gripper"}, {"wobj_name", "table"}});
    QSignalSpy toolChanged(doral::m("plova.body.tool"), &doral::ModuleObject::changed);
    connectStation();
    QTRY_COMPARE(m_station->button("btnTool")->text(), QString("gripper"));
    QCOMPARE(m_station->button("btnWobj")->text(), QString("table"));
    QCOMPARE(nodeText("plova.body.wobj"), QString("table"));
    // Exactly one change, made by the body itself.
    QCOMPARE(toolChanged.count(), 1);
    QCOMPARE(toolChanged.first().at(2).value<QObject *>(), m_station->body);
    roundTrip();
    QCOMPARE(m_sim->requestCount(kGetFrame), 1);
    // The body's own write from the controller's answer is not sent back as a set request.
    QCOMPARE(m_sim->requestCount(kSetFrame), 0);
}

void TestBodyTB::menuChoiceSendsOneRequestWithBothNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QJsonObject>("sent");
    QTest::newRow("tool") << "tool" << "btnTool" << "gripper"
                          << QJsonObject{{"tool_name", "gripper"}, {"wobj_name", "wobj0"}};
    QTest::newRow("work object") << "wobj" << "btnWobj" << "table"
                                 << QJsonObject{{"tool_name", "tool0"}, {"wobj_name", "table"}};
}

void TestBodyTB::menuChoiceSendsOneRequestWithBothNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(QString, choice);
    QFETCH(QJsonObject, sent);
    connectStation();
    // Puts the choice into the project's record list, so the menu offers it as an entry.
    setNode("plova.project." + kind + "._list.#0.name", choice);
    QPushButton *anchor = m_station->button(button);
    QTest::mouseClick(anchor, Qt::LeftButton);
    TWMenu *menu = m_station->body->twMenu();
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->currentName(), anchor->text());
    QPushButton *entry = nullptr;
    for (QPushButton *b : menu->findChildren<QPushButton *>()) {
        // If several entries show the same text, the last one found is clicked.
        if (b->text() == choice)
            entry = b;
    }
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    QCOMPARE(anchor->text(), choice);
    QCOMPARE(nodeText("plova.body." + kind), choice);
    // QTRY waits for the first request; the round trip then proves no second one follows.
    QTRY_COMPARE(m_sim->requestCount(kSetFrame), 1);
    roundTrip();
    QCOMPARE(m_sim->requestCount(kSetFrame), 1);
    QCOMPARE(m_sim->stored(kGetFrame), sent);
}

void TestBodyTB::choosingTheCurrentNameSendsNothing()
{
    connectStation();
    // The current name is placed among the system records, so the menu offers it as an entry.
    setNode("plova.project.tool.system_list.#0.name", "tool0");
    QSignalSpy selected(m_station->body->twMenu(), &TWMenu::selected);
    QTest::mouseClick(m_station->button("btnTool"), Qt::LeftButton);
    TWMenu *menu = m_station->body->twMenu();
    QPushButton *current = nullptr;
    for (QPushButton *b : menu->findChildren<QPushButton *>()) {
        if (b->text() == "tool0")
            current = b;
    }
    QVERIFY(current);
    QTest::mouseClick(current, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
    // Choosing the name already shown closes the menu without emitting selected, so nothing is
    // sent.
    QCOMPARE(selected.count(), 0);
    roundTrip();
    QCOMPARE(m_sim->requestCount(kSetFrame), 0);
}

void TestBodyTB::changeByAnotherSubsystemIsSent()
{
    connectStation();
    QObject toolPage;
    // A changer that is not the body stands for another subsystem, and its write is sent to the
    // controller.
    setNode("plova.body.wobj", "conveyor", &toolPage);
    QCOMPARE(m_station->button("btnWobj")->text(), QString("conveyor"));
    QTRY_COMPARE(m_sim->requestCount(kSetFrame), 1);
    QCOMPARE(m_sim->stored(kGetFrame),
             (QJsonObject{{"tool_name", "tool0"}, {"wobj_name", "conveyor"}}));
}

void TestBodyTB::frameMenuListsSystemThenProjectRecords()
{
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    // Empties the node first, so the import below builds the lists from nothing.
    root->set(nullptr, "plova.project.wobj", QVariant(), false);
    doral::m("plova.project.wobj")
        ->importFromJson(nullptr, QJsonDocument::fromJson(R"({
            "system_list": [{"name": "wobj0"}],
            "_list": [{"name": "table"}, {"id": 2}, {"name": "table"}]})")
                                      .object());
    QTest::mouseClick(m_station->button("btnWobj"), Qt::LeftButton);
    TWMenu *menu = m_station->body->twMenu();
    // System records come before project records; a record without a name gives an empty entry,
    // and duplicate names are both kept.
    QCOMPARE(menu->names(), (QStringList{"wobj0", "table", "", "table"}));
    QCOMPARE(menu->currentName(), QString("wobj0"));
    QCOMPARE(menu->findChildren<QPushButton *>().size(), 4);
    root->remove(nullptr, "plova.project.wobj");
}

void TestBodyTB::frameMenuRowsAndScrolling_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("three names") << 3 << 3;
    QTest::newRow("nine names") << 9 << 9;
    // Rows stop at TWMenu::MaxVisibleRows, nine here; twelve names give nine rows and a scroll
    // bar.
    QTest::newRow("twelve names scroll") << 12 << 9;
    QTest::newRow("no names") << 0 << 0;
}

void TestBodyTB::frameMenuRowsAndScrolling()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString("tool%1").arg(i);
    TWMenu menu;
    QWidget anchor;
    anchor.show();
    menu.setNames(names, "tool0");
    menu.showCentredBelow(&anchor);
    // Each row is 36 high and the popup 120 wide: 3 names give 120×108, 12 names 120×324, and no
    // names a height of 0.
    QCOMPARE(menu.size(), QSize(120, 36 * rows));
    QCOMPARE(menu.findChildren<QPushButton *>().size(), count);
    auto *area = menu.findChild<QScrollArea *>("scrollArea");
    QVERIFY(area);
    // Dragging scrolls: a gesture is grabbed on the viewport.
    QVERIFY(QScroller::grabbedGesture(area->viewport()) != Qt::GestureType(0));
    QVERIFY(menu.styleSheet().contains("QPushButton"));
    // Names beyond the ninth row lie below the popup until it scrolls to them (once the
    // popup has laid its column out to its width).
    auto *grid = qobject_cast<QGridLayout *>(area->widget()->layout());
    // An empty menu has no last entry to look up, so the checks end here.
    if (count == 0)
        return;
    QWidget *last = grid->itemAtPosition(count - 1, 0)->widget();
    QTRY_COMPARE(last->width(), area->viewport()->width());
    // The content is at least the viewport's height and otherwise 36 per name, so 12 names need
    // 432 inside a 324 viewport.
    QTRY_COMPARE(area->widget()->height(), qMax(36 * count, area->viewport()->height()));
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, count > TWMenu::MaxVisibleRows);
    // True only when the last entry lies wholly inside the viewport.
    const auto seen = [area, last] {
        return area->viewport()->rect().contains(
            QRect(last->mapTo(area->viewport(), QPoint(0, 0)), last->size()));
    };
    QCOMPARE(seen(), count <= TWMenu::MaxVisibleRows);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(seen());
}

void TestBodyTB::longNamesAreCutAtTheirEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("4 characters") << "tcp1" << false;
    QTest::newRow("30 characters") << "vacuum_gripper_with_long_cups2" << true;
}

void TestBodyTB::longNamesAreCutAtTheirEnd()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    // Guards the data rows, so each row really is the short or the long case the checks assume.
    QCOMPARE(name.size(), cut ? 30 : 4);
    const auto checkText = [&](QPushButton *button, int room) {
        QCOMPARE(shownToolTip(button), name);
        // The shown text never needs more width than room allows.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= room);
        if (!cut) {
            QCOMPARE(button->text(), name);
            return;
        }
        // Cut at the end: the name's start, then an ellipsis.
        QVERIFY(button->text().endsWith(QChar(0x2026)));
        QVERIFY(button->text().size() > 1);
        QVERIFY(name.startsWith(button->text().chopped(1)));
    };

    // Every entry of the menu stays within the popup; the short name keeps its place.
    TWMenu menu;
    QWidget anchor;
    anchor.show();
    menu.setNames({"tool0", name}, "tool0");
    menu.showCentredBelow(&anchor);
    QWidget *content = menu.findChild<QWidget *>("wgtContent");
    // Waits for the first layout, which sets the content and entry widths.
    QTRY_COMPARE(content->width(), menu.width());
    auto *grid = qobject_cast<QGridLayout *>(content->layout());
    for (int row = 0; row < 2; ++row) {
        auto *entry = qobject_cast<QPushButton *>(grid->itemAtPosition(row, 0)->widget());
        QTRY_COMPARE(entry->width(), menu.width());
        QVERIFY(menu.rect().contains(QRect(entry->mapTo(&menu, QPoint(0, 0)), entry->size())));
        if (row == 0)
            QCOMPARE(entry->text(), QString("tool0"));
        else
            checkText(entry, entry->width());
    }

    // On the top bar the name shares the fixed width with the icon, which stays: the
    // style's 6 em (six lines of the button's font, so that a larger font zoom widens it)
    // are the contents' width (the padding of 12 lies outside them).
    QPushButton *tool = m_station->button("btnTool");
    // With a font 16 pixels high the contents are 96 wide and the button 96 + 24 = 120, leaving 96
    // − 22 = 74 pixels for the text beside the icon.
    const int contents = 6 * tool->fontMetrics().height();
    QTRY_COMPARE(tool->width(), contents + 2 * 12);
    setNode("plova.body.tool", name);
    // A long name does not widen the button.
    QCOMPARE(tool->width(), contents + 2 * 12);
    QVERIFY(!tool->icon().isNull());
    // The icon of 18 with its spacing of 4 beside the text.
    checkText(tool, contents - 18 - 4);
}

void TestBodyTB::frameMenuShowsOnlyTheLatestNames()
{
    TWMenu menu;
    QWidget anchor;
    anchor.show();
    // The duplicate name gives a button of its own, so three names make three buttons.
    menu.setNames({"tool0", "tool0", "gripper"}, "tool0");
    menu.showCentredBelow(&anchor);
    QCOMPARE(menu.findChildren<QPushButton *>().size(), 3);
    menu.close();
    menu.setNames({"wobj0", "table"}, "table");
    menu.showCentredBelow(&anchor);
    // Flushes deferred deletions, so any widgets of the first list that were scheduled for
    // deletion are gone before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    auto *grid = qobject_cast<QGridLayout *>(menu.findChild<QWidget *>("wgtContent")->layout());
    for (int i = 0; i < grid->count(); ++i)
        texts << qobject_cast<QPushButton *>(grid->itemAt(i)->widget())->text();
    QCOMPARE(texts, (QStringList{"wobj0", "table"}));
    QCOMPARE(menu.findChildren<QPushButton *>().size(), 2);
    QSignalSpy selected(&menu, &TWMenu::selected);
    QTest::mouseClick(qobject_cast<QPushButton *>(grid->itemAt(0)->widget()), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toString(), QString("wobj0"));
    QVERIFY(!menu.isVisible());
}

void TestBodyTB::frameMenuIsCentredBelowItsAnchor()
{
    QWidget window;
    auto *anchor = new QWidget(&window);
    // The anchor is 88 wide, and the menu's fixed width is 120.
    anchor->setGeometry(200, 10, 88, 42);
    window.show();
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    TWMenu menu;
    menu.setNames({"tool0"}, "tool0");
    menu.showCentredBelow(anchor);
    // Centring shifts the menu left by (120 − 88) / 2 = 16, and it sits one pixel below the
    // anchor's bottom edge at 42.
    QCOMPARE(menu.pos(), QPoint(corner.x() - 16, corner.y() + 42 + 1));
    TWMenu unanchored;
    // Without an anchor the menu is not shown at all.
    unanchored.showCentredBelow(nullptr);
    QVERIFY(!unanchored.isVisible());
}

void TestBodyTB::homeMenuShowsSixModules()
{
    HomeMenu *menu = m_station->body->homeMenu();
    QVERIFY(menu);
    // The menu has no parent and opens as a window of its own.
    QCOMPARE(menu->parent(), static_cast<QObject *>(nullptr));
    menu->show();
    QStringList visible;
    for (QToolButton *button : menu->findChildren<QToolButton *>()) {
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!button->icon().isNull());
        if (button->isVisible())
            visible << button->text();
    }
    QCOMPARE(visible, (QStringList{"Project", "Robot", "Diagnosis", "Demo", "Option", "Help"}));
    // Its move button exists but stays hidden, so only the six listed are visible.
    QVERIFY(menu->findChild<QToolButton *>("tbtnMove")->isHidden());
    QCOMPARE(menu->size(), QSize(660, 106));
    menu->close();
}

void TestBodyTB::homeMenuButtonSelectsItsModuleAndCloses_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("root");
    QTest::newRow("project") << "tbtnProject" << "project";
    QTest::newRow("robot") << "tbtnRobot" << "robot";
    QTest::newRow("diagnosis") << "tbtnLog" << "log";
    QTest::newRow("demo") << "tbtnDemo" << "demo";
    QTest::newRow("option") << "tbtnOption" << "option";
    QTest::newRow("help") << "tbtnHelp" << "help";
}

void TestBodyTB::homeMenuButtonSelectsItsModuleAndCloses()
{
    QFETCH(QString, button);
    QFETCH(QString, root);
    // "none" differs from every row's target, so each click makes one change.
    setNode(kRoot, "none");
    HomeMenu *menu = m_station->body->homeMenu();
    QTest::mouseClick(m_station->button("btnHome"), Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QSignalSpy changed(doral::m(kRoot), &doral::ModuleObject::changed);
    QTest::mouseClick(menu->findChild<QToolButton *>(button), Qt::LeftButton);
    QCOMPARE(nodeText(kRoot), root);
    QCOMPARE(changed.count(), 1);
    // The write comes from the menu itself, not the body.
    QCOMPARE(changed.first().at(2).value<QObject *>(), menu);
    QVERIFY(!menu->isVisible());
}

void TestBodyTB::homeButtonOpensTheMenuBelowIt()
{
    QPushButton *home = m_station->button("btnHome");
    QTest::mouseClick(home, Qt::LeftButton);
    HomeMenu *menu = m_station->body->homeMenu();
    QVERIFY(menu->isVisible());
    const QPoint corner = home->mapToGlobal(QPoint(0, 0));
    // One pixel right of the home button's left edge and one below its bottom edge.
    QCOMPARE(menu->pos(), QPoint(corner.x() + 1, corner.y() + home->height() + 1));
    menu->close();
}

void TestBodyTB::quickButtonOpensAndClosesTheMonitorWindow()
{
    QPushButton *quick = m_station->button("btnQuick1");
    QWidget *monitor = m_station->monitor->wgt();
    QVERIFY(!monitor->isVisible());
    QTest::mouseClick(quick, Qt::LeftButton);
    QVERIFY(monitor->isVisible());
    // The monitor becomes a dialog window owned by the host window, and each click toggles it.
    QCOMPARE(monitor->parentWidget(), m_station->host.wgt());
    QVERIFY(monitor->isWindow());
    QCOMPARE(monitor->windowType(), Qt::Dialog);
    QTest::mouseClick(quick, Qt::LeftButton);
    QVERIFY(!monitor->isVisible());
    QTest::mouseClick(quick, Qt::LeftButton);
    QVERIFY(monitor->isVisible());
}

void TestBodyTB::quickButtonIconComesFromTheNode_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("file that exists") << "quick.png" << true;
    QTest::newRow("file that does not exist") << "missing.png" << false;
    QTest::newRow("no path") << "" << false;
}

void TestBodyTB::quickButtonIconComesFromTheNode()
{
    QFETCH(QString, path);
    QFETCH(bool, fromFile);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    // Written in the working directory, where the relative path in the "file that exists" row
    // finds it.
    QVERIFY(picture.save("quick.png"));
    // The station is destroyed before the node is written, so no live body sees the change; the
    // new Station then takes the icon from the cache alone.
    m_station.reset();
    setNode("plova.body.quick1.icon", path);
    QObject page;
    // The cache carries the icon into the next start.
    QVERIFY(doral::ModuleManager::exportToJson(&page, "plova.body", "./cache/plova/body.json"));
    // The old station was already reset to null, so two Hosts never exist at once under the same
    // registered name.
    m_station.reset(new Station);
    QPushButton *quick = m_station->button("btnQuick1");
    if (fromFile)
        QCOMPARE(iconImage(quick->icon()), iconImage(QIcon(path)));
    else
        QVERIFY(showsIcon(quick, "body", "monitor"));
}

void TestBodyTB::idleClosesThePanelAndShowsTheProject()
{
    // Reaching Idle in the Station constructor has already hidden the side bar and shown the
    // project module.
    QVERIFY(m_station->host.sideBar->isHidden());
    QCOMPARE(nodeText(kRoot), QString("project"));
}

void TestBodyTB::panelButtonTogglesTheSideBar()
{
    QPushButton *panel = m_station->button("btnPanel");
    QTest::mouseClick(panel, Qt::LeftButton);
    QVERIFY(m_station->host.sideBar->isVisible());
    QTest::mouseClick(panel, Qt::LeftButton);
    QVERIFY(m_station->host.sideBar->isHidden());
}

void TestBodyTB::bodyNodeComesBackFromTheCache()
{
    connectStation();
    setNode("plova.project.tool._list.#0.name", "gripper");
    QTest::mouseClick(m_station->button("btnTool"), Qt::LeftButton);
    // Chooses gripper through the menu, as a user would, so the change goes through the body.
    for (QPushButton *b : m_station->body->twMenu()->findChildren<QPushButton *>()) {
        if (b->text() == "gripper")
            QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(nodeText("plova.body.tool"), QString("gripper"));
    fixture::disconnect();
    // Destroying the station writes the body node to the cache file read below.
    m_station.reset();
    QFile cache("cache/plova/body.json");
    QVERIFY(cache.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(cache.readAll()).object();
    QCOMPARE(stored.value("tool").toString(), QString("gripper"));
    QCOMPARE(stored.value("wobj").toString(), QString("wobj0"));
    // The quick button's page keeps its value, which no test here changes.
    QCOMPARE(stored.value("quick1").toObject().value("page").toString(),
             QString("log.log_timeline"));
    // Another start: the template first, the cached copy over it.
    setNode("plova.body.tool", "tool0");
    m_station.reset(new Station);
    QCOMPARE(nodeText("plova.body.tool"), QString("gripper"));
    QCOMPARE(m_station->button("btnTool")->text(), QString("gripper"));
    // The node's value is the body object itself once the new station is up.
    QCOMPARE(doral::m("plova.body")->get().value<QObject *>(), m_station->body);
    doral::ModuleManager::rootMobj()->remove(nullptr, "plova.project.tool");
}

void TestBodyTB::detachRemovesTheTopMenuItems()
{
    connectStation();
    senk::TopMenu *topMenu = m_station->host.topMenu;
    // The QPointer turns null when the button is deleted, which the check after startDetach relies
    // on.
    QPointer<QPushButton> log = m_station->button("btnLog");
    m_station->host.startDetach();
    QVERIFY(topMenu->itemNames().isEmpty());
    QVERIFY(!log);
    // Reports and connections after detach find no button and leave everything alone.
    QVERIFY(m_sim->reportAlarm({{"level", "warning"}, {"title", "late"}, {"msg", true}}));
    roundTrip();
    QVERIFY(m_questions.isEmpty());
    // Called with the button gone; the test passes only if this returns normally.
    m_station->body->clearLogAlarm();
}

// Creates the application the widget tests need and runs each private slot as a test; the moc
// include supplies the code for the Q_OBJECT class in this file.
QTEST_MAIN(TestBodyTB)
#include "tst_bodytb.moc"
