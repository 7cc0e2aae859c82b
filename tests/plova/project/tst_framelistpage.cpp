// The tool, work-object and user-frame pages as the project module makes them, against
// rcsim and a real rsync service: the steps each edit choice chains in, the body's current
// tool and work object following a rename, names, the result pane and the rows, the user
// frame's identity and removal, a change made offline, over an unreadable file, with a build
// folder that cannot be written or with the link lost during the push, and the exchange of
// records as XML.

#include "controllerfixture.h"
#include "forgetproject.h"
#include "iorecords.h"
#include "rsyncdaemon.h"

#include "frame/bodytb.h"
#include "language/knhelper.h"
#include "project/guideproject.h"
#include "project/toolguidepage.h"
#include "project/userframeguidepage.h"
#include "project/wobjguidepage.h"
#include "rcsim/commands/projectstatecommands.h"
#include "rcsim/simulator.h"
#include "wizards/checktable.h"
#include "wizards/imexportwizard.h"

#include "../reviewlook.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>
#include <senk/topmenu.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

using iorecords::node;
using plova::FrameListPage;

namespace {

// Command whose count on the simulator is the sign that a push reached the controller; tests that
// expect no push prove the count is still zero only after roundTrip.
const QString Reload = QStringLiteral("project.reload");
// Command whose data carries the current names under tool_name or wobj_name; lastData reads the
// member a row names.
const QString SetCurrent = QStringLiteral("robot.frame.set_current");

// Builds the fields shared by every record kind: id 0, method 3, position (1, 2, 3), Euler (10,
// 20, 30) and quaternion (1, 0, 0, 0). toolRowsAndResultPane expects exactly these values in the
// result pane, as "Position: (x: 1.00, y: 2.00, z: 3.00)mm", so a change here changes that text.
QJsonObject frameRecord(const QString &name, bool calibrated = false)
{
    return {{"id", 0},
            {"name", name},
            {"description", ""},
            {"method", 3},
            {"calibrated", calibrated},
            {"frame", QJsonObject{{"pos", QJsonObject{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}}},
                                  {"ori", QJsonObject{{"euler", QJsonObject{{"a", 10.0},
                                                                            {"b", 20.0},
                                                                            {"c", 30.0}}},
                                                      {"quaternion",
                                                       QJsonObject{{"q1", 1.0},
                                                                   {"q2", 0.0},
                                                                   {"q3", 0.0},
                                                                   {"q4", 0.0}}}}}}}};
}

// A tool record held by the robot and not identified; toolRowsAndResultPane overrides robhold and
// identified to get the External and identified rows.
QJsonObject tool(const QString &name, bool calibrated = false)
{
    QJsonObject record = frameRecord(name, calibrated);
    record.insert("robhold", true);
    record.insert("identified", false);
    return record;
}

// related goes in unchanged as a uuid string, "-" or a number, so
// workObjectsShowAndStoreTheirFrame can feed each form the page must read.
QJsonObject wobj(const QString &name, const QJsonValue &related)
{
    QJsonObject record = frameRecord(name);
    record.insert("robhold", false);
    record.insert("movable", true);
    record.insert("related_frame", related);
    return record;
}

// The uuid is stored as given; userFrameGetsAStableUuid passes an empty one to stand for a frame
// that has none yet.
QJsonObject userFrame(const QString &name, const QString &uuid)
{
    QJsonObject record = frameRecord(name);
    record.insert("uuid", uuid);
    return record;
}

// The body with its top menu, whose tool and work-object buttons tell the controller the
// current ones.
struct Body {
    // Declared before topMenu so it exists when topMenu takes it as parent; the window then
    // deletes the menu, which is why topMenu is a bare pointer.
    QWidget window;
    senk::TopMenu *topMenu = new senk::TopMenu(&window);
    // Destroyed before window, so the body runs to Detached while its top menu still exists.
    plova::BodyTB body;

    // Idle is needed before the body reacts to plova.body.tool and plova.body.wobj;
    // currentFrameChangesReachTheController relies on that.
    Body() { body.runToState(senk::BModule::Idle); }
    ~Body() { body.runToState(senk::BModule::Detached); }
};

