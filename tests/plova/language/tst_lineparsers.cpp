/*
 * Checks KNGrammar's line readers and writers: the regular-expression helpers captures and
 * captureAll, parseVar and composeVar for variable declarations held in KNVar, parseFunc,
 * parseFuncEnd and composeFunc for routine frames held in KNFunc, and findInstruction for KNIns.
 * initTestCase fills one grammar with default literals and instruction groups, and every slot uses
 * it, so the rows depend on those entries. A reader that refuses a line must leave its record
 * exactly as it was, and a writer must produce lines the readers accept again. Two seeded random
 * runs compare the specialised readers with plain references: declarationCaptures against captures
 * with the "var" pattern, and element-wise parseVar against one anchored expression built by
 * referenceExpression.
 */
#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Texts = QStringList;
using Dims = QList<int>;

// "i,j,k=text" for every element of the record, in index order. Without a first dimension
// the one value stands under 0, 0, 0 whatever the others say.
Texts elementsOf(const KNVar &var)
{
    Texts texts;
    const int d1 = var.dims.at(0);
    // Later sizes count only when a first size is present, so a record with dims {0,5,5} is read
    // at 0,0,0 alone.
    const int d2 = d1 ? var.dims.at(1) : 0, d3 = d1 ? var.dims.at(2) : 0;
    // A present dimension runs from 1 to its size and an absent one stays at 0: dims {2,0,1}
    // visits 1,0,1 and 2,0,1.
    for (int i = d1 ? 1 : 0; i <= d1; ++i) {
        for (int j = d2 ? 1 : 0; j <= d2; ++j) {
            for (int k = d3 ? 1 : 0; k <= d3; ++k) {
                // Only stored elements are listed, and element() gets no grammar, so gaps never
                // turn into defaults.
                if (var.elements.contains(KNVar::elementKey(i, j, k))) {
                    texts.append(QStringLiteral("%1,%2,%3=%4").arg(i).arg(j).arg(k)
                                     .arg(var.element(i, j, k, nullptr)));
                }
            }
        }
    }
    return texts;
}

// Every field holds a value the parsed lines do not produce, plus one element at 1,1,1, so a
// refusal that writes anything shows up as a difference from a fresh copy.
KNVar sentinelVar()
{
    KNVar var;
    var.scope = 7;
    var.storage = 7;
    var.type = 7;
    var.name = QStringLiteral("untouched");
    var.setDimensions(7, 7, 7);
    var.setElement(QStringLiteral("x"), 1, 1, 1);
    return var;
}

// Joins count copies with bare commas; a count of zero gives an empty string.
QString repeated(const QString &item, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(item);
    return items.join(QLatin1Char(','));
}

// The initial-value expression as one anchored pattern with a copy of the element pattern
// per element: the reference the element-wise reading must agree with.
QString referenceExpression(const QString &element, int d1, int d2, int d3)
{
    // Without a first dimension the whole value must be a single element.
    if (d1 == 0)
        return QLatin1Char('^') + element + QLatin1Char('$');
    const auto list = [](const QString &item, int count) {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items.append(item);
        return items.join(QStringLiteral("\\s*,\\s*"));
    };
    // Built from the inside out: d3 elements in braces, then d2 of those, then d1. An absent inner
    // size puts plain elements at that level, and d2 == 0 drops d3 altogether. For d1 = 2, d2 = 0,
    // d3 = 1 the result is ^\{\s*E\s*,\s*E\s*\}$, with E the element pattern.
    const QString sub = d3 == 0 ? element
                                : QStringLiteral("\\s*\\{\\s*") + list(element, d3)
                                      + QStringLiteral("\\s*\\}\\s*");
    const QString item = d2 == 0 ? element
                                 : QStringLiteral("\\s*\\{\\s*") + list(sub, d2)
                                       + QStringLiteral("\\s*\\}\\s*");
    // Only the outer braces are anchored, with no blanks allowed outside them, since captures
    // trims the text first.
    return QStringLiteral("^\\{\\s*") + list(item, d1) + QStringLiteral("\\s*\\}$");
}

} // namespace

class TestLineParsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void capturesGiveOneTextPerGroup_data();
    void capturesGiveOneTextPerGroup();
    void captureAllGivesGroupOneOfEveryMatch_data();
    void captureAllGivesGroupOneOfEveryMatch();
    void parseVarReadsDeclarations_data();
    void parseVarReadsDeclarations();
    void parseVarRefusesAndLeavesTheRecord_data();
    void parseVarRefusesAndLeavesTheRecord();
    void parseVarLimitsThreeDimensionsToAThousandElements();
    void declarationSearchFindsWhatThePatternFinds();
    void parseVarReadsLargeArrays_data();
    void parseVarReadsLargeArrays();
    void elementsAgreeWithTheSingleExpression_data();
    void elementsAgreeWithTheSingleExpression();
    void composedDeclarationsReadBack_data();
    void composedDeclarationsReadBack();
    void composeVarWritesOneLine_data();
    void composeVarWritesOneLine();
    void composeVarRefusesWhatTheLanguageCannotDeclare_data();
    void composeVarRefusesWhatTheLanguageCannotDeclare();
    void composeVarWritesTheLargestDeclarableArrays_data();
    void composeVarWritesTheLargestDeclarableArrays();
    void parseFuncReadsRoutineHeaders_data();
    void parseFuncReadsRoutineHeaders();
    void parseFuncEndSetsOnlyTheKind_data();
    void parseFuncEndSetsOnlyTheKind();
    void composeFuncWritesASkeleton_data();
    void composeFuncWritesASkeleton();
    void findInstructionTakesTheFirstKeyInEnumerationOrder_data();
    void findInstructionTakesTheFirstKeyInEnumerationOrder();

