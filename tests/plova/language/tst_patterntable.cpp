/*
 * Tests the table of regular expressions that KNGrammar builds. Its keys and texts must match a
 * data file, every pattern must compile and absent keys must give a null string. Capture counts
 * are fixed, and sample inputs must be accepted, refused or split into the expected captures.
 * wholeMatch anchors a pattern to the whole input, while the capture rows go through
 * KNGrammar::captures. A last group runs each validator pattern through both QRegularExpression
 * and QRegExp and requires the same verdict. One KNGrammar, built once, serves every test, and
 * none changes it.
 */
#include "language/kndefines.h"
#include "language/kngrammar.h"

#include <QFile>
#include <QRegExp>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using Captures = QStringList;

// The whole input must match, as in the editors' validators.
bool wholeMatch(const QString &pattern, const QString &input, bool anyCase)
{
    // anchoredPattern wraps the text so that the match must span the whole input; without it, a
    // pattern would accept any input that merely contains a match.
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(pattern),
        anyCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
    return expression.match(input).hasMatch();
}

// True for keys made of c_ and a name that instructionTypeFromName maps to a type number of 0 or
// more.
bool isInstructionCaptureKey(const QString &key)
{
    return key.startsWith(QLatin1String("c_"))
           && KNGrammar::instructionTypeFromName(key.mid(2)) >= 0;
}

} // namespace

class TestPatternTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entriesAreTheFixedTexts();
    void everyPatternCompiles();
    void absentKeysGiveAnEmptyText_data();
    void absentKeysGiveAnEmptyText();
    void groupCounts_data();
    void groupCounts();
    void elementPatternsHoldTheWholeValueInOneGroup();
    void literals_data();
    void literals();
    void capturesOfLiterals_data();
    void capturesOfLiterals();
    void validatorEntriesMeanTheSameToTheTraditionalEngine_data();
    void validatorEntriesMeanTheSameToTheTraditionalEngine();

private:
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestPatternTable::initTestCase()
{
    m_grammar = std::make_unique<KNGrammar>();
}

// The table file lists every entry but the instruction statements, in insertion order.
void TestPatternTable::entriesAreTheFixedTexts()
{
    // Each line holds a key, a tab and the pattern text; lines starting with # are skipped.
    QFile file(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + "/data/patterns.txt");
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList keys;
    while (!file.atEnd()) {
        // chopped(1) drops the final line feed, so the last line of the file must end in one or
        // its last character is lost.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // A line without a tab yields the whole line both as key and as text, since left(-1) and
        // mid(0) each return all of it.
        const int tab = line.indexOf(QLatin1Char('\t'));
        const QString key = line.left(tab);
        keys.append(key);
        QVERIFY2(m_grammar->patterns.contains(key), qPrintable(key));
        QCOMPARE(m_grammar->pattern(key), line.mid(tab + 1));
    }
    // 73 keys in the file and 73 non-instruction keys in the table, each found in the other, so an
    // entry cannot be added to either side alone.
    QCOMPARE(keys.size(), 73);
    int others = 0;
    for (const QString &key : m_grammar->patterns.keys()) {
        if (!isInstructionCaptureKey(key)) {
            ++others;
            QVERIFY2(keys.contains(key), qPrintable(key));
        }
    }
    QCOMPARE(others, 73);
}