// Runs a function when the next "Synchronizing..." dialog shows.
class OnSyncDialog : public QObject
{
public:
    // The filter is installed on the application, so it sees Show events of every object,
    // including dialogs created later by the push.
    explicit OnSyncDialog(std::function<void()> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter in the destructor keeps a finished test's lambda, and what it captured,
    // from running in a later one.
    ~OnSyncDialog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a QProgressDialog's Show counts, and only while an action is left, so the action
        // runs once at most.
        if (event->type() == QEvent::Show && m_action && qobject_cast<QProgressDialog *>(watched)) {
            // The action is taken out and cleared before it runs, so a dialog shown from inside it
            // cannot run it a second time.
            const auto action = std::move(m_action);
            m_action = nullptr;
            action();
        }
        // Returning false lets the dialog show as usual; the filter only watches.
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Each test starts from a fresh rsync daemon, guide project and simulator built in init and
// dropped in cleanup, and drives the pages through their buttons and wizard fields found by object
// name.
class TestFrameListPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editChoicesChainTheirSteps_data();
    void editChoicesChainTheirSteps();
    void previousThenOtherChoicesRunTheNewChain();
    void renamingTheCurrentRecordRenamesItInTheBody_data();
    void renamingTheCurrentRecordRenamesItInTheBody();
    void removingTheCurrentToolFallsBackToTool0();
    void currentFrameChangesReachTheController_data();
    void currentFrameChangesReachTheController();
    void nameChecksAllowOnlyTheRecordsOwnName_data();
    void nameChecksAllowOnlyTheRecordsOwnName();
    void toolRowsAndResultPane();
    void toolStepOpensWithTheRecordsChoices();
    void toolBarFollowsModeAndLoadStep();
    void workObjectsShowAndStoreTheirFrame_data();
    void workObjectsShowAndStoreTheirFrame();
    void newWorkObjectDefaults();
    void userFrameGetsAStableUuid();
    void removingAUserFrameNamesItsWorkObjects();
    void offlineCommitStaysStaleUntilPushed();
    void unreadableRecordFileIsKeptAside();
    void unwritableBuildFolderPushesNothing_data();
    void unwritableBuildFolderPushesNothing();
    void linkLostDuringThePushLeavesTheChangeStale();
    void exchangeAsXml_data();
    void exchangeAsXml();
    void grabsForReview_data();
    void grabsForReview();

private:
    // Searches the project's submodules for the page whose list kind matches; returns null for an
    // unknown kind.
    FrameListPage *page(const QString &kind) const;
    // Looks only in the page's own widget; a missing name gives null, and callers click at once
    // without a check.
    QPushButton *button(FrameListPage *page, const char *name) const
    {
        return page->wgt()->findChild<QPushButton *>(QLatin1String(name));
    }
    template <typename T>
    T *field(FrameListPage *page, const char *name) const
    {
        return page->currentWizard()->findChild<T *>(QLatin1String(name));
    }
    // Checking one radio button unchecks its group's others, so a single call replaces the
    // previous choice.
    void check(FrameListPage *page, const char *radio)
    {
        field<QRadioButton>(page, radio)->setChecked(true);
    }
    // Fills a kind's list as if loaded from its file.
    void fill(const QString &kind, const QJsonArray &records);
    // The selected row decides which record btnEdit and btnRemove act on and what the result pane
    // shows.
    void select(FrameListPage *page, int row) { page->table()->selectRow(row); }
    // Expects an item at row and column; an empty cell without an item would crash here.
    QString cell(FrameListPage *page, int row, int column) const
    {
        return page->table()->item(row, column)->text();
    }
    QStringList names(const QString &kind) const;
    // Adds a record named name without calibration through the page.
    void addRecord(FrameListPage *page, const QString &name);
    // A request of the test's own that the controller has answered: every request sent
    // before it has arrived.
    bool roundTrip();
    // Data of the last request with that command, or an empty object when there is none.
    QJsonObject lastData(const QString &cmd) const;

    // Gives the station's workspace, the controller's remote folder and a scratch folder; a fresh
    // one per test.
    std::unique_ptr<RsyncDaemon> m_daemon;
    std::unique_ptr<plova::GuideProject> m_project;
    // Owned here and deleted in cleanup after the link is closed.
    rcsim::Simulator *m_sim = nullptr;
    // Texts of the questions answered in place of message boxes, in order; cleared by init.
    QStringList m_asked;
    // Returned for every question; tests set Cancel before an action to refuse it, and init sets
    // Ok again.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

// The auto answer stays for the whole run; its lambda reads m_answer at each question, so a test
// can change the reply between clicks.
void TestFrameListPage::initTestCase()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &, const QString &text, QMessageBox::StandardButtons,
               QMessageBox::StandardButton) {
            m_asked.append(text);
            return m_answer;
        });
}

// The workspace setting and the body's tool0 and wobj0 are set before the project starts, so the
// project works in this test's daemon workspace and the body has names for the removal fallback.
void TestFrameListPage::init()
{
    m_asked.clear();
    m_answer = QMessageBox::Ok;
    m_daemon.reset(new RsyncDaemon);
    mestra::SettingManager::set(QStringLiteral("workspace"), m_daemon->workspace());
    node("plova.body.tool")->set(this, QStringLiteral("tool0"));
    node("plova.body.wobj")->set(this, QStringLiteral("wobj0"));
    m_project.reset(new plova::GuideProject);
    m_project->runToState(senk::BModule::Idle);
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    // The simulator's project path and id are set before connecting; with id RC1 and project proj,
    // the station's current project becomes "RC1/proj".
    rcsim::setCurrentProject(m_sim->model(), QStringLiteral("/hmi/proj/_build/proj.prj"));
    m_sim->setId(QStringLiteral("RC1"));
    QVERIFY(fixture::connectTo(m_sim));
    // Connecting and the pull that follows may take long under load, hence the 10-second limit.
    QTRY_COMPARE_WITH_TIMEOUT(node("plova.project.cur_project")->getString(),
                              QStringLiteral("RC1/proj"), 10000);
    // Pushes need a pull on this connection; the station's own may have failed under load.
    QVERIFY(KNHelper::instance()->pullWorkspace(true, false));
    // The connection makes the station an operator; an administrator edits the frames.
    node("mestra.r.level")->set(this, 2);
}

// The link is closed before the simulator is deleted, and the project runs to Detached before it
// is destroyed; the daemon and its folders go after them.
void TestFrameListPage::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    if (m_project)
        m_project->runToState(senk::BModule::Detached);
    m_project.reset();
    m_daemon.reset();
    forgetProject(this);
}

// Returns the first match, so the project is expected to hold one page per kind.
FrameListPage *TestFrameListPage::page(const QString &kind) const
{
    for (senk::BModule *module : m_project->submodules()) {
        auto *page = qobject_cast<FrameListPage *>(module);
        if (page && page->listDef().kind == kind)
            return page;
    }
    return nullptr;
}

// Goes through the list node, not the page; the page's table follows the node, so tests read cells
// right after filling.
void TestFrameListPage::fill(const QString &kind, const QJsonArray &records)
{
    node("plova.project." + kind + "._list")->importFromJson(this, records);
}

// Names in list order, as the node holds them; tests compare this order after imports and adds.
QStringList TestFrameListPage::names(const QString &kind) const
{
    QStringList result;
    for (const doral::ModuleObject *record : node("plova.project." + kind + "._list")->cmobjs())
        result.append(record->cmobj(QStringLiteral("name"))->getString());
    return result;
}

// rdbNC skips calibration and, for a tool, rdbNI skips the load step, so Next commits the record
// at once and the page returns to idle.
void TestFrameListPage::addRecord(FrameListPage *page, const QString &name)
{
    button(page, "btnAdd")->click();
    field<QLineEdit>(page, "edtName")->setText(name);
    check(page, "rdbNC");
    if (page->listDef().kind == QLatin1String("tool"))
        check(page, "rdbNI");
    button(page, "btnNext")->click();
}

