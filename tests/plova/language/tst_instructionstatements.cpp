/*
 * Checks how a KNGrammar turns instruction types into statement text and back. It compares the
 * template and capture-pattern tables against fixture files, checks which types have which, and
 * checks that each pattern compiles with one capture per template field. statementsReadBack_data
 * lists sample field values for each instruction. statementsReadBack builds a statement from them
 * with buildInstruction, parses it again with parseInstruction and names it with findInstruction,
 * and records where reading back differs from what was written. A grammar built with a translator
 * installed shows which template labels are looked up, and the last tests check which lines
 * findInstruction accepts and what it reports.
 */
#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "markingtranslator.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

using D = KNDefines;
using Values = QStringList;

// What parsing a composed statement back with its capture pattern gives.
enum Outcome {
    RoundTrips,   // the same value for every field
    ReadsChanged, // it parses, but some field reads back other than it was written
    Refused,      // it does not parse; the value set is left as it was
    AcceptsAny,   // no pattern and no field: any text parses, to no values
};

// The texts of the statement templates that an interface shows in its own language.
const char *const TranslatedTexts[] = {
    "Amplitude:", "Auxiliary point:", "Byte index:", "Byte1:", "Byte2:", "Byte:", "Clock",
    "Conveyor:", "Cycle:", "DI value:", "Direction:", "Distance(mm):", "Distance(°):",
    "From map\nstring:", "Interrupt num:", "IP:", "Is inside:", "Is single:",
    "length(0.001s-2000s):", "Line type:", "Matrix:", "Max acc:", "Max radius(mm):",
    "Max ramp:", "Max speed(mm/s):", "Max speed(°/s):", "Maximum rotation:", "Name:", "NULL",
    "Number of data(1-1000):", "Offset angle:", "Optional:", "optionals:", "Plane type:",
    "Plane:", "Port:", "Pos:", "Radius:", "Range\nstring:", "Search point name:", "Socket:",
    "Speed:", "Speed_max:", "Speed_min:", "Spin velocity(°/s):", "Spiral parameters d(mm):",
    "Spiral parameters r(mm):", "State:", "str length:", "String 1:", "String 2:",
    "String to\nbackup:", "String to\ncheck:", "String to\ncut:", "String to\nfind:",
    "String to\nmatch:", "String to\nsearch:", "String:", "Target point name:",
    "Target point:", "Time out(s):", "To map\nstring:", "Tool:", "Tools:", "Transform type:",
    "Trap:", "TriggData:", "Turn num:", "Type:", "Voltage_max:", "Voltage_min:", "Wobj:",
    "WobJ:", "Wobjs:", "Zone:",
};

// Gives a data row the instruction's type name.
QString instructionKey(int type)
{
    return KNGrammar::instructionTypeName(type);
}

bool isStatementTemplateKey(const QString &key)
{
    // A statement template is s_offs, s_reltool, or s_ followed by a name for which
    // instructionTypeFromName gives a non-negative type; other template keys are left out of the
    // counts and the translation check.
    return key == QLatin1String("s_offs") || key == QLatin1String("s_reltool")
           || (key.startsWith(QLatin1String("s_"))
               && KNGrammar::instructionTypeFromName(key.mid(2)) >= 0);
}

// Key and text of every line of a fixture file but its comments.
QList<QPair<QString, QString>> fixture(const QString &name)
{
    QList<QPair<QString, QString>> entries;
    // The fixture directory comes from the DORAL_TEST_SOURCE_DIR environment variable.
    QFile file(qEnvironmentVariable("DORAL_TEST_SOURCE_DIR") + QStringLiteral("/data/") + name);
    // A file that cannot be opened gives no entries, and the callers' size checks then fail.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    while (!file.atEnd()) {
        // chopped(1) drops the line end that readLine keeps.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        // Lines that start with # are comments and are skipped.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // Key and text are split at the first tab, and later tabs stay in the text; a line with no
        // tab gives index −1, and left(−1) and mid(0) both return the whole line, so key and text
        // are then the same.
        const int tab = line.indexOf(QLatin1Char('\t'));
        entries.append({line.left(tab), line.mid(tab + 1)});
    }
    return entries;
}

} // namespace

// Registers Outcome with the meta-type system, which addColumn<Outcome> and QFETCH need to carry
// it in a data column.
Q_DECLARE_METATYPE(Outcome)

class TestInstructionStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void templatesAreTheFixedTexts();
    void patternsAreTheFixedTexts();
    void templatesAndPatternsCoverTheCatalogue();
    void everyPatternCapturesOneGroupPerField_data();
    void everyPatternCapturesOneGroupPerField();
    void statementsReadBack_data();
    void statementsReadBack();
    void onlyTheListedLabelsAreTranslated();
    void findInstructionNamesTheGroup_data();
    void findInstructionNamesTheGroup();
    void findInstructionRefusesOtherLines_data();
    void findInstructionRefusesOtherLines();

private:
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestInstructionStatements::initTestCase()
{
    // Built once with no translator installed and shared by every test that does not build its own
    // grammar.
    m_grammar = std::make_unique<KNGrammar>();
}

// In an English interface, where every label stays as written.
void TestInstructionStatements::templatesAreTheFixedTexts()
{
    const auto entries = fixture(QStringLiteral("instructiontemplates.txt"));
    // 131 matches the 129 types found to have a template in templatesAndPatternsCoverTheCatalogue
    // (144 less the 15 with neither), plus s_offs and s_reltool.
    QCOMPARE(entries.size(), 131);
    for (const auto &entry : entries) {
        QString text = entry.second;
        // Fixture texts write a line break as a backslash followed by n; it is turned into a real
        // newline before comparison.
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        QVERIFY2(m_grammar->templates.contains(entry.first), qPrintable(entry.first));
        QCOMPARE(m_grammar->templates.value(entry.first), text);
    }
    // Every fixture entry has already been found in the grammar, so counting the grammar's own
    // statement-template keys as well catches any template that the fixture does not list.
    int statementTemplates = 0;
    for (const QString &key : m_grammar->templates.keys())
        statementTemplates += isStatementTemplateKey(key) ? 1 : 0;
    QCOMPARE(statementTemplates, 131);
}