void TestPatternTable::everyPatternCompiles()
{
    for (auto it = m_grammar->patterns.cbegin(); it != m_grammar->patterns.cend(); ++it) {
        // Compiled case-insensitively; an invalid pattern fails with its key and the engine's
        // error text.
        const QRegularExpression expression(it.value(),
                                            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(expression.isValid(),
                 qPrintable(it.key() + QStringLiteral(": ") + expression.errorString()));
    }
}

void TestPatternTable::absentKeysGiveAnEmptyText_data()
{
    QTest::addColumn<QString>("key");
    // Data types without a literal, keys the table never held, the empty key and a bare prefix all
    // take the same path.
    for (const char *key : {"p_TRIGGDATA", "c_CLOCK", "p_INTNUM", "c_SYNCIDENT", "c_IF",
                            "p_joint", "c_joint", "p_int", "", "p_"}) {
        QTest::newRow(key) << QString::fromLatin1(key);
    }
}

void TestPatternTable::absentKeysGiveAnEmptyText()
{
    QFETCH(QString, key);
    // isNull demands a default-constructed QString, which a stored empty text would not give, so
    // absent keys stay distinct from empty patterns.
    QVERIFY(m_grammar->pattern(key).isEmpty());
    QVERIFY(m_grammar->pattern(key).isNull());
}

void TestPatternTable::groupCounts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("groups");
    // p_ entries carry no groups, while c_ entries have one group per value part; for example,
    // c_ROBTARGET has 22 = 3 position + 4 orientation + 1 + 8 configuration + 6 external axes, and
    // c_JOINTTARGET has 13 = 7 + 6.
    const QList<QPair<const char *, int>> rows = {
        {"p_name", 0}, {"c_name", 1}, {"mod", 2}, {"module", 1}, {"endmodule", 0},
        {"var", 6}, {"func", 4}, {"func_in_line", 3}, {"func_end", 1},
        {"p_xyz", 0}, {"c_xyz", 3}, {"p_ori", 0}, {"c_ori", 4}, {"p_pos", 0}, {"c_pos", 7},
        {"p_conf", 0}, {"c_conf", 8}, {"p_ej", 0}, {"c_ej", 6}, {"ip", 0}, {"p_ip", 0},
        {"c_ip", 1}, {"p_double_ninf", 0}, {"c_double_ninf", 1}, {"p_double_pinf", 0},
        {"c_double_pinf", 1}, {"p_hex", 0}, {"c_hex", 1}, {"p_offs", 0}, {"c_offs", 4},
        {"p_reltool", 0}, {"c_reltool", 7},
        {"c_INT", 1}, {"c_BYTE", 1}, {"c_DOUBLE", 1}, {"c_BOOL", 1}, {"c_STRING", 1},
        {"c_ROBTARGET", 22}, {"c_JOINTTARGET", 13}, {"c_POSE", 7}, {"c_SPEED", 5},
        {"c_ZONE", 2}, {"c_LOAD", 11}, {"c_TOOL", 19}, {"c_WOBJ", 11}, {"c_FCBOXVOL", 6},
        {"c_FCSPHEREVOL", 4}, {"c_FCCYLINDERVOL", 5}, {"c_FCXYZNUM", 3}, {"c_FCCARTNUM", 6},
        {"c_TASKS", 1}, {"p_IF", 0}, {"p_ELSE", 0}, {"p_WHILE", 0},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

void TestPatternTable::groupCounts()
{
    QFETCH(QString, key);
    QFETCH(int, groups);
    // captureCount needs no match, and it gives -1 for an invalid pattern, so such a pattern fails
    // every row here.
    QCOMPARE(QRegularExpression(m_grammar->pattern(key)).captureCount(), groups);
}

// The declaration parser takes one capture per element from these.
void TestPatternTable::elementPatternsHoldTheWholeValueInOneGroup()
{
    int withLiteral = 0;
    // Walks every name enumKeys gives for DataType, so a type added later is checked without a new
    // row.
    for (const QString &name : KNGrammar::enumKeys(QStringLiteral("DataType"))) {
        const int type = KNGrammar::enumValue(QStringLiteral("DataType"), name);
        const QString element = m_grammar->pattern(KNGrammar::dataTypeElementKey(type));
        const QString capture = m_grammar->pattern(KNGrammar::dataTypeCaptureKey(type));
        // Five types have no literal, and both their element and capture keys must be absent;
        // every other type needs both.
        const bool noLiteral = type == KNDefines::NONE || type == KNDefines::TRIGGDATA
                               || type == KNDefines::CLOCK || type == KNDefines::INTNUM
                               || type == KNDefines::SYNCIDENT;
        QCOMPARE(element.isEmpty(), noLiteral);
        QCOMPARE(capture.isEmpty(), noLiteral);
        if (noLiteral)
            continue;
        ++withLiteral;
        QCOMPARE(QRegularExpression(element).captureCount(), 1);
    }
    // A type added to DataType with a literal changes this count, so the table and the number must
    // grow together.
    QCOMPARE(withLiteral, 19);
}

void TestPatternTable::literals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    const auto row = [](const char *key, const char *input, bool accepted) {
        QTest::addRow("%s %s", key, input) << QString::fromLatin1(key)
                                           << QString::fromUtf8(input) << accepted;
    };
    // Blanks around the number are allowed; a leading plus, a fraction and empty input are not.
    row("p_INT", "0", true);
    row("p_INT", "-12", true);
    row("p_INT", " 7 ", true);
    row("p_INT", "+5", false);
    row("p_INT", "1.5", false);
    row("p_INT", "", false);
    row("p_BYTE", "255", true);
    // A plus sign, an exponent, or a point at either end pass, but a minus before a bare fraction,
    // an exponent without mantissa or without digits, and a decimal comma fail.
    row("p_DOUBLE", "1.5", true);
    row("p_DOUBLE", "1.5e3", true);
    row("p_DOUBLE", "-2E-3", true);
    row("p_DOUBLE", "+5", true);
    row("p_DOUBLE", "5.", true);
    row("p_DOUBLE", ".5", true);
    row("p_DOUBLE", "-.5", false);
    row("p_DOUBLE", "1e", false);
    row("p_DOUBLE", "e3", false);
    row("p_DOUBLE", "1,5", false);
    row("p_BOOL", "true", true);
    row("p_BOOL", "false", true);
    row("p_BOOL", "yes", false);
    row("p_STRING", "\"hello world\"", true);
    row("p_STRING", "\"\"", true);
    row("p_STRING", "hello", false);
    row("p_TASKS", "\"T_ROB1\"", true);
    row("p_TASKS", "T_ROB1", false);
    row("p_TASKS", "\"T ROB1\"", false);
    row("p_ROBTARGET", "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}", true);
    // Blanks may surround separators, but cfg needs one blank before its numbers, configuration
    // values must be integers, and the EJ block is required.
    row("p_ROBTARGET",
        "p : { {1.5, -2, 3e2} , {1,0,0,0} , 0} {cfg 0, -1,0,0,0,0,0,0} {EJ 0,0,0,0,0,0}", true);
    row("p_ROBTARGET", "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}", false);
    row("p_ROBTARGET", "p:{{1,2},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}", false);
    row("p_ROBTARGET", "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0.5}{EJ 0,0,0,0,0,0}", false);
    row("p_ROBTARGET", "p:{{1,2,3},{1,0,0,0},0}{cfg0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}", false);
    row("p_JOINTTARGET", "j:{0,10,20,30,40,50,60}{EJ 0,0,0,0,0,0}", true);
    row("p_JOINTTARGET", "j:{0,10,20,30,40,50}{EJ 0,0,0,0,0,0}", false);
    row("p_SPEED", "v:{1,0.001,0.001,0,0}", true);
    row("p_SPEED", "v:{1,0.001,0.001,0}", false);
    row("p_ZONE", "s:{10,50}", true);
    row("p_ZONE", "s:{10}", false);
    row("p_ZONE", "z:{10,50}", false);
    row("p_POSE", "pe:{{0,0,0},{1,0,0,0}}", true);
    row("p_POSE", "pe:{{0,0,0}}", false);
    row("p_LOAD", "l:{1.5,{0,0,10},{1,0,0,0},0.1,0.1,0.1}", true);
    row("p_LOAD", "l:{1.5,{0,0,10},{1,0,0,0},0.1,0.1}", false);
    row("p_TOOL", "{true,{{0,0,100},{1,0,0,0}},{1,{0,0,50},{1,0,0,0},0,0,0}}", true);
    row("p_TOOL", "{1,{{0,0,100},{1,0,0,0}},{1,{0,0,50},{1,0,0,0},0,0,0}}", false);
    row("p_WOBJ", "{false,true,\"robot\",{0,0,0},{1,0,0,0},0}", true);
    row("p_WOBJ", "{false,true,robot,{0,0,0},{1,0,0,0},0}", false);
    // The first bound may be ninf but not pinf, and the second pinf but not ninf; a sphere radius
    // may not be ninf.
    row("p_FCBOXVOL", "fcbv:{ninf,pinf,-1,1,0,pinf}", true);
    row("p_FCBOXVOL", "fcbv:{pinf,ninf,-1,1,0,pinf}", false);
    row("p_FCCARTNUM", "fccart:{1,2,3,4,5,6}", true);
    row("p_FCCARTNUM", "fccart:{1,2,3,4,5}", false);
    row("p_FCCYLINDERVOL", "fccv:{0,0,0,1,1}", true);
    row("p_FCSPHEREVOL", "fcsv:{0,0,0,5}", true);
    row("p_FCSPHEREVOL", "fcsv:{0,0,0,ninf}", false);
    row("p_FCXYZNUM", "fcxyz:{1,2,3}", true);
    row("p_FCXYZNUM", "fcxyz:{1,2}", false);
    // A name may be digits only and carry up to three indexes written right after it; a fourth
    // index, a blank before the bracket or a dot fail.
    row("p_name", "p10", true);
    row("p_name", "10", true);
    row("p_name", "a[1][2][3]", true);
    row("p_name", "a[1][2][3][4]", false);
    row("p_name", "a [1]", false);
    row("p_name", "a.b", false);
    row("p_xyz", "{1,2,3}", true);
    row("p_ori", "{1,0,0,0}", true);
    row("p_ori", "{1,0,0}", false);
    row("p_pos", "p:{{1,2,3},{1,0,0,0}}", true);
    row("p_conf", "{cfg 0,0,0,0,0,0,0,0}", true);
    row("p_conf", "{cfg 0,0,0,0,0,0,0}", false);
    row("p_ej", "{EJ 0,0,0,0,0,0}", true);
    row("ip", "192.168.0.1", true);
    row("ip", "300.1.1.1", true);
    row("ip", "1.2.3", false);
    row("ip", "\"192.168.0.1\"", false);
    row("p_ip", "\"127.0.0.1\"", true);
    row("p_ip", "127.0.0.1", false);
    row("p_double_ninf", "ninf", true);
    row("p_double_ninf", "-3.5", true);
    row("p_double_ninf", "pinf", false);
    row("p_double_pinf", "pinf", true);
    row("p_double_pinf", "1e9", true);
    row("p_double_pinf", "ninf", false);
    // Hex digits of either case pass, without a 0x prefix, and so does empty input.
    row("p_hex", "", true);
    row("p_hex", "0aFf", true);
    row("p_hex", "0x1F", false);
    row("p_offs", "Offs(p10,0,0,100)", true);
    row("p_offs", "Offs(p10,0,0)", false);
    row("p_reltool", "RelTool(p1,1,2,3,4,5,6)", true);
    row("p_reltool", "RelTool(p1,1,2,3)", false);
}

void TestPatternTable::literals()
{
    QFETCH(QString, key);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    // Matching here is case-sensitive, unlike the compile check above.
    QCOMPARE(wholeMatch(m_grammar->pattern(key), input, false), accepted);
}

void TestPatternTable::capturesOfLiterals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Captures>("expected");
    const auto row = [](const char *name, const char *key, const char *text,
                        const Captures &expected) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromUtf8(text) << expected;
    };
    // c_ entries give one text per number in order; the p_ element entries give the whole value as
    // their only capture.
    row("pose", "c_POSE", "pe:{{0,0,0},{1,0,0,0}}", {"0", "0", "0", "1", "0", "0", "0"});
    row("robtarget", "c_ROBTARGET",
        "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,1}{EJ 0,0,0,0,0,6}",
        {"1", "2", "3", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1",
         "0", "0", "0", "0", "0", "6"});
    row("robtarget element", "p_ROBTARGET",
        "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}",
        {"p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}"});
    row("jointtarget", "c_JOINTTARGET", "j:{1,2,3,4,5,6,7}{EJ 8,9,10,11,12,13}",
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
    row("box", "c_FCBOXVOL", "fcbv:{ninf,pinf,-1,1,0,pinf}",
        {"ninf", "pinf", "-1", "1", "0", "pinf"});
    row("box element", "p_FCBOXVOL", "fcbv:{ninf,pinf,-1,1,0,pinf}",
        {"fcbv:{ninf,pinf,-1,1,0,pinf}"});
    row("speed", "c_SPEED", "v:{1,0.001,0.001,0,0}", {"1", "0.001", "0.001", "0", "0"});
    row("zone", "c_ZONE", "s:{10,50}", {"10", "50"});
    row("load", "c_LOAD", "l:{5,{1,2,3},{1,0,0,0},0.1,0.2,0.3}",
        {"5", "1", "2", "3", "1", "0", "0", "0", "0.1", "0.2", "0.3"});
    row("tool", "c_TOOL", "{true,{{0,0,100},{1,0,0,0}},{1,{0,0,50},{1,0,0,0},0,0,0}}",
        {"true", "0", "0", "100", "1", "0", "0", "0", "1", "0", "0", "50", "1", "0", "0", "0",
         "0", "0", "0"});
    row("wobj", "c_WOBJ", "{false,true,\"robot\",{1,2,3},{1,0,0,0},2}",
        {"false", "true", "robot", "1", "2", "3", "1", "0", "0", "0", "2"});
    // The string capture is greedy: across two quoted strings it runs from the first quote to the
    // last.
    row("empty string", "c_STRING", "\"\"", {""});
    row("string spans to the last quote", "c_STRING", "\"a\",\"b\"", {"a\",\"b"});
    row("bool in any case", "c_BOOL", "TRUE", {"TRUE"});
    // Blanks around the number fall outside the capture.
    row("double with exponent", "c_DOUBLE", " 1.5e3 ", {"1.5e3"});
    row("tasks", "c_TASKS", "\"T_ROB1\"", {"T_ROB1"});
    row("ip", "c_ip", "\"127.0.0.1\"", {"127.0.0.1"});
    row("offs", "c_offs", "Offs(p10, 0, 0, 100)", {"p10", "0", "0", "100"});
    row("reltool", "c_reltool", "RelTool(p1,1,2,3,4,5,6)", {"p1", "1", "2", "3", "4", "5", "6"});
    row("bounds", "c_double_ninf", "ninf", {"ninf"});
    row("empty hex", "c_hex", "", {""});
    // Six groups: a leading word (empty in these rows), storage class, type, name, dimensions and
    // initial value; a group that takes part in no text gives an empty string.
    row("declaration", "var", "VAR int x[3] = {1,2,3}", {"", "VAR", "int", "x", "[3]", "{1,2,3}"});
    row("blank before dimensions", "var", "VAR int x [3]", {"", "VAR", "int", "x", "[3]", ""});
    // The dimensions stop after the third index, and the rest of the line is not taken as the
    // initial value.
    row("fourth index ends the declaration", "var", "VAR int x[1][2][3][4] = 5",
        {"", "VAR", "int", "x", "[1][2][3]", ""});
    row("bare type and name", "var", "int i", {"", "", "int", "i", "", ""});
    // A movement statement splits like a type and a name, so this pattern alone does not tell
    // statements from declarations.
    row("statement looks like a declaration", "var", "MoveJ p10,spd1,zn1,tool1",
        {"", "", "MoveJ", "p10", "", ""});
    row("routine header in any case", "func_in_line", "global proc main()",
        {"global", "proc", "main"});
    // An empty list means no match: a tab after the routine kind and a blank inside END PROC are
    // refused.
    row("tab after the routine kind", "func_in_line", "PROC\tmain", {});
    row("routine end", "func_end", "ENDTRAP", {"TRAP"});
    row("routine end with a blank", "func_end", "END PROC", {});
    row("module header", "module", "MODULE MOD_main", {"MOD_main"});
}