// Counts the probe before sending it and waits until the simulator has counted one more; false
// when the request cannot be sent or the wait times out.
bool TestFrameListPage::roundTrip()
{
    const QString probe = QStringLiteral("system.state.get_motor");
    const int before = m_sim->requestCount(probe);
    // A request the station refuses to send gives false at once rather than waiting.
    if (!mestra::ControllerManager::instance()->request(probe))
        return false;
    // Uses qWaitFor's default limit; the lambda captures before and probe by reference, both alive
    // until it returns.
    return QTest::qWaitFor([&] { return m_sim->requestCount(probe) > before; });
}

// The whole log is scanned and a later match overwrites an earlier one, so the newest data wins.
QJsonObject TestFrameListPage::lastData(const QString &cmd) const
{
    QJsonObject data;
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd == cmd)
            data = request.data;
    }
    return data;
}

// Tool rows are the three calibration choices crossed with the three load choices; work objects
// and user frames have no load choice.
void TestFrameListPage::editChoicesChainTheirSteps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("calibration");
    QTest::addColumn<QString>("load"); // empty: the kind has no load step
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title"); // of the first step

    const struct
    {
        const char *radio;
        const char *state;
    } calibrations[] = {{"rdbCN", "calibrate"}, {"rdbCM", "input_calibration"}, {"rdbNC", ""}},
      loads[] = {{"rdbIN", "load"}, {"rdbIM", "input_load"}, {"rdbNI", ""}};
    for (const auto &calibration : calibrations) {
        for (const auto &load : loads) {
            QStringList steps;
            // Calibration comes before load, so rdbCN with rdbIM gives the steps calibrate then
            // input_load.
            for (const char *state : {calibration.state, load.state}) {
                if (*state)
                    steps.append(QLatin1String(state));
            }
            const QString first = steps.value(0);
            // The title belongs to the first step; once calibrate and input_calibration are ruled
            // out, only a load state is left, so rdbNC with rdbIN expects "Identify Load for Tool:
            // tool1".
            const QString title = first == QLatin1String("calibrate")
                                      ? "Calibrate Tool: tool1"
                                  : first == QLatin1String("input_calibration")
                                      ? "Input Callibrate Tool: tool1"
                                  : first.isEmpty() ? ""
                                                    : "Identify Load for Tool: tool1";
            // Row names such as "tool rdbCN rdbIN" combine the two radios.
            QTest::newRow(qPrintable(QStringLiteral("tool %1 %2").arg(calibration.radio,
                                                                     load.radio)))
                << "tool" << calibration.radio << load.radio << steps << title;
        }
    }
    // An empty load column tells the test to leave the load choice alone.
    QTest::newRow("wobj rdbCN") << "wobj" << "rdbCN" << "" << QStringList{"calibrate"}
                                << "Calibrate Wobj: wobj1";
    QTest::newRow("wobj rdbCM") << "wobj" << "rdbCM" << "" << QStringList{"input_calibration"}
                                << "Input Callibrate WorkObject: wobj1";
    QTest::newRow("wobj rdbNC") << "wobj" << "rdbNC" << "" << QStringList() << "";
    QTest::newRow("user frame rdbCN")
        << "user_frame" << "rdbCN" << "" << QStringList{"calibrate"}
        << "Calibrate User Frame: userframe1";
    QTest::newRow("user frame rdbCM")
        << "user_frame" << "rdbCM" << "" << QStringList{"input_calibration"}
        << "Input Callibrate UserFrame: userframe1";
    QTest::newRow("user frame rdbNC") << "user_frame" << "rdbNC" << "" << QStringList() << "";
}

// A new record through the page: each chosen step is entered with its own wizard, and Next
// on the last one commits the record and pushes it.
void TestFrameListPage::editChoicesChainTheirSteps()
{
    QFETCH(QString, kind);
    QFETCH(QString, calibration);
    QFETCH(QString, load);
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    // The new record gets a generated name; the expected titles show tool1, wobj1 and userframe1
    // for an empty list.
    FrameListPage *p = page(kind);
    QVERIFY(p);
    button(p, "btnAdd")->click();
    // btnAdd opens the add step directly, before any chained step.
    QCOMPARE(p->currentState(), QStringLiteral("add"));
    check(p, calibration.toLatin1());
    if (!load.isEmpty())
        check(p, load.toLatin1());
    button(p, "btnNext")->click();
    // Each chained step must be the current state in order, with its own wizard class; load and
    // input_load both map to plova::LoadWizard here.
    for (const QString &step : qAsConst(steps)) {
        QCOMPARE(p->currentState(), step);
        const char *wizard = step == QLatin1String("calibrate") ? "plova::CalibrateWizard"
                             : step == QLatin1String("input_calibration")
                                 ? "plova::CalibrateManualInputWizard"
                                 : "plova::LoadWizard";
        QCOMPARE(p->currentWizard()->metaObject()->className(), wizard);
        // Only the first step's title is checked; later steps keep theirs unchecked.
        if (step == steps.first())
            QCOMPARE(p->title(), title);
        button(p, "btnNext")->click();
    }
    // After the last step's Next the page is back at idle with one new row, and one reload shows
    // the record was pushed.
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QCOMPARE(p->table()->rowCount(), 1);
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
}

void TestFrameListPage::previousThenOtherChoicesRunTheNewChain()
{
    // Starts a chain of two steps, then goes back from the first to change the choices.
    FrameListPage *p = page("tool");
    button(p, "btnAdd")->click();
    check(p, "rdbCN");
    check(p, "rdbIN");
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("calibrate"));
    // Previous at the first point leaves the step (after the question).
    button(p, "btnPrevious")->click();
    QCOMPARE(p->currentState(), QStringLiteral("add"));
    // The new choices take no step, so Next commits at once.
    check(p, "rdbNC");
    check(p, "rdbNI");
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    // One record only: the abandoned chain committed nothing before Previous took the page back.
    QCOMPARE(node("plova.project.tool._list")->cmobjCount(), 1);
}

