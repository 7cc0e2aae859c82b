// The point calibration step against rcsim: the points of each kind and method, the joints
// each point sends, what is stored of the answer, the related user frame's number, and the
// ends of a request (late answer, lost request, refusal, answer without a frame).

#include "wizardfixture.h"

#include "rcsim/commands/calibrationcommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"
#include "wizards/calibratemanualinputwizard.h"
#include "wizards/calibratewizard.h"
#include "wizards/loadwizard.h"

#include "../reviewlook.h"

#include <mestra/controllermanager.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QJsonArray>
#include <QLabel>
#include <QPixmap>
#include <QTranslator>
#include <QtTest>

using plova::CalibrateWizard;
using namespace wizardfixture;

namespace {

// Tests CalibrateWizard against rcsim by opening it on a record made by editRecord. Each test
// drives the point buttons btnCP1 to btnCP6 and btnConfirm, then checks the wizard's state names
// (p1 to pN, waiting, confirm), the simulator's request log and the record under
// plova.project.<kind>._edit. Before each point is taken, the simulator's joints are set, so the
// joints sent for every point can be checked. init adds two project user frames, bench as u-1 and
// table as u-2, for the related-frame test. cleanup sets rc_request_timeout back to 5000 because
// one test lowers it. The command names below are the ones the simulator logs and answers.
const QString Calibrate = QStringLiteral("robot.calibrate.frame");
const QString Joints = QStringLiteral("motion.move.get_joint_pos");

// Seven joint values point*10 + j, so point 2 gives 20 to 26. Every point gets its own set, so
// each inner_pos in pos_vec shows which point it came from.
QVector<double> jointsOfPoint(int point)
{
    QVector<double> joints;
    for (int j = 0; j < 7; ++j)
        joints.append(point * 10.0 + j);
    return joints;
}

QJsonArray toArray(const QVector<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

// Loaded from the resources and turned into a QImage, so the diagram label's pixmap can be
// compared pixel for pixel.
QImage picture(const QString &name)
{
    return QPixmap(QStringLiteral(":/plova/images/calibration/%1.jpg").arg(name)).toImage();
}

} // namespace

class TestCalibrateWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pointsSendTheirJointsAndStoreTheFramePart_data();
    void pointsSendTheirJointsAndStoreTheFramePart();
    void relatedFrameGoesAsItsNumber_data();
    void relatedFrameGoesAsItsNumber();
    void lateAnswerIsStillOffered();
    void lostPointRequestReturnsToThePoint();
    void clickWhileWaitingSendsNothing();
    void refusedCalibrationRestartsWithoutQuestion();
    void answerWithoutFrameStoresNothing();
    void errorEstimateFollowsTheQuestion();
    void previousWalksBackThenAsks();
    void narrowStepStacksItsColumns_data();
    void narrowStepStacksItsColumns();
    void grabsForReview_data();
    void grabsForReview();

private:
    CalibrateWizard *open(const QString &kind, const QJsonObject &record);
    QPushButton *field(const char *name) const
    {
        return m_wizard->findChild<QPushButton *>(QLatin1String(name));
    }
    // Confirms the points from the wizard's current one up to the last, the arm at the
    // joints of each point (or at joints given per point).
    void teach(const QVector<QVector<double>> &joints = {});
    QJsonObject lastCalibration() const;