private:
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestLineParsers::initTestCase()
{
    m_grammar = std::make_unique<KNGrammar>();
    // Default literals and a few groups, as the catalogues provide them.
    m_grammar->dataTypeDefaults.insert(KNDefines::INT, QStringLiteral("0"));
    m_grammar->dataTypeDefaults.insert(KNDefines::DOUBLE, QStringLiteral("0"));
    m_grammar->dataTypeDefaults.insert(KNDefines::STRING, QStringLiteral("\"\""));
    // The pose default is itself a braced literal, so composed pose arrays hold nested braces
    // inside each default element.
    m_grammar->dataTypeDefaults.insert(KNDefines::POSE, QStringLiteral("pe:{{0,0,0},{1,0,0,0}}"));
    // Group membership decides the group findInstruction reports; a key found outside every group
    // makes it fail.
    m_grammar->groupInstructions.insert(KNDefines::INS_GROUP_MOTION,
                                        {KNDefines::MoveAbsj, KNDefines::MoveJ, KNDefines::MoveL,
                                         KNDefines::MoveC, KNDefines::MoveT, KNDefines::SearchL});
    m_grammar->groupInstructions.insert(KNDefines::INS_GROUP_IO,
                                        {KNDefines::SetDO, KNDefines::SetGO, KNDefines::SetAO,
                                         KNDefines::PulseDO, KNDefines::OpenRefAO,
                                         KNDefines::CloseRefAO});
    m_grammar->groupInstructions.insert(KNDefines::INS_GROUP_PLAYBACK, {KNDefines::PlayBack});
}

void TestLineParsers::capturesGiveOneTextPerGroup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("minimal");
    QTest::addColumn<Texts>("expected");
    // The rows fix these rules: a pattern without groups, no match, or an empty or malformed
    // pattern gives an empty list, and groups that took no part give empty strings. The text is
    // trimmed and matched without regard to letter case. minimal turns the result of (a+) on "aaa"
    // from "aaa" into "a".
    QTest::newRow("no group") << "abc" << "b" << false << Texts();
    QTest::newRow("groups without part")
        << "abc" << "(a)(x)?(y)?" << false << Texts({"a", "", ""});
    QTest::newRow("no match") << "abc" << "(x)" << false << Texts();
    QTest::newRow("empty pattern") << "abc" << "" << false << Texts();
    QTest::newRow("malformed pattern") << "abc" << "(a" << false << Texts();
    QTest::newRow("text is trimmed") << "  ab \t" << "^(ab)$" << false << Texts({"ab"});
    QTest::newRow("any letter case") << "ABC" << "(abc)" << false << Texts({"ABC"});
    QTest::newRow("greedy") << "aaa" << "(a+)" << false << Texts({"aaa"});
    QTest::newRow("minimal inverts greediness") << "aaa" << "(a+)" << true << Texts({"a"});
}

void TestLineParsers::capturesGiveOneTextPerGroup()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, minimal);
    QFETCH(Texts, expected);
    QCOMPARE(m_grammar->captures(text, pattern, minimal), expected);
}

void TestLineParsers::captureAllGivesGroupOneOfEveryMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("minimal");
    QTest::addColumn<Texts>("expected");
    // Group 1 of each successive match is returned. With minimal, \$(.*)\$ stops at the next
    // dollar and gives one text per $...$ field; greedy, it runs from the first dollar to the
    // last.
    QTest::newRow("template fields") << "MemIn($index:#spn#0,255#true$)" << "\\$(.*)\\$" << true
                                     << Texts({"index:#spn#0,255#true"});
    QTest::newRow("several fields") << "$a$ and $b#cmb$" << "\\$(.*)\\$" << true
                                    << Texts({"a", "b#cmb"});
    QTest::newRow("greedy spans fields") << "$a$ and $b$" << "\\$(.*)\\$" << false
                                         << Texts({"a$ and $b"});
    QTest::newRow("dimensions") << "[3][ 4 ]" << "(\\d+)" << false << Texts({"3", "4"});
    QTest::newRow("any letter case") << "ABC abc" << "(abc)" << false << Texts({"ABC", "abc"});
    QTest::newRow("empty pattern") << "abc" << "" << false << Texts();
    // (x*) matches the empty string at the start, and an empty match ends the search, so not even
    // that empty text is returned.
    QTest::newRow("empty match ends the search") << "abc" << "(x*)" << false << Texts();
}

void TestLineParsers::captureAllGivesGroupOneOfEveryMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, minimal);
    QFETCH(Texts, expected);
    QCOMPARE(m_grammar->captureAll(text, pattern, minimal), expected);
}