void TestFrameListPage::renamingTheCurrentRecordRenamesItInTheBody_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::newRow("tool") << "tool" << "plova.body.tool";
    QTest::newRow("wobj") << "wobj" << "plova.body.wobj";
}

// The same steps serve tools and work objects, with the body node given by the row.
void TestFrameListPage::renamingTheCurrentRecordRenamesItInTheBody()
{
    QFETCH(QString, kind);
    QFETCH(QString, body);
    FrameListPage *p = page(kind);
    fill(kind, kind == QLatin1String("tool")
                   ? QJsonArray{tool("first"), tool("second")}
                   : QJsonArray{wobj("first", "-"), wobj("second", "-")});
    // Makes the second record current in the body before any edit.
    node(body)->set(this, QStringLiteral("second"));
    // A record that is not current: the body keeps its name.
    select(p, 0);
    button(p, "btnEdit")->click();
    field<QLineEdit>(p, "edtName")->setText(QStringLiteral("renamed"));
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    // Renaming the record that is not current leaves the body's name alone.
    QCOMPARE(node(body)->getString(), QStringLiteral("second"));
    select(p, 1);
    button(p, "btnEdit")->click();
    field<QLineEdit>(p, "edtName")->setText(QStringLiteral("gripper"));
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QCOMPARE(node(body)->getString(), QStringLiteral("gripper"));
    // The edited record keeps its row, so row 1 now shows the new name.
    QCOMPARE(cell(p, 1, 0), QStringLiteral("gripper"));
}

void TestFrameListPage::removingTheCurrentToolFallsBackToTool0()
{
    // m_answer is Ok from init, so the removal question is accepted.
    FrameListPage *p = page("tool");
    fill("tool", {tool("gripper")});
    node("plova.body.tool")->set(this, QStringLiteral("gripper"));
    select(p, 0);
    button(p, "btnRemove")->click();
    // The question names the kind and the record, and is the last one asked.
    QCOMPARE(m_asked.last(), QStringLiteral("Are you sure to remove tool gripper?"));
    QCOMPARE(p->table()->rowCount(), 0);
    // With the current tool gone, the body falls back to tool0, the name init gave it.
    QCOMPARE(node("plova.body.tool")->getString(), QStringLiteral("tool0"));
}

void TestFrameListPage::currentFrameChangesReachTheController_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("remove"); // else renamed to "renamed"
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("sent");
    QTest::newRow("tool renamed") << "tool" << false << "tool_name" << "renamed";
    QTest::newRow("tool removed") << "tool" << true << "tool_name" << "tool0";
    QTest::newRow("wobj renamed") << "wobj" << false << "wobj_name" << "renamed";
}

// With the body in place, a new name of the current tool or work object, or the fallback
// after the current tool's removal, reaches the controller, which then holds it.
void TestFrameListPage::currentFrameChangesReachTheController()
{
    QFETCH(QString, kind);
    QFETCH(bool, remove);
    QFETCH(QString, member);
    QFETCH(QString, sent);
    // The body and its top menu must exist, or no set_current request is sent at all.
    Body body;
    FrameListPage *p = page(kind);
    fill(kind, kind == QLatin1String("tool") ? QJsonArray{tool("gripper")}
                                             : QJsonArray{wobj("gripper", "-")});
    node("plova.body." + kind)->set(this, QStringLiteral("gripper"));
    // Waits until the first name has reached the controller; clearing the log then leaves only the
    // change to be counted below.
    QTRY_COMPARE(lastData(SetCurrent).value(member).toString(), QStringLiteral("gripper"));
    m_sim->clearRequestLog();
    select(p, 0);
    if (remove) {
        button(p, "btnRemove")->click();
    } else {
        button(p, "btnEdit")->click();
        field<QLineEdit>(p, "edtName")->setText(QStringLiteral("renamed"));
        check(p, "rdbNC");
        if (kind == QLatin1String("tool"))
            check(p, "rdbNI");
        button(p, "btnNext")->click();
    }
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    // The body's node and the controller end up with the same name: the new one, or tool0 after a
    // removal.
    QCOMPARE(node("plova.body." + kind)->getString(), sent);
    QTRY_COMPARE(m_sim->requestCount(SetCurrent), 1);
    QCOMPARE(lastData(SetCurrent).value(member).toString(), sent);
    // The simulator's stored get_current answer shows the controller kept the name and did not
    // only receive it.
    QCOMPARE(m_sim->stored(QStringLiteral("robot.frame.get_current")).value(member).toString(),
             sent);
    // The record change is pushed too, apart from the set_current request.
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
}

void TestFrameListPage::nameChecksAllowOnlyTheRecordsOwnName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // For each kind the record under edit is tool1; "Tool1" differs from it only in case and is
    // accepted, while "GRIPPER" differs only in case from the tool gripper and is refused.
    for (const char *kind : {"tool", "wobj", "user_frame"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 own name in other case").arg(kind)))
            << kind << "Tool1" << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 other record's name in other case")
                                     .arg(kind)))
            << kind << "GRIPPER" << false;
    }
    // 't' plus 19 digits makes 20 characters, accepted; one more digit, 21, is refused.
    QTest::newRow("tool 20 characters") << "tool" << "t1234567890123456789" << true;
    QTest::newRow("tool 21 characters") << "tool" << "t12345678901234567890" << false;
}

void TestFrameListPage::nameChecksAllowOnlyTheRecordsOwnName()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    FrameListPage *p = page(kind);
    // The tool list is filled for every kind, so work-object and user-frame names are checked
    // against the tool gripper as well.
    fill("tool", {tool("gripper")});
    const QJsonObject own = kind == QLatin1String("tool")   ? tool("tool1")
                            : kind == QLatin1String("wobj") ? wobj("tool1", "-")
                                                            : userFrame("tool1", "u-1");
    // For a tool the list is refilled with gripper first, so the edited record is in the last row
    // of every kind.
    fill(kind, kind == QLatin1String("tool") ? QJsonArray{tool("gripper"), own}
                                             : QJsonArray{own});
    const int row = p->table()->rowCount() - 1;
    select(p, row);
    button(p, "btnEdit")->click();
    field<QLineEdit>(p, "edtName")->setText(name);
    check(p, "rdbNC");
    if (kind == QLatin1String("tool"))
        check(p, "rdbNI");
    // Capturing starts just before Next, so only messages from the name check are seen.
    fixture::LogCapture log;
    button(p, "btnNext")->click();
    // A refused name keeps the edit step open and the row unchanged.
    QCOMPARE(p->currentState(), accepted ? QStringLiteral("idle") : QStringLiteral("edit"));
    QCOMPARE(log.titles("error").isEmpty(), accepted);
    QCOMPARE(cell(p, row, 0), accepted ? name : QStringLiteral("tool1"));
}

