// The load step against rcsim's identification program: the lock of the page's buttons
// while it runs (also for a step opened mid-run, and released when the step goes), the
// result question and what it fills in, stopping, and what Next writes into the tool.

#include "wizardfixture.h"

#include "rcsim/commands/calibrationcommands.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"
#include "wizards/loadwizard.h"

#include <mestra/controllermanager.h>
#include <senk/doublespin.h>

#include <QJsonArray>
#include <QLabel>
#include <QtTest>

using plova::LoadWizard;
using namespace wizardfixture;

namespace {

// Request name the simulator counts; a stop click during a run must send exactly one of it.
const QString Stop = QStringLiteral("motion.move.stop");

// Builds a load record with mass, moment as given (three or five entries here) and a pose at x, y,
// z with orientation 1, 2, 3 and every quaternion part 0.5; e.g. load(1, 2, 3, 4, {7, 8, 9, 10,
// 11}) is the tool's starting load, so the mass box reads 1 and dspnIz reads 9, the moment's third
// entry.
QJsonObject load(double mass, double x, double y, double z, const QJsonArray &moment)
{
    return {{"mass", mass},
            {"moment", moment},
            {"pose", frame(x, y, z, 1, 2, 3, {0.5, 0.5, 0.5, 0.5})}};
}

} // namespace

class TestLoadWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identificationLocksThePageAndOffersItsResult();
    void declinedResultChangesNothing();
    void missingResultFieldsReadZero();
    void stopEndsTheRunAndUnlocks();
    void stepOpenedDuringARunIsLocked();
    void leavingTheStepMidRunUnlocksThePage();
    void typedLoadIsStoredWithoutQuestion();
    void skippingAnUnidentifiedLoadAsks();
    void previousAsksAsCancelDoes();

private:
    void open(const QString &state);
    senk::DoubleSpin *box(const char *name) const
    {
        return m_wizard->findChild<senk::DoubleSpin *>(QLatin1String(name));
    }
    QPushButton *startButton() const
    {
        return m_wizard->findChild<QPushButton *>(QStringLiteral("btnStart"));
    }
    // Needs all three buttons disabled, as pageUnlocked needs all three enabled, so a page with
    // only some buttons locked fails both checks.
    bool pageLocked() const
    {
        return !m_page->button("btnNext")->isEnabled()
               && !m_page->button("btnPrevious")->isEnabled()
               && !m_page->button("btnCancel")->isEnabled();
    }
    bool pageUnlocked() const
    {
        return m_page->button("btnNext")->isEnabled()
               && m_page->button("btnPrevious")->isEnabled()
               && m_page->button("btnCancel")->isEnabled();
    }
    // The controller's state node; tests poll it with QTRY to follow the simulated identification
    // program as it starts and ends.
    QString robotState() const { return node("mestra.r.state")->getString(); }

    std::unique_ptr<Page> m_page;
    std::unique_ptr<Session> m_session;
    // Plain pointers into objects owned by the session or page; cleanup clears them so none is
    // used after those objects are reset.
    Questions *m_questions = nullptr;
    LoadWizard *m_wizard = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestLoadWizard::initTestCase()
{
    prepare();
}

// Each test starts from a fresh session: simulator in auto, powered and idle, its identification
// result set, and the tool "gripper" unidentified with its own load.
void TestLoadWizard::init()
{
    m_session.reset(new Session);
    m_questions = &m_session->questions;
    m_sim = m_session->sim;
    QVERIFY(m_sim);
    m_sim->setState({{"operate", "auto"}, {"power", "on"}, {"robot_state", "idle"}});
    // Tests that need the program still running when they act set 60000 here instead of 200 before
    // opening the step.
    rcsim::setLoadIdentification(m_sim->model(), 200,
                                 load(2.5, 10, 0, 35, QJsonArray{0.1, 0.2, 0.3}));
    QVERIFY(m_session->connect());
    editRecord("tool", {{"name", "gripper"},
                        {"identified", false},
                        {"load", load(1, 2, 3, 4, QJsonArray{7, 8, 9, 10, 11})}});
}

void TestLoadWizard::cleanup()
{
    m_wizard = nullptr;
    m_page.reset();
    m_session.reset();
    m_questions = nullptr;
    m_sim = nullptr;
}