void TestLineParsers::parseVarReadsDeclarations_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("storage");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<Texts>("elements");
    const int local = KNDefines::LOCAL, global = KNDefines::GLOBAL;
    const int var = KNDefines::VAR, pers = KNDefines::PERS, constant = KNDefines::CONST;
    // With neither scope nor storage written, a declaration reads as LOCAL VAR.
    QTest::newRow("bare type") << "int i = 5" << local << var << int(KNDefines::INT) << "i"
                               << Dims{0, 0, 0} << Texts{"0,0,0=5"};
    QTest::newRow("two dimensions")
        << "LOCAL VAR int a[2][3] = {{1,2,3},{4,5,6}}" << local << var << int(KNDefines::INT)
        << "a" << Dims{2, 3, 0}
        << Texts{"1,1,0=1", "1,2,0=2", "1,3,0=3", "2,1,0=4", "2,2,0=5", "2,3,0=6"};
    QTest::newRow("one dimension") << "VAR int a[2] = {1,2}" << local << var
                                   << int(KNDefines::INT) << "a" << Dims{2, 0, 0}
                                   << Texts{"1,0,0=1", "2,0,0=2"};
    QTest::newRow("three dimensions in any case")
        << "global var double d[2][2][2] = {{{1,2},{3,4}},{{5,6},{7,8.5}}}" << global << var
        << int(KNDefines::DOUBLE) << "d" << Dims{2, 2, 2}
        << Texts{"1,1,1=1", "1,1,2=2", "1,2,1=3", "1,2,2=4",
                 "2,1,1=5", "2,1,2=6", "2,2,1=7", "2,2,2=8.5"};
    QTest::newRow("blanks everywhere")
        << "  VAR   int a [ 2 ][2 ]  =  { { 1 , 2 } , { 3 , 4 } }  " << local << var
        << int(KNDefines::INT) << "a" << Dims{2, 2, 0}
        << Texts{"1,1,0=1", "1,2,0=2", "2,1,0=3", "2,2,0=4"};
    QTest::newRow("type without literal") << "VAR clock c1" << local << var
                                          << int(KNDefines::CLOCK) << "c1" << Dims{0, 0, 0}
                                          << Texts{};
    // For a type without a literal, the text after '=' is not checked at all and no element is
    // stored.
    QTest::newRow("value of a type without literal is not read")
        << "VAR intnum i1 = whatever" << local << var << int(KNDefines::INTNUM) << "i1"
        << Dims{0, 0, 0} << Texts{};
    QTest::newRow("robtarget")
        << "GLOBAL PERS robtarget p1 = p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}"
           "{EJ 0,0,0,0,0,0}"
        << global << pers << int(KNDefines::ROBTARGET) << "p1" << Dims{0, 0, 0}
        << Texts{"0,0,0=p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}"};
    // Commas inside quotes do not split elements, and blanks around elements are dropped.
    QTest::newRow("texts holding commas")
        << "CONST string s[3] = {\"a\", \"b,c\" ,\"d\"}" << local << constant
        << int(KNDefines::STRING) << "s" << Dims{3, 0, 0}
        << Texts{"1,0,0=\"a\"", "2,0,0=\"b,c\"", "3,0,0=\"d\""};
    // A quote inside a text is kept: the single element here is the whole "a"b".
    QTest::newRow("text holding quotes") << "VAR string s = \"a\"b\"" << local << var
                                         << int(KNDefines::STRING) << "s" << Dims{0, 0, 0}
                                         << Texts{"0,0,0=\"a\"b\""};
    QTest::newRow("truth values without blanks")
        << "VAR bool b[2] = { true , FALSE }" << local << var << int(KNDefines::BOOL) << "b"
        << Dims{2, 0, 0} << Texts{"1,0,0=true", "2,0,0=FALSE"};
    QTest::newRow("tool")
        << "PERS tool t1 = {true,{{0,0,100},{1,0,0,0}},{1,{0,0,50},{1,0,0,0},0,0,0}}" << local
        << pers << int(KNDefines::TOOL) << "t1" << Dims{0, 0, 0}
        << Texts{"0,0,0={true,{{0,0,100},{1,0,0,0}},{1,{0,0,50},{1,0,0,0},0,0,0}}"};
    QTest::newRow("work objects")
        << "VAR wobj w[2] = {{false,true,\"a\",{0,0,0},{1,0,0,0},0},"
           "{false,true,\"b\",{0,0,0},{1,0,0,0},1}}"
        << local << var << int(KNDefines::WOBJ) << "w" << Dims{2, 0, 0}
        << Texts{"1,0,0={false,true,\"a\",{0,0,0},{1,0,0,0},0}",
                 "2,0,0={false,true,\"b\",{0,0,0},{1,0,0,0},1}"};
    QTest::newRow("tasks") << "VAR tasks tl[2] = {\"T_ROB1\",\"T_ROB2\"}" << local << var
                           << int(KNDefines::TASKS) << "tl" << Dims{2, 0, 0}
                           << Texts{"1,0,0=\"T_ROB1\"", "2,0,0=\"T_ROB2\""};
    // With the second size absent, the third still places the elements: {1,2} lands at 1,0,1 and
    // 2,0,1, the keys elementsOf visits for dims {2,0,1}.
    QTest::newRow("absent middle dimension")
        << "VAR int a[2][0][1] = {1,2}" << local << var << int(KNDefines::INT) << "a"
        << Dims{2, 0, 1} << Texts{"1,0,1=1", "2,0,1=2"};
    // Every character before the declaration is a start the search tries.
    QTest::newRow("after 64 KB of punctuation")
        << QString(64 * 1024, ';') + " VAR int i = 5" << local << var << int(KNDefines::INT)
        << "i" << Dims{0, 0, 0} << Texts{"0,0,0=5"};
    QTest::newRow("type in capitals") << "CONST INT i = 5" << local << constant
                                      << int(KNDefines::INT) << "i" << Dims{0, 0, 0}
                                      << Texts{"0,0,0=5"};
    // ſ (long s) matches s when letter case is ignored, so PERſ ſtring reads as PERS string.
    QTest::newRow("long s in the storage and type")
        << QStringLiteral("PER\u017F \u017Ftring s = \"a\"") << local << pers
        << int(KNDefines::STRING) << "s" << Dims{0, 0, 0} << Texts{"0,0,0=\"a\""};
    // A lone surrogate before the declaration must not stop the search.
    QTest::newRow("a broken character before it")
        << QString(QChar(0xD800)) + "; VAR int i = 5" << local << var << int(KNDefines::INT)
        << "i" << Dims{0, 0, 0} << Texts{"0,0,0=5"};
}

void TestLineParsers::parseVarReadsDeclarations()
{
    QFETCH(QString, line);
    QFETCH(int, scope);
    QFETCH(int, storage);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(Dims, dims);
    QFETCH(Texts, elements);
    // Starting from the sentinel proves that each compared field was written by the parser, not
    // left over.
    KNVar var = sentinelVar();
    QVERIFY(m_grammar->parseVar(line, &var));
    QCOMPARE(var.scope, scope);
    QCOMPARE(var.storage, storage);
    QCOMPARE(var.type, type);
    QCOMPARE(var.name, name);
    QCOMPARE(var.dims, dims);
    // The size is compared too, because elementsOf walks only the new shape and would miss a
    // sentinel element left outside it.
    QCOMPARE(var.elements.size(), elements.size());
    QCOMPARE(elementsOf(var), elements);
}

