/*
 * Drives the terminal window through its input field with simulated keys. Return echoes, runs and
 * records a line, Up and Down browse the history, and Tab completes; a second Tab inside the Tab
 * window lists instead. ZoomCommand stands in for a command a library registers, so the tests can
 * see how the terminal learns it, runs it, completes it and forgets it. su logs into root mode
 * either from arguments or through a login prompt, which the test replaces with a lambda that
 * reads its members. init resets the tree, path, root mode, visibility, input and prompt answers
 * and waits for the Tab timer to stop. cleanup waits for any wait to end, so each test starts
 * idle.
 */
#include "terminalfixture.h"

#include <terminal/highlighter.h>
#include <terminal/logindialog.h>
#include <terminal/terminal.h>

#include <core/basecommand.h>
#include <core/commandmanager.h>
#include <core/doral.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

using fixture::inputField;
using fixture::outputLines;

namespace {

// An outside command as a library would register it. It records its calls and says
// what the test asks it to.
class ZoomCommand : public doral::BaseCommand
{
public:
    // root is what isRoot reports; a true value makes the terminal ask for root mode before
    // running it.
    ZoomCommand(const QString &name, bool root = false) : BaseCommand(name), m_root(root) {}

    bool isRoot() const override { return m_root; }
    void exec(doral::ModuleObject *current, const QString &args) override
    {
        // Each call is recorded as "node full name|arguments", so a test can check which node it
        // ran on. The argument "bad" emits unknown, which the terminal answers with the unknown
        // option and the usage.
        calls.append(current->fullName() + QLatin1Char('|') + args);
        if (args == QLatin1String("bad"))
            emit unknown(args);
        else
            emit output(QStringLiteral("zoomed ") + args);
    }
    void autoComplete(doral::ModuleObject *, const QString &line) override
    {
        // Records the line it was given and offers "-level=" as the text to insert, so "zoom "
        // becomes "zoom -level=".
        completions.append(line);
        emit input(QStringLiteral("-level="));
    }
    void autoHint(doral::ModuleObject *, const QString &line) override
    {
        // Records the line and answers with a hint line in the output; this is what the second Tab
        // on an outside command leads to.
        hints.append(line);
        emit output(QStringLiteral("hint: -level=<n>"));
    }
    // Shown after an unknown option, for example "usage: zoom <level>".
    QString usage() const override { return name() + QStringLiteral(" <level>"); }

    QStringList calls;
    QStringList completions;
    QStringList hints;

private:
    bool m_root;
};

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys always go to the input field, where the terminal handles Return, Tab and the arrows.
    QTest::keyClick(inputField(), Qt::Key(key), modifiers);
}

void type(const QString &text)
{
    // Replaces the whole text and puts the cursor at the end, as if the user had typed it;
    // completion and history checks compare the cursor with the text's length.
    inputField()->setPlainText(text);
    inputField()->moveCursor(QTextCursor::End);
}

void enter(const QString &text)
{
    type(text);
    press(Qt::Key_Return);
}

QList<Highlighter *> highlighters()
{
    // Every highlighter owned by the terminal; the form test expects two.
    return Terminal::instance()->findChildren<Highlighter *>();
}

} // namespace

// The terminal's window: keys, history, completion, echo, outside commands and su.
class TestTerminalWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formIsBuiltAsDescribed();
    void commandsRegisteredBeforeTheTerminalAreNotLearnt();
    void enterEchoesRunsAndRecords();
    void controlEnterContinuesTheLine();
    void upAndDownBrowseTheHistory_data();
    void upAndDownBrowseTheHistory();
    void upAtTheOldestEntryDoesNothing();
    void historyKeepsTheNewest128();
    void suLinesAreShownAndRecordedAsSuAlone();
    void typedLinesDuringAWaitAreEchoedButNotRecorded();
    void tabCompletes_data();
    void tabCompletes();
    void secondTabSoonAfterLists_data();
    void secondTabSoonAfterLists();
    void outsideCommandRunsOnTheCurrentNode();
    void outsideCommandUnknownOptionShowsItsUsage();
    void outsideCommandOutputAfterItsRunIsNotShown();
    void outsideCommandNamedLikeABuiltInNeverRuns();
    void withdrawnOutsideCommandIsUnknown();
    void tabOnOutsideCommandCompletesThenHints();
    void rootOnlyCommandNeedsSu();
    void rootDigestIsSaltedMd5OfUserAndPassword();
    void su_data();
    void su();
    void suDialogCancelledSaysNothing();
    void heldLinesWaitForTheLoginDialog();
    void loginDialogAsksForUserAndHiddenPassword();
    void exportedTextIsColouredLineByLine();