void TestFrameListPage::toolRowsAndResultPane()
{
    FrameListPage *p = page("tool");
    // A calibrated and identified tool with a 1.5 kg load centred at z 42.126; the column rounds
    // both to two decimals, so 42.126 shows as 42.13.
    QJsonObject identified = tool("loaded", true);
    identified.insert("identified", true);
    identified.insert("load", QJsonObject{{"mass", 1.5},
                                          {"moment", QJsonArray{0, 0, 0}},
                                          {"pose", QJsonObject{{"pos", QJsonObject{{"x", 0.0},
                                                                                   {"y", 0.0},
                                                                                   {"z", 42.126}}}}}});
    // The second tool is not held by the robot and not identified, so its load shows as
    // "Unidentified" though a load is present.
    QJsonObject external = tool("outside");
    external.insert("robhold", false);
    external.insert("load", identified.value("load"));
    fill("tool", {identified, external});
    QCOMPARE(cell(p, 0, 1), QStringLiteral("Robot Hold"));
    QCOMPARE(cell(p, 0, 2), QStringLiteral("Calibrated"));
    QCOMPARE(cell(p, 0, 3), QStringLiteral("Mass: 1.50kg, Center: (0.00, 0.00, 42.13)mm"));
    QCOMPARE(cell(p, 1, 1), QStringLiteral("External"));
    QCOMPARE(cell(p, 1, 2), QStringLiteral("Uncalibrated"));
    QCOMPARE(cell(p, 1, 3), QStringLiteral("Unidentified"));

    auto *result = p->wgt()->findChild<QLabel *>(QStringLiteral("lblResult"));
    // With no row selected the pane shows "No result".
    QCOMPARE(result->text(), QStringLiteral("No result"));
    select(p, 0);
    // The selected calibrated tool shows the pose from frameRecord, with the fields separated by
    // tabs and the angles marked with a degree sign.
    QCOMPARE(result->text(),
             QStringLiteral("Position: (x: 1.00, y: 2.00, z: 3.00)mm\tEuler: (a: 10.00, b: "
                            "20.00, c: 30.00)\u00b0\tQuaternion: (1.00, 0.00, 0.00, 0.00)"));
    select(p, 1);
    // An uncalibrated record shows no result even when selected.
    QCOMPARE(result->text(), QStringLiteral("No result"));
}

void TestFrameListPage::toolStepOpensWithTheRecordsChoices()
{
    FrameListPage *p = page("tool");
    // A calibrated tool stored with method 5.
    QJsonObject odd = tool("odd", true);
    odd.insert("method", 5);
    fill("tool", {odd});
    select(p, 0);
    button(p, "btnEdit")->click();
    // The step opens with no calibration, the 3P method and no load chosen.
    QVERIFY(field<QRadioButton>(p, "rdbNC")->isChecked());
    QVERIFY(field<QRadioButton>(p, "rdb3P")->isChecked());
    QVERIFY(field<QRadioButton>(p, "rdbNI")->isChecked());
    auto *method = field<QGroupBox>(p, "grbMethod");
    // The method group is disabled while no calibration is chosen and enabled when rdbCN is
    // checked.
    QVERIFY(!method->isEnabled());
    check(p, "rdbCN");
    QVERIFY(method->isEnabled());
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    // After the commit the record holds method 3, not the 5 it was loaded with.
    QCOMPARE(node("plova.project.tool._list.#0.method")->getInt(), 3);
}

void TestFrameListPage::toolBarFollowsModeAndLoadStep()
{
    FrameListPage *tools = page("tool");
    FrameListPage *wobjs = page("wobj");
    fill("tool", {tool("gripper")});
    // Automatic mode with power on; the administrator level is set again after the state change.
    m_sim->setState({{"operate", "auto"}, {"power", "on"}, {"robot_state", "idle"}});
    node("mestra.r.level")->set(this, 2);
    // The bars are checked only once the mode has reached the station.
    QTRY_COMPARE(node("mestra.r.mode")->getString(), QStringLiteral("auto"));
    QWidget *bar = tools->bottomWgt();
    QVERIFY(!bar->isEnabled());
    QVERIFY(!wobjs->bottomWgt()->isEnabled());
    // Steps reached from the list would need the bar: enter them directly.
    node("plova.project.tool._edit")->copyFrom(this, node("plova.project.tool._list.#0"));
    tools->changeState(QStringLiteral("load"));
    // In automatic mode the tool page's bar is enabled in the load step only: disabled again in
    // edit, and disabled in the work-object calibrate step.
    QVERIFY(bar->isEnabled());
    tools->changeState(QStringLiteral("edit"));
    QVERIFY(!bar->isEnabled());
    wobjs->changeState(QStringLiteral("calibrate"));
    QVERIFY(!wobjs->bottomWgt()->isEnabled());
    // With level 0 the bar is enabled again while the tool page stays in edit.
    node("mestra.r.level")->set(this, 0);
    QVERIFY(bar->isEnabled());
}

void TestFrameListPage::workObjectsShowAndStoreTheirFrame_data()
{
    QTest::addColumn<QJsonValue>("related");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored"); // after an edit step that keeps the choice
    // A number counts the user frames from 1, 0 being userframe0: 2 is the second frame, table,
    // and is stored as its uuid u-2, while 0 and an unknown uuid show userframe0 and are stored as
    // "-".
    QTest::newRow("predefined") << QJsonValue("-") << "userframe0" << "-";
    QTest::newRow("project frame") << QJsonValue("u-2") << "table" << "u-2";
    QTest::newRow("stale uuid") << QJsonValue("u-9") << "userframe0" << "-";
    QTest::newRow("older number 2") << QJsonValue(2) << "table" << "u-2";
    QTest::newRow("older number 0") << QJsonValue(0) << "userframe0" << "-";
}