    std::unique_ptr<Page> m_page;
    std::unique_ptr<Session> m_session;
    Questions *m_questions = nullptr;
    CalibrateWizard *m_wizard = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestCalibrateWizard::initTestCase()
{
    prepare();
}

void TestCalibrateWizard::init()
{
    m_session.reset(new Session);
    m_questions = &m_session->questions;
    m_sim = m_session->sim;
    m_page.reset(new Page(QStringLiteral("calibrate")));
    node("plova.project.user_frame._list")
        ->importFromJson(this, QJsonArray{QJsonObject{{"name", "bench"}, {"uuid", "u-1"}},
                                          QJsonObject{{"name", "table"}, {"uuid", "u-2"}}});
    QVERIFY(m_session->connect());
}

void TestCalibrateWizard::cleanup()
{
    m_wizard = nullptr;
    m_page.reset();
    m_session.reset();
    m_questions = nullptr;
    m_sim = nullptr;
    mestra::SettingManager::set(QStringLiteral("rc_request_timeout"), 5000);
}

CalibrateWizard *TestCalibrateWizard::open(const QString &kind, const QJsonObject &record)
{
    m_wizard = new CalibrateWizard(editRecord(kind, record), m_page->page,
                                   m_page->page->stepArea());
    m_page->page->showWizard(m_wizard);
    return m_wizard;
}

void TestCalibrateWizard::teach(const QVector<QVector<double>> &joints)
{
    // Goes from the current point up to confirm. Each click must switch to waiting at once and
    // then leave it. joints.at(point - 1) takes the list for point 1 at index 0.
    while (m_wizard->currentStateName() != QLatin1String("confirm")) {
        const int point = m_wizard->currentPoint();
        m_sim->model()->setJoints(joints.isEmpty() ? jointsOfPoint(point)
                                                   : joints.at(point - 1));
        QPushButton *button = field(QStringLiteral("btnCP%1").arg(point).toLatin1());
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(m_wizard->currentStateName(), QStringLiteral("waiting"));
        QTRY_VERIFY(m_wizard->currentStateName() != QLatin1String("waiting"));
        // The point must have moved on, or the state must be confirm. This fails the test rather
        // than clicking the same point forever after a failed request.
        QCOMPARE(m_wizard->currentPoint() > point
                     || m_wizard->currentStateName() == QLatin1String("confirm"),
                 true);
    }
}

QJsonObject TestCalibrateWizard::lastCalibration() const
{
    // Every calibration request in the log is looked at and the last one's data is kept. The
    // result is an empty object when none was sent.
    QJsonObject last;
    for (const rcsim::ReceivedRequest &request : m_sim->requestLog()) {
        if (request.cmd == Calibrate)
            last = request.data;
    }
    return last;
}

void TestCalibrateWizard::pointsSendTheirJointsAndStoreTheFramePart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("pictures"); // per point; "confirm" shows the last
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored"); // "ori", "pos" or "all"

    // The stored column depends on the method: a held tool with 3 points keeps only the new
    // orientation, with 4 points only the new position, and with 6 points both. The external
    // 4-point and 6-point rows reuse the 6-point and 3-point pictures as listed.
    QTest::newRow("held tool, 3 points")
        << "tool" << 3 << true
        << QStringList{"tool_3point_1", "tool_3point_2", "tool_3point_3"} << "tool" << "ori";
    QTest::newRow("held tool, 4 points")
        << "tool" << 4 << true
        << QStringList{"tool_4point_1", "tool_4point_2", "tool_4point_3", "tool_4point_4"}
        << "tool" << "pos";
    QTest::newRow("held tool, 6 points")
        << "tool" << 6 << true
        << QStringList{"tool_6point_1", "tool_6point_2", "tool_6point_3",
                       "tool_6point_4", "tool_6point_5", "tool_6point_6"}
        << "tool" << "all";
    QTest::newRow("external tool, 3 points")
        << "tool" << 3 << false
        << QStringList{"external_tool_3point_1", "external_tool_3point_2",
                       "external_tool_3point_3"}
        << "tool" << "ori";
    QTest::newRow("external tool, 4 points")
        << "tool" << 4 << false
        << QStringList{"external_tool_6point_1", "external_tool_6point_2",
                       "external_tool_6point_3", "external_tool_6point_4"}
        << "tool" << "pos";
    QTest::newRow("external tool, 6 points")
        << "tool" << 6 << false
        << QStringList{"external_tool_6point_1", "external_tool_6point_2",
                       "external_tool_6point_3", "external_tool_6point_4",
                       "external_tool_3point_2", "external_tool_3point_3"}
        << "tool" << "all";
    // A held work object with method 6 shows only three points, and the method node is rewritten
    // to 3 (checked after open).
    QTest::newRow("held work object, method 6 taken as 3")
        << "wobj" << 6 << true
        << QStringList{"hand_wobj_point3_1", "hand_wobj_point3_2", "hand_wobj_point3_3"}
        << "wobj" << "all";
    QTest::newRow("work object")
        << "wobj" << 3 << false << QStringList{"wobj_1", "wobj_2", "wobj_3"} << "wobj"
        << "all";
    // A user frame is sent as coordination type user_wobj. rob_hold is always false for it,
    // because its record has no robhold.
    QTest::newRow("user frame")
        << "user_frame" << 3 << false
        << QStringList{"workbench_1", "workbench_2", "workbench_3"} << "user_wobj" << "all";
}