private:
    void installPrompt();

    // The current client at each prompt call; the number of entries is the number of dialogs that
    // were asked for.
    QStringList m_promptCalls;
    // false makes the prompt act as a cancelled dialog.
    bool m_promptAccepts = true;
    QString m_promptUser;
    QString m_promptPassword;
};

void TestTerminalWindow::initTestCase()
{
    fixture::writeRootProduct();
    // Static, so it outlives every test. It is registered before installPrompt first creates the
    // terminal, which is the case commandsRegisteredBeforeTheTerminalAreNotLearnt relies on.
    static ZoomCommand early(QStringLiteral("early"));
    QVERIFY(doral::command()->regist(&early));
    installPrompt();
}

// The dialog's answer comes from the test's members.
void TestTerminalWindow::installPrompt()
{
    // No real dialog opens: the prompt returns the member answers and records which client asked.
    Terminal::instance()->setLoginPrompt([this](QString *user, QString *password) {
        m_promptCalls.append(Terminal::instance()->currentClient());
        *user = m_promptUser;
        *password = m_promptPassword;
        return m_promptAccepts;
    });
}

void TestTerminalWindow::init()
{
    Terminal *terminal = Terminal::instance();
    fixture::resetTree();
    fixture::goTo(QString());
    // A test that ended in root mode is logged out; plain su in root mode logs out.
    if (terminal->isRootMode())
        terminal->execute(QStringLiteral("su"));
    // Hidden, so su without arguments does not prompt unless a test shows the window.
    terminal->hide();
    inputField()->clear();
    m_promptCalls.clear();
    m_promptAccepts = true;
    m_promptUser = QStringLiteral("admin");
    m_promptPassword = QStringLiteral("secret");
    // A Tab window that an earlier test opened must not make this test's first Tab list.
    auto *tabTimer = terminal->findChild<QTimer *>(QStringLiteral("tabTimer"));
    QVERIFY(tabTimer);
    // Waits for the window to close rather than stopping the timer.
    QTRY_VERIFY(!tabTimer->isActive());
}

void TestTerminalWindow::cleanup()
{
    // Lines held during a wait run only when it ends; waiting here keeps them out of the next
    // test.
    QTRY_VERIFY(!Terminal::instance()->isWaiting());
}

void TestTerminalWindow::formIsBuiltAsDescribed()
{
    Terminal *terminal = Terminal::instance();
    QCOMPARE(terminal->objectName(), QStringLiteral("Terminal"));
    QVERIFY(terminal->isWindow());
    QCOMPARE(terminal->size(), QSize(549, 400));
    QCOMPARE(terminal->windowTitle(), QStringLiteral("Doral Terminal"));
    QVERIFY(terminal->findChild<QVBoxLayout *>(QStringLiteral("verticalLayout")));
    auto *row = terminal->findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
    QVERIFY(row);
    QCOMPARE(row->spacing(), 2);
    QCOMPARE(fixture::outputArea()->focusPolicy(), Qt::NoFocus);
    // The output area keeps at most 1024 blocks and the input field 256.
    QCOMPARE(fixture::outputArea()->document()->maximumBlockCount(), 1024);
    QCOMPARE(inputField()->document()->maximumBlockCount(), 256);
    auto *prompt = terminal->findChild<QLabel *>(QStringLiteral("lblPrompt"));
    QVERIFY(prompt);
    QCOMPARE(prompt->text(), QStringLiteral(">"));
    QCOMPARE(highlighters().size(), 2);
}

void TestTerminalWindow::commandsRegisteredBeforeTheTerminalAreNotLearnt()
{
    QVERIFY(doral::command()->get(QStringLiteral("early")));
    QVERIFY(!Terminal::instance()->outsideCommandNames().contains(QStringLiteral("early")));
    // The manager knows the command, but the terminal never learnt it, so running it gives the
    // same error as an unknown name.
    QCOMPARE(fixture::run(QStringLiteral("early")), QStringList{"unknown command: early"});
}

