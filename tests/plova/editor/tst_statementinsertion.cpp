// Where the text editor puts a built statement: declarations in the declaration area,
// routines between routines, instructions inside a routine, indentation taken from the
// target line, the cursor afterwards, and the rewrite of a routine header. The rules are
// judged on the text as it stands, also while it is not saved yet.

#include "editorfixture.h"

#include "editor/knempression.h"
#include "editor/knscintilla.h"
#include "editor/scintilla.h"
#include "language/kndefines.h"
#include "language/knfunc.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Module = QStringLiteral("VAR int n1 = 0\n"       // 0
                                      "GLOBAL PROC main()\n"   // 1
                                      "    MoveJ p1\n"         // 2
                                      "ENDPROC\n"              // 3
                                      "\n"                     // 4
                                      "GLOBAL PROC r1()\n"     // 5
                                      "    WaitTime 1\n"       // 6
                                      "ENDPROC\n");            // 7, then the empty line 8
const QString Routine = QStringLiteral("GLOBAL PROC r2()\n\t\nENDPROC");
// Refusal texts are compared with the info label word for word, so they must match the editor's
// texts exactly, spelling included.
const QString Area = QStringLiteral("Variables can only be insterted within declaration area!");
const QString NoArea = QStringLiteral("Cannot find declaration area!");
const QString NotHere = QStringLiteral("Instructions can only be insterted after declaration area!");

} // namespace

// init and cleanup give each test function and each data row a new temporary directory and a new
// editor; only the fixture lasts the whole run.
class TestStatementInsertion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertEmpression_data();
    void insertEmpression();
    void directInsertGoesIntoTheLineAtTheCursor();
    void insertionIsWrittenAtOnce();
    void readOnlyEditorTakesNothing();
    void replaceFunctionHeader_data();
    void replaceFunctionHeader();

private:
    void open(const QString &saved, const QString &typed);
    // Text of the editor's info label, or an empty string while the label is hidden.
    QString info() const;

    std::unique_ptr<EditorFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Made in init and destroyed in cleanup before the directory holding its file.
    std::unique_ptr<KNScintilla> m_editor;
    // Path of main.mod in the current temporary directory; open writes it and the editor loads it.
    QString m_path;
};

void TestStatementInsertion::initTestCase()
{
    m_fixture.reset(new EditorFixture);
}

void TestStatementInsertion::init()
{
    // A fresh directory per test, so no file of an earlier row is read back.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("main.mod");
    m_editor.reset(new KNScintilla);
    m_editor->setFileMode(0);
    m_editor->resize(900, 600);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    // Takes the messages the setup left, so counts made later see only the test's own.
    m_fixture->takeMessages(QString());
}

void TestStatementInsertion::cleanup()
{
    // The editor goes first, while its file still exists; the directory and the file go after it.
    m_editor.reset();
    m_dir.reset();
}

// saved goes to the file; typed, when not null, then replaces the text without saving.
void TestStatementInsertion::open(const QString &saved, const QString &typed)
{
    QVERIFY(EditorFixture::writeFile(m_path, saved.toUtf8()));
    // Loaded with the Saved status, so the text starts out matching the file.
    QVERIFY(m_editor->loadFile(m_path, KN::Saved));
    if (!typed.isNull()) {
        // A minute's save delay keeps the typed text unsaved for the rest of the test; the QVERIFY
        // below proves it is.
        m_editor->setSaveDelay(60000);
        m_editor->textControl()->setText(typed);
        QVERIFY(m_editor->isModifiedSinceSave());
    }
}

QString TestStatementInsertion::info() const
{
    auto *label = m_editor->findChild<QLabel *>("lblInfo");
    // The label counts when it would show with the editor; a hidden one reads as no message.
    return label->isVisibleTo(m_editor.get()) ? label->text() : QString();
}