void TestLineParsers::parseVarRefusesAndLeavesTheRecord_data()
{
    QTest::addColumn<QString>("line");
    // A declaration needs an initial value unless its type has no literal.
    QTest::newRow("no initial value") << "int i";
    QTest::newRow("empty initial value") << "VAR int i =";
    // Elements must fill the declared shape exactly, with nesting that matches the number of
    // dimensions.
    QTest::newRow("too few elements") << "VAR int a[2] = {1}";
    QTest::newRow("too many elements") << "VAR int a[2] = {1,2,3}";
    QTest::newRow("flat value for two dimensions") << "VAR int a[2][2] = {1,2,3,4}";
    QTest::newRow("nested value for one dimension") << "VAR int a[2] = {{1},{2}}";
    QTest::newRow("element of another type") << "VAR int a[2] = {1,x}";
    QTest::newRow("number for an int") << "VAR int a = 1.5";
    QTest::newRow("no such type") << "VAR num n = 1";
    QTest::newRow("no such storage") << "STATIC int i = 1";
    QTest::newRow("dimensions on the type") << "VAR int[2] a = {1,2}";
    QTest::newRow("statement") << "MoveJ p10,spd1,zn1,tool1";
    QTest::newRow("empty line") << "";
    QTest::newRow("incomplete robtarget") << "VAR robtarget p1 = p:{{1,2,3}}";
    QTest::newRow("word for a bool") << "VAR bool b = yes";
    // An absent first size is refused. Under an absent middle size, a third size of 2 is refused,
    // although the same shape with a third size of 1 is read.
    QTest::newRow("absent first dimension") << "VAR int a[0][3] = 1";
    QTest::newRow("absent middle dimension") << "VAR int a[2][0][2] = {1,2}";
    // A size that does not fit an int, and an element count larger than the line could hold, are
    // both refused.
    QTest::newRow("unreadable dimension") << "VAR int a[99999999999] = {1}";
    QTest::newRow("more elements than characters") << "VAR int a[2000000000] = {1,2}";
    QTest::newRow("text array one short") << "VAR string s[3] = {\"a\",\"b\"}";
    QTest::newRow("text without quotes") << "VAR string s = abc";
}

void TestLineParsers::parseVarRefusesAndLeavesTheRecord()
{
    QFETCH(QString, line);
    KNVar var = sentinelVar();
    QVERIFY(!m_grammar->parseVar(line, &var));
    // A fresh sentinel serves as the reference, since sentinelVar always builds the same record.
    const KNVar untouched = sentinelVar();
    QCOMPARE(var.scope, untouched.scope);
    QCOMPARE(var.storage, untouched.storage);
    QCOMPARE(var.type, untouched.type);
    QCOMPARE(var.name, untouched.name);
    QCOMPARE(var.dims, untouched.dims);
    QCOMPARE(var.elements, untouched.elements);
}

void TestLineParsers::parseVarLimitsThreeDimensionsToAThousandElements()
{
    const QString row10 = QLatin1Char('{') + repeated(QStringLiteral("0"), 10) + QLatin1Char('}');
    const QString row11 = QLatin1Char('{') + repeated(QStringLiteral("0"), 11) + QLatin1Char('}');
    const auto cube = [&](const QString &row) {
        const QString plane = QLatin1Char('{') + repeated(row, 10) + QLatin1Char('}');
        return QLatin1Char('{') + repeated(plane, 10) + QLatin1Char('}');
    };
    KNVar var;
    // 10 x 10 x 10 = 1000 elements is the most three dimensions may hold; 10 x 10 x 11 = 1100 is
    // refused.
    QVERIFY(m_grammar->parseVar("VAR int a[10][10][10] = " + cube(row10), &var));
    QCOMPARE(var.elements.size(), 1000);
    // After this refusal var still holds the 1000 elements of the cube, so the next parse must
    // replace them, not add to them.
    QVERIFY(!m_grammar->parseVar("VAR int a[10][10][11] = " + cube(row11), &var));

    const QString pairs = repeated(QStringLiteral("{1,2}"), 999);
    // The thousand-element limit applies to three dimensions only: 999 x 2 = 1998 elements and a
    // single row of 5000 are both read.
    QVERIFY(m_grammar->parseVar("VAR int b[999][2] = {" + pairs + "}", &var));
    QCOMPARE(var.dims, Dims({999, 2, 0}));
    QCOMPARE(var.elements.size(), 1998);
    // The last element of the last pair, at 999,2.
    QCOMPARE(var.element(999, 2, 0, nullptr), QStringLiteral("2"));

    const QString many = repeated(QStringLiteral("7"), 5000);
    QVERIFY(m_grammar->parseVar("VAR int c[5000] = {" + many + "}", &var));
    QCOMPARE(var.elements.size(), 5000);
}

// The declaration search tries fewer starts than a plain search of the pattern; over lines
// made of declaration words, names, brackets, blanks, signs and letters outside ASCII that
// match a name letter without regard to case, both give the same groups.
void TestLineParsers::declarationSearchFindsWhatThePatternFinds()
{
    const Texts words = {
        QStringLiteral("VAR"), QStringLiteral("pers"), QStringLiteral("CONST"),
        QStringLiteral("GLOBAL"), QStringLiteral("local"), QStringLiteral("int"),
        QStringLiteral("robtarget"), QStringLiteral("x"), QStringLiteral("a1"),
        QStringLiteral("_"), QStringLiteral("[2]"), QStringLiteral("[ 3 ]"), QStringLiteral("["),
        QStringLiteral("]"), QStringLiteral("="), QStringLiteral("1"), QStringLiteral("{1,2}"),
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("!"),
        QStringLiteral("//"), QStringLiteral("\"s\""), QStringLiteral(","),
        QStringLiteral("\u212a"), QStringLiteral("\u017f"), QStringLiteral("\u00e9"),
        QStringLiteral("\u3000")};
    // A fixed seed makes every run try the same 20000 lines, and a failure names the line.
    QRandomGenerator random(20240612);
    // The plain pattern is the reference: for each line, declarationCaptures must return the same
    // groups in the same order.
    const QString declaration = m_grammar->pattern(QStringLiteral("var"));
    int matched = 0;
    for (int round = 0; round < 20000; ++round) {
        QString line;
        // 1 to 12 pieces per line, joined without separators, so pieces may merge into longer
        // words.
        const int length = 1 + random.bounded(12);
        for (int i = 0; i < length; ++i)
            line += words.at(random.bounded(words.size()));
        const Texts expected = m_grammar->captures(line, declaration);
        matched += expected.isEmpty() ? 0 : 1;
        if (m_grammar->declarationCaptures(line) != expected)
            QFAIL(qPrintable(QStringLiteral("differs for: ") + line));
    }
    // At least 1000 lines must match, so the agreement is not only about lines that both refuse.
    QVERIFY(matched > 1000);
}