void TestTerminalWindow::enterEchoesRunsAndRecords()
{
    fixture::startOutput();
    enter(QStringLiteral("m t"));
    // The echo, an empty line, the new prompt showing the path the command moved to, and another
    // empty line.
    QCOMPARE(outputLines(), (QStringList{"> m t", "", "t>", ""}));
    QCOMPARE(inputField()->toPlainText(), QString());
    QCOMPARE(Terminal::instance()->history().last(), QStringLiteral("m t"));
    QCOMPARE(Terminal::instance()->currentPath(), QStringLiteral("t"));
}

void TestTerminalWindow::controlEnterContinuesTheLine()
{
    fixture::goTo(QStringLiteral("t"));
    type(QStringLiteral("import JSON -data={"));
    // Ctrl+Return adds a line break instead of running the line. Keypad Enter below runs it like
    // Return, and the recorded line keeps the break.
    press(Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(inputField(), QStringLiteral("\"zz\": 1}"));
    QCOMPARE(inputField()->toPlainText(), QStringLiteral("import JSON -data={\n\"zz\": 1}"));
    press(Qt::Key_Enter);
    QCOMPARE(doral::m(QStringLiteral("t.zz"))->getInt(), 1);
    QCOMPARE(Terminal::instance()->history().last(),
             QStringLiteral("import JSON -data={\n\"zz\": 1}"));
}

void TestTerminalWindow::upAndDownBrowseTheHistory_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");

    // History holds h1, h2 and h3 and the field holds "typed". Up starts at the newest entry. Down
    // past the newest, or Down without browsing, clears the field, and the next Up starts at the
    // newest again.
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("up shows the newest") << QList<int>{up} << "h3";
    QTest::newRow("up up") << QList<int>{up, up} << "h2";
    QTest::newRow("up up down") << QList<int>{up, up, down} << "h3";
    QTest::newRow("down past the newest clears") << QList<int>{up, down} << "";
    QTest::newRow("down without browsing clears") << QList<int>{down} << "";
    QTest::newRow("down then up starts again at the newest") << QList<int>{up, up, down, down, up}
                                                              << "h3";
}

void TestTerminalWindow::upAndDownBrowseTheHistory()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);

    Terminal *terminal = Terminal::instance();
    for (const char *entry : {"h1", "h2", "h3"})
        terminal->addHistory(entry);
    type(QStringLiteral("typed"));
    for (int key : keys)
        press(key);
    QCOMPARE(inputField()->toPlainText(), shown);
    // The cursor ends after the shown text, 0 when it is empty.
    QCOMPARE(inputField()->textCursor().position(), shown.size());
}

void TestTerminalWindow::upAtTheOldestEntryDoesNothing()
{
    Terminal *terminal = Terminal::instance();
    terminal->addHistory(QStringLiteral("only"));
    const QStringList history = terminal->history();
    // The history may keep entries from earlier tests, so size + 2 presses always go past the
    // oldest one. The field then stays on the first entry.
    for (int i = 0; i < history.size() + 2; ++i)
        press(Qt::Key_Up);
    QCOMPARE(inputField()->toPlainText(), history.first());
}

void TestTerminalWindow::historyKeepsTheNewest128()
{
    Terminal *terminal = Terminal::instance();
    // 129 entries push out e0, leaving e1 to e128.
    for (int i = 0; i < 129; ++i)
        terminal->addHistory(QStringLiteral("e%1").arg(i));
    QCOMPARE(terminal->history().size(), 128);
    QCOMPARE(terminal->history().first(), QStringLiteral("e1"));
    QCOMPARE(terminal->history().last(), QStringLiteral("e128"));

    // A line that is already recorded moves to the newest place rather than being added twice, so
    // the size stays 128.
    enter(QStringLiteral("e50"));
    QCOMPARE(terminal->history().size(), 128);
    QCOMPARE(terminal->history().count(QStringLiteral("e50")), 1);
    QCOMPARE(terminal->history().last(), QStringLiteral("e50"));
    QCOMPARE(terminal->history().first(), QStringLiteral("e1"));
}

void TestTerminalWindow::suLinesAreShownAndRecordedAsSuAlone()
{
    fixture::startOutput();
    enter(QStringLiteral("su -user=a -passwd=b"));
    // Only "su" is echoed and recorded, so the password shows neither in the window nor in the
    // history.
    QCOMPARE(outputLines(), (QStringList{"> su", "incorrect password attempts", ""}));
    QCOMPARE(Terminal::instance()->history().last(), QStringLiteral("su"));
    QVERIFY(!Terminal::instance()->history().join(QLatin1Char(' ')).contains("passwd"));
}