void TestInstructionStatements::patternsAreTheFixedTexts()
{
    const auto entries = fixture(QStringLiteral("instructionpatterns.txt"));
    // 106 matches the number of types with a pattern: 129 with a template less the 23 that have
    // only a template.
    QCOMPARE(entries.size(), 106);
    for (const auto &entry : entries) {
        QVERIFY2(m_grammar->patterns.contains(entry.first), qPrintable(entry.first));
        QCOMPARE(m_grammar->pattern(entry.first), entry.second);
    }
    // The table holds 179 entries in all, so 73 patterns lie outside the fixture and are checked
    // here only by count.
    QCOMPARE(m_grammar->patterns.size(), 179);
}

// PlayBack and the instructions in no group have neither; the instructions without
// parameters and the conveyor instructions have a template and no pattern.
void TestInstructionStatements::templatesAndPatternsCoverTheCatalogue()
{
    // Each enumerated type goes into at most one of three lists, kept in enumeration order; a type
    // with both a template and a pattern goes into none.
    QStringList withoutEither, templateOnly, patternOnly;
    for (const QString &key : KNGrammar::enumKeys(QStringLiteral("InstructionType"))) {
        // A template is looked up under s_ plus the key and a pattern under c_ plus the key; an
        // empty pattern counts as none.
        const bool hasTemplate = m_grammar->templates.contains(QStringLiteral("s_") + key);
        const bool hasPattern = !m_grammar->pattern(QStringLiteral("c_") + key).isEmpty();
        if (!hasTemplate && !hasPattern)
            withoutEither.append(key);
        else if (!hasPattern)
            templateOnly.append(key);
        else if (!hasTemplate)
            patternOnly.append(key);
    }
    // 15 types: the 14 in no group plus PlayBack.
    QCOMPARE(withoutEither,
             QStringList({"MATH", "IF", "WHILE", "IF_ELSE", "ELSE", "WAIT", "WAITUNTIL",
                          "CONTINUE", "PAUSE", "BREAK", "EXIT", "SOCKET_CREATE_IP",
                          "SOCKET_SEND_INT", "RETURN", "PlayBack"}));
    QCOMPARE(templateOnly,
             QStringList({"WaitWObj", "DropWObj", "ActUnit", "DeactUnit", "ConfL", "WobjAngle",
                          "WobjIdentifier", "IDisable", "IEnable", "StopMove", "StartMove",
                          "StorePath", "RestoPath", "FCDeact", "FCRefStart", "FCRefStop",
                          "FCCondWaitW", "Print", "HomeDef", "HomeClr", "Home", "XYLimClr",
                          "XYLimDef"}));
    // Every pattern has a template to go with it.
    QVERIFY(patternOnly.isEmpty());
}

void TestInstructionStatements::everyPatternCapturesOneGroupPerField_data()
{
    QTest::addColumn<int>("type");
    // Types up to and including PlayBack are walked, but only those with a non-empty capture
    // pattern get a row.
    for (int type = 0; type <= D::PlayBack; ++type) {
        if (!m_grammar->pattern(KNGrammar::instructionCaptureKey(type)).isEmpty())
            QTest::newRow(qPrintable(instructionKey(type))) << type;
    }
}

void TestInstructionStatements::everyPatternCapturesOneGroupPerField()
{
    QFETCH(int, type);
    const QRegularExpression expression(
        m_grammar->pattern(KNGrammar::instructionCaptureKey(type)),
        QRegularExpression::CaseInsensitiveOption);
    // An invalid pattern fails with the regular-expression error text.
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    // Each template field needs exactly one capture group, so a pattern with an extra or missing
    // group fails here, named by type.
    QCOMPARE(expression.captureCount(), m_grammar->templateFields(type).size());
}