void TestFrameListPage::workObjectsShowAndStoreTheirFrame()
{
    QFETCH(QJsonValue, related);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    FrameListPage *p = page("wobj");
    // The frames bench (u-1) and table (u-2) are the ones the rows refer to.
    fill("user_frame", {userFrame("bench", "u-1"), userFrame("table", "u-2")});
    QJsonObject record = wobj("plate", related);
    record.insert("movable", false);
    // Method 6 is replaced by 3 once the edit step commits.
    record.insert("method", 6);
    fill("wobj", {record});
    QCOMPARE(cell(p, 0, 2), QStringLiteral("Movable"));
    QCOMPARE(cell(p, 0, 3), shown);
    select(p, 0);
    button(p, "btnEdit")->click();
    // The step's frame choice shows the same frame as the row.
    QCOMPARE(field<QComboBox>(p, "cmbFrame")->currentText(), shown);
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    QCOMPARE(node("plova.project.wobj._list.#0.related_frame")->getString(), stored);
    QCOMPARE(node("plova.project.wobj._list.#0.method")->getInt(), 3);
    QCOMPARE(cell(p, 0, 2), QStringLiteral("NON-Movable"));
    // A new name for the frame shows at once.
    if (stored == QLatin1String("u-2")) {
        // Sets the name on the user-frame node directly; the work-object row follows without a
        // reload.
        node("plova.project.user_frame._list.#1")->set(this, "name", "desk");
        QCOMPARE(cell(p, 0, 3), QStringLiteral("desk"));
    }
}

void TestFrameListPage::newWorkObjectDefaults()
{
    FrameListPage *p = page("wobj");
    button(p, "btnAdd")->click();
    QCOMPARE(p->title(), QStringLiteral("New Wobj"));
    // A new work object starts as External, with NON-Movable not selectable, and defined in
    // userframe0.
    QVERIFY(field<QRadioButton>(p, "rdbExternal")->isChecked());
    QVERIFY(!field<QRadioButton>(p, "rdbNonMovable")->isEnabled());
    QCOMPARE(field<QComboBox>(p, "cmbFrame")->currentText(), QStringLiteral("userframe0"));
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    // The generated name is only checked to start with "wobj".
    QVERIFY(cell(p, 0, 0).startsWith(QLatin1String("wobj")));
    QCOMPARE((QStringList{cell(p, 0, 1), cell(p, 0, 2), cell(p, 0, 3)}),
             (QStringList{"External", "NON-Movable", "userframe0"}));
    // userframe0 is stored as "-".
    QCOMPARE(node("plova.project.wobj._list.#0.related_frame")->getString(), QStringLiteral("-"));
}

void TestFrameListPage::userFrameGetsAStableUuid()
{
    FrameListPage *p = page("user_frame");
    // The second frame has an empty uuid, which the page treats as none.
    fill("user_frame", {userFrame("bench", "u-1"), userFrame("table", "")});
    button(p, "btnAdd")->click();
    // With two frames in the list the new one is offered as userframe2.
    QCOMPARE(field<QLineEdit>(p, "edtName")->text(), QStringLiteral("userframe2"));
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    const QString made = node("plova.project.user_frame._list.#2.uuid")->getString();
    QVERIFY(!made.isEmpty());
    // A new frame gets a real uuid, not the "-" that stands for userframe0.
    QVERIFY(made != QLatin1String("-"));
    // Renamed: the uuid stays; a frame without one gets one.
    for (int row : {0, 1}) {
        select(p, row);
        button(p, "btnEdit")->click();
        field<QLineEdit>(p, "edtName")->setText(QStringLiteral("frame%1").arg(row));
        check(p, "rdbNC");
        button(p, "btnNext")->click();
    }
    // Renaming keeps u-1, and the frame with no uuid gets one different from the new frame's,
    // which is unchanged.
    QCOMPARE(node("plova.project.user_frame._list.#0.uuid")->getString(), QStringLiteral("u-1"));
    const QString second = node("plova.project.user_frame._list.#1.uuid")->getString();
    QVERIFY(!second.isEmpty() && second != made);
    QCOMPARE(node("plova.project.user_frame._list.#2.uuid")->getString(), made);
}

void TestFrameListPage::removingAUserFrameNamesItsWorkObjects()
{
    FrameListPage *p = page("user_frame");
    fill("user_frame", {userFrame("bench", "u-1"), userFrame("table", "u-2")});
    // byUuid (u-2) and byNumber (2) refer to table; before (1) and elsewhere (u-1) refer to bench.
    fill("wobj", {wobj("byUuid", "u-2"), wobj("byNumber", 2), wobj("before", 1),
                  wobj("elsewhere", "u-1")});
    // Refused first: the question must name exactly the work objects of table, and nothing may be
    // removed.
    m_answer = QMessageBox::Cancel;
    select(p, 1);
    button(p, "btnRemove")->click();
    QCOMPARE(m_asked.last(),
             QStringLiteral("Are you sure to remove user frame table?\nThe work objects "
                            "byUuid, byNumber refer to it: they will then be defined in "
                            "\"userframe0\"."));
    QCOMPARE(node("plova.project.user_frame._list")->cmobjCount(), 2);
    m_answer = QMessageBox::Ok;
    // bench is then removed with the answer Ok; the list keeps only table.
    select(p, 0);
    button(p, "btnRemove")->click();
    QCOMPARE(node("plova.project.user_frame._list")->cmobjCount(), 1);
    // Both files are rebuilt and pushed.
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    QVERIFY(RsyncDaemon::read(m_daemon->remote() + "/proj/user_frame.xml").contains("table"));
    QVERIFY(!RsyncDaemon::read(m_daemon->remote() + "/proj/user_frame.xml").contains("bench"));
    QVERIFY(QFileInfo::exists(m_daemon->remote() + "/proj/wobj.xml"));
}