void TestTerminalWindow::typedLinesDuringAWaitAreEchoedButNotRecorded()
{
    fixture::startOutput();
    // wait 40 holds the lines that follow: they are echoed at once but run only after the wait and
    // are not recorded.
    enter(QStringLiteral("wait 40"));
    enter(QStringLiteral("m t.text"));
    enter(QStringLiteral("get"));
    QCOMPARE(outputLines(), (QStringList{"> wait 40", "", "> m t.text", "> get"}));
    QCOMPARE(Terminal::instance()->history().last(), QStringLiteral("wait 40"));

    QTRY_VERIFY(!Terminal::instance()->isWaiting());
    // After the wait the held lines run in order: the prompt for the new path, then get's result.
    QCOMPARE(outputLines().mid(4), (QStringList{"", "t.text>", "type: [QString], value: [hi]"}));
    QCOMPARE(Terminal::instance()->history().last(), QStringLiteral("wait 40"));
}

void TestTerminalWindow::tabCompletes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("completed");

    // Command names complete with a trailing space. c, cd and r complete children of the current
    // node, while m completes from the root. import and export complete a format name regardless
    // of case, and import adds "-data=". A full name, a trailing dot, an '=' or a second argument
    // is left as it is.
    QTest::newRow("empty input takes the first name") << "" << "" << "hello ";
    QTest::newRow("c alone") << "" << "c" << "c ";
    QTest::newRow("prefix of a command") << "" << "na" << "names ";
    QTest::newRow("prefix of an outside command") << "" << "zo" << "zoom ";
    QTest::newRow("no command matches") << "" << "qq" << "qq";
    QTest::newRow("c child") << "t" << "c al" << "c alpha";
    QTest::newRow("c full name does not complete") << "t" << "c alpha" << "c alpha";
    QTest::newRow("c empty argument") << "t" << "c " << "c ";
    QTest::newRow("r below the current node") << "t" << "r alpha.br" << "r alpha.bravo";
    QTest::newRow("cd child") << "t" << "cd li" << "cd list";
    QTest::newRow("m from the root") << "t.alpha" << "m t.alpha.be" << "m t.alpha.beta";
    QTest::newRow("r is not from the root") << "t.alpha" << "r t.al" << "r t.al";
    QTest::newRow("ending in a dot") << "t" << "cd alpha." << "cd alpha.";
    QTest::newRow("import j") << "" << "import j" << "import JSON -data=";
    QTest::newRow("import X") << "" << "import X" << "import XML -data=";
    QTest::newRow("import with = is left") << "" << "import j=" << "import j=";
    QTest::newRow("export x") << "" << "export x" << "export XML";
    QTest::newRow("export J") << "" << "export J" << "export JSON";
    QTest::newRow("two spaces") << "t" << "c al x" << "c al x";
}

void TestTerminalWindow::tabCompletes()
{
    QFETCH(QString, path);
    QFETCH(QString, input);
    QFETCH(QString, completed);

    ZoomCommand zoom(QStringLiteral("zoom"));
    doral::command()->regist(&zoom);
    fixture::goTo(path);
    fixture::startOutput();
    type(input);
    press(Qt::Key_Tab);
    // One Tab only edits the field, leaves the cursor at the end and prints nothing.
    QCOMPARE(inputField()->toPlainText(), completed);
    QCOMPARE(inputField()->textCursor().position(), completed.size());
    QCOMPARE(outputLines(), QStringList());
    // Withdrawn again so the name does not leak into later rows.
    doral::command()->cancel(QStringLiteral("zoom"));
}

void TestTerminalWindow::secondTabSoonAfterLists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("listed");

    // A listing joins child names with "\t " and ends with an empty line. A missing node, or a
    // leaf as the current node, gives "no cmobj".
    QTest::newRow("cd x lists the current node")
        << "t" << "cd x" << QStringList{"alpha\t list\t text\t value", ""};
    QTest::newRow("cd alpha. lists alpha") << "t" << "cd alpha."
                                           << QStringList{"beta\t bravo", ""};
    QTest::newRow("m t.x lists t from the root")
        << "t.alpha" << "m t.x" << QStringList{"alpha\t list\t text\t value", ""};
    QTest::newRow("missing node") << "t" << "r zz.q" << QStringList{"no cmobj"};
    QTest::newRow("leaf") << "t.value" << "cd x" << QStringList{"no cmobj"};
}