void TestLineParsers::parseVarReadsLargeArrays_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("element");
    QTest::newRow("int") << "int" << "-123";
    QTest::newRow("double") << "double" << "1.5e-3";
    QTest::newRow("string with commas") << "string" << "\"a, {b}\"";
    QTest::newRow("robtarget") << "robtarget"
                               << "p:{{1,2,3},{1,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}";
    QTest::newRow("wobj") << "wobj" << "{false,true,\"robot\",{0,0,0},{1,0,0,0},0}";
}

void TestLineParsers::parseVarReadsLargeArrays()
{
    QFETCH(QString, type);
    QFETCH(QString, element);
    // 999 copies of one element inside one pair of braces, e.g. "VAR int big[999] =
    // {-123,-123,...}".
    const QString line =
        QStringLiteral("VAR %1 big[999] = {%2}").arg(type, repeated(element, 999));
    KNVar var;
    QVERIFY(m_grammar->parseVar(line, &var));
    QCOMPARE(var.elements.size(), 999);
    for (int i = 1; i <= 999; ++i)
        QCOMPARE(var.element(i, 0, 0, nullptr), element);
}

void TestLineParsers::elementsAgreeWithTheSingleExpression_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Texts>("samples");
    QTest::addColumn<QString>("noise");
    QTest::addColumn<int>("rounds");
    // Samples hold quotes, commas and braces inside texts; the noise characters are what the
    // random edits insert.
    QTest::newRow("string") << "string"
                            << Texts{"\"a\"", "\"\"", "\"a,b\"", "\"}, {\"", "\"\"\"", "\" \""}
                            << "\", {}a" << 3000;
    QTest::newRow("int") << "int" << Texts{"1", "-23", " 4 "} << "-1, {}" << 3000;
    QTest::newRow("bool") << "bool" << Texts{"true", "FALSE"} << "true, {}" << 3000;
    QTest::newRow("wobj") << "wobj"
                          << Texts{"{false,true,\"a\",{0,0,0},{1,0,0,0},0}",
                                   "{true,true,\"},{\",{0,0,0},{1,0,0,0},1}"}
                          << "\",{}0" << 200; // the single expression is slow here
}

// Values for small shapes, well formed or changed by a character or two: the element-wise
// reading accepts and refuses exactly what the single anchored expression does, with the
// same elements.
void TestLineParsers::elementsAgreeWithTheSingleExpression()
{
    QFETCH(QString, type);
    QFETCH(Texts, samples);
    QFETCH(QString, noise);
    QFETCH(int, rounds);
    // A fixed seed, so a failing line can be reproduced.
    QRandomGenerator random(20240611);
    // One blank with a chance of 1 in 3, otherwise none, on each side of every item.
    const auto blanks = [&random]() { return QString(random.bounded(3) == 0 ? 1 : 0, ' '); };
    // Items are joined by bare commas; blanks come only from blanks() around each item.
    const auto list = [&](int count, const std::function<QString()> &item) {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items.append(blanks() + item() + blanks());
        return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
    };
    const int typeValue = KNGrammar::dataTypeFromName(type);
    // The type's element pattern, the same one each element copy in the reference expression uses.
    const QString element = m_grammar->pattern(KNGrammar::dataTypeElementKey(typeValue));
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        // Declared sizes: the first from 0 to 3, the second and third from 0 to 2.
        const int d1 = random.bounded(4), d2 = random.bounded(3), d3 = random.bounded(3);
        const auto sample = [&]() { return samples.at(random.bounded(samples.size())); };
        // The written shape is sometimes not the declared one.
        const int w1 = random.bounded(4) == 0 ? random.bounded(4) : d1;
        const int w2 = random.bounded(4) == 0 ? random.bounded(3) : d2;
        const int w3 = random.bounded(4) == 0 ? random.bounded(3) : d3;
        // An absent written size puts a plain sample at that level, following the same shape rule
        // as the reference.
        const auto inner = [&]() { return w3 ? list(w3, sample) : sample(); };
        const auto row = [&]() { return w2 ? list(w2, inner) : sample(); };
        QString value = w1 ? list(w1, row) : sample();
        // Zero to two edits, each deleting one character or inserting one noise character, e.g. a
        // dropped brace or an extra comma.
        for (int changes = random.bounded(3); changes > 0 && !value.isEmpty(); --changes) {
            const int at = random.bounded(value.size());
            if (random.bounded(2) == 0)
                value.remove(at, 1);
            else
                value.insert(at, noise.at(random.bounded(noise.size())));
        }
        // All three sizes are always written, zeros included, e.g. [2][0][1].
        const QString dims = QStringLiteral("[%1][%2][%3]").arg(d1).arg(d2).arg(d3);
        const QString line = QStringLiteral("VAR %1 v%2 = %3").arg(type, dims, value);

        const Texts reference =
            m_grammar->captures(value, referenceExpression(element, d1, d2, d3));
        // Sizes of 0 count as 1: dims 2,0,2 need 2 x 1 x 2 = 4 texts from an expression that holds
        // only two element copies.
        const qint64 count = qint64(qMax(d1, 1)) * qMax(d2, 1) * qMax(d3, 1);
        // The line should be accepted only if the expression matched, gave at least count texts,
        // and none of them is empty.
        bool expected = !reference.isEmpty() && reference.size() >= count;
        for (const QString &text : reference)
            expected = expected && !text.isEmpty();

        KNVar var;
        QVERIFY2(m_grammar->parseVar(line, &var) == expected, qPrintable(line));
        if (!expected)
            continue;
        ++accepted;
        Texts texts;
        for (const QString &entry : elementsOf(var))
            texts.append(entry.mid(entry.indexOf(QLatin1Char('=')) + 1));
        // The stored texts, in index order, must equal the first count texts of the reference.
        QCOMPARE(texts, reference.mid(0, int(count)));
    }
    // More than a tenth of the rounds must be accepted, so the comparison covers reading and not
    // only refusal.
    QVERIFY(accepted > rounds / 10);
}

