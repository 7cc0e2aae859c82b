// The guide page frame with a scripted page and step: which of list and step is shown, what
// each button does in each state, the steps' signals and the availability of the bar.

#include "project/baseguidepage.h"
#include "project/basewizard.h"

#include <core/doral.h>
#include <core/statemanager.h>
#include <core/stateobject.h>

#include <QPushButton>
#include <QtTest>

using plova::BaseGuidePage;
using plova::BaseWizard;

namespace {

// A step whose answers the test sets; it counts its calls.
class ScriptedWizard : public BaseWizard
{
public:
    using BaseWizard::BaseWizard;
    // The overrides below read these answers, so a test can change them between button presses;
    // renders counts render() calls.
    bool nextAnswer = true;
    bool previousAnswer = true;
    bool cancelAnswer = true;
    QString following = QStringLiteral("finish"); // linked after the current state by next()
    bool linkIdleBefore = true;                   // previous() links "idle" first
    int renders = 0;

    void render() override { ++renders; }
    // Links the following step only when it agrees and a name is set; the answer decides whether
    // the page moves on.
    bool next() override
    {
        if (nextAnswer && !following.isEmpty())
            setNextStep(following);
        return nextAnswer;
    }
    // Links "idle" before the step even when it then refuses.
    bool previous() override
    {
        if (linkIdleBefore)
            setPreviousStep(QStringLiteral("idle"));
        return previousAnswer;
    }
    bool cancel() override { return cancelAnswer; }
    // Blocks Next as a real step would, through the enableNext signal.
    void disableNext() { emit enableNext(false); }
};

// Records which operations ran and holds the step it showed; wizard becomes null once that step is
// deleted.
class ScriptedPage : public BaseGuidePage
{
public:
    explicit ScriptedPage(QWidget *parentWidget)
        : BaseGuidePage(QStringLiteral("scripted"), QStringLiteral("Scripted"), parentWidget)
    {
    }
    bool operationAnswer = true;
    bool finishAnswer = true;
    int finishes = 0;
    int removes = 0;
    QStringList operations;
    QPointer<ScriptedWizard> wizard;

    // Each operation button lands here with its own name.
    bool doAdd() override { return operation(QStringLiteral("add")); }
    bool doEdit() override { return operation(QStringLiteral("edit")); }
    bool doImport() override { return operation(QStringLiteral("import")); }
    bool doExport() override { return operation(QStringLiteral("export")); }
    // Counts calls and builds no step, so Remove never shows one.
    bool doRemove() override
    {
        ++removes;
        return true;
    }
    // Counts calls; the answer decides whether the page returns to the list.
    bool doFinish() override
    {
        ++finishes;
        return finishAnswer;
    }

private:
    // Logs the name first, so refused calls are counted too; when allowed, builds a step in the
    // step area and shows it.
    bool operation(const QString &name)
    {
        operations.append(name);
        if (!operationAnswer)
            return false;
        wizard = new ScriptedWizard(this, stepArea());
        showWizard(wizard);
        return true;
    }
};

} // namespace

class TestBaseGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheListAndItsBar();
    void operationButtonsEnterTheirStateAndShowTheStep_data();
    void operationButtonsEnterTheirStateAndShowTheStep();
    void refusedOperationKeepsTheListInItsState();
    void operationRunsAgainWhenPressedAgain();
    void removeRunsWithoutAStateChange();
    void nextCommitsThroughFinishAndReturnsToTheList();
    void refusedFinishStaysAndRunsAgainOnNext();
    void refusedNextStays();
    void previousReturnsToTheList();
    void cancelLeavesUnlessTheStepRefuses_data();
    void cancelLeavesUnlessTheStepRefuses();
    void leavingStepIsGoneAndCannotTouchTheButtons();
    void stepThatDisablesNextKeepsItDisabled();
    void barFollowsTheRobot_data();
    void barFollowsTheRobot();
    void statesGoWithThePage();

private:
    QPushButton *button(const char *name) const
    {
        return m_page->wgt()->findChild<QPushButton *>(QLatin1String(name));
    }
    QWidget *child(const char *name) const
    {
        return m_page->wgt()->findChild<QWidget *>(QLatin1String(name));
    }
    bool listShown() const
    {
        // isHidden is used because m_window is never shown: isVisible would be false for every
        // widget.
        return !m_page->listArea()->isHidden() && !child("wgtFunc")->isHidden()
               && m_page->stepArea()->isHidden() && child("wgtStep")->isHidden();
    }
    bool stepShown() const
    {
        return m_page->listArea()->isHidden() && child("wgtFunc")->isHidden()
               && !m_page->stepArea()->isHidden() && !child("wgtStep")->isHidden();
    }
    // Writes level, mode and state to the "mestra.r" node in that order, with the test as changer.
    void setRobot(int level, const QString &mode, const QString &state);

    // Built in init() and deleted in cleanup(), the page before the window.
    QWidget *m_window = nullptr;
    ScriptedPage *m_page = nullptr;
};