void TestStatementInsertion::insertEmpression_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("typed");   // null: the saved text stays
    QTest::addColumn<int>("line");        // the cursor
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected"); // null: unchanged
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("cursorIndex"); // -1: the end of the line
    QTest::addColumn<QString>("message");

    // The enums travel through int columns and come back through KN::EmpressionType in
    // insertEmpression.
    const int var = KN::Var, func = KN::Func, ins = KN::Ins;
    // A null string: "no change" in the expected column, "no message" in the message column.
    const QString none;
    const QString ins2 = QStringLiteral("WaitTime 2");
    const QString decl = QStringLiteral("VAR int n2 = 5");

    // Instructions: only strictly inside a routine.
    QTest::newRow("instruction, empty module") << "" << none << 0 << 0 << ins << false << ins2
                                              << none << 0 << 0 << NotHere;
    QTest::newRow("instruction, no routines") << "VAR int a = 1\n" << none << 0 << 0 << ins
                                             << false << ins2 << none << 0 << 0 << NotHere;
    // The routine header itself is not inside the routine.
    QTest::newRow("instruction, first header") << Module << none << 1 << 0 << ins << false
                                              << ins2 << none << 1 << 0 << NotHere;
    QTest::newRow("instruction, inside")
        << Module << none << 2 << 0 << ins << false << ins2
        << QString(Module).replace("    MoveJ p1\n", "    MoveJ p1\n\tWaitTime 2\n") << 3 << -1
        << none;
    QTest::newRow("instruction, on the end line") << Module << none << 3 << 0 << ins << false
                                                 << ins2 << none << 3 << 0 << NotHere;
    QTest::newRow("instruction, between routines") << Module << none << 4 << 0 << ins << false
                                                  << ins2 << none << 4 << 0 << NotHere;
    QTest::newRow("instruction, after the last") << Module << none << 8 << 0 << ins << false
                                                << ins2 << none << 8 << 0 << NotHere;
    // The file holds no routine but the unsaved text does, and the insertion still succeeds: the
    // rules read the text in the control, not the file. The two spaces of "  x" also give one tab.
    QTest::newRow("instruction, routine typed but unsaved")
        << "VAR int a = 1\n" << "VAR int a = 1\nPROC r1()\n  x\nENDPROC\n" << 2 << 0 << ins
        << false << ins2 << "VAR int a = 1\nPROC r1()\n  x\n\tWaitTime 2\nENDPROC\n" << 3 << -1
        << none;
    // A blank line of eight spaces is itself replaced by the statement, indented with two tabs,
    // and the cursor keeps index 8. With the rows around it: 2 columns give one tab, 4 one, 6 two,
    // 8 two.
    QTest::newRow("instruction, blank line takes its place and indentation")
        << "PROC r1()\n        \nENDPROC\n" << none << 1 << 8 << ins << false << ins2
        << "PROC r1()\n\t\tWaitTime 2\nENDPROC\n" << 1 << 8 << none;
    QTest::newRow("instruction, 6 columns give two tabs")
        << "PROC r1()\n      x\nENDPROC\n" << none << 1 << 0 << ins << false << ins2
        << "PROC r1()\n      x\n\t\tWaitTime 2\nENDPROC\n" << 2 << -1 << none;
    // "\tr2(" is 4 characters long, so index 4 puts the cursor between the parentheses.
    QTest::newRow("instruction with parentheses: cursor between them")
        << "PROC r1()\n\tx\nENDPROC\n" << none << 1 << 0 << ins << false << "r2()"
        << "PROC r1()\n\tx\n\tr2()\nENDPROC\n" << 2 << 4 << none;
    // The -1 cursor index resolves to the line's length in characters, so the Chinese text is
    // counted per character, not per byte.
    QTest::newRow("instruction, Chinese text before and in it")
        << "PROC r1()\n\t// 中文注释\nENDPROC\n" << none << 1 << 0 << ins << false
        << "Print \"机器人\"" << "PROC r1()\n\t// 中文注释\n\tPrint \"机器人\"\nENDPROC\n" << 2
        << -1 << none;
    // With replace the cursor line itself is overwritten and the cursor keeps its place, 2,2.
    QTest::newRow("instruction replaces the line")
        << Module << none << 2 << 2 << ins << true << ins2
        << QString(Module).replace("    MoveJ p1\n", "\tWaitTime 2\n") << 2 << 2 << none;

    // Declarations: the area runs from the top to the first routine header.
    QTest::newRow("declaration, empty module") << "" << none << 0 << 0 << var << false << decl
                                              << none << 0 << 0 << NoArea;
    QTest::newRow("declaration, no routines")
        << "VAR int a = 1\nVAR int b = 2" << none << 0 << 0 << var << false << decl
        << "VAR int a = 1\nVAR int n2 = 5\nVAR int b = 2" << 1 << -1 << none;
    QTest::newRow("declaration, in the area")
        << Module << none << 0 << 0 << var << false << decl
        << QString(Module).replace("VAR int n1 = 0\n", "VAR int n1 = 0\nVAR int n2 = 5\n") << 1
        << -1 << none;
    QTest::newRow("declaration, inside a routine goes above the first header")
        << Module << none << 6 << 0 << var << false << decl
        << QString(Module).replace("VAR int n1 = 0\n", "VAR int n1 = 0\nVAR int n2 = 5\n") << 1
        << -1 << none;
    QTest::newRow("declaration, routine on line 0")
        << "GLOBAL PROC main()\nENDPROC\n" << none << 1 << 0 << var << false << decl
        << "VAR int n2 = 5\nGLOBAL PROC main()\nENDPROC\n" << 0 << -1 << none;
    QTest::newRow("declaration replaces a line of the area")
        << Module << none << 0 << 3 << var << true << decl
        << QString(Module).replace("VAR int n1 = 0\n", "VAR int n2 = 5\n") << 0 << 3 << none;
    // With replace, header and routine lines are refused with the Area message and the text stays.
    QTest::newRow("declaration never replaces the first header")
        << Module << none << 1 << 0 << var << true << decl << none << 1 << 0 << Area;
    QTest::newRow("declaration never replaces inside a routine")
        << Module << none << 2 << 0 << var << true << decl << none << 2 << 0 << Area;

    // Routines: between routines, never inside one; the cursor on the body line.
    QTest::newRow("routine, empty module") << "" << none << 0 << 0 << func << false << Routine
                                          << Routine << 1 << -1 << none;
    QTest::newRow("routine, no routines: at the end")
        << "VAR int a = 1\nVAR int b = 2" << none << 0 << 0 << func << false << Routine
        << "VAR int a = 1\nVAR int b = 2\n" + Routine << 3 << -1 << none;
    QTest::newRow("routine, one line module")
        << "VAR int a = 1" << none << 0 << 0 << func << false << Routine
        << "VAR int a = 1\n" + Routine << 2 << -1 << none;
    QTest::newRow("routine, inside the last routine")
        << Module << none << 6 << 0 << func << false << Routine << Module + Routine + "\n" << 9
        << -1 << none;
    QTest::newRow("routine, on the first header")
        << Module << none << 1 << 0 << func << false << Routine
        << QString(Module).replace("ENDPROC\n\n", "ENDPROC\n" + Routine + "\n\n") << 5 << -1
        << none;
    QTest::newRow("routine, in the declaration part: above the first routine")
        << Module << none << 0 << 0 << func << false << Routine
        << QString(Module).replace("VAR int n1 = 0\n", "VAR int n1 = 0\n" + Routine + "\n") << 2
        << -1 << none;
    QTest::newRow("routine, between routines")
        << Module << none << 4 << 0 << func << false << Routine
        << QString(Module).replace("ENDPROC\n\n", "ENDPROC\n" + Routine + "\n\n") << 5 << -1
        << none;
    QTest::newRow("routine, after the last")
        << Module << none << 8 << 0 << func << false << Routine << Module + Routine + "\n" << 9
        << -1 << none;
}

