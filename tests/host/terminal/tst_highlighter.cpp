/*
 * Tests a highlighter that colours terminal text in a QTextDocument by checking two results: the
 * integer user state it leaves on each block and the format ranges it puts in each block's layout.
 * Most tests build a document, attach a Highlighter with the shared keyword list and an
 * output-mode flag, set the text, then call rehighlight() before reading results. One test instead
 * gives the document a layout, so that edits are coloured as they happen. In the data rows, prompt
 * and command lines get state 1, lines inside JSON get 2 and lines inside XML get 3. Other output
 * gets 0, and a blank or whitespace-only line gets -1.
 */
#include <terminal/highlighter.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// Keywords passed to every Highlighter in this file; the rows expect a keyword to be coloured only
// when it is the whole first word of the command, so "getter" and a later "get" are not.
const QStringList Keywords{"names", "get", "set", "export", "import", "m"};

struct Range
{
    int start;
    int length;
    QTextCharFormat format;
};

// Reads userState() of each block in document order, so a test can compare the whole sequence at
// once; Qt reports -1 for a block whose state was never set.
QList<int> blockStates(const QTextDocument &document)
{
    QList<int> states;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        states.append(block.userState());
    return states;
}

// The colours are read back from the block layout's format ranges, not from the text's character
// formats; blockNumber must name an existing block.
QVector<QTextLayout::FormatRange> rangesOf(const QTextDocument &document, int blockNumber)
{
    return document.findBlockByNumber(blockNumber).layout()->formats();
}

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void blockStatesFollowMultiLineTexts_data();
    void blockStatesFollowMultiLineTexts();
    void editingALineUpdatesTheLinesAfterIt();
    void echoLinesColourPromptAndCommand_data();
    void echoLinesColourPromptAndCommand();
    void wholeLineColours_data();
    void wholeLineColours();
    void bannerIsBoldInItsColour();
    void rulesComeAndGoWithCommands();
};

// Each row pairs a document's lines with one expected state per line. For example, in the indented
// JSON export row the "t> export JSON" echo is 1, "{" through "}" are 2, the blank line is -1, "t>
// get" is 1 and its plain result line drops to 0.
void TestHighlighter::blockStatesFollowMultiLineTexts_data()
{
    QTest::addColumn<bool>("outputMode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("states");

    QTest::newRow("indented JSON export")
        << true
        << QStringList{"t> export JSON", "{", R"(    "a": 1,)", R"(    "b": [)", "        1",
                       "    ]", "}", "", "t> get", "type: [double], value: [5]"}
        << QList<int>{1, 2, 2, 2, 2, 2, 2, -1, 1, 0};
    QTest::newRow("XML export")
        << true
        << QStringList{"t> export XML", R"(<?xml version="1.0" encoding="UTF-8"?>)",
                       R"(<mobj name="a" t="obj">)", R"(    <mobj name="b" t="d">1</mobj>)",
                       "</mobj>", "   ", "t> names"}
        << QList<int>{1, 3, 3, 3, 3, -1, 1};
    // "[1,2]" opens JSON (2), and "t> get" stays inside it because only the blank line ends the
    // JSON text (-1); then "> m" is a prompt again (1).
    QTest::newRow("JSON goes on until a blank line") << true
                                                     << QStringList{"[1,2]", "t> get", "", "> m"}
                                                     << QList<int>{2, 2, -1, 1};
    // Log lines carry the previous line's state forward: 2 inside the JSON and -1 after the blank.
    // A later "{" opens JSON again.
    QTest::newRow("log lines keep the state")
        << true << QStringList{"{", "[I|01/01 00:00:00.000] x", "}", "", "[W|x] warn", "{"}
        << QList<int>{2, 2, 2, -1, -1, 2};
    // Once a line is inside JSON, an XML declaration does not switch it to state 3.
    QTest::newRow("XML inside JSON stays JSON") << true << QStringList{"{", "<?xml?>", "x"}
                                                << QList<int>{2, 2, 2};
    // In input mode there are no prompts; per this row, the JSON-looking text after an import
    // command line also stays 1.
    QTest::newRow("input mode") << false
                                << QStringList{"names", "import JSON -data={", R"("a": 1})"}
                                << QList<int>{1, 1, 1};
    // In input mode, however, a line that starts with "{" does open JSON.
    QTest::newRow("input mode JSON line") << false << QStringList{"{", "x", "", "get"}
                                          << QList<int>{2, 2, -1, 1};
    // A '>' with no space after it still makes "a>b" a prompt line (1), while "hello world" is
    // plain output (0).
    QTest::newRow("output without prompt") << true << QStringList{"hello world", "a>b"}
                                           << QList<int>{0, 1};
}

void TestHighlighter::blockStatesFollowMultiLineTexts()
{
    QFETCH(bool, outputMode);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, states);

    QTextDocument document;
    Highlighter highlighter(Keywords, outputMode, &document);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    // This document has no layout, so the states come from this explicit pass and not from edit
    // notifications.
    highlighter.rehighlight();
    QCOMPARE(blockStates(document), states);
}