void TestTerminalWindow::secondTabSoonAfterLists()
{
    QFETCH(QString, path);
    QFETCH(QString, input);
    QFETCH(QStringList, listed);

    fixture::goTo(path);
    fixture::startOutput();
    type(input);
    // Key events are handled at once; the 200 ms window can only close in the event loop.
    press(Qt::Key_Tab);
    QCOMPARE(outputLines(), QStringList());
    press(Qt::Key_Tab);
    QCOMPARE(outputLines(), listed);
    QCOMPARE(inputField()->toPlainText(), input);
    // That Tab completed nothing either: it opened a new window.
    press(Qt::Key_Tab);
    // The third Tab lists again and prints the same lines a second time.
    QCOMPARE(outputLines(), listed + listed);
}

void TestTerminalWindow::outsideCommandRunsOnTheCurrentNode()
{
    ZoomCommand zoom(QStringLiteral("zoom"));
    QVERIFY(doral::command()->regist(&zoom));
    // Registering the command adds its name as a rule in every highlighter.
    for (Highlighter *highlighter : highlighters())
        QVERIFY(highlighter->hasRule(QStringLiteral("zoom")));
    fixture::goTo(QStringLiteral("t.alpha"));
    // Extra spaces around the argument are dropped, so the command gets "in", and it runs on the
    // current node t.alpha.
    QCOMPARE(fixture::run(QStringLiteral("zoom  in   ")), QStringList{"zoomed in"});
    QCOMPARE(zoom.calls, QStringList{"t.alpha|in"});
    // The name is learnt once, not once per call.
    QCOMPARE(Terminal::instance()->outsideCommandNames().count(QStringLiteral("zoom")), 1);
    QVERIFY(doral::command()->cancel(QStringLiteral("zoom")));
}

void TestTerminalWindow::outsideCommandUnknownOptionShowsItsUsage()
{
    ZoomCommand zoom(QStringLiteral("zoom"));
    doral::command()->regist(&zoom);
    QCOMPARE(fixture::run(QStringLiteral("zoom bad")),
             (QStringList{"unknown option: bad", "usage: zoom <level>"}));
    doral::command()->cancel(QStringLiteral("zoom"));
}

void TestTerminalWindow::outsideCommandOutputAfterItsRunIsNotShown()
{
    ZoomCommand zoom(QStringLiteral("zoom"));
    doral::command()->regist(&zoom);
    QCOMPARE(fixture::run(QStringLiteral("zoom 1")), QStringList{"zoomed 1"});
    // Once the run has returned, later signals from the command are not shown.
    emit zoom.output(QStringLiteral("late"));
    emit zoom.unknown(QStringLiteral("late"));
    QCOMPARE(outputLines(), QStringList{"zoomed 1"});
    doral::command()->cancel(QStringLiteral("zoom"));
}

void TestTerminalWindow::outsideCommandNamedLikeABuiltInNeverRuns()
{
    // Registration succeeds, but the built-in get takes the name and the outside command is never
    // called.
    ZoomCommand get(QStringLiteral("get"));
    QVERIFY(doral::command()->regist(&get));
    fixture::goTo(QStringLiteral("t.value"));
    QCOMPARE(fixture::run(QStringLiteral("get")), QStringList{"type: [double], value: [5]"});
    QVERIFY(get.calls.isEmpty());
    doral::command()->cancel(QStringLiteral("get"));
}

void TestTerminalWindow::withdrawnOutsideCommandIsUnknown()
{
    {
        // When the command object is destroyed at the end of this scope, the terminal drops its
        // name and its highlighter rules.
        ZoomCommand zoom(QStringLiteral("zoom"));
        doral::command()->regist(&zoom);
    }
    QVERIFY(!Terminal::instance()->outsideCommandNames().contains(QStringLiteral("zoom")));
    for (Highlighter *highlighter : highlighters())
        QVERIFY(!highlighter->hasRule(QStringLiteral("zoom")));
    QCOMPARE(fixture::run(QStringLiteral("zoom 2")), QStringList{"unknown command: zoom"});
}