void TestCalibrateWizard::pointsSendTheirJointsAndStoreTheFramePart()
{
    QFETCH(QString, kind);
    QFETCH(int, method);
    QFETCH(bool, held);
    QFETCH(QStringList, pictures);
    QFETCH(QString, type);
    QFETCH(QString, stored);

    // The old frame differs from the answer in every part, so the checks at the end can tell which
    // parts were replaced.
    const QJsonObject old = frame(7, 8, 9, 40, 50, 60, {0.5, 0.5, 0.5, 0.5});
    QJsonObject record{{"name", "r1"}, {"method", method}, {"robhold", held},
                       {"calibrated", false}, {"frame", old}};
    // A work object needs a related frame, and "-" is the system user frame (number 0 in the
    // related-frame rows). A user frame record has no robhold.
    if (kind == QLatin1String("wobj"))
        record.insert("related_frame", "-");
    else if (kind == QLatin1String("user_frame"))
        record.remove("robhold");
    open(kind, record);
    const int points = pictures.size();
    QCOMPARE(node("plova.project." + kind + "._edit.method")->getInt(), points);

    auto *lblPixmap = m_wizard->findChild<QLabel *>(QStringLiteral("lblPixmap"));
    // Buttons past the point count are hidden; for 3 points, btnCP4 to btnCP6 are not visible.
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(field(QStringLiteral("btnCP%1").arg(i).toLatin1())->isVisible(), i <= points);
    }
    for (int point = 1; point <= points; ++point) {
        QCOMPARE(m_wizard->currentStateName(), QStringLiteral("p%1").arg(point));
        QVERIFY(!lblPixmap->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(lblPixmap->pixmap(Qt::ReturnByValue).toImage(), picture(pictures.at(point - 1)));
        // Only the button of the current point is enabled, and confirm stays off until the last
        // point is taken.
        for (int i = 1; i <= points; ++i)
            QCOMPARE(field(QStringLiteral("btnCP%1").arg(i).toLatin1())->isEnabled(), i == point);
        QVERIFY(!field("btnConfirm")->isEnabled());
        m_sim->model()->setJoints(jointsOfPoint(point));
        field(QStringLiteral("btnCP%1").arg(point).toLatin1())->click();
        QTRY_VERIFY(m_wizard->currentStateName() != QLatin1String("waiting"));
    }
    QCOMPARE(m_wizard->currentStateName(), QStringLiteral("confirm"));
    QVERIFY(field("btnConfirm")->isEnabled());
    QCOMPARE(lblPixmap->pixmap(Qt::ReturnByValue).toImage(), picture(pictures.last()));

    const QJsonObject result = frame(1, 2, 3, 10, 20, 30, {0.9, 0.1, 0.3, 0.3});
    // The simulator's next calibration answer: the result frame and a zero error estimate.
    rcsim::setCalibrationAnswer(m_sim->model(), {{"frame", result},
                                                 {"calibrate_error", QJsonArray{0, 0, 0}}});
    field("btnConfirm")->click();
    // After confirm the wizard goes back to p1 and has asked one question, the offer to save the
    // result.
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QCOMPARE(m_questions->asked.size(), 1);

    const QJsonObject sent = lastCalibration();
    QCOMPARE(sent.value("coordination_type").toString(), type);
    QCOMPARE(sent.value("point_num").toInt(), points);
    QCOMPARE(sent.value("rob_hold").toBool(), kind != QLatin1String("user_frame") && held);
    const QJsonArray posVec = sent.value("pos_vec").toArray();
    QCOMPARE(posVec.size(), points);
    for (int point = 1; point <= points; ++point) {
        QCOMPARE(posVec.at(point - 1).toObject().value("inner_pos").toArray(),
                 toArray(jointsOfPoint(point)));
    }

    const QJsonObject frameNow =
        node("plova.project." + kind + "._edit.frame")->exportToJson().toObject();
    // Position comes from the old frame when only the orientation is stored, otherwise from the
    // answer. Orientation is taken the same way the other way round.
    QCOMPARE(frameNow.value("pos"), (stored == QLatin1String("ori") ? old : result).value("pos"));
    QCOMPARE(frameNow.value("ori"), (stored == QLatin1String("pos") ? old : result).value("ori"));
    QVERIFY(node("plova.project." + kind + "._edit.calibrated")->getBool());
}