void TestBaseGuidePage::init()
{
    // The robot is set to level 0, manual, idle before the page is built, so it reads that state
    // from the start.
    setRobot(0, QStringLiteral("manual"), QStringLiteral("idle"));
    m_window = new QWidget;
    m_page = new ScriptedPage(m_window);
    m_page->autoUpdate(true, true, true, false);
}

void TestBaseGuidePage::cleanup()
{
    delete m_page;
    delete m_window;
}

void TestBaseGuidePage::setRobot(int level, const QString &mode, const QString &state)
{
    doral::m(QStringLiteral("mestra.r"))->set(this, QStringLiteral("level"), level);
    doral::m(QStringLiteral("mestra.r"))->set(this, QStringLiteral("mode"), mode);
    doral::m(QStringLiteral("mestra.r"))->set(this, QStringLiteral("state"), state);
}

void TestBaseGuidePage::startsWithTheListAndItsBar()
{
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QVERIFY(listShown());
    QVERIFY(!m_page->bottomWgt()->isHidden());
    QCOMPARE(m_page->title(), QStringLiteral("Scripted"));
    // Each of the five operation buttons exists, is marked "operation" by its func property and
    // has an icon.
    for (const char *name : {"btnImport", "btnExport", "btnAdd", "btnEdit", "btnRemove"}) {
        QVERIFY2(button(name), name);
        QCOMPARE(button(name)->property("func").toString(), QStringLiteral("operation"));
        QVERIFY2(!button(name)->icon().isNull(), name);
    }
    QCOMPARE(button("btnCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(button("btnPrevious")->text(), QStringLiteral("Previous Step"));
    QCOMPARE(button("btnNext")->text(), QStringLiteral("Next Step"));
}

void TestBaseGuidePage::operationButtonsEnterTheirStateAndShowTheStep_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("state");
    QTest::newRow("import") << "btnImport" << "import";
    QTest::newRow("export") << "btnExport" << "export";
    QTest::newRow("add") << "btnAdd" << "add";
    QTest::newRow("edit") << "btnEdit" << "edit";
}

void TestBaseGuidePage::operationButtonsEnterTheirStateAndShowTheStep()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, state);
    // One press enters the button's state, runs one operation, shows the new step in the step area
    // and renders it once.
    button(qPrintable(buttonName))->click();
    QCOMPARE(m_page->currentState(), state);
    QCOMPARE(m_page->operations, QStringList{state});
    QVERIFY(stepShown());
    QCOMPARE(m_page->currentWizard(), m_page->wizard.data());
    QCOMPARE(m_page->wizard->renders, 1);
    QCOMPARE(m_page->wizard->parentWidget(), m_page->stepArea());
}

void TestBaseGuidePage::refusedOperationKeepsTheListInItsState()
{
    // The state still changes to "add", but with no step the list stays shown.
    m_page->operationAnswer = false;
    button("btnAdd")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("add"));
    QVERIFY(listShown());
    QVERIFY(!m_page->currentWizard());
}

// A failed edit (nothing selected) is tried again by pressing Edit once more.
void TestBaseGuidePage::operationRunsAgainWhenPressedAgain()
{
    m_page->operationAnswer = false;
    button("btnEdit")->click();
    m_page->operationAnswer = true;
    button("btnEdit")->click();
    // Both presses reach doEdit, though the state was already "edit" from the first.
    QCOMPARE(m_page->operations, QStringList({"edit", "edit"}));
    QVERIFY(stepShown());
}

void TestBaseGuidePage::removeRunsWithoutAStateChange()
{
    // Remove calls doRemove once and keeps state "idle" and the list.
    button("btnRemove")->click();
    QCOMPARE(m_page->removes, 1);
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QVERIFY(listShown());
}

void TestBaseGuidePage::nextCommitsThroughFinishAndReturnsToTheList()
{
    button("btnAdd")->click();
    // A title set during the step is replaced by the page's own "Scripted" once the list is back.
    m_page->setTitle(QStringLiteral("New"));
    // next() links "finish" after "add", so one press runs doFinish and, when it agrees, returns
    // to "idle".
    button("btnNext")->click();
    QCOMPARE(m_page->finishes, 1);
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QVERIFY(listShown());
    QCOMPARE(m_page->title(), QStringLiteral("Scripted"));
    QVERIFY(!m_page->currentWizard());
}

void TestBaseGuidePage::refusedFinishStaysAndRunsAgainOnNext()
{
    m_page->finishAnswer = false;
    button("btnAdd")->click();
    button("btnNext")->click();
    // With finish refused the page stays in "finish" with the step shown; the next press calls
    // doFinish a second time.
    QCOMPARE(m_page->currentState(), QStringLiteral("finish"));
    QVERIFY(stepShown());
    QCOMPARE(m_page->finishes, 1);
    m_page->finishAnswer = true;
    button("btnNext")->click();
    QCOMPARE(m_page->finishes, 2);
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
}

void TestBaseGuidePage::refusedNextStays()
{
    button("btnAdd")->click();
    // A refusing next() links nothing, so the state stays "add" and doFinish is never called.
    m_page->wizard->nextAnswer = false;
    button("btnNext")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("add"));
    QCOMPARE(m_page->finishes, 0);
    QVERIFY(stepShown());
}