// Every instruction: sample values in field order, the statement they compose to (after the
// prefix, an assignment target the builder may write before a function), and what parsing
// that line back gives. The rows that do not round-trip are the language as it stands.
void TestInstructionStatements::statementsReadBack_data()
{
    // Columns in order: type, sample values in template-field order, a prefix the builder does not
    // write, the full statement, the expected Outcome, the values expected back, and whether
    // findInstruction names the type.
    QTest::addColumn<int>("type");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Values>("parsed");
    QTest::addColumn<bool>("found"); // findInstruction names the instruction in the line
    // same: the statement parses back to exactly the written values, and findInstruction finds it.
    const auto same = [](const char *name, int type, const Values &values,
                         const QString &statement) {
        QTest::newRow(name) << type << values << QString() << statement << RoundTrips << values
                            << true;
    };
    // changed: the statement parses, but to the listed values instead of the written ones.
    const auto changed = [](const char *name, int type, const Values &values,
                            const QString &statement, const Values &parsed) {
        QTest::newRow(name) << type << values << QString() << statement << ReadsChanged
                            << parsed << true;
    };
    // refused: parsing fails, so no values are expected back.
    const auto refused = [](const char *name, int type, const Values &values,
                            const QString &statement) {
        QTest::newRow(name) << type << values << QString() << statement << Refused << Values()
                            << true;
    };
    // assigned: the statement begins with an assignment that the builder does not write; the
    // values expected back are the written ones only for RoundTrips, otherwise none.
    const auto assigned = [](const char *name, int type, const Values &values,
                             const QString &prefix, const QString &statement, Outcome outcome) {
        QTest::newRow(name) << type << values << prefix << statement << outcome
                            << (outcome == RoundTrips ? values : Values()) << true;
    };
    // bare: an instruction with no fields; findInstruction is expected to find it unless the
    // statement is empty, as for PlayBack.
    const auto bare = [](const char *name, int type, const QString &statement) {
        QTest::newRow(name) << type << Values() << QString() << statement << AcceptsAny
                            << Values() << !statement.isEmpty();
    };

    // Motion.
    same("MoveAbsj", D::MoveAbsj, {"j1", "v1000", "z50", "tool0", "wobj1"},
         "MoveAbsJ j1,v1000,z50,tool0,wobj1");
    same("MoveJ", D::MoveJ, {"p1", "v1000", "z50", "tool0", "wobj1"},
         "MoveJ p1,v1000,z50,tool0,wobj1");
    same("MoveJ offset target", D::MoveJ, {"Offs(p1,0,0,100)", "v1000", "z50", "tool0", "wobj1"},
         "MoveJ Offs(p1,0,0,100),v1000,z50,tool0,wobj1");
    // An empty last field still leaves its comma in the statement, and the pattern refuses that
    // line.
    refused("MoveJ empty work object", D::MoveJ, {"p1", "v1000", "z50", "tool0", ""},
            "MoveJ p1,v1000,z50,tool0,");
    same("MoveL relative tool target", D::MoveL,
         {"RelTool(p1,0,0,10,0,0,0)", "v100", "fine", "tool1", "wobj1"},
         "MoveL RelTool(p1,0,0,10,0,0,0),v100,fine,tool1,wobj1");
    same("MoveC", D::MoveC, {"p1", "p2", "v1000", "z50", "tool0", "wobj1"},
         "MoveC p1,p2,v1000,z50,tool0,wobj1");
    same("MoveT", D::MoveT, {"p1", "p2", "10.5", "-2", "v1000", "z50", "tool0", "wobj1"},
         "MoveT p1,p2,10.5,-2,v1000,z50,tool0,wobj1");
    // An empty switch field drops out of the statement entirely.
    same("SearchL without switch", D::SearchL,
         {"", "di1", "p1", "p2", "v1000", "tool0", "wobj1"},
         "SearchL di1,p1,p2,v1000,tool0,wobj1");
    // The blank written before \Stop reads back after it.
    changed("SearchL stop switch keeps the blank after it", D::SearchL,
            {" \\Stop", "di1", "p1", "p2", "v1000", "tool0", "wobj1"},
            "SearchL \\Stop di1,p1,p2,v1000,tool0,wobj1",
            {"\\Stop ", "di1", "p1", "p2", "v1000", "tool0", "wobj1"});

    // Trigger.
    same("TriggIO digital output", D::TriggIO, {"trg1", "0.5", "", "do1", "true"},
         "TriggIO trg1,0.5,do1,true");
    // As with the digital output, the empty switch field leaves nothing between the time and the
    // signal.
    same("TriggIO group output", D::TriggIO, {"trg1", "10", "", "go1", "5"},
         "TriggIO trg1,10,go1,5");
    // Here the blank joins the time field, giving "0.5 ", and the switch field loses its
    // backslash.
    changed("TriggIO start switch reads without its backslash", D::TriggIO,
            {"trg1", "0.5", " \\Start", "do1", "true"}, "TriggIO trg1,0.5 \\Start,do1,true",
            {"trg1", "0.5 ", "Start", "do1", "true"});
    same("TriggJ", D::TriggJ, {"p1", "v1000", "trg1", "z50", "tool0", "wobj1"},
         "TriggJ p1,v1000,trg1,z50,tool0,wobj1");
    same("TriggL offset target", D::TriggL,
         {"Offs(p1,0,0,10)", "v1000", "trg1", "z50", "tool0", "wobj1"},
         "TriggL Offs(p1,0,0,10),v1000,trg1,z50,tool0,wobj1");
    same("TriggC", D::TriggC, {"p1", "p2", "v1000", "trg1", "z50", "tool0", "wobj1"},
         "TriggC p1,p2,v1000,trg1,z50,tool0,wobj1");

    // IO.
    same("SetDO", D::SetDO, {"do1", "true"}, "SetDO do1,true");
    // SetDO accepts true as written but refuses the digit 1.
    refused("SetDO numeric value", D::SetDO, {"do1", "1"}, "SetDO do1,1");
    same("SetGO", D::SetGO, {"go1", "5"}, "SetGO go1,5");
    same("SetAO", D::SetAO, {"ao1", "2.5"}, "SetAO ao1,2.5");
    // The switch field carries its own comma, so the template adds none after it.
    same("PulseDO high switch", D::PulseDO, {"\\High,", "0.5", "do1"}, "PulseDO \\High,0.5,do1");
    same("PulseDO without switch", D::PulseDO, {"", "0.5", "do1"}, "PulseDO 0.5,do1");
    same("OpenRefAO", D::OpenRefAO, {"ao1", "-100", "0", "100", "10"},
         "OpenRefAO ao1,-100,0,100,10");
    same("CloseRefAO", D::CloseRefAO, {"ao1"}, "CloseRefAO ao1");

    // MemIO.
    same("MemIn", D::MemIn, {"5"}, "MemIn(5)");
    same("MemSw", D::MemSw, {"1023"}, "MemSw(1023)");
    same("MemOff", D::MemOff, {"3"}, "MemOff 3");
    same("MemOn", D::MemOn, {"3"}, "MemOn 3");
    same("MemOut", D::MemOut, {"127", "255"}, "MemOut 127,255");

    // Motion Adv.
    bare("StopMove", D::StopMove, "StopMove");
    bare("StartMove", D::StartMove, "StartMove");
    bare("StorePath", D::StorePath, "StorePath");
    bare("RestoPath", D::RestoPath, "RestoPath");
    same("AccSet", D::AccSet, {"50", "100"}, "AccSet 50,100");
    // The sensitivity is written with its leading comma and quotes, ", \"medium\"", and reads back
    // as bare medium.
    changed("MotionSup on reads the bare sensitivity", D::MotionSup, {"On", ", \"medium\""},
            "MotionSup On, \"medium\"", {"On", "medium"});
    // With an empty sensitivity field the line ends after Off, and the pattern refuses it.
    refused("MotionSup off lacks the sensitivity", D::MotionSup, {"Off", ""}, "MotionSup Off");
    same("WaitSyncTask without time-out", D::WaitSyncTask, {"sync1", "tasks1", ""},
         "WaitSyncTask sync1,tasks1");
    // The comma belongs to the written field, but it is not part of what is read back.
    changed("WaitSyncTask time-out reads without its comma", D::WaitSyncTask,
            {"sync1", "tasks1", ",30"}, "WaitSyncTask sync1,tasks1,30",
            {"sync1", "tasks1", "30"});
    same("StartVelkanConnect time-out", D::StartVelkanConnect, {"10"}, "StartVelkanConnect 10");
    // An empty time-out still leaves the blank after the keyword, and that line round-trips as
    // well.
    same("StartVelkanConnect without time-out", D::StartVelkanConnect, {""},
         "StartVelkanConnect ");

    // Network.
    refused("SocketCreate address as the template writes it", D::SocketCreate,
            {"127.0.0.1", "1010", "sock1"}, "SocketCreate(127.0.0.1,1010,\"sock1\")");
    // The address written bare, as the template puts it, is refused (row above); quoted, it parses
    // but reads back without its quotes.
    changed("SocketCreate quoted address reads without quotes", D::SocketCreate,
            {"\"127.0.0.1\"", "1010", "sock1"}, "SocketCreate(\"127.0.0.1\",1010,\"sock1\")",
            {"127.0.0.1", "1010", "sock1"});
    same("SocketClose", D::SocketClose, {"sock1"}, "SocketClose(\"sock1\")");
    same("SocketReadBit", D::SocketReadBit, {"8", "5", "sock1"},
         "SocketReadBit(8,5,\"sock1\")");
    // With an assignment in front, the SocketReadBit pattern refuses the line, unlike CRobT,
    // CalcJoinT and CalcRobT below.
    assigned("SocketReadBit assigned", D::SocketReadBit, {"8", "5", "sock1"}, "b1 = ",
             "b1 = SocketReadBit(8,5,\"sock1\")", Refused);
    same("SocketSendByte variable", D::SocketSendByte, {"b1", "sock1"},
         "SocketSendByte(b1,\"sock1\")");
    same("SocketSendByte constant", D::SocketSendByte, {"255", "sock1"},
         "SocketSendByte(255,\"sock1\")");
    same("SocketReadInt", D::SocketReadInt, {"4", "5", "sock1"}, "SocketReadInt(4,5,\"sock1\")");
    same("SocketReadDouble", D::SocketReadDouble, {"4", "0", "sock1"},
         "SocketReadDouble(4,0,\"sock1\")");
    same("SocketReadString", D::SocketReadString, {"5", "sock1"},
         "SocketReadString(5,\"sock1\")");
    same("SocketSendString", D::SocketSendString, {"hello", "sock1"},
         "SocketSendString(\"hello\",\"sock1\")");
    // A string with a blank inside the quotes is refused; StrLen below behaves the same way.
    refused("SocketSendString text with a blank", D::SocketSendString, {"hello world", "sock1"},
            "SocketSendString(\"hello world\",\"sock1\")");

    // Bit.
    same("BitClear", D::BitClear, {"b1", "3"}, "BitClear b1,3");
    same("BitSet", D::BitSet, {"i1", "8"}, "BitSet i1,8");
    same("BitAnd", D::BitAnd, {"b1", "b2"}, "BitAnd(b1,b2)");
    // BitAnd, like SocketReadBit, parses only without an assignment.
    assigned("BitAnd assigned", D::BitAnd, {"b1", "b2"}, "b3 = ", "b3 = BitAnd(b1,b2)", Refused);
    same("BitCheck", D::BitCheck, {"b1", "3"}, "BitCheck(b1,3)");
    same("BitLSh", D::BitLSh, {"b1", "2"}, "BitLSh(b1,2)");
    same("BitNeg", D::BitNeg, {"b1"}, "BitNeg(b1)");
    same("BitOr", D::BitOr, {"b1", "b2"}, "BitOr(b1,b2)");
    same("BitRSh", D::BitRSh, {"b1", "2"}, "BitRSh(b1,2)");
    same("BitXOr", D::BitXOr, {"b1", "b2"}, "BitXOr(b1,b2)");
    // An empty format field writes nothing, not even a blank, so the call closes right after the
    // first argument.
    same("ByteToStr without format", D::ByteToStr, {"b1", ""}, "ByteToStr(b1)");
    // The blank written before \Hex reads back at the end of the first field.
    changed("ByteToStr hex format moves the blank", D::ByteToStr, {"b1", " \\Hex"},
            "ByteToStr(b1 \\Hex)", {"b1 ", "\\Hex"});

    // String.
    same("StrFind", D::StrFind, {"s1", "1", "\"abc\"", ""}, "StrFind(s1,1,\"abc\")");
    // As with TriggIO, the blank joins the previous field and the switch loses its backslash.
    changed("StrFind not in set reads without its backslash", D::StrFind,
            {"s1", "1", "s2", " \\NotInSet"}, "StrFind(s1,1,s2 \\NotInSet)",
            {"s1", "1", "s2 ", "NotInSet"});
    same("StrLen", D::StrLen, {"\"abc\""}, "StrLen(\"abc\")");
    refused("StrLen text with a blank", D::StrLen, {"\"a b\""}, "StrLen(\"a b\")");
    same("StrMap", D::StrMap, {"s1", "\"abc\"", "\"xyz\""}, "StrMap(s1,\"abc\",\"xyz\")");
    same("StrMatch", D::StrMatch, {"s1", "1", "\"ab\""}, "StrMatch(s1,1,\"ab\")");
    same("StrMemb", D::StrMemb, {"s1", "2", "\"aeiou\""}, "StrMemb(s1,2,\"aeiou\")");
    same("StrOrder", D::StrOrder, {"s1", "s2"}, "StrOrder(s1,s2)");
    same("StrPart", D::StrPart, {"s1", "1", "3"}, "StrPart(s1,1,3)");
    same("StrToByte without format", D::StrToByte, {"s1", ""}, "StrToByte(s1)");
    changed("StrToByte hex format moves the blank", D::StrToByte, {"s1", " \\Hex"},
            "StrToByte(s1 \\Hex)", {"s1 ", "\\Hex"});

    // Function.
    same("CRobT", D::CRobT, {"tool0", "wobj0"}, "CRobT(tool0,wobj0)");
    // CRobT round-trips both bare and assigned.
    assigned("CRobT assigned", D::CRobT, {"tool0", "wobj0"}, "p1 = ", "p1 = CRobT(tool0,wobj0)",
             RoundTrips);
    // CalcJoinT and CalcRobT parse only with an assignment in front; the bare call is refused.
    refused("CalcJoinT without assignment", D::CalcJoinT, {"p1", "tool0", "wobj0"},
            "CalcJoinT(p1,tool0,wobj0)");
    assigned("CalcJoinT assigned", D::CalcJoinT, {"p1", "tool0", "wobj0"}, "j1 = ",
             "j1 = CalcJoinT(p1,tool0,wobj0)", RoundTrips);
    refused("CalcRobT without assignment", D::CalcRobT, {"j1", "tool0", "wobj0"},
            "CalcRobT(j1,tool0,wobj0)");
    assigned("CalcRobT assigned", D::CalcRobT, {"j1", "tool0", "wobj0"}, "p1 = ",
             "p1 = CalcRobT(j1,tool0,wobj0)", RoundTrips);
    // Print has no fields, so its empty parentheses come from the template.
    bare("Print", D::Print, "Print()");
    same("TestAndSet", D::TestAndSet, {"flag1"}, "TestAndSet(flag1)");
    same("FCLoadID", D::FCLoadID, {"load1"}, "FCLoadID(load1)");

    // Clock.
    same("ClkStart", D::ClkStart, {"clock1"}, "ClkStart clock1");
    same("ClkStop", D::ClkStop, {"clock1"}, "ClkStop clock1");
    same("ClkRead", D::ClkRead, {"clock1"}, "ClkRead(clock1)");
    same("ClkReset", D::ClkReset, {"clock1"}, "ClkReset clock1");

    // Interrupts.
    same("CONNECT", D::CONNECT, {"intno1", "trap1"}, "CONNECT intno1 WITH trap1");
    // Given as Single, with no backslash or comma, the option is written straight before the
    // signal; parsing then reads an empty option and Singledi1 as the signal.
    changed("ISignalDI listed option runs into the signal", D::ISignalDI,
            {"Single", "di1", "1", "intno1"}, "ISignalDI Singledi1,1,intno1",
            {"", "Singledi1", "1", "intno1"});
    // Written with backslash and comma as one field value, the option round-trips.
    same("ISignalDI switch as read", D::ISignalDI, {"\\Single,", "di1", "1", "intno1"},
         "ISignalDI \\Single,di1,1,intno1");
    bare("IDisable", D::IDisable, "IDisable");
    bare("IEnable", D::IEnable, "IEnable");

    // Type Cast.
    same("DecToHex", D::DecToHex, {"\"255\""}, "DecToHex(\"255\")");
    same("HexToDec", D::HexToDec, {"\"FF\""}, "HexToDec(\"FF\")");
    same("IntToStr", D::IntToStr, {"5"}, "IntToStr(5)");
    same("IntToByte", D::IntToByte, {"i1"}, "IntToByte(i1)");
    same("DoubleToByte", D::DoubleToByte, {"1.5"}, "DoubleToByte(1.5)");
    same("DoubleToStr", D::DoubleToStr, {"d1", "2"}, "DoubleToStr(d1,2)");
    same("EulerToQuaternion", D::EulerToQuaternion,
         {"XYZ", "a", "b", "c", "q1", "q2", "q3", "q4"},
         "EulerToQuaternion(XYZ,a,b,c,q1,q2,q3,q4)");
    same("QuaternionToEuler", D::QuaternionToEuler,
         {"ZYX", "q1", "q2", "q3", "q4", "a", "b", "c"},
         "QuaternionToEuler(ZYX,q1,q2,q3,q4,a,b,c)");

    // Force Control.
    same("FCSupvForce", D::FCSupvForce, {"-10", "10", "ninf", "pinf", "-5", "5"},
         "FCSupvForce -10,10,ninf,pinf,-5,5");
    same("FCSupvTorque", D::FCSupvTorque, {"-1.5", "2.5", "ninf", "pinf", "-1", "1"},
         "FCSupvTorque -1.5,2.5,ninf,pinf,-1,1");
    same("FCSupvPosBox", D::FCSupvPosBox, {"pose1", "box1"}, "FCSupvPosBox pose1,box1");
    same("FCSupvPosSphere", D::FCSupvPosSphere, {"pose1", "sphere1"},
         "FCSupvPosSphere pose1,sphere1");
    same("FCSupvPosCylinder", D::FCSupvPosCylinder, {"pose1", "cylinder1"},
         "FCSupvPosCylinder pose1,cylinder1");
    same("FCSupvOrient", D::FCSupvOrient, {"pose1", "10", "30"}, "FCSupvOrient pose1,10,30");
    same("FCSupvTCPSpeed", D::FCSupvTCPSpeed, {"ninf", "100", "ninf", "100", "ninf", "100"},
         "FCSupvTCPSpeed ninf,100,ninf,100,ninf,100");
    same("FCSupvReoriSpeed", D::FCSupvReoriSpeed, {"-30", "30", "-30", "30", "ninf", "pinf"},
         "FCSupvReoriSpeed -30,30,-30,30,ninf,pinf");
    same("FCCalib", D::FCCalib, {"load1"}, "FCCalib load1");
    same("FCAct", D::FCAct, {"tool1", "wobj1", "FCFRAME_TOOL"}, "FCAct tool1,wobj1,FCFRAME_TOOL");
    bare("FCDeact", D::FCDeact, "FCDeact");
    same("FCRefCircle", D::FCRefCircle, {"FCPLANE_XY", "10", "5"},
         "FCRefCircle FCPLANE_XY,10,5");
    same("FCRefLine", D::FCRefLine, {"FC_LANE_X", "10", "50", "false"},
         "FCRefLine FC_LANE_X,10,50,false");
    same("FCRefRot", D::FCRefRot, {"FC_LANE_Z", "5", "90", "true"},
         "FCRefRot FC_LANE_Z,5,90,true");
    same("FCRefSpiral", D::FCRefSpiral, {"FCPLANE_XY", "10", "20", "3"},
         "FCRefSpiral FCPLANE_XY,10,20,3");
    same("FCRefForce", D::FCRefForce, {"0", "0", "10", "amplitude1", "cycle1"},
         "FCRefForce 0,0,10,amplitude1,cycle1");
    same("FCRefTorque", D::FCRefTorque, {"0", "0.5", "0", "amplitude1", "cycle1"},
         "FCRefTorque 0,0.5,0,amplitude1,cycle1");
    bare("FCRefStart", D::FCRefStart, "FCRefStart");
    bare("FCRefStop", D::FCRefStop, "FCRefStop");
    same("FCSetSDPara", D::FCSetSDPara, {"kp1", "ki1", "kd1", "matrix1"},
         "FCSetSDPara kp1,ki1,kd1,matrix1");
    same("FCCondForce", D::FCCondForce,
         {"ninf", "pinf", "ninf", "pinf", "-5", "5", "false", "600"},
         "FCCondForce ninf,pinf,ninf,pinf,-5,5,false,600");
    same("FCCondPosBox", D::FCCondPosBox, {"pose1", "box1", "true", "1.0"},
         "FCCondPosBox pose1,box1,true,1.0");
    same("FCCondPosCylinder", D::FCCondPosCylinder, {"pose1", "cylinder1", "false", "60"},
         "FCCondPosCylinder pose1,cylinder1,false,60");
    same("FCCondPosSphere", D::FCCondPosSphere, {"pose1", "sphere1", "true", "60"},
         "FCCondPosSphere pose1,sphere1,true,60");
    same("FCCondReoriSpeed", D::FCCondReoriSpeed,
         {"-30", "30", "-30", "30", "-30", "30", "true", "10"},
         "FCCondReoriSpeed -30,30,-30,30,-30,30,true,10");
    same("FCCondOrient", D::FCCondOrient, {"pose1", "10", "30", "true", "60"},
         "FCCondOrient pose1,10,30,true,60");
    same("FCCondTCPSpeed", D::FCCondTCPSpeed,
         {"ninf", "100", "ninf", "100", "ninf", "100", "true", "5.5"},
         "FCCondTCPSpeed ninf,100,ninf,100,ninf,100,true,5.5");
    same("FCCondTorque", D::FCCondTorque, {"-1", "1", "-1", "1", "-1", "1", "true", "600.0"},
         "FCCondTorque -1,1,-1,1,-1,1,true,600.0");
    bare("FCCondWaitW", D::FCCondWaitW, "FCCondWaitW");

    // Conveyor: templates without capture patterns.
    refused("WaitWObj", D::WaitWObj, {"Conveyor", "wobj1"}, "WaitWObj Conveyor,wobj1");
    // These have fields but no pattern, so parsing is refused; the bare rows, which have neither
    // pattern nor field, accept any text.
    refused("DropWObj", D::DropWObj, {"Conveyor", "wobj1"}, "DropWObj Conveyor,wobj1");
    refused("ActUnit", D::ActUnit, {"Conveyor"}, "ActUnit Conveyor");
    refused("DeactUnit", D::DeactUnit, {"Conveyor"}, "DeactUnit Conveyor");
    refused("ConfL", D::ConfL, {"on"}, "ConfL on");
    refused("WobjAngle", D::WobjAngle, {"wobj1"}, "WobjAngle(wobj1)");
    refused("WobjIdentifier", D::WobjIdentifier, {"wobj1"}, "WobjIdentifier(wobj1)");

    // PlayBack has no template, so building gives an empty statement, and findInstruction does not
    // find an empty line.
    bare("PlayBack", D::PlayBack, "");

    // Home: the generic editor's silent check box writes nothing into the one field.
    refused("HomeSet as the generic editor writes it", D::HomeSet, {""}, "HomeSet");
    // The one field holds everything after the keyword, including the leading blank.
    same("HomeSet values after a blank", D::HomeSet, {" 1,2,3,4,5,6"}, "HomeSet 1,2,3,4,5,6");
    // Without the blank, the statement still round-trips, but findInstruction does not name
    // HomeSet in it.
    QTest::newRow("HomeSet values run into the keyword, which then is no word of its own")
        << int(D::HomeSet) << Values({"1,2,3,4,5,6,7"}) << QString()
        << QStringLiteral("HomeSet1,2,3,4,5,6,7") << RoundTrips << Values({"1,2,3,4,5,6,7"})
        << false;
    // The empty-parentheses form also round-trips through the one field.
    same("HomeSet empty parentheses", D::HomeSet, {"()"}, "HomeSet()");
    // Three values are refused, while six (above) and seven (the run-in row) parse.
    refused("HomeSet three values", D::HomeSet, {" 1,2,3"}, "HomeSet 1,2,3");
    refused("Hordr as the generic editor writes it", D::Hordr, {""}, "Hordr");
    same("Hordr values after a blank", D::Hordr, {" 1,2,3,4,5,6"}, "Hordr 1,2,3,4,5,6");
    // Hordr takes only whole numbers, so 1.5 is refused.
    refused("Hordr decimal values", D::Hordr, {" 1.5,2,3,4,5,6"}, "Hordr 1.5,2,3,4,5,6");
    bare("HomeDef", D::HomeDef, "HomeDef");
    bare("HomeClr", D::HomeClr, "HomeClr");
    bare("Home", D::Home, "Home");
    same("HomeSetAt", D::HomeSetAt, {"3"}, "HomeSetAt(3)");
    same("HordrAt", D::HordrAt, {"7"}, "HordrAt(7)");

    // Pallet, safe area, protection area.
    same("PalletEnd", D::PalletEnd, {"7"}, "PalletEnd 7");
    same("PalletReset", D::PalletReset, {"256"}, "PalletReset 256");
    // XYLim's one field holds all the limits: four or six values parse, three do not.
    same("XYLim four limits", D::XYLim, {"-100,100,-200,200"}, "XYLim -100,100,-200,200");
    same("XYLim six limits", D::XYLim, {"-100,100,-200,200,0,500"},
         "XYLim -100,100,-200,200,0,500");
    refused("XYLim three limits", D::XYLim, {"-100,100,-200"}, "XYLim -100,100,-200");
    bare("XYLimClr", D::XYLimClr, "XYLimClr");
    // XYLimDef has no fields, so the parentheses come from the template.
    bare("XYLimDef", D::XYLimDef, "XYLimDef()");
    same("Box", D::Box, {"1", "-100", "100", "-100", "100", "0", "500"},
         "Box 1,-100,100,-100,100,0,500");
    same("BoxClr", D::BoxClr, {"15"}, "BoxClr 15");
    same("BoxDef", D::BoxDef, {"1"}, "BoxDef(1)");
    same("InsideBox", D::InsideBox, {"2"}, "InsideBox(2)");

    // The instructions in no group: no template, no pattern.
    for (int type : {D::MATH, D::IF, D::WHILE, D::IF_ELSE, D::ELSE, D::WAIT, D::WAITUNTIL,
                     D::CONTINUE, D::PAUSE, D::BREAK, D::EXIT, D::SOCKET_CREATE_IP,
                     D::SOCKET_SEND_INT, D::RETURN}) {
        // These rows have no fields: building must succeed with an empty statement, any text
        // parses to no values, and findInstruction refuses the empty line.
        QTest::newRow(qPrintable(instructionKey(type)))
            << type << Values() << QString() << QString() << AcceptsAny << Values() << false;
    }
}

