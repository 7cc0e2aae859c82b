// The program text control's Enter: the new line takes the indentation of the line above, one
// level deeper after a block head or a routine header, and the cursor ends on a blank new line
// after its white space, also after Chinese text, a full-width blank or at the end of the text.

#include "editorfixture.h"

#include "editor/knscintilla.h"
#include "editor/scintilla.h"

#include <QtTest>

#include <memory>

// Each test function builds its own editor and text control, so no text or cursor state passes
// from one data row to the next; only the fixture is shared.
class TestScintilla : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enterReindents_data();
    void enterReindents();
    void enterInACompletionListTakesTheWord();
    void lineEndsCountBytes_data();
    void lineEndsCountBytes();

private:
    // Made once in initTestCase and kept until the test object goes, so every data row of every
    // test runs with it.
    std::unique_ptr<EditorFixture> m_fixture;
};

void TestScintilla::initTestCase()
{
    m_fixture.reset(new EditorFixture);
}

void TestScintilla::enterReindents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index"); // -1: the end of the line
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("cursorIndex");

    // U+3000, the ideographic space, is a full-width blank; the row using it expects Enter to
    // carry it down and put the cursor after it.
    const QString blank = QString(QChar(0x3000));
    const QString zh = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"); // 中文

    QTest::newRow("IF head at 4 columns") << "    IF (n1 > 1)" << 0 << -1
                                          << "    IF (n1 > 1)\n\t\t" << 1 << 2;
    QTest::newRow("While in any letter case") << "while (TRUE)" << 0 << -1
                                              << "while (TRUE)\n\t" << 1 << 1;
    QTest::newRow("ELSE") << "\tELSE" << 0 << -1 << "\tELSE\n\t\t" << 1 << 2;
    QTest::newRow("plain statement keeps the level") << "\tMoveJ p1" << 0 << -1
                                                     << "\tMoveJ p1\n\t" << 1 << 1;
    QTest::newRow("routine header") << "GLOBAL PROC main()" << 0 << -1
                                    << "GLOBAL PROC main()\n\t" << 1 << 1;
    // Index 11 falls right after "PROC main()", before ENDPROC; the end word moves down with no
    // indentation and the cursor stands at 1,0.
    QTest::newRow("before the end word right after the header")
        << "PROC main()ENDPROC" << 0 << 11 << "PROC main()\nENDPROC" << 1 << 0;
    // Tabs after the comment mark still set the level, while in the next row a tab before the mark
    // gives none.
    QTest::newRow("comment, two tabs") << "//\t\tx" << 0 << -1 << "//\t\tx\n\t\t" << 1 << 2;
    QTest::newRow("tab then comment") << "\t//x" << 0 << -1 << "\t//x\n" << 1 << 0;
    QTest::newRow("first line") << "x" << 0 << -1 << "x\n" << 1 << 0;
    QTest::newRow("end of the document")
        << "PROC a()\n\tMoveJ p1" << 1 << -1 << "PROC a()\n\tMoveJ p1\n\t" << 2 << 1;
    // Index 1 counts the tab only; the Chinese characters above do not shift the cursor on the new
    // line.
    QTest::newRow("Chinese text above") << "\t" + zh << 0 << -1 << "\t" + zh + "\n\t" << 1 << 1;
    // Index 3 falls between "b" and the blank; the blank goes down after the new tab and the
    // cursor lands past both, at index 2.
    QTest::newRow("full-width blank") << "\tab" + blank << 0 << 3
                                      << "\tab\n\t" + blank << 1 << 2;
    QTest::newRow("text after the cursor") << "\tIF (a)b" << 0 << 7
                                           << "\tIF (a)\n\t\tb" << 1 << 2;
}

void TestScintilla::enterReindents()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(QString, result);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorIndex);

    KNScintilla editor;
    editor.setFileMode(0);
    editor.show();
    // setFocus below needs the window shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    Scintilla *sci = editor.textControl();
    sci->setText(text);
    // The Return key has to change the text, so the control is made writable after the text is
    // set.
    sci->setReadOnly(false);
    // A negative index puts the cursor at the line end, so rows with multi-byte text need not
    // count its characters.
    if (index < 0)
        sci->setCursorToLineEnd(line);
    else
        sci->setCursorPosition(line, index);
    sci->setFocus();
    QTest::keyClick(sci, Qt::Key_Return);
    QCOMPARE(sci->text(), result);
    // Starting at -1 means a call that writes nothing fails the compares.
    int l = -1, i = -1;
    sci->getCursorPosition(&l, &i);
    QCOMPARE(l, cursorLine);
    QCOMPARE(i, cursorIndex);
}

// Return while the completion list is open takes the chosen word in place of "Mov" and adds no
// line break or indentation.
void TestScintilla::enterInACompletionListTakesTheWord()
{
    KNScintilla editor;
    editor.setFileMode(0);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    Scintilla *sci = editor.textControl();
    sci->setText("PROC main()\n\tMoveAbsj p0\n\t\tMov");
    sci->setReadOnly(false);
    sci->setCursorToLineEnd(2);
    sci->setFocus();
    sci->autoCompleteFromDocument();
    QVERIFY(sci->isListActive());
    QTest::keyClick(sci, Qt::Key_Return);
    QCOMPARE(sci->text(), QStringLiteral("PROC main()\n\tMoveAbsj p0\n\t\tMoveAbsj"));
}

// Expected indexes count characters: the two Chinese characters are 6 bytes in UTF-8 and give 2,
// and "a" plus the 4-byte emoji, 3 UTF-16 units, also gives 2.
void TestScintilla::lineEndsCountBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index"); // QScintilla's character index of the line end

    const QString zh = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("ASCII") << "abc\nd" << 0 << 3;
    QTest::newRow("Chinese") << zh + "\nx" << 0 << 2;
    QTest::newRow("emoji") << "a" + emoji + "\nx" << 0 << 2;
    // The last line has no line end and still reports its own length, 3.
    QTest::newRow("last line without line end") << "a\n" + zh + "b" << 1 << 3;
    QTest::newRow("empty last line") << "a\n" << 1 << 0;
}

void TestScintilla::lineEndsCountBytes()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, index);
    // A bare Scintilla without KNScintilla around it; setUtf8 comes before setText so the text is
    // stored as UTF-8.
    Scintilla sci;
    sci.setUtf8(true);
    sci.setText(text);
    sci.setCursorToLineEnd(line);
    int l = -1, i = -1;
    sci.getCursorPosition(&l, &i);
    // The end of a line must be reported on that line, not as the start of the next.
    QCOMPARE(l, line);
    QCOMPARE(i, index);
}

QTEST_MAIN(TestScintilla)
#include "tst_scintilla.moc"