void TestStatementInsertion::insertEmpression()
{
    QFETCH(QString, saved);
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(bool, replace);
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorIndex);
    QFETCH(QString, message);

    open(saved, typed);
    const QString before = m_editor->textControl()->text();
    m_editor->textControl()->setCursorPosition(line, index);
    m_editor->insertEmpression(statement, replace, KN::EmpressionType(type));

    const QString text = m_editor->textControl()->text();
    // A null expected value means the text must equal what it was before the call.
    QCOMPARE(text, expected.isNull() ? before : expected);
    // lastInsertPlaced is true exactly in the rows that change the text.
    QCOMPARE(m_editor->lastInsertPlaced(), !expected.isNull());
    // Without an expected message the label may show something, but none of the three refusals.
    if (message.isEmpty())
        QVERIFY(!QStringList({Area, NoArea, NotHere}).contains(info()));
    else
        QCOMPARE(info(), message);
    int l = -1, i = -1;
    m_editor->textControl()->getCursorPosition(&l, &i);
    QCOMPARE(l, cursorLine);
    // The line's length without its line end; a -1 row needs the cursor there, e.g. 11 for
    // "\tWaitTime 2".
    const int end = m_editor->textControl()->text(l).remove('\n').size();
    QCOMPARE(i, cursorIndex < 0 ? end : cursorIndex);
    // The file is compared with "\r\n" line ends where the control shows "\n".
    if (!expected.isNull()) {
        // Placed text is in the file at once.
        QCOMPARE(QString::fromUtf8(EditorFixture::readFile(m_path)),
                 QString(expected).replace("\n", "\r\n"));
    }
}

// Index 7 is the comma of "\tMoveJ ,v100"; the signal puts "p1" right there in the same line
// instead of on a new line.
void TestStatementInsertion::directInsertGoesIntoTheLineAtTheCursor()
{
    open("PROC r1()\n\tMoveJ ,v100\nENDPROC\n", QString());
    m_editor->textControl()->setCursorPosition(1, 7);
    // As the builder's group editors hand it over.
    emit m_editor->empression()->statementAdded("p1", -1);
    QCOMPARE(m_editor->textControl()->text(1), QString("\tMoveJ p1,v100\n"));
    QVERIFY(m_editor->lastInsertPlaced());
}