void TestInstructionStatements::statementsReadBack()
{
    QFETCH(int, type);
    QFETCH(Values, values);
    QFETCH(QString, prefix);
    QFETCH(QString, statement);
    QFETCH(Outcome, outcome);
    QFETCH(Values, parsed);
    QFETCH(bool, found);

    KNIns ins;
    // findInstruction is tried on the full statement, prefix included; the type is checked only
    // when a find is expected.
    QCOMPARE(m_grammar->findInstruction(statement, &ins), found);
    if (found)
        QCOMPARE(ins.type, type);

    const QStringList fields = m_grammar->templateFields(type);
    // Sample values are keyed by the template field strings in order, so a row with the wrong
    // number of values fails here, before anything is built.
    QCOMPARE(values.size(), fields.size());
    QHash<QString, QString> written;
    for (int i = 0; i < fields.size(); ++i)
        written.insert(fields.at(i), values.at(i));
    QString composed;
    QVERIFY(m_grammar->buildInstruction(written, type, &composed));
    // The builder writes only the instruction, so the prefix plus its output must give the
    // statement exactly.
    QCOMPARE(prefix + composed, statement);

    // The sentinel entry shows what parsing did to the hash: a refused parse must leave it
    // untouched, while a successful one must leave only the field entries, with the sentinel gone.
    const QHash<QString, QString> untouched = {{QStringLiteral("sentinel"), QStringLiteral("x")}};
    QHash<QString, QString> read = untouched;
    const bool parses = m_grammar->parseInstruction(statement, type, &read);
    QCOMPARE(parses, outcome != Refused);
    if (outcome == Refused) {
        QCOMPARE(read, untouched);
        return;
    }
    // A size equal to the field count means the sentinel was dropped and no extra key was added.
    QCOMPARE(read.size(), fields.size());
    Values readValues;
    for (const QString &field : fields)
        readValues.append(read.value(field));
    QCOMPARE(readValues, parsed);
    // RoundTrips and AcceptsAny rows must read back exactly what was written; ReadsChanged rows
    // must differ.
    QCOMPARE(readValues == values, outcome != ReadsChanged);
    if (outcome == AcceptsAny) {
        // For a type with no pattern and no field, even unrelated text parses and leaves the hash
        // empty.
        QVERIFY(m_grammar->parseInstruction(QStringLiteral("no statement at all"), type, &read));
        QVERIFY(read.isEmpty());
    }
}