void TestLineParsers::composedDeclarationsReadBack_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("storage");
    QTest::addColumn<int>("type");
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<QString>("sample");
    const int local = KNDefines::LOCAL, global = KNDefines::GLOBAL;
    QTest::newRow("local var int") << local << int(KNDefines::VAR) << int(KNDefines::INT)
                                   << Dims{0, 0, 0} << "42";
    QTest::newRow("global pers int row") << global << int(KNDefines::PERS)
                                         << int(KNDefines::INT) << Dims{3, 0, 0} << "-1";
    QTest::newRow("local const double matrix") << local << int(KNDefines::CONST)
                                               << int(KNDefines::DOUBLE) << Dims{2, 3, 0}
                                               << "1.5";
    QTest::newRow("global var string cube") << global << int(KNDefines::VAR)
                                            << int(KNDefines::STRING) << Dims{2, 2, 2}
                                            << "\"x,y\"";
    QTest::newRow("local pers pose row") << local << int(KNDefines::PERS)
                                         << int(KNDefines::POSE) << Dims{2, 0, 0}
                                         << "pe:{{1,2,3},{0,1,0,0}}";
    QTest::newRow("global const robtarget")
        << global << int(KNDefines::CONST) << int(KNDefines::ROBTARGET) << Dims{0, 0, 0}
        << "p:{{1,2,3},{1,0,0,0},-1}{cfg 0,1,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}";
}

void TestLineParsers::composedDeclarationsReadBack()
{
    QFETCH(int, scope);
    QFETCH(int, storage);
    QFETCH(int, type);
    QFETCH(Dims, dims);
    QFETCH(QString, sample);
    KNVar var;
    var.scope = scope;
    var.storage = storage;
    var.type = type;
    var.name = QStringLiteral("v");
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    // Only the last element is set, e.g. 3,0,0 for dims {3,0,0}, or 0,0,0 without dimensions;
    // every other element is written from the grammar's default.
    var.setElement(sample, dims.at(0), dims.at(1), dims.at(2)); // the last element
    const QString line = m_grammar->composeVar(var);

    KNVar read;
    QVERIFY2(m_grammar->parseVar(line, &read), qPrintable(line));
    QCOMPARE(read.scope, var.scope);
    QCOMPARE(read.storage, var.storage);
    QCOMPARE(read.type, var.type);
    QCOMPARE(read.name, var.name);
    QCOMPARE(read.dims, var.dims);
    const int d1 = dims.at(0), d2 = dims.at(1), d3 = dims.at(2);
    // The read record stores every element, defaults included, so it holds the full count, e.g. 2
    // x 2 x 2 = 8 for the string cube.
    QCOMPARE(read.elements.size(), qMax(d1, 1) * qMax(d2, 1) * qMax(d3, 1));
    for (int i = d1 ? 1 : 0; i <= d1; ++i) {
        for (int j = d2 ? 1 : 0; j <= d2; ++j) {
            for (int k = d3 ? 1 : 0; k <= d3; ++k)
                QCOMPARE(read.element(i, j, k, nullptr), var.element(i, j, k, m_grammar.get()));
        }
    }
    // Composing the read record must reproduce the same line.
    QCOMPARE(m_grammar->composeVar(read), line);
}

void TestLineParsers::composeVarWritesOneLine_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("storage");
    QTest::addColumn<int>("type");
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<QString>("expected");
    // The line holds scope, storage, the type name in lower case, the name and the dimensions,
    // then " = " and the braced value without blanks.
    QTest::newRow("defaults fill the elements")
        << int(KNDefines::LOCAL) << int(KNDefines::VAR) << int(KNDefines::INT) << Dims{3, 0, 0}
        << "LOCAL VAR int x[3] = {0,0,0}";
    QTest::newRow("nested without blanks")
        << int(KNDefines::GLOBAL) << int(KNDefines::CONST) << int(KNDefines::INT)
        << Dims{2, 3, 0} << "GLOBAL CONST int x[2][3] = {{0,0,0},{0,0,0}}";
    // A type without a literal gets no " = " part, even with dimensions.
    QTest::newRow("no literal, no value")
        << int(KNDefines::GLOBAL) << int(KNDefines::VAR) << int(KNDefines::CLOCK)
        << Dims{0, 0, 0} << "GLOBAL VAR clock x";
    // The sizes stop at the first absent one, so {2,0,5} writes only [2].
    QTest::newRow("dimensions stop at the first absent one")
        << int(KNDefines::LOCAL) << int(KNDefines::PERS) << int(KNDefines::SYNCIDENT)
        << Dims{2, 0, 5} << "LOCAL PERS syncident x[2]";
}

void TestLineParsers::composeVarWritesOneLine()
{
    QFETCH(int, scope);
    QFETCH(int, storage);
    QFETCH(int, type);
    QFETCH(Dims, dims);
    QFETCH(QString, expected);
    KNVar var;
    var.scope = scope;
    var.storage = storage;
    var.type = type;
    var.name = QStringLiteral("x");
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    QCOMPARE(m_grammar->composeVar(var), expected);
}