// The page is made once per test and reused, so a test may change state on the same page and open
// another wizard.
void TestLoadWizard::open(const QString &state)
{
    if (!m_page)
        m_page.reset(new Page(state));
    m_page->page->changeState(state);
    m_wizard = new LoadWizard(m_page->page, m_page->page->stepArea());
    m_page->page->showWizard(m_wizard);
}

void TestLoadWizard::identificationLocksThePageAndOffersItsResult()
{
    open("load");
    QCOMPARE(box("dspnMass")->value(), 1.0);
    QCOMPARE(box("dspnIz")->value(), 9.0);
    QVERIFY(startButton()->isEnabled());
    m_questions->answer = QMessageBox::Yes;
    startButton()->click();
    // Yes is answered in advance, so the result question asked at the end of the run is accepted
    // without blocking.
    QTRY_COMPARE(robotState(), QStringLiteral("load_identing"));
    QVERIFY(pageLocked());
    QCOMPARE(startButton()->text(), QStringLiteral("Stop Running"));
    QVERIFY(m_wizard->findChild<QLabel *>("lblStart")->isVisible());

    QTRY_COMPARE(robotState(), QStringLiteral("idle"));
    QVERIFY(pageUnlocked());
    QCOMPARE(startButton()->text(), QStringLiteral("Start Running"));
    // Built from the result set in init: load(2.5, 10, 0, 35, ...) gives mass 2.5 and x 10, y 0, z
    // 35.
    QCOMPARE(m_questions->asked,
             QStringList{"load identify result : \nmass : 2.5\nx : 10,y : 0,z : 35\nsave it "
                         "or not?"});
    QCOMPARE(box("dspnMass")->value(), 2.5);
    QCOMPARE(box("dspnLz")->value(), 35.0);
    QCOMPARE(box("dspnIy")->value(), 0.2);
    // Accepting the result sets identified in the edited record at once, while the load values
    // wait for Next.
    QVERIFY(node("plova.project.tool._edit.identified")->getBool());
    // Only Next brings the values into the record.
    QCOMPARE(node("plova.project.tool._edit.load.mass")->getDouble(), 1.0);

    m_page->button("btnNext")->click();
    QCOMPARE(node("plova.project.tool._edit.load.mass")->getDouble(), 2.5);
    QCOMPARE(node("plova.project.tool._edit.load.pose.pos.x")->getDouble(), 10.0);
    QCOMPARE(node("plova.project.tool._edit.load.moment")->exportToJson(),
             QJsonValue(QJsonArray{0.1, 0.2, 0.3}));
}

void TestLoadWizard::declinedResultChangesNothing()
{
    open("load");
    m_questions->answer = QMessageBox::No;
    startButton()->click();
    QTRY_COMPARE(m_questions->asked.size(), 1);
    QCOMPARE(box("dspnMass")->value(), 1.0);
    QVERIFY(!node("plova.project.tool._edit.identified")->getBool());
}

void TestLoadWizard::missingResultFieldsReadZero()
{
    open("load");
    m_questions->answer = QMessageBox::Yes;
    startButton()->click();
    QTRY_COMPARE(m_questions->asked.size(), 1);
    // The node still holds the first result's fields; this one carries the mass only.
    QVERIFY(m_sim->notify(QStringLiteral("motion.load_identify.result"), {{"mass", 4.0}}));
    QTRY_COMPARE(m_questions->asked.size(), 2);
    QCOMPARE(m_questions->asked.last(),
             QStringLiteral("load identify result : \nmass : 4\nx : 0,y : 0,z : 0\nsave it or "
                            "not?"));
    QCOMPARE(box("dspnLz")->value(), 0.0);
    QCOMPARE(box("dspnIx")->value(), 0.0);
}

void TestLoadWizard::stopEndsTheRunAndUnlocks()
{
    // Started by the first click, the program is still running at the second click, whose button
    // then reads Stop Running; no result arrives, so no question is asked.
    rcsim::setLoadIdentification(m_sim->model(), 60000, load(2.5, 10, 0, 35, {}));
    open("load");
    startButton()->click();
    QTRY_COMPARE(robotState(), QStringLiteral("load_identing"));
    startButton()->click();
    QTRY_COMPARE(robotState(), QStringLiteral("idle"));
    QCOMPARE(m_sim->requestCount(Stop), 1);
    QVERIFY(pageUnlocked());
    QVERIFY(m_questions->asked.isEmpty());
}