void TestPatternTable::capturesOfLiterals()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(Captures, expected);
    // Each row compares the full capture list in order, so both the count and the text of every
    // group are fixed.
    QCOMPARE(m_grammar->captures(text, m_grammar->pattern(key)), expected);
}

void TestPatternTable::validatorEntriesMeanTheSameToTheTraditionalEngine_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("input");
    // Every pair of seven validator keys and fourteen inputs, 98 rows, including empty,
    // blank-padded and spaced inputs.
    for (const char *key : {"p_name", "ip", "p_INT", "p_DOUBLE", "p_hex", "p_double_ninf",
                            "p_double_pinf"}) {
        for (const char *input : {"p1", "a[2][3]", "10", "-7", "1.5e3", ".5", "-.5", "0aF",
                                  "ninf", "pinf", "1.2.3.4", " 4 ", "", "a b"}) {
            QTest::addRow("%s '%s'", key, input)
                << QString::fromLatin1(key) << QString::fromLatin1(input);
        }
    }
}

void TestPatternTable::validatorEntriesMeanTheSameToTheTraditionalEngine()
{
    QFETCH(QString, key);
    QFETCH(QString, input);
    const QString pattern = m_grammar->pattern(key);
    // exactMatch requires the whole input as anchoredPattern does, so both engines answer the same
    // question; the patterns must stay within syntax both engines read alike.
    QRegExp traditional(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    QVERIFY(traditional.isValid());
    QCOMPARE(traditional.exactMatch(input), wholeMatch(pattern, input, false));
}

// Runs without an application object; these tests need no event loop.
QTEST_APPLESS_MAIN(TestPatternTable)
#include "tst_patterntable.moc"