// The variable wizard offers three dimensions of up to 999: the writer must refuse such a
// record before it builds a literal of a billion elements, and anything else the parser
// would not read back.
void TestLineParsers::composeVarRefusesWhatTheLanguageCannotDeclare_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Dims>("dims");
    QTest::addColumn<QString>("reason");
    const int integer = KNDefines::INT;
    QTest::newRow("three dimensions of 999") << integer << Dims{999, 999, 999}
                                             << "more than 1000 elements in three dimensions";
    // 10 x 10 x 11 = 1100 is over the three-dimension limit of 1000; the limit also holds for a
    // type without a literal, although no value would be written.
    QTest::newRow("one over the three-dimension limit")
        << integer << Dims{10, 10, 11} << "more than 1000 elements in three dimensions";
    QTest::newRow("type without literal, three dimensions")
        << int(KNDefines::CLOCK) << Dims{10, 10, 11}
        << "more than 1000 elements in three dimensions";
    QTest::newRow("negative first dimension") << integer << Dims{-1, 0, 0}
                                              << "negative dimension";
    QTest::newRow("negative second dimension") << integer << Dims{2, -3, 0}
                                               << "negative dimension";
    // 999 x 999 + 1 = 998002 elements is one more than the 998001 allowed in one or two
    // dimensions.
    QTest::newRow("one dimension beyond the largest array")
        << integer << Dims{999 * 999 + 1, 0, 0} << "more than 998001 elements";
    // The product of two int maxima does not fit in an int, yet it must be refused with the
    // element-count message.
    QTest::newRow("two huge dimensions") << integer << Dims{2147483647, 2147483647, 0}
                                         << "more than 998001 elements";
    QTest::newRow("no type") << int(KNDefines::NONE) << Dims{0, 0, 0} << "no type";
    // 99 is a type value with no key behind it and is reported the same way as NONE.
    QTest::newRow("value without a key") << 99 << Dims{0, 0, 0} << "no type";
}

void TestLineParsers::composeVarRefusesWhatTheLanguageCannotDeclare()
{
    QFETCH(int, type);
    QFETCH(Dims, dims);
    QFETCH(QString, reason);
    KNVar var;
    var.type = type;
    var.name = QStringLiteral("big");
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    QString error;
    QCOMPARE(m_grammar->composeVar(var, &error), QString());
    // The message must name the variable as well as the reason.
    QVERIFY2(error.contains(reason) && error.contains(QStringLiteral("big")), qPrintable(error));
    // Without an error pointer, the call still returns an empty string.
    QCOMPARE(m_grammar->composeVar(var), QString());
}

void TestLineParsers::composeVarWritesTheLargestDeclarableArrays_data()
{
    QTest::addColumn<Dims>("dims");
    // 1000 elements in three dimensions, and 998001 in one or two, are the largest shapes
    // accepted.
    QTest::newRow("three dimensions of 1000 elements") << Dims{10, 10, 10};
    QTest::newRow("two dimensions of 999") << Dims{999, 999, 0};
    QTest::newRow("one dimension of 998001") << Dims{999 * 999, 0, 0};
    // The absent second size ends the shape, so 999999 in third place does not count: five
    // elements.
    QTest::newRow("an absent second dimension ends the shape") << Dims{5, 0, 999999};
}

void TestLineParsers::composeVarWritesTheLargestDeclarableArrays()
{
    QFETCH(Dims, dims);
    KNVar var;
    var.type = KNDefines::INT;
    var.name = QStringLiteral("big");
    var.setDimensions(dims.at(0), dims.at(1), dims.at(2));
    // The same rule as the writer's: {5,0,999999} gives 5 x 1 x 1 = 5, and {10,10,10} gives 1000.
    const int count = dims.at(0) * qMax(dims.at(1), 1) * (dims.at(1) ? qMax(dims.at(2), 1) : 1);
    QString error;
    const QString line = m_grammar->composeVar(var, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With all braces removed, the value after " = " has one comma fewer than it has elements.
    QString value = line.section(QStringLiteral(" = "), 1);
    value.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QCOMPARE(value.split(QLatin1Char(',')).size(), count);
}

void TestLineParsers::parseFuncReadsRoutineHeaders_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const int local = KNDefines::LOCAL, global = KNDefines::GLOBAL;
    const int proc = KNDefines::PROC, trap = KNDefines::TRAP;
    // Without a scope word, a PROC is LOCAL and a TRAP is GLOBAL.
    QTest::newRow("procedure is local") << "PROC main()" << true << local << proc << "main";
    QTest::newRow("trap is global") << "TRAP t1" << true << global << trap << "t1";
    QTest::newRow("any letter case") << "proc Main()" << true << local << proc << "Main";
    QTest::newRow("explicit scope") << "GLOBAL PROC main" << true << global << proc << "main";
    QTest::newRow("local trap") << "  LOCAL  TRAP t2  " << true << local << trap << "t2";
    // Blanks between the kind and the name are allowed, and "( )" with a blank inside is read.
    QTest::newRow("blanks after the kind") << "PROC   p1 ( )" << true << local << proc << "p1";
    QTest::newRow("no name") << "PROC ()" << false << 0 << 0 << "";
    QTest::newRow("kind alone") << "PROC" << false << 0 << 0 << "";
    // Only spaces may separate the kind from the name; a tab is refused.
    QTest::newRow("tab after the kind") << "PROC\tmain()" << false << 0 << 0 << "";
    // Headers with parameters, and FUNC headers, are refused.
    QTest::newRow("parameters") << "PROC main(num x)" << false << 0 << 0 << "";
    QTest::newRow("function") << "FUNC num f()" << false << 0 << 0 << "";
}