// Translated texts are looked up in the grammar's context while it is built; everything
// else in a template stays as written, whatever the language.
void TestInstructionStatements::onlyTheListedLabelsAreTranslated()
{
    // As in the catalogue test, the translator is installed only while this grammar is built.
    MarkingTranslator translator("KNGrammar");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const KNGrammar translated;
    QCoreApplication::removeTranslator(&translator);

    QSet<QString> expected;
    for (const char *text : TranslatedTexts)
        expected.insert(QString::fromUtf8(text));
    // 75 distinct texts; a duplicate in the array would lower this count.
    QCOMPARE(expected.size(), 75);

    // A translated text shows up enclosed in angle brackets, and the capture takes what lies
    // between them.
    const QRegularExpression marked(QStringLiteral("<([^<>]*)>"));
    QSet<QString> seen;
    for (auto it = translated.templates.cbegin(); it != translated.templates.cend(); ++it) {
        if (!isStatementTemplateKey(it.key()))
            continue;
        for (auto match = marked.globalMatch(it.value()); match.hasNext();) {
            const QString text = match.next().captured(1);
            // A marked text that is not in the list fails, with the template key and the text.
            QVERIFY2(expected.contains(text), qPrintable(it.key() + QLatin1String(": ") + text));
            seen.insert(text);
        }
        QString plain = it.value();
        plain.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        // Removing the brackets must give back the untranslated template, so translation changes
        // nothing but the marked labels.
        QCOMPARE(plain, m_grammar->templates.value(it.key()));
    }
    // Every listed text must appear in at least one template, so a list entry that the grammar
    // never uses fails here.
    QCOMPARE(seen, expected);

    // Template fields are #-separated strings whose first part is the label. MoveJ's label is
    // translated and the DO: and index: labels are not; for ClkStart only Clock is marked, with
    // the colon left outside.
    const QString moveJ = translated.templateFields(D::MoveJ).first();
    QVERIFY(moveJ.startsWith(QStringLiteral("<Target point:>#")));
    QCOMPARE(translated.templateFields(D::SetDO).first(),
             QStringLiteral("DO:#cmb#IO_NORMAL_DO,false#true"));
    QCOMPARE(translated.templateFields(D::MemIn).first(), QStringLiteral("index:#spn#0,255#true"));
    QCOMPARE(translated.templateFields(D::ClkStart).first(),
             QStringLiteral("<Clock>:#cmb#CLOCK,true#true"));
}