void TestCalibrateWizard::relatedFrameGoesAsItsNumber_data()
{
    QTest::addColumn<QVariant>("related");
    QTest::addColumn<int>("number"); // -1: nothing is sent

    // "-" is sent as 0, and a uuid as its place in the project list counting from 1, so u-2 gives
    // 2. A number is sent as it stands, and an unknown uuid sends nothing.
    QTest::newRow("system user frame") << QVariant("-") << 0;
    QTest::newRow("second project frame") << QVariant("u-2") << 2;
    QTest::newRow("older record's number") << QVariant(1) << 1;
    QTest::newRow("unknown uuid") << QVariant("u-9") << -1;
}

void TestCalibrateWizard::relatedFrameGoesAsItsNumber()
{
    QFETCH(QVariant, related);
    QFETCH(int, number);
    open("wobj", {{"name", "plate"}, {"method", 3}, {"robhold", false}});
    node("plova.project.wobj._edit")->set(this, QStringLiteral("related_frame"), related);
    teach();
    fixture::LogCapture log;
    field("btnConfirm")->click();
    // With an unknown frame the wizard stays at confirm and logs an error naming the record.
    if (number < 0) {
        QCOMPARE(m_wizard->currentStateName(), QStringLiteral("confirm"));
        QCOMPARE(log.titles("error"),
                 QStringList{"The related user frame of plate does not exist"});
        // A round trip proves that nothing went out before it.
        QVERIFY(!fixture::manager()
                     ->execRequest(QStringLiteral("motion.move"), "get_joint_pos", QJsonObject())
                     ->isEmptyMobj());
        QCOMPARE(m_sim->requestCount(Calibrate), 0);
        return;
    }
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QCOMPARE(lastCalibration().value("related_frame").toInt(-1), number);
}

void TestCalibrateWizard::lateAnswerIsStillOffered()
{
    open("user_frame", {{"name", "bench"}, {"method", 3}});
    teach();
    // The answer comes 1500 ms late, within the 5000 ms request timeout that cleanup keeps, so the
    // wizard waits in waiting with confirm off and still offers the result.
    m_sim->setDelay(Calibrate, 1500);
    field("btnConfirm")->click();
    QCOMPARE(m_wizard->currentStateName(), QStringLiteral("waiting"));
    QVERIFY(!field("btnConfirm")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_wizard->currentStateName(), QStringLiteral("p1"), 5000);
    QCOMPARE(m_questions->asked.size(), 1);
    QVERIFY(node("plova.project.user_frame._edit.calibrated")->getBool());
}

void TestCalibrateWizard::lostPointRequestReturnsToThePoint()
{
    // A 300 ms timeout lets the dropped joint request of point 2 expire quickly. The wizard must
    // go back to p2 with its button enabled.
    mestra::SettingManager::set(QStringLiteral("rc_request_timeout"), 300);
    open("wobj", {{"name", "plate"}, {"method", 3}, {"related_frame", "-"}});
    field("btnCP1")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p2"));
    m_sim->setDropped(Joints);
    field("btnCP2")->click();
    QCOMPARE(m_wizard->currentStateName(), QStringLiteral("waiting"));
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p2"));
    QVERIFY(field("btnCP2")->isEnabled());
}

void TestCalibrateWizard::clickWhileWaitingSendsNothing()
{
    open("tool", {{"name", "t"}, {"method", 3}, {"robhold", true}});
    m_sim->setDelay(Joints, 300);
    field("btnCP1")->click();
    QVERIFY(!field("btnCP1")->isEnabled());
    // Emitting clicked directly goes past the disabled button, so this checks that the wizard
    // itself ignores clicks while it waits. Exactly one joint request and no calibration request
    // may go out.
    emit field("btnCP1")->clicked();
    emit field("btnConfirm")->clicked();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p2"));
    QCOMPARE(m_sim->requestCount(Joints), 1);
    QCOMPARE(m_sim->requestCount(Calibrate), 0);
}