void TestTerminalWindow::tabOnOutsideCommandCompletesThenHints()
{
    ZoomCommand zoom(QStringLiteral("zoom"));
    doral::command()->regist(&zoom);
    fixture::startOutput();
    type(QStringLiteral("zoom "));
    press(Qt::Key_Tab);
    QCOMPARE(inputField()->toPlainText(), QStringLiteral("zoom -level="));
    QCOMPARE(zoom.completions, QStringList{"zoom "});
    press(Qt::Key_Tab);
    QCOMPARE(zoom.hints, QStringList{"zoom -level="});
    QCOMPARE(outputLines(), QStringList{"hint: -level=<n>"});
    doral::command()->cancel(QStringLiteral("zoom"));
}

void TestTerminalWindow::rootOnlyCommandNeedsSu()
{
    ZoomCommand guarded(QStringLiteral("guarded"), true);
    doral::command()->regist(&guarded);
    // A root-only command is refused outside root mode without being called, and runs once su has
    // succeeded.
    QCOMPARE(fixture::run(QStringLiteral("guarded x")), QStringList{"Permission denied"});
    QVERIFY(guarded.calls.isEmpty());
    fixture::run(QStringLiteral("su -user=admin -passwd=secret"));
    QCOMPARE(fixture::run(QStringLiteral("guarded x")), QStringList{"zoomed x"});
    doral::command()->cancel(QStringLiteral("guarded"));
}

void TestTerminalWindow::rootDigestIsSaltedMd5OfUserAndPassword()
{
    // The second pair covers a password with a non-ASCII character.
    QCOMPARE(Terminal::rootDigest(QStringLiteral("admin"), QStringLiteral("secret")),
             QString::fromLatin1(fixture::AdminDigest));
    QCOMPARE(Terminal::rootDigest(QStringLiteral("root"), QStringLiteral("pässwort")),
             QStringLiteral("0250d9e6eff8977be63a6a8d7ec72e5f"));
}

void TestTerminalWindow::su_data()
{
    QTest::addColumn<bool>("rootBefore");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<bool>("rootAfter");
    QTest::addColumn<int>("dialogs");

    // Without both arguments, a hidden window reports empty credentials, while a visible window
    // asks once through the prompt. In root mode, plain su logs out, wrong credentials keep root
    // mode, and right ones log in again.
    const QStringList in{"login to root user"};
    const QStringList wrong{"incorrect password attempts"};
    const QStringList empty{"empty user or password"};
    QTest::newRow("arguments log in") << false << false << "su -user=admin -passwd=secret"
                                      << in << true << 0;
    QTest::newRow("arguments in any order") << false << true << "su -passwd=secret -user=admin"
                                            << in << true << 0;
    QTest::newRow("wrong password") << false << false << "su -user=admin -passwd=Secret"
                                    << wrong << false << 0;
    QTest::newRow("only a user") << false << false << "su -user=admin" << empty << false << 0;
    QTest::newRow("hidden window without arguments") << false << false << "su" << empty
                                                     << false << 0;
    QTest::newRow("visible window asks") << false << true << "su" << in << true << 1;
    QTest::newRow("su in root mode logs out") << true << true << "su"
                                              << QStringList{"root user logout"} << false << 0;
    QTest::newRow("wrong credentials in root mode stay root")
        << true << false << "su -user=admin -passwd=nope" << wrong << true << 0;
    QTest::newRow("right credentials in root mode") << true << false
                                                    << "su -user=admin -passwd=secret" << in
                                                    << true << 0;
}

void TestTerminalWindow::su()
{
    QFETCH(bool, rootBefore);
    QFETCH(bool, visible);
    QFETCH(QString, line);
    QFETCH(QStringList, output);
    QFETCH(bool, rootAfter);
    QFETCH(int, dialogs);

    Terminal *terminal = Terminal::instance();
    // Rows that start in root mode get there through a normal su.
    if (rootBefore)
        fixture::run(QStringLiteral("su -user=admin -passwd=secret"));
    QCOMPARE(terminal->isRootMode(), rootBefore);
    // Visibility decides whether su without arguments may open the prompt.
    terminal->setVisible(visible);

    QCOMPARE(fixture::run(line), output);
    QCOMPARE(terminal->isRootMode(), rootAfter);
    QCOMPARE(m_promptCalls.size(), dialogs);
    auto *prompt = terminal->findChild<QLabel *>(QStringLiteral("lblPrompt"));
    // The prompt label is "#" in root mode and ">" otherwise.
    QCOMPARE(prompt->text(), rootAfter ? QStringLiteral("#") : QStringLiteral(">"));
}