void TestFrameListPage::offlineCommitStaysStaleUntilPushed()
{
    FrameListPage *p = page("tool");
    // The controller's project has its tool list from a synchronisation a minute ago: the
    // pull on the next connection keeps the station's newer file (rsync compares whole
    // seconds, and this test runs within one).
    const QString remote = m_daemon->remote() + "/proj/tool.xml";
    // The remote file is copied from the workspace and dated a minute back, so the station's copy
    // written after it counts as newer.
    RsyncDaemon::write(remote, RsyncDaemon::read(m_daemon->workspace() + "/RC1/proj/tool.xml"));
    QFile remoteFile(remote);
    QVERIFY(remoteFile.open(QIODevice::ReadWrite));
    QVERIFY(remoteFile.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                   QFileDevice::FileModificationTime));
    remoteFile.close();
    // The change is made with the link closed.
    fixture::disconnect();
    fixture::LogCapture log;
    button(p, "btnAdd")->click();
    field<QLineEdit>(p, "edtName")->setText(QStringLiteral("offline"));
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QCOMPARE(node("plova.project.tool._list")->cmobjCount(), 1);
    // built stays false: the commit was kept but not pushed.
    QVERIFY(!node("plova.project.tool.built")->getBool(true));
    QCOMPARE(log.titles("warning"),
             QStringList{"The controller is not connected: the change is kept in the project "
                         "and goes to the controller with the next synchronization."});
    // The bar stays enabled after an offline commit.
    QVERIFY(p->bottomWgt()->isEnabled());

    QVERIFY(fixture::connectAndSwitch(m_sim, QStringLiteral("RC1/proj")));
    // The reconnect's pull left the station's newer file in place.
    QVERIFY(RsyncDaemon::read(m_daemon->workspace() + "/RC1/proj/tool.xml").contains("offline"));
    // The next build and synchronisation pushes the offline record.
    QVERIFY(KNHelper::instance()->precompile(true));
    QVERIFY(RsyncDaemon::read(m_daemon->remote() + "/proj/tool.xml").contains("offline"));
}