void TestBaseGuidePage::previousReturnsToTheList()
{
    // The default step links "idle" before itself, so Previous returns to the list.
    button("btnEdit")->click();
    button("btnPrevious")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("idle"));
    QVERIFY(listShown());

    // A step that links nothing before it and agrees leaves the state as it is.
    button("btnEdit")->click();
    m_page->wizard->linkIdleBefore = false;
    // Clears the state's previous link, so nothing is linked before "edit" at all.
    doral::StateManager::instance()->current(m_page)->setPreviousState(nullptr);
    button("btnPrevious")->click();
    QCOMPARE(m_page->currentState(), QStringLiteral("edit"));
}

void TestBaseGuidePage::cancelLeavesUnlessTheStepRefuses_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("step agrees") << true;
    QTest::newRow("step refuses") << false;
}

void TestBaseGuidePage::cancelLeavesUnlessTheStepRefuses()
{
    QFETCH(bool, answer);
    button("btnImport")->click();
    m_page->wizard->cancelAnswer = answer;
    button("btnCancel")->click();
    // Agreeing returns to "idle" and the list; refusing keeps "import" with the step shown.
    QCOMPARE(m_page->currentState(), answer ? QStringLiteral("idle") : QStringLiteral("import"));
    QCOMPARE(listShown(), answer);
    QCOMPARE(stepShown(), !answer);
}

void TestBaseGuidePage::leavingStepIsGoneAndCannotTouchTheButtons()
{
    button("btnAdd")->click();
    QPointer<ScriptedWizard> first = m_page->wizard;
    // The step blocks Next before it leaves.
    first->disableNext();
    QVERIFY(!button("btnNext")->isEnabled());
    button("btnCancel")->click();
    QVERIFY(!m_page->currentWizard());
    // The step is deleted later, so QTRY waits for the pointer to clear; Next is enabled again
    // once the step is gone.
    QTRY_VERIFY(!first);
    QVERIFY(button("btnNext")->isEnabled());

    // The next step starts from an empty step area.
    button("btnAdd")->click();
    // Exactly one step is left in the area: the old one does not linger beside the new.
    QCOMPARE(m_page->stepArea()->findChildren<BaseWizard *>().size(), 1);
}

// The step shown after another one may disable Next at once; the leaving step, deleted later,
// does not enable it again.
void TestBaseGuidePage::stepThatDisablesNextKeepsItDisabled()
{
    button("btnAdd")->click();
    QPointer<ScriptedWizard> first = m_page->wizard;
    auto *second = new ScriptedWizard(m_page, m_page->stepArea());
    m_page->showWizard(second);
    second->disableNext();
    // The first step, no longer current but not yet deleted, asks to enable Next; the page must
    // ignore it.
    emit first->enableNext(true);
    QVERIFY(!button("btnNext")->isEnabled());
    QTRY_VERIFY(!first);
    QVERIFY(!button("btnNext")->isEnabled());
    // Once the first step is deleted only the second remains in the area.
    QCOMPARE(m_page->stepArea()->findChildren<BaseWizard *>(), QList<BaseWizard *>{second});
}

void TestBaseGuidePage::barFollowsTheRobot_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("enabled");
    // Rows expect the bar enabled at level 0 even in auto while running, disabled at level 1, and
    // at levels 2 and 3 enabled only in manual mode with state idle.
    QTest::newRow("level 0 in auto, running") << 0 << "auto" << "program_running" << true;
    QTest::newRow("level 1 manual idle") << 1 << "manual" << "idle" << false;
    QTest::newRow("level 2 manual idle") << 2 << "manual" << "idle" << true;
    QTest::newRow("level 3 manual idle") << 3 << "manual" << "idle" << true;
    QTest::newRow("level 2 auto idle") << 2 << "auto" << "idle" << false;
    QTest::newRow("level 2 manual jogging") << 2 << "manual" << "jogging" << false;
    QTest::newRow("level 2 auto running") << 2 << "auto" << "program_running" << false;
}

void TestBaseGuidePage::barFollowsTheRobot()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, enabled);
    setRobot(level, mode, state);
    QCOMPARE(m_page->bottomWgt()->isEnabled(), enabled);
    // The list itself stays usable: only the bar follows the robot.
    QVERIFY(m_page->listArea()->isEnabled());
}

void TestBaseGuidePage::statesGoWithThePage()
{
    // The page's states exist while it lives: "finish" is not empty.
    QVERIFY(!doral::StateManager::instance()->get(m_page, QStringLiteral("finish"))
                 ->isEmptyState());
    // owner keeps only the address for the lookup after delete; it is never dereferenced.
    QObject *owner = m_page;
    delete m_page;
    m_page = nullptr;
    // After the page is deleted its states are gone, so "idle" comes back empty.
    QVERIFY(doral::StateManager::instance()->get(owner, QStringLiteral("idle"))->isEmptyState());
    // A new page so that cleanup() has one to delete.
    m_page = new ScriptedPage(m_window);
}

QTEST_MAIN(TestBaseGuidePage)
#include "tst_baseguidepage.moc"