void TestInstructionStatements::findInstructionNamesTheGroup_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("type");
    // Rows are named by the line itself.
    const auto row = [](const char *line, int group, int type) {
        QTest::newRow(line) << QString::fromUtf8(line) << group << type;
    };
    row("MoveL p1,v1000,z50,tool0", D::INS_GROUP_MOTION, D::MoveL);
    row("TriggL p1,v1000,trg1,z50,tool0", D::INS_GROUP_TRIGGER, D::TriggL);
    // Leading blanks and lower case still find SetDO.
    row("  setdo do1,true", D::INS_GROUP_IO, D::SetDO);
    row("MemOn 3", D::INS_GROUP_MEMIO, D::MemOn);
    row("MotionSup On, \"high\"", D::INS_GROUP_MOTION_ADV, D::MotionSup);
    row("StartVelkanConnect", D::INS_GROUP_MOTION_ADV, D::StartVelkanConnect);
    row("SocketClose(\"sock1\")", D::INS_GROUP_NETWORK, D::SocketClose);
    row("BitSet b1,3", D::INS_GROUP_BIT, D::BitSet);
    // An assignment with := in front of a function call still finds the function.
    row("n := StrLen(s1)", D::INS_GROUP_STRING, D::StrLen);
    row("p1 := CRobT(tool0,wobj0)", D::INS_GROUP_FUNCTION, D::CRobT);
    row("FCLoadID(load1)", D::INS_GROUP_FUNCTION, D::FCLoadID);
    row("ClkStart clock1", D::INS_GROUP_CLOCK, D::ClkStart);
    row("IDisable", D::INS_GROUP_INTERRUPTS, D::IDisable);
    row("s := IntToStr(5)", D::INS_GROUP_TYPE_CAST, D::IntToStr);
    row("FCAct tool0,wobj0,FCFRAME_TOOL", D::INS_GROUP_FORCE_CONTROL, D::FCAct);
    row("ActUnit Conveyor", D::INS_GROUP_CONVEYOR, D::ActUnit);
    row("PlayBack", D::INS_GROUP_PLAYBACK, D::PlayBack);
    row("HomeSetAt(3)", D::INS_GROUP_HOME, D::HomeSetAt);
    row("Home", D::INS_GROUP_HOME, D::Home);
    row("PalletEnd 7", D::INS_GROUP_PALLET, D::PalletEnd);
    row("XYLimClr", D::INS_GROUP_SAFE_AREA, D::XYLimClr);
    row("BoxClr 2", D::INS_GROUP_PETECTION_AREA, D::BoxClr);
    // The enumeration decides between two keys, not the position in the line.
    row("SetAO ao1,1 ! SocketCreate failed", D::INS_GROUP_NETWORK, D::SocketCreate);
    // The line also holds IF, yet MoveL is found; in the refused line with IF and SocketClose, the
    // key in no group ends the search instead.
    row("IF a THEN MoveL p1", D::INS_GROUP_MOTION, D::MoveL);
    row("MoveJ p1 ! WAIT", D::INS_GROUP_MOTION, D::MoveJ);
    // A comment line is not skipped; the name inside it is found.
    row("! MoveL in a comment", D::INS_GROUP_MOTION, D::MoveL);
}