void TestStatementInsertion::insertionIsWrittenAtOnce()
{
    open("PROC r1()\n\tx\nENDPROC\n", QString());
    m_editor->textControl()->setCursorPosition(1, 0);
    emit m_editor->empression()->empressionBuilded("y", false, KN::Ins);
    QCOMPARE(m_editor->textControl()->text(2), QString("\ty\n"));
    QCOMPARE(m_editor->editStatus(), KN::Saved);
    QVERIFY(!m_editor->isModifiedSinceSave());
}

// In the System edit status neither insertEmpression nor insertStatement changes the text, and
// insertStatement reports false.
void TestStatementInsertion::readOnlyEditorTakesNothing()
{
    open("PROC r1()\n\tx\nENDPROC\n", QString());
    m_editor->changeEditStatus(KN::System);
    m_editor->textControl()->setCursorPosition(1, 0);
    m_editor->insertEmpression("y", false, KN::Ins);
    QVERIFY(!m_editor->insertStatement("y\n", 1));
    QVERIFY(!m_editor->lastInsertPlaced());
    QCOMPARE(m_editor->textControl()->text(), QString("PROC r1()\n\tx\nENDPROC\n"));
}

void TestStatementInsertion::replaceFunctionHeader_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected"); // null: unchanged
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("error"); // not empty: the name check refuses

    const QString text = QStringLiteral("VAR int a = 1\nGLOBAL PROC main()\n\tMoveJ p1\nENDPROC\n");
    const QString none;
    const QString twenty(20, 'a');
    // A 20-character name is taken and replaces main in the header.
    QTest::newRow("rename, 20 characters")
        << 2 << "GLOBAL PROC " + twenty + "()"
        << QString(text).replace("main", twenty) << none << none;
    // One more character, 21, is refused: the text stays and exactly one error message is given.
    QTest::newRow("rename, 21 characters refused")
        << 2 << "GLOBAL PROC " + twenty + "b()" << none << none << "*";
    // The cursor on the ENDPROC line is still inside the routine; only the scope word changes.
    QTest::newRow("scope only")
        << 3 << "LOCAL PROC main()" << QString(text).replace("GLOBAL PROC", "LOCAL PROC") << none
        << none;
    // A TRAP header takes no parentheses, and ENDPROC becomes ENDTRAP though the text passed in
    // ends with ENDPROC.
    QTest::newRow("PROC to TRAP rewrites the end word")
        << 2 << "TRAP main" << "VAR int a = 1\nTRAP main\n\tMoveJ p1\nENDTRAP\n" << none << none;
    // On the header line itself the cursor is inside the routine; the same header changes nothing
    // and says so.
    QTest::newRow("nothing changed") << 1 << "GLOBAL PROC main()" << none
                                     << "New fuction is nothing changed!" << none;
    QTest::newRow("cursor in no routine") << 0 << "GLOBAL PROC r2()" << none
                                          << "Please move the cursor inside any function!"
                                          << none;
    // A statement that is no routine header is dropped without info or error.
    QTest::newRow("no routine header given") << 2 << "MoveJ p1" << none << none << none;
}

void TestStatementInsertion::replaceFunctionHeader()
{
    QFETCH(int, line);
    QFETCH(QString, header);
    QFETCH(QString, expected);
    QFETCH(QString, info);
    QFETCH(QString, error);

    const QString text = QStringLiteral("VAR int a = 1\nGLOBAL PROC main()\n\tMoveJ p1\nENDPROC\n");
    open(text, QString());
    m_editor->textControl()->setCursorPosition(line, 1);
    // Clears what open left, so the error count below sees only this call's messages.
    m_fixture->takeMessages(QString());
    // A whole routine in replace mode with KN::Func asks for the header rewrite; the expected
    // texts keep the old body and drop the one passed here.
    m_editor->insertEmpression(header + "\n\t\nENDPROC", true, KN::Func);
    QCOMPARE(m_editor->textControl()->text(), expected.isNull() ? text : expected);
    // With no info expected the label must not mention "function" in any letter case.
    if (info.isEmpty())
        QVERIFY(!this->info().contains("function", Qt::CaseInsensitive));
    else
        QCOMPARE(this->info(), info);
    // A non-empty error column means exactly one error message, else none.
    QCOMPARE(m_fixture->takeMessages("error").size(), error.isEmpty() ? 0 : 1);
    int l = -1, i = -1;
    m_editor->textControl()->getCursorPosition(&l, &i);
    // The rewrite, or its refusal, leaves the cursor on its line.
    QCOMPARE(l, line);
}

QTEST_MAIN(TestStatementInsertion)
#include "tst_statementinsertion.moc"