void TestLoadWizard::stepOpenedDuringARunIsLocked()
{
    rcsim::setLoadIdentification(m_sim->model(), 60000, load(2.5, 10, 0, 35, {}));
    // The program is started through the manager, not the wizard; the step opened afterwards takes
    // its lock from the robot state alone.
    fixture::manager()->request(QStringLiteral("motion.load_identify.start"));
    QTRY_COMPARE(robotState(), QStringLiteral("load_identing"));
    open("load");
    QVERIFY(pageLocked());
    QCOMPARE(startButton()->text(), QStringLiteral("Stop Running"));
}

void TestLoadWizard::leavingTheStepMidRunUnlocksThePage()
{
    rcsim::setLoadIdentification(m_sim->model(), 60000, load(2.5, 10, 0, 35, {}));
    open("load");
    startButton()->click();
    QTRY_VERIFY(pageLocked());
    QPointer<LoadWizard> wizard(m_wizard);
    // Changing the page's state removes the wizard, which the QPointer shows by turning null.
    m_page->page->changeState(QStringLiteral("idle"));
    QTRY_VERIFY(!wizard);
    m_wizard = nullptr;
    QVERIFY(pageUnlocked());
    // The program goes on: leaving the step does not stop it.
    QCOMPARE(robotState(), QStringLiteral("load_identing"));
}

void TestLoadWizard::typedLoadIsStoredWithoutQuestion()
{
    // In input_load the start button is disabled and Next stores the typed values with no question
    // and marks the load identified.
    open("input_load");
    QVERIFY(!startButton()->isEnabled());
    box("dspnMass")->setValue(3.25);
    box("dspnQ4")->setValue(0.75);
    box("dspnIx")->setValue(0.5);
    m_page->button("btnNext")->click();
    QVERIFY(m_questions->asked.isEmpty());
    QVERIFY(node("plova.project.tool._edit.identified")->getBool());
    QCOMPARE(node("plova.project.tool._edit.load.mass")->getDouble(), 3.25);
    QCOMPARE(node("plova.project.tool._edit.load.pose.ori.quaternion.q4")->getDouble(), 0.75);
    // Only three moment entries are stored: Ix as typed, Iy and Iz still 8 and 9 from the record;
    // its fourth and fifth entries are not kept.
    QCOMPARE(node("plova.project.tool._edit.load.moment")->exportToJson(),
             QJsonValue(QJsonArray{0.5, 8.0, 9.0}));
}

void TestLoadWizard::skippingAnUnidentifiedLoadAsks()
{
    open("load");
    m_questions->answer = QMessageBox::Cancel;
    // Cancel declines the skip question, so next() refuses and the record keeps mass 1.
    QVERIFY(!m_wizard->next());
    QCOMPARE(m_questions->asked, QStringList{"Load identification is not yet finished, do you "
                                             "want to skip this progress?"});
    QCOMPARE(node("plova.project.tool._edit.load.mass")->getDouble(), 1.0);
    m_questions->answer = QMessageBox::Ok;
    box("dspnMass")->setValue(6);
    // With Ok the skip goes ahead and the typed mass 6 is stored, but the load stays unidentified.
    QVERIFY(m_wizard->next());
    QCOMPARE(node("plova.project.tool._edit.load.mass")->getDouble(), 6.0);
    QVERIFY(!node("plova.project.tool._edit.identified")->getBool());
}

void TestLoadWizard::previousAsksAsCancelDoes()
{
    open("load");
    m_questions->answer = QMessageBox::Cancel;
    // Previous asks the same question Cancel does; answering Cancel keeps the wizard on this step
    // both times.
    QVERIFY(!m_wizard->previous());
    QVERIFY(!m_wizard->cancel());
    QCOMPARE(m_questions->asked,
             (QStringList{"Are you sure to cancel load identification?",
                          "Are you sure to cancel load identification?"}));
}

QTEST_MAIN(TestLoadWizard)
#include "tst_loadwizard.moc"