void TestHighlighter::editingALineUpdatesTheLinesAfterIt()
{
    // As in a text edit: a document with a layout announces its edits, and after the
    // highlighter's first full pass (deferred to the event loop) each edit is coloured at
    // once.
    QTextDocument document;
    document.documentLayout();
    Highlighter highlighter(Keywords, true, &document);
    // Lets the deferred first full pass run before any text arrives, so the setPlainText and
    // insert below are coloured at once and need no rehighlight().
    QCoreApplication::processEvents();
    document.setPlainText(QStringLiteral("t> get\n\"a\": 1\n}\n\n> names"));
    // No "{" has opened JSON yet, so the "\"a\": 1" and "}" lines are plain output (0).
    QCOMPARE(blockStates(document), (QList<int>{1, 0, 0, -1, 1}));

    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.insertText(QStringLiteral("{\n"));
    QCOMPARE(blockStates(document), (QList<int>{1, 2, 2, 2, -1, 1}));
}

// promptLength 0 means no prompt range is expected, and keywordStart -1 means no keyword range.
// For "> names" the prompt range is "> " (0, length 2) and the keyword range starts at 2 with
// length 5.
void TestHighlighter::echoLinesColourPromptAndCommand_data()
{
    QTest::addColumn<bool>("outputMode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("promptLength");
    QTest::addColumn<int>("keywordStart");
    QTest::addColumn<int>("keywordLength");

    QTest::newRow("echo at plova.project") << true << "plova.project> set 1" << 15 << 15 << 3;
    QTest::newRow("echo at the root") << true << "> names" << 2 << 2 << 5;
    QTest::newRow("echo of no command") << true << "t> frobnicate" << 3 << -1 << 0;
    QTest::newRow("a longer word is no command") << true << "t> getter" << 3 << -1 << 0;
    QTest::newRow("input line") << false << "get" << 0 << 0 << 3;
    // The range starts at 0 and spans 8 characters: the two leading spaces plus "export".
    QTest::newRow("input line with spaces") << false << "  export JSON" << 0 << 0 << 8;
    // "get" here is the second word, so it is not coloured.
    QTest::newRow("input line of no command") << false << "nothing get" << 0 << -1 << 0;
}

void TestHighlighter::echoLinesColourPromptAndCommand()
{
    QFETCH(bool, outputMode);
    QFETCH(QString, line);
    QFETCH(int, promptLength);
    QFETCH(int, keywordStart);
    QFETCH(int, keywordLength);

    QTextDocument document;
    Highlighter highlighter(Keywords, outputMode, &document);
    document.setPlainText(line);
    highlighter.rehighlight();

    QVector<QTextLayout::FormatRange> ranges = rangesOf(document, 0);
    // When a prompt is expected, its range comes first; taking it off the list leaves only the
    // keyword range for the checks below.
    if (promptLength > 0) {
        QVERIFY(!ranges.isEmpty());
        const QTextLayout::FormatRange prompt = ranges.takeFirst();
        QCOMPARE(prompt.start, 0);
        QCOMPARE(prompt.length, promptLength);
        QCOMPARE(prompt.format.foreground().color(), QColor(0, 153, 204));
    }
    if (keywordStart < 0) {
        QCOMPARE(ranges.size(), 0);
        return;
    }
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().start, keywordStart);
    QCOMPARE(ranges.first().length, keywordLength);
    QCOMPARE(ranges.first().format.foreground().color(), QColor(Qt::yellow));
}