void TestCalibrateWizard::refusedCalibrationRestartsWithoutQuestion()
{
    open("tool", {{"name", "t"}, {"method", 3}, {"robhold", true}});
    // Points 2 and 3 are the same: the controller refuses with code 2.
    teach({jointsOfPoint(1), jointsOfPoint(2), jointsOfPoint(2)});
    field("btnConfirm")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QVERIFY(m_questions->asked.isEmpty());
    QVERIFY(!node("plova.project.tool._edit.calibrated")->getBool());
    QVERIFY(field("btnCP1")->isEnabled());
}

void TestCalibrateWizard::answerWithoutFrameStoresNothing()
{
    open("user_frame", {{"name", "bench"}, {"method", 3}, {"frame", frame(7, 8, 9, 0, 0, 0)}});
    // An earlier answer left a frame in the answer node.
    teach();
    field("btnConfirm")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    // After a first stored round, calibrated and pos.x are set back, so a store of the frameless
    // answer below would change them.
    node("plova.project.user_frame._edit")->set(this, "calibrated", false);
    node("plova.project.user_frame._edit")->set(this, "frame.pos.x", 7);
    m_questions->asked.clear();

    // An answer with an error estimate but no frame.
    rcsim::setCalibrationAnswer(m_sim->model(), {{"calibrate_error", QJsonArray{1, 1, 1}}});
    fixture::LogCapture log;
    teach();
    field("btnConfirm")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QVERIFY(m_questions->asked.isEmpty());
    QCOMPARE(log.titles("error"), QStringList{"Calibration failed: no frame in the answer"});
    QCOMPARE(node("plova.project.user_frame._edit.frame.pos.x")->getDouble(), 7.0);
    QVERIFY(!node("plova.project.user_frame._edit.calibrated")->getBool());
}

void TestCalibrateWizard::errorEstimateFollowsTheQuestion()
{
    open("tool", {{"name", "t"}, {"method", 6}, {"robhold", true}});
    // Cancel declines saving. The question joins the success line and the error estimate with four
    // decimals, so 0.1 becomes 0.1000.
    m_questions->answer = QMessageBox::Cancel;
    rcsim::setCalibrationAnswer(m_sim->model(),
                                {{"frame", frame(1, 2, 3, 0, 0, 0)},
                                 {"calibrate_error", QJsonArray{0.1, 0.25, 0}}});
    teach();
    field("btnConfirm")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QCOMPARE(m_questions->asked,
             QStringList{"Calibration success! Do you want to save the current result?"
                         "Calibrate error: (0.1000, 0.2500, 0.0000)"});
    // Declined: nothing stored, and leaving asks first.
    QVERIFY(!node("plova.project.tool._edit.calibrated")->getBool());
    // With the result declined, next() is refused and asks whether to skip the unfinished
    // calibration.
    QVERIFY(!m_wizard->next());
    QCOMPARE(m_questions->asked.last(),
             QStringLiteral("Calibration is not yet finished, do you want to skip this "
                            "progress?"));

    // Without calibrate_error in the answer, the question has no error line, and Ok stores the
    // result so next() goes through.
    rcsim::setCalibrationAnswer(m_sim->model(), {{"frame", frame(1, 2, 3, 0, 0, 0)}});
    m_questions->answer = QMessageBox::Ok;
    m_questions->asked.clear();
    teach();
    field("btnConfirm")->click();
    QTRY_COMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QCOMPARE(m_questions->asked,
             QStringList{"Calibration success! Do you want to save the current result?"});
    QVERIFY(m_wizard->next());
}