void TestTerminalWindow::suDialogCancelledSaysNothing()
{
    Terminal::instance()->show();
    // A cancelled prompt prints nothing and leaves root mode off.
    m_promptAccepts = false;
    QCOMPARE(fixture::run(QStringLiteral("su")), QStringList());
    QCOMPARE(m_promptCalls.size(), 1);
    QVERIFY(!Terminal::instance()->isRootMode());

    m_promptAccepts = true;
    // An accepted prompt with an empty password is reported as empty credentials.
    m_promptPassword.clear();
    QCOMPARE(fixture::run(QStringLiteral("su")), QStringList{"empty user or password"});
}

void TestTerminalWindow::heldLinesWaitForTheLoginDialog()
{
    Terminal *terminal = Terminal::instance();
    terminal->show();
    QStringList seenInDialog;
    QTimer *waitTimer = terminal->findChild<QTimer *>(QStringLiteral("waitTimer"));
    QVERIFY(waitTimer);
    bool timerFired = false;
    terminal->setLoginPrompt([&](QString *user, QString *password) {
        // The dialog's own event loop: the wait timer fires in here, and what it would
        // run must wait.
        timerFired = QTest::qWaitFor([waitTimer] { return !waitTimer->isActive(); });
        // Nothing the su command and the held lines would print may appear while the dialog is
        // open.
        seenInDialog = outputLines();
        *user = QStringLiteral("admin");
        *password = QStringLiteral("secret");
        return true;
    });
    fixture::startOutput();
    terminal->execute(QStringLiteral("wait 5"));
    terminal->execute(QStringLiteral("su"));
    terminal->execute(QStringLiteral("m t.value"));
    terminal->execute(QStringLiteral("get"));
    QTRY_VERIFY(!terminal->isWaiting());
    QVERIFY(timerFired);
    QCOMPARE(seenInDialog, QStringList());
    // After the dialog returns, the login message comes first, then the held m and get run in
    // order.
    QCOMPARE(outputLines(), (QStringList{"login to root user", "", "t.value>",
                                          "type: [double], value: [5]"}));
    // Puts back the prompt that answers from the members, for the tests that follow.
    installPrompt();
}

void TestTerminalWindow::loginDialogAsksForUserAndHiddenPassword()
{
    LoginDialog dialog;
    // The dialog is a grid: labels in column 0 and edits in column 1, with user in row 0 and
    // password in row 1.
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    QVERIFY(grid);
    QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget())->text(),
             QStringLiteral("User"));
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), dialog.userEdit());
    QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget())->text(),
             QStringLiteral("Password"));
    QCOMPARE(grid->itemAtPosition(1, 1)->widget(), dialog.passwordEdit());
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));

    QTest::keyClicks(dialog.userEdit(), QStringLiteral("admin"));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("secret"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // OK accepts and keeps the typed values; Cancel rejects.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.user(), QStringLiteral("admin"));
    QCOMPARE(dialog.password(), QStringLiteral("secret"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
}

void TestTerminalWindow::exportedTextIsColouredLineByLine()
{
    // Each line of a multi-line output is a block of its own, so the JSON state carries
    // from line to line; markup in an XML export stays text.
    fixture::goTo(QStringLiteral("t.alpha"));
    fixture::startOutput();
    enter(QStringLiteral("export JSON"));
    enter(QStringLiteral("export XML"));
    QCoreApplication::processEvents();
    QTextDocument *document = fixture::outputArea()->document();
    QList<int> states;
    // Each block's user state is what the highlighter left for that line.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        states.append(block.userState());
    const int json = Highlighter::Json;
    // The mark line, the echo, six JSON lines, the export's last line break and the
    // empty line after a typed command.
    QCOMPARE(states.mid(0, 10), (QList<int>{0, 1, json, json, json, json, json, json, -1, -1}));
    // Block 9 is the echo of the second command, made with the prompt of the current path.
    QCOMPARE(fixture::outputLines().at(9), QStringLiteral("t.alpha> export XML"));
    // The echo line gets state 1, as the first echo did.
    QCOMPARE(states.at(10), 1);
    // The XML lines equal the node's export with an indent of 4 followed by a line break, so their
    // markup is shown as text.
    QCOMPARE(fixture::outputLines().mid(10).join(QLatin1Char('\n')),
             doral::m(QStringLiteral("t.alpha"))->exportToXmlStr(4) + QLatin1Char('\n'));
}

QTEST_MAIN(TestTerminalWindow)
#include "tst_terminalwindow.moc"