// Log lines are coloured whole by their tag letter, and JSON and XML text get one shared colour;
// only the XML row expects italics.
void TestHighlighter::wholeLineColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("italic");

    QTest::newRow("info") << "[I|01/01 00:00:00.000] set up" << QColor(Qt::darkCyan) << false;
    QTest::newRow("warning") << "[W|x] get" << QColor(Qt::darkYellow) << false;
    QTest::newRow("error") << "[E|x] boom" << QColor(Qt::darkRed) << false;
    QTest::newRow("start") << "[S|x] start" << QColor(Qt::darkMagenta) << false;
    QTest::newRow("console only") << "[d|x] rsync" << QColor(Qt::darkGreen) << false;
    QTest::newRow("JSON") << R"({"get": 1})" << QColor(204, 204, 204) << false;
    QTest::newRow("XML") << "<?xml version=\"1.0\"?>" << QColor(204, 204, 204) << true;
}

void TestHighlighter::wholeLineColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, italic);

    QTextDocument document;
    Highlighter highlighter(Keywords, true, &document);
    document.setPlainText(text);
    highlighter.rehighlight();

    const QVector<QTextLayout::FormatRange> ranges = rangesOf(document, 0);
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().start, 0);
    // One range covering the whole line shows that a keyword inside it, such as "get" in the
    // warning and JSON rows, gets no range of its own.
    QCOMPARE(ranges.first().length, text.size());
    QCOMPARE(ranges.first().format.foreground().color(), colour);
    QCOMPARE(ranges.first().format.fontItalic(), italic);
}

void TestHighlighter::bannerIsBoldInItsColour()
{
    QTextDocument document;
    Highlighter highlighter(Keywords, true, &document);
    document.setPlainText(QStringLiteral("Doral Terminal [Version 4.7.20.37]\n> get"));
    highlighter.rehighlight();

    const QVector<QTextLayout::FormatRange> ranges = rangesOf(document, 0);
    QCOMPARE(ranges.size(), 1);
    // A block's length counts its trailing paragraph separator, so subtracting 1 gives the length
    // of the visible banner text.
    QCOMPARE(ranges.first().length, document.firstBlock().length() - 1);
    QCOMPARE(ranges.first().format.foreground().color(), QColor(144, 233, 233));
    QCOMPARE(ranges.first().format.fontWeight(), 75);
}

void TestHighlighter::rulesComeAndGoWithCommands()
{
    QTextDocument document;
    Highlighter highlighter(Keywords, false, &document);
    document.setPlainText(QStringLiteral("zoom 2"));
    highlighter.rehighlight();
    // "zoom" is not in Keywords, so before any rule is added the line gets no range.
    QVERIFY(rangesOf(document, 0).isEmpty());

    highlighter.addRule(QStringLiteral("zoom"));
    // Adding the same word twice still gives a single 4-character range, and the one removeRule
    // below removes it completely, so duplicate rules are not counted.
    highlighter.addRule(QStringLiteral("zoom"));
    highlighter.rehighlight();
    QCOMPARE(rangesOf(document, 0).size(), 1);
    QCOMPARE(rangesOf(document, 0).first().length, 4);

    highlighter.removeRule(QStringLiteral("zoom"));
    highlighter.rehighlight();
    QVERIFY(rangesOf(document, 0).isEmpty());
    QVERIFY(!highlighter.hasRule(QStringLiteral("zoom")));
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