void TestFrameListPage::unreadableRecordFileIsKeptAside()
{
    FrameListPage *p = page("tool");
    const QString file = m_daemon->workspace() + "/RC1/proj/tool.xml";
    // A list element cut off in the middle, which the loader cannot read.
    const QByteArray corrupt = "<mobj name=\"_list\" t=\"list\"><mobj";
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    RsyncDaemon::write(file, corrupt);
    p->loadNow();
    // An unreadable file loads as an empty list.
    QCOMPARE(node("plova.project.tool._list")->cmobjCount(), 0);
    button(p, "btnAdd")->click();
    check(p, "rdbNC");
    button(p, "btnNext")->click();
    // Saving the new record keeps the broken file next to it under a "tool.xml.unreadable-" name,
    // exactly once and with the same bytes.
    const QStringList aside = QDir(QFileInfo(file).path())
                                  .entryList({QStringLiteral("tool.xml.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(RsyncDaemon::read(QFileInfo(file).path() + "/" + aside.first()), corrupt);
}

void TestFrameListPage::unwritableBuildFolderPushesNothing_data()
{
    QTest::addColumn<bool>("readOnly"); // else a file stands where the folder goes
    // The owner of the files may write anyway when it is root.
    if (geteuid() != 0)
        QTest::newRow("read-only folder") << true;
    QTest::newRow("a file in its place") << false;
}

// The build cannot write its modules: it says so, the record is committed but left stale,
// and nothing goes to the controller.
void TestFrameListPage::unwritableBuildFolderPushesNothing()
{
    QFETCH(bool, readOnly);
    FrameListPage *p = page("tool");
    const QString build = m_daemon->workspace() + "/RC1/proj/_build";
    // The build folder is removed first, then made read-only for its owner or replaced by a file
    // of the same name.
    QVERIFY(QDir(build).removeRecursively());
    if (readOnly) {
        QVERIFY(QDir().mkpath(build));
        QVERIFY(QFile::setPermissions(build, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        RsyncDaemon::write(build, "not a folder");
    }
    m_sim->clearRequestLog();
    fixture::LogCapture log;
    addRecord(p, QStringLiteral("spare"));
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QCOMPARE(names("tool"), QStringList{"spare"});
    QVERIFY(!node("plova.project.tool.built")->getBool(true));
    // The build reports the failure as an error whose text contains "Cannot write file: ".
    QVERIFY(log.titles("error").join('\n').contains("Cannot write file: "));
    QVERIFY(p->bottomWgt()->isEnabled());
    // The round trip proves every earlier request has arrived, so a reload count of zero is not
    // only a late one.
    QVERIFY(roundTrip());
    QCOMPARE(m_sim->requestCount(Reload), 0);
    QVERIFY(!RsyncDaemon::read(m_daemon->remote() + "/proj/tool.xml").contains("spare"));
    if (readOnly)
        QFile::setPermissions(build, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The link goes while the files are on their way: the reload cannot follow, so the change
// counts as not sent; the page is back at its list with the record committed.
void TestFrameListPage::linkLostDuringThePushLeavesTheChangeStale()
{
    FrameListPage *p = page("tool");
    m_sim->clearRequestLog();
    // The link drops when the synchronisation dialog shows, that is, while the files are being
    // pushed.
    OnSyncDialog dropLink([this] { m_sim->dropLink(); });
    addRecord(p, QStringLiteral("pushed"));
    QTRY_VERIFY(!mestra::ControllerManager::instance()->isConnected());
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QCOMPARE(names("tool"), QStringList{"pushed"});
    QVERIFY(!node("plova.project.tool.built")->getBool(true));
    QVERIFY(p->bottomWgt()->isEnabled());
    // No busy cursor is left behind after the failed push.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(m_sim->requestCount(Reload), 0);

    // Stale, so the next synchronisation sends it and has it reloaded.
    QVERIFY(fixture::connectAndSwitch(m_sim, QStringLiteral("RC1/proj")));
    // The next synchronisation after reconnecting sends the stale change and asks for a reload.
    QVERIFY(KNHelper::instance()->precompile(true));
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    QVERIFY(RsyncDaemon::read(m_daemon->remote() + "/proj/tool.xml").contains("pushed"));
}

void TestFrameListPage::exchangeAsXml_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonArray>("records");
    QTest::newRow("tool") << "tool" << QJsonArray{tool("gripper", true), tool("welder")};
    QTest::newRow("wobj") << "wobj" << QJsonArray{wobj("plate", "u-1"), wobj("tray", "-")};
    QTest::newRow("user frame") << "user_frame"
                                << QJsonArray{userFrame("bench", "u-1"), userFrame("table", "u-2")};
}

// Each page exports its records to a file and imports them back: the copies are renamed,
// a user frame's copy is another frame with its own uuid, and the import is pushed.
void TestFrameListPage::exchangeAsXml()
{
    QFETCH(QString, kind);
    QFETCH(QJsonArray, records);
    FrameListPage *p = page(kind);
    // User frames are filled for every kind, so a work object's u-1 names an existing frame.
    fill("user_frame", {userFrame("bench", "u-1"), userFrame("table", "u-2")});
    fill(kind, records);
    const QStringList before = names(kind);
    // The exchange file lives in the daemon's scratch folder, outside the project.
    const QString file = m_daemon->folder() + "/" + kind + ".xml";
    fixture::LogCapture log;

    button(p, "btnExport")->click();
    auto *wizard = qobject_cast<plova::ImExportWizard *>(p->currentWizard());
    QVERIFY(wizard);
    wizard->choosePath(file);
    // Every record is chosen for export.
    wizard->items()->selectAll()->setChecked(true);
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QVERIFY(QFileInfo::exists(file));

    button(p, "btnImport")->click();
    wizard = qobject_cast<plova::ImExportWizard *>(p->currentWizard());
    QVERIFY(wizard);
    wizard->choosePath(file);
    // The import lists as many items as were exported.
    QCOMPARE(wizard->items()->rowCount(), before.size());
    wizard->items()->selectAll()->setChecked(true);
    // Rename is the import's preselected answer to name clashes.
    QVERIFY(wizard->findChild<QRadioButton *>(QStringLiteral("rbtnRename"))->isChecked());
    button(p, "btnNext")->click();
    QCOMPARE(p->currentState(), QStringLiteral("idle"));
    QStringList expected = before;
    // The copies follow the originals with "1" appended, so gripper and welder give gripper,
    // welder, gripper1, welder1.
    for (const QString &name : before)
        expected.append(name + "1");
    QCOMPARE(names(kind), expected);
    QCOMPARE(p->table()->rowCount(), expected.size());
    QVERIFY(log.titles("error").isEmpty());
    // For user frames every one of the four uuids differs, so the copies are new frames.
    if (kind == QLatin1String("user_frame")) {
        QSet<QString> uuids;
        for (int i = 0; i < expected.size(); ++i)
            uuids.insert(node("plova.project.user_frame._list.#" + QString::number(i) + ".uuid")
                             ->getString());
        QCOMPARE(uuids.size(), expected.size());
    }
    // The copy of plate, at #2, keeps its frame u-1.
    if (kind == QLatin1String("wobj"))
        QCOMPARE(node("plova.project.wobj._list.#2.related_frame")->getString(),
                 QStringLiteral("u-1"));
    QTRY_COMPARE(m_sim->requestCount(Reload), 1);
    const QString xml = kind == QLatin1String("user_frame") ? QStringLiteral("user_frame.xml")
                                                            : kind + ".xml";
    // The last imported copy is in the pushed file on the controller.
    QVERIFY(RsyncDaemon::read(m_daemon->remote() + "/proj/" + xml).contains(expected.last().toUtf8()));
}

void TestFrameListPage::grabsForReview_data()
{
    // The rows come from ReviewLook, one per theme it provides.
    ReviewLook::addRows();
}

// Leaves "<kind>-<theme>-list.png" and "<kind>-<theme>-step.png" in the working folder for a
// person to look at.
void TestFrameListPage::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    // The pages are made without the project and with null arguments, and owned here, so each
    // one's lifetime ends with this test.
    std::unique_ptr<FrameListPage> pages[] = {
        std::unique_ptr<FrameListPage>(new plova::ToolGuidePage(nullptr, nullptr)),
        std::unique_ptr<FrameListPage>(new plova::WobjGuidePage(nullptr, nullptr)),
        std::unique_ptr<FrameListPage>(new plova::UserFrameGuidePage(nullptr, nullptr))};
    for (auto &framePage : pages)
        framePage->runToState(senk::BModule::Idle);
    // Records are filled after the pages reach Idle so their tables show them.
    fill("user_frame", {userFrame("bench", "u-1")});
    fill("tool", {tool("gripper", true)});
    fill("wobj", {wobj("plate", "u-1")});
    for (auto &framePage : pages) {
        QWidget *w = framePage->wgt();
        w->resize(1000, 560);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString kind = QLatin1String(framePage->listDef().kind);
        framePage->table()->selectRow(0);
        // A list with a selected row must show no faults before it is grabbed.
        QCOMPARE(look.faults(w, kind + " list").join('\n'), QString());
        QVERIFY(w->grab().save(QStringLiteral("%1-%2-list.png").arg(kind, theme)));
        w->findChild<QPushButton *>(QStringLiteral("btnEdit"))->click();
        QVERIFY(framePage->currentWizard());
        // The step opened by btnEdit is checked and grabbed as well.
        QCOMPARE(look.faults(w, kind + " step").join('\n'), QString());
        QVERIFY(w->grab().save(QStringLiteral("%1-%2-step.png").arg(kind, theme)));
        // The page returns to idle, closing the step, before it runs to Detached.
        framePage->changeState(QStringLiteral("idle"));
        framePage->runToState(senk::BModule::Detached);
    }
}

QTEST_MAIN(TestFrameListPage)
#include "tst_framelistpage.moc"