void TestInstructionStatements::findInstructionNamesTheGroup()
{
    QFETCH(QString, line);
    QFETCH(int, group);
    QFETCH(int, type);
    KNIns ins;
    QVERIFY(m_grammar->findInstruction(line, &ins));
    QCOMPARE(ins.group, group);
    QCOMPARE(ins.type, type);
    // ins.text holds the whole line as given, blanks and comment text included.
    QCOMPARE(ins.text, line);
}

void TestInstructionStatements::findInstructionRefusesOtherLines_data()
{
    QTest::addColumn<QString>("line");
    // These lines are refused: empty or blank lines, lines without an instruction name, keys of
    // types in no group, names followed by more characters (MoveJX, Movel_2), and lines where IF
    // or WAIT stands with SocketClose or Print.
    for (const char *line : {"", "   ", "a := b + 1", "PROC main()", "ENDPROC",
                             "LOCAL VAR int i = 5", "WAIT 1", "WHILE (i < 3)", "ELSE", "RETURN",
                             "SOCKET_CREATE_IP", "MoveJX p1", "Movel_2 p1",
                             "IF done THEN SocketClose(\"sock1\")", "Print(\"WAIT\")"}) {
        QTest::newRow(line) << QString::fromUtf8(line);
    }
}

// A key in no group ends the search even when a later key names an instruction.
void TestInstructionStatements::findInstructionRefusesOtherLines()
{
    QFETCH(QString, line);
    KNIns ins;
    // Preset to 99 so that the checks below show that a refused search writes neither group nor
    // type.
    ins.group = 99;
    ins.type = 99;
    QVERIFY(!m_grammar->findInstruction(line, &ins));
    QCOMPARE(ins.group, 99);
    QCOMPARE(ins.type, 99);
}

// Creates the QCoreApplication that the translator is installed into.
QTEST_GUILESS_MAIN(TestInstructionStatements)
#include "tst_instructionstatements.moc"