void TestCalibrateWizard::previousWalksBackThenAsks()
{
    open("tool", {{"name", "t"}, {"method", 4}, {"robhold", true}});
    teach();
    // From confirm, Previous goes back one point (p4 for method 4) and stays in the calibrate
    // state. Three more clicks reach p1, and only one more click from p1 asks to cancel. Cancel
    // keeps the page where it is.
    m_page->button("btnPrevious")->click();
    QCOMPARE(m_page->page->currentState(), QStringLiteral("calibrate"));
    QCOMPARE(m_wizard->currentStateName(), QStringLiteral("p4"));
    for (int step = 0; step < 3; ++step)
        m_page->button("btnPrevious")->click();
    QCOMPARE(m_wizard->currentStateName(), QStringLiteral("p1"));
    QVERIFY(m_questions->asked.isEmpty());
    m_questions->answer = QMessageBox::Cancel;
    m_page->button("btnPrevious")->click();
    QCOMPARE(m_questions->asked, QStringList{"Are you sure to cancel calibration?"});
    QCOMPARE(m_page->page->currentState(), QStringLiteral("calibrate"));
}

void TestCalibrateWizard::narrowStepStacksItsColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("wide page: side by side") << 1000 << false;
    QTest::newRow("narrow page: one below the other") << 420 << true;
}

// On a page too narrow for them in a row, the note goes below the diagram and the point
// buttons below each other, rather than the page scrolling sideways.
void TestCalibrateWizard::narrowStepStacksItsColumns()
{
    QFETCH(int, width);
    QFETCH(bool, stacked);
    open("user_frame", {{"name", "bench"}, {"method", 3}});
    // Width 420 is too narrow for the columns side by side, while 1000 is wide enough.
    m_page->page->wgt()->resize(width, 620);
    auto *diagram = m_wizard->findChild<QWidget *>(QStringLiteral("groupBox"));
    auto *note = m_wizard->findChild<QWidget *>(QStringLiteral("lblInfo"));
    QPushButton *first = field("btnCP1");
    QPushButton *second = field("btnCP2");
    QVERIFY(diagram && note && first && second);
    // below() is true when the top of lower lies under the last pixel row of upper, both mapped to
    // window coordinates.
    const auto below = [](const QWidget *lower, const QWidget *upper) {
        return lower->mapTo(lower->window(), QPoint()).y()
               > upper->mapTo(upper->window(), QPoint(0, upper->height() - 1)).y();
    };
    // QTRY because the layout after the resize is applied on later turns of the event loop.
    QTRY_COMPARE(below(note, diagram), stacked);
    QTRY_COMPARE(below(second, first), stacked);
}

void TestCalibrateWizard::grabsForReview_data()
{
    ReviewLook::addRows();
}

// Leaves "frames-<theme>-<step>.png" in the working folder for a person to look at: the
// point calibration of a six-point tool, the typed frame and the load step.
void TestCalibrateWizard::grabsForReview()
{
    const ReviewLook look;
    QVERIFY(look.isReady());
    const QString theme = look.theme();
    // One tool record is used by all three steps; its load values are for the load step.
    editRecord("tool", {{"name", "gripper"}, {"method", 6}, {"robhold", true},
                        {"frame", frame(1, 2, 3, 10, 20, 30)},
                        {"load", QJsonObject{{"mass", 2.5},
                                             {"moment", QJsonArray{0.1, 0.2, 0.3}}}}});
    const struct
    {
        const char *step;
        const char *state;
    } steps[] = {{"calibrate", "calibrate"}, {"input", "input_calibration"}, {"load", "load"}};
    for (const auto &step : steps) {
        Page page(QLatin1String(step.state));
        QWidget *area = page.page->stepArea();
        plova::BaseWizard *wizard = nullptr;
        doral::ModuleObject *record = node("plova.project.tool._edit");
        // Picks the wizard for each step. The load step's wizard is built without the record.
        if (QLatin1String(step.step) == QLatin1String("calibrate"))
            wizard = new CalibrateWizard(record, page.page, area);
        else if (QLatin1String(step.step) == QLatin1String("input"))
            wizard = new plova::CalibrateManualInputWizard(record, page.page, area);
        else
            wizard = new plova::LoadWizard(page.page, area);
        page.page->showWizard(wizard);
        QWidget *w = page.page->wgt();
        // The same size as the wide row of the narrow-step test, so each grab shows the
        // side-by-side layout.
        w->resize(1000, 620);
        QVERIFY(QTest::qWaitForWindowExposed(page.window.get()));
        QVERIFY(w->grab().save(QStringLiteral("frames-%1-%2.png").arg(theme, step.step)));
    }
}

QTEST_MAIN(TestCalibrateWizard)
#include "tst_calibratewizard.moc"