void TestLineParsers::parseFuncReadsRoutineHeaders()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(QString, name);
    KNFunc func;
    func.scope = 9;
    func.type = 9;
    func.name = QStringLiteral("untouched");
    QCOMPARE(m_grammar->parseFunc(line, &func), accepted);
    // On refusal, scope, type and name keep the 9s and "untouched".
    QCOMPARE(func.scope, accepted ? scope : 9);
    QCOMPARE(func.type, accepted ? type : 9);
    QCOMPARE(func.name, accepted ? name : QStringLiteral("untouched"));
}

void TestLineParsers::parseFuncEndSetsOnlyTheKind_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("type");
    QTest::newRow("end of trap") << "ENDTRAP" << true << int(KNDefines::TRAP);
    QTest::newRow("end of procedure") << "  endproc  " << true << int(KNDefines::PROC);
    // The end word must be one word alone on the line, and only ENDPROC or ENDTRAP; blanks around
    // it are dropped and letter case is ignored.
    QTest::newRow("blank inside") << "END PROC" << false << 9;
    QTest::newRow("other end") << "ENDFUNC" << false << 9;
    QTest::newRow("more on the line") << "ENDPROC x" << false << 9;
}

void TestLineParsers::parseFuncEndSetsOnlyTheKind()
{
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    QFETCH(int, type);
    KNFunc func;
    func.scope = KNDefines::LOCAL;
    func.type = 9;
    func.name = QStringLiteral("main");
    QCOMPARE(m_grammar->parseFuncEnd(line, &func), accepted);
    QCOMPARE(func.type, type);
    // Scope and name are never touched, even on success.
    QCOMPARE(func.scope, int(KNDefines::LOCAL));
    QCOMPARE(func.name, QStringLiteral("main"));
}

void TestLineParsers::composeFuncWritesASkeleton_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("local procedure") << int(KNDefines::LOCAL) << int(KNDefines::PROC) << "main"
                                     << "LOCAL PROC main()\n\t\nENDPROC";
    QTest::newRow("global procedure") << int(KNDefines::GLOBAL) << int(KNDefines::PROC) << "p1"
                                      << "GLOBAL PROC p1()\n\t\nENDPROC";
    // A trap gets no scope word, whatever scope the record holds.
    QTest::newRow("trap has no scope") << int(KNDefines::LOCAL) << int(KNDefines::TRAP) << "t1"
                                       << "TRAP t1\n\t\nENDTRAP";
    // "%2" in a name is written as it stands, not filled like a QString::arg marker.
    QTest::newRow("markers in a name stay") << int(KNDefines::LOCAL) << int(KNDefines::PROC)
                                            << "a%2b" << "LOCAL PROC a%2b()\n\t\nENDPROC";
}

void TestLineParsers::composeFuncWritesASkeleton()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    KNFunc func;
    func.scope = scope;
    func.type = type;
    func.name = name;
    const QString skeleton = m_grammar->composeFunc(func);
    QCOMPARE(skeleton, expected);

    const QStringList lines = skeleton.split(QLatin1Char('\n'));
    KNFunc header;
    // The header is compared only when parseFunc can read it, since a name such as a%2b may not be
    // readable; the end line must always read back to the same kind.
    if (m_grammar->parseFunc(lines.first(), &header)) {
        QCOMPARE(header.type, type);
        QCOMPARE(header.name, name);
    }
    KNFunc end;
    QVERIFY(m_grammar->parseFuncEnd(lines.last(), &end));
    QCOMPARE(end.type, type);
}

void TestLineParsers::findInstructionTakesTheFirstKeyInEnumerationOrder_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("type");
    const int motion = KNDefines::INS_GROUP_MOTION, io = KNDefines::INS_GROUP_IO;
    QTest::newRow("lower case") << "movej p1,v1,z1,t1" << true << motion << int(KNDefines::MoveJ);
    // MoveJ wins over SetDO even though SetDO comes first on the line, because keys are tried in
    // enumeration order.
    QTest::newRow("enumeration order, not line order")
        << "SetDO do1,true ! MoveJ" << true << motion << int(KNDefines::MoveJ);
    QTest::newRow("control word before") << "IF a THEN MoveL p1" << true << motion
                                         << int(KNDefines::MoveL);
    QTest::newRow("io") << "IF a THEN SetDO do1,1" << true << io << int(KNDefines::SetDO);
    // A point separates words, so x.MoveL finds MoveL.
    QTest::newRow("after a point") << "x.MoveL" << true << motion << int(KNDefines::MoveL);
    QTest::newRow("playback") << "PlayBack" << true << int(KNDefines::INS_GROUP_PLAYBACK)
                              << int(KNDefines::PlayBack);
    QTest::newRow("key in no group") << "WAIT 1" << false << 0 << 0;
    // The first key found, WAIT here, ends the search even though it belongs to no group and
    // SetAO, which does, follows it.
    QTest::newRow("search stops at a key in no group") << "WAIT 1 THEN SetAO ao1,1" << false
                                                       << 0 << 0;
    // Keys count only as whole words: a digit, an underscore or a letter such as é joined to a key
    // hides it.
    QTest::newRow("part of a longer word") << "MoveJ2 p1; a_MoveL" << false << 0 << 0;
    QTest::newRow("letters join words") << "éMoveJ" << false << 0 << 0;
    QTest::newRow("no key") << "a := b + 1" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestLineParsers::findInstructionTakesTheFirstKeyInEnumerationOrder()
{
    QFETCH(QString, line);
    QFETCH(bool, found);
    QFETCH(int, group);
    QFETCH(int, type);
    KNIns ins;
    ins.group = 99;
    ins.type = 99;
    // On failure, group, type and text keep 99, 99 and "untouched"; on success, text holds the
    // whole line.
    ins.text = QStringLiteral("untouched");
    QCOMPARE(m_grammar->findInstruction(line, &ins), found);
    QCOMPARE(ins.group, found ? group : 99);
    QCOMPARE(ins.type, found ? type : 99);
    QCOMPARE(ins.text, found ? line : QStringLiteral("untouched"));
}

QTEST_APPLESS_MAIN(TestLineParsers)
#include "tst_lineparsers.moc"
