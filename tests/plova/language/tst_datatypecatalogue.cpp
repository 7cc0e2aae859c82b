/*
 * Checks the grammar's catalogue of data types: each type's value template, help text and default
 * literal, and how value literals are parsed and built. A single KNGrammar built in initTestCase
 * serves most tests. parseValue turns a literal into a hash keyed by the template's field texts
 * (the text between dollar signs), and buildValue turns such a hash back into a literal. Most
 * tests therefore parse, check one value, rebuild and compare with the input. The last test builds
 * two more grammars around a marking translator to see which texts are translated at construction.
 */
#include "markingtranslator.h"

#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knvar.h"

#include <QtTest>

#include <memory>

using Values = QHash<QString, QString>;

namespace {

// Seven fields: three of position, then four of orientation. It is shared by the ROBTARGET, POSE,
// TOOL and WOBJ rows, so each of those counts it as 7.
const QString PoseBody = QStringLiteral(
    "{$X#dspn$,$Y#dspn$,$Z#dspn$},{$Q1#dspn$,$Q2#dspn$,$Q3#dspn$,$Q4#dspn$}");
const QString ExtJointBody = QStringLiteral(
    "{EJ $ext_joint[0]#dspn$,$ext_joint[1]#dspn$,$ext_joint[2]#dspn$,$ext_joint[3]#dspn$,"
    "$ext_joint[4]#dspn$,$ext_joint[5]#dspn$}");
// Eleven fields: mass, three centre-of-gravity values, four orientation values and three inertia
// values. LOAD and TOOL count it as 11.
const QString LoadBody = QStringLiteral(
    "$mass#dspn#0$,{$cogx#dspn$,$cogy#dspn$,$cogz#dspn$},{$q1#dspn$,$q2#dspn$,$q3#dspn$,"
    "$q4#dspn$},$ix#dspn$,$iy#dspn$,$iz#dspn$");

// Walks the enum as consecutive integers from INT to TASKS. NONE must lie outside that range,
// because everyTypeButNoneHasHelp requires help for every type here but none for NONE.
QList<int> allTypes()
{
    QList<int> types;
    for (int type = KNDefines::INT; type <= KNDefines::TASKS; ++type)
        types.append(type);
    return types;
}

// Relies on the enum order: the types below TRIGGDATA, plus TASKS, are exactly those with a
// non-empty template in valueTemplates_data. TRIGGDATA, CLOCK, INTNUM and SYNCIDENT have none.
bool hasLiteral(int type)
{
    return type < KNDefines::TRIGGDATA || type == KNDefines::TASKS;
}

} // namespace

class TestDataTypeCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valueTemplates_data();
    void valueTemplates();
    void helpTexts_data();
    void helpTexts();
    void everyTypeButNoneHasHelp();
    void storedDefaults();
    void defaultLiterals_data();
    void defaultLiterals();
    void storedDefaultsMatchTheirTypes_data();
    void storedDefaultsMatchTheirTypes();
    void literalsRoundTrip_data();
    void literalsRoundTrip();
    void literalsOfOtherTypesAreRefused();
    void declarationsWithDefaultsReadBack_data();
    void declarationsWithDefaultsReadBack();
    void labelsAndHelpAreTranslatedWhenBuilt();

private:
    // Built once and shared by every test except the translation one, which builds its own
    // grammars so that the installed translator cannot reach this one.
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestDataTypeCatalogue::initTestCase()
{
    m_grammar = std::make_unique<KNGrammar>();
}

void TestDataTypeCatalogue::valueTemplates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<int>("fields");
    // Rows are named by the type's name, so a failure report shows the type.
    const auto row = [](int type, const QString &text, int fields) {
        QTest::newRow(qPrintable(KNGrammar::dataTypeName(type))) << type << text << fields;
    };
    row(KNDefines::INT, "$int#spn$", 1);
    row(KNDefines::BYTE, "$byte#spn#0,255$", 1);
    row(KNDefines::DOUBLE, "$double#dspn$", 1);
    row(KNDefines::BOOL, "$bool#cmb#true/false$", 1);
    row(KNDefines::STRING, "\"$string#edt$\"", 1);
    // 22 fields: 7 of pose, 1 for elb, 8 cfg values and 6 external joints.
    row(KNDefines::ROBTARGET,
        "p:{" + PoseBody + ",$elb#dspn$}{cfg $cf1#spn$,$cf2#spn$,$cf3#spn$,$cf4#spn$,"
        "$cf5#spn$,$cf6#spn$,$cf7#spn$,$cfx#spn$}" + ExtJointBody, 22);
    row(KNDefines::JOINTTARGET,
        "j:{$robot_joint[0]#dspn$,$robot_joint[1]#dspn$,$robot_joint[2]#dspn$,"
        "$robot_joint[3]#dspn$,$robot_joint[4]#dspn$,$robot_joint[5]#dspn$,"
        "$robot_joint[6]#dspn$}" + ExtJointBody, 13);
    row(KNDefines::POSE, "pe:{" + PoseBody + "}", 7);
    row(KNDefines::SPEED,
        "v:{$v_percent#dspn#1,100$,$v_tcp#dspn#0.001,7000$,$v_ori#dspn#0.001,500$,"
        "$v_exl#dspn#0,2000$,$v_exj#dspn#0,300$}", 5);
    row(KNDefines::ZONE, "s:{$distance#dspn#0$,$percent#dspn#0,100$}", 2);
    row(KNDefines::LOAD, "l:{" + LoadBody + "}", 11);
    // 19 fields: robhold, 7 of pose and 11 of load.
    row(KNDefines::TOOL, "{$robhold#cmb#true/false$,{" + PoseBody + "},{" + LoadBody + "}}",
        19);
    // 11 fields: robhold, ufprog, ufmec, 7 of pose and uframe_id. Unlike TOOL, the pose here has
    // no braces of its own.
    row(KNDefines::WOBJ,
        "{$robhold#cmb#true/false$,$ufprog#cmb#true/false$,\"$ufmec#edt$\"," + PoseBody
            + ",$uframe_id#spn$}", 11);
    row(KNDefines::FCBOXVOL,
        "fcbv:{$Xmin:#edt#p_double_ninf#true$,$Xmax:#edt#p_double_pinf#true$,"
        "$Ymin:#edt#p_double_ninf#true$,$Ymax:#edt#p_double_pinf#true$,"
        "$Zmin:#edt#p_double_ninf#true$,$Zmax:#edt#p_double_pinf#true$}", 6);
    row(KNDefines::FCSPHEREVOL, "fcsv:{$xc#dspn$,$yc#dspn$,$zc#dspn$,$radius#dspn#$}", 4);
    row(KNDefines::FCCYLINDERVOL,
        "fccv:{$xcbottom#dspn$,$ycbottom#dspn$,$zcbottom#dspn$,$height#dspn#$,$radius#dspn#$}",
        5);
    row(KNDefines::FCXYZNUM, "fcxyz:{$X#dspn#$,$Y#dspn#$,$Z#dspn#$}", 3);
    row(KNDefines::FCCARTNUM,
        "fccart:{$num1#dspn#0$,$num2#dspn#0$,$num3#dspn#0$,$num4#dspn#0$,$num5#dspn#0$,"
        "$num6#dspn#0$}", 6);
    // These four types have neither a template nor fields, and hasLiteral treats them as such.
    row(KNDefines::TRIGGDATA, "", 0);
    row(KNDefines::CLOCK, "", 0);
    row(KNDefines::INTNUM, "", 0);
    row(KNDefines::SYNCIDENT, "", 0);
    row(KNDefines::TASKS, "\"$task#cmb#TASK$\"", 1);
    row(KNDefines::NONE, "", 0);
}

// The fields of every template stand in the order of its type's capture groups, one each.
void TestDataTypeCatalogue::valueTemplates()
{
    QFETCH(int, type);
    QFETCH(QString, templateText);
    QFETCH(int, fields);
    QCOMPARE(m_grammar->valueTemplate(type), templateText);
    // The templates map holds a key for a type only when the type's template is non-empty.
    QCOMPARE(m_grammar->templates.contains(KNGrammar::dataTypeTemplateKey(type)),
             !templateText.isEmpty());
    // The expected counts, such as 22 for ROBTARGET, only come out if each match stops at the next
    // dollar sign rather than spanning the whole template.
    const QStringList fieldTexts =
        m_grammar->captureAll(templateText, QStringLiteral("\\$(.*)\\$"), true);
    QCOMPARE(fieldTexts.size(), fields);
    const QString capture = m_grammar->pattern(KNGrammar::dataTypeCaptureKey(type));
    // An empty pattern has no groups, so the template-less types pass with 0. ZONE, for example,
    // needs exactly 2 groups.
    QCOMPARE(QRegularExpression(capture).captureCount(), capture.isEmpty() ? 0 : fields);
}

// The expected texts are compared character for character, including spacing, punctuation and line
// breaks.
void TestDataTypeCatalogue::helpTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("int") << int(KNDefines::INT)
                         << "Int info.\n\nMin: -2,147,483,647\nMax: 2,147,483,647.";
    QTest::newRow("byte") << int(KNDefines::BYTE) << "Byte info.\n\nMin: 0\nMax:255.";
    QTest::newRow("speed, degree signs")
        << int(KNDefines::SPEED)
        << "Speed info\n\nper range: 1%~100%\ntcp range:0.001~7000mm/s\nori range:0.001~500"
           "\u00b0/s\nexj_l range:0~2000mm\u00b0/s\nexj_r range:0~300\u00b0/s.";
    QTest::newRow("cartesian numbers")
        << int(KNDefines::FCCARTNUM)
        << "Used in the FCSetSDPara instruction to spe" "cify the same type of parameters in "
           "the 6-DOF freedom directions ofXYZABC.\n\nnum1~3:The parameter value in X~Y "
           "direction.\nnum4~6:The parameter value in A~C direction.";
    QTest::newRow("trigger data") << int(KNDefines::TRIGGDATA)
                                  << "Store the positioning event of the robot.\n";
    // The rows named "fixed text" hold help that labelsAndHelpAreTranslatedWhenBuilt shows is left
    // untranslated.
    QTest::newRow("tool, fixed text")
        << int(KNDefines::TOOL)
        << QStringLiteral("tool 型变量用来记录工具参数，"
                          "包括机器人所用工具的 TCP、姿态以及动力学参数。");
    QTest::newRow("work object, fixed text")
        << int(KNDefines::WOBJ)
        << QStringLiteral("wobj 是工件（Work Object）的缩写，"
                          "工件指被机器人加工、处理、搬运的物体。");
}

void TestDataTypeCatalogue::helpTexts()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(m_grammar->dataTypeInfos.value(type), text);
}

void TestDataTypeCatalogue::everyTypeButNoneHasHelp()
{
    // 23 entries, one for each type from INT to TASKS, so no entry beyond those types can exist.
    QCOMPARE(m_grammar->dataTypeInfos.size(), 23);
    for (int type : allTypes()) {
        QVERIFY2(!m_grammar->dataTypeInfos.value(type).isEmpty(),
                 qPrintable(KNGrammar::dataTypeName(type)));
    }
    QVERIFY(!m_grammar->dataTypeInfos.contains(KNDefines::NONE));
}

void TestDataTypeCatalogue::storedDefaults()
{
    // Only these four types have stored defaults. Comparing the whole hash fails if any entry is
    // added or removed; every other default literal comes from defaultValue alone.
    const QHash<int, QString> expected{
        {KNDefines::BOOL, "false"},
        {KNDefines::FCCYLINDERVOL, "fccv:{0,0,0,1,1}"},
        {KNDefines::POSE, "pe:{{0,0,0},{1,0,0,0}}"},
        {KNDefines::SPEED, "v:{1,0.001,0.001,0,0}"},
    };
    QCOMPARE(m_grammar->dataTypeDefaults, expected);
}

void TestDataTypeCatalogue::defaultLiterals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<bool>("readsBack");
    // readsBack defaults to true; only TASKS overrides it.
    const auto row = [](int type, const QString &literal, bool readsBack = true) {
        QTest::newRow(qPrintable(KNGrammar::dataTypeName(type))) << type << literal << readsBack;
    };
    row(KNDefines::INT, "0");
    row(KNDefines::BYTE, "0");
    row(KNDefines::DOUBLE, "0");
    row(KNDefines::BOOL, "false");
    row(KNDefines::STRING, "\"\"");
    row(KNDefines::ROBTARGET, "p:{{0,0,0},{0,0,0,0},0}{cfg 0,0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}");
    row(KNDefines::JOINTTARGET, "j:{0,0,0,0,0,0,0}{EJ 0,0,0,0,0,0}");
    row(KNDefines::POSE, "pe:{{0,0,0},{1,0,0,0}}");
    row(KNDefines::SPEED, "v:{1,0.001,0.001,0,0}");
    row(KNDefines::ZONE, "s:{0,0}");
    row(KNDefines::LOAD, "l:{0,{0,0,0},{0,0,0,0},0,0,0}");
    // Truth choices take the default truth value, bound fields 0: both read back.
    row(KNDefines::TOOL, "{false,{{0,0,0},{0,0,0,0}},{0,{0,0,0},{0,0,0,0},0,0,0}}");
    row(KNDefines::WOBJ, "{false,false,\"\",{0,0,0},{0,0,0,0},0}");
    row(KNDefines::FCBOXVOL, "fcbv:{0,0,0,0,0,0}");
    row(KNDefines::FCSPHEREVOL, "fcsv:{0,0,0,0}");
    row(KNDefines::FCCYLINDERVOL, "fccv:{0,0,0,1,1}");
    row(KNDefines::FCXYZNUM, "fcxyz:{0,0,0}");
    row(KNDefines::FCCARTNUM, "fccart:{0,0,0,0,0,0}");
    // No task name can stand for every project: the empty name is no task name.
    row(KNDefines::TASKS, "\"\"", false);
    // Without template and pattern there is nothing to read: any text gives no values.
    row(KNDefines::TRIGGDATA, "");
    // These types also take the empty literal, which is expected to parse into an empty hash and
    // rebuild as empty text.
    row(KNDefines::CLOCK, "");
    row(KNDefines::INTNUM, "");
    row(KNDefines::SYNCIDENT, "");
    row(KNDefines::NONE, "");
}

void TestDataTypeCatalogue::defaultLiterals()
{
    QFETCH(int, type);
    QFETCH(QString, literal);
    QFETCH(bool, readsBack);
    QCOMPARE(m_grammar->defaultValue(type), literal);
    Values values;
    // Parsing must succeed exactly when readsBack is true. TASKS must fail on its own default.
    QCOMPARE(m_grammar->parseValue(literal, type, &values), readsBack);
    if (readsBack) {
        const QStringList fields = m_grammar->captureAll(m_grammar->valueTemplate(type),
                                                         QStringLiteral("\\$(.*)\\$"), true);
        // Counted as a set because the hash keeps one key per distinct field text. For ZONE, for
        // example, two fields give two values.
        QCOMPARE(values.size(), QSet<QString>(fields.cbegin(), fields.cend()).size());
        QString again;
        // The default must rebuild into the same text, which shows the parsed values are kept as
        // written.
        QVERIFY(m_grammar->buildValue(values, type, &again));
        QCOMPARE(again, literal);
    }
}

// valueCaptures must split each stored default into one part per field, in template order. The
// POSE default, for example, gives 0,0,0 for position and 1,0,0,0 for orientation: seven parts.
void TestDataTypeCatalogue::storedDefaultsMatchTheirTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("pose") << int(KNDefines::POSE)
                          << QStringList{"0", "0", "0", "1", "0", "0", "0"};
    QTest::newRow("speed") << int(KNDefines::SPEED)
                           << QStringList{"1", "0.001", "0.001", "0", "0"};
    QTest::newRow("cylinder") << int(KNDefines::FCCYLINDERVOL)
                              << QStringList{"0", "0", "0", "1", "1"};
    QTest::newRow("bool") << int(KNDefines::BOOL) << QStringList{"false"};
}

void TestDataTypeCatalogue::storedDefaultsMatchTheirTypes()
{
    QFETCH(int, type);
    QFETCH(QStringList, parts);
    QCOMPARE(m_grammar->valueCaptures(m_grammar->defaultValue(type), type), parts);
}

// Each row gives a literal, one field key to look up in the parsed values, and the value expected
// under that key.
void TestDataTypeCatalogue::literalsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    const auto row = [](const char *name, int type, const QString &literal,
                        const QString &field, const QString &value) {
        QTest::newRow(name) << type << literal << field << value;
    };
    row("int", KNDefines::INT, "-42", "int#spn", "-42");
    row("byte", KNDefines::BYTE, "255", "byte#spn#0,255", "255");
    row("double", KNDefines::DOUBLE, "1.5e3", "double#dspn", "1.5e3");
    row("bool", KNDefines::BOOL, "true", "bool#cmb#true/false", "true");
    // The captured value keeps the inner quotes and the comma; only the outer quotes belong to the
    // template.
    row("string with commas and quotes", KNDefines::STRING, "\"a, \"b\"\"", "string#edt",
        "a, \"b\"");
    // cfx is the last of the eight cfg fields, so the value 2 comes after -1.
    row("robtarget", KNDefines::ROBTARGET,
        "p:{{1.5,-2,300},{0.7071,0,0.7071,0},-10}{cfg 0,1,0,0,0,0,-1,2}{EJ 0,0,0,0,0,90}",
        "cfx#spn", "2");
    row("jointtarget", KNDefines::JOINTTARGET, "j:{10,20,30,40,50,60,70}{EJ 1,2,3,4,5,6}",
        "robot_joint[6]#dspn", "70");
    row("pose", KNDefines::POSE, "pe:{{1,2,3},{1,0,0,0}}", "Z#dspn", "3");
    row("speed", KNDefines::SPEED, "v:{50,100,30,0,0}", "v_tcp#dspn#0.001,7000", "100");
    row("zone", KNDefines::ZONE, "s:{10,50}", "percent#dspn#0,100", "50");
    row("load", KNDefines::LOAD, "l:{2.5,{0,0,50},{1,0,0,0},0.1,0.2,0.3}", "iz#dspn", "0.3");
    row("tool", KNDefines::TOOL,
        "{true,{{0,0,100},{1,0,0,0}},{1.5,{0,0,50},{1,0,0,0},0,0,0}}", "robhold#cmb#true/false",
        "true");
    row("work object", KNDefines::WOBJ, "{false,true,\"robot\",{100,0,0},{1,0,0,0},2}",
        "ufmec#edt", "robot");
    // The bound words ninf and pinf are accepted and kept as text.
    row("box volume with bounds", KNDefines::FCBOXVOL, "fcbv:{ninf,pinf,-1,1,0,pinf}",
        "Xmin:#edt#p_double_ninf#true", "ninf");
    row("sphere", KNDefines::FCSPHEREVOL, "fcsv:{1,2,3,4}", "radius#dspn#", "4");
    row("cylinder", KNDefines::FCCYLINDERVOL, "fccv:{1,2,3,4,5}", "height#dspn#", "4");
    row("xyz numbers", KNDefines::FCXYZNUM, "fcxyz:{1,2,3}", "Y#dspn#", "2");
    row("cartesian numbers", KNDefines::FCCARTNUM, "fccart:{1,2,3,4,5,6}", "num6#dspn#0", "6");
    row("task", KNDefines::TASKS, "\"T_ROB1\"", "task#cmb#TASK", "T_ROB1");
}

void TestDataTypeCatalogue::literalsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QString, literal);
    QFETCH(QString, field);
    QFETCH(QString, value);
    Values values;
    QVERIFY(m_grammar->parseValue(literal, type, &values));
    // Values are compared as text: the double row keeps "1.5e3" rather than a converted number.
    QCOMPARE(values.value(field), value);
    QString again;
    QVERIFY(m_grammar->buildValue(values, type, &again));
    // Rebuilding from the parsed values must give back exactly the input literal.
    QCOMPARE(again, literal);
}

void TestDataTypeCatalogue::literalsOfOtherTypesAreRefused()
{
    // Filled in advance so the test can see whether a failed parse wrote anything.
    Values values{{"earlier", "content"}};
    // A SPEED literal offered as a ZONE is refused.
    QVERIFY(!m_grammar->parseValue(QStringLiteral("v:{1,2,3,4,5}"), KNDefines::ZONE, &values));
    // This pose has only three orientation numbers where four are needed.
    QVERIFY(!m_grammar->parseValue(QStringLiteral("pe:{{1,2,3},{1,0,0}}"), KNDefines::POSE,
                                   &values));
    QVERIFY(!m_grammar->parseValue(QStringLiteral("five"), KNDefines::INT, &values));
    // None of the three failures touched the hash.
    QCOMPARE(values, Values({{"earlier", "content"}}));
    // Value patterns are not anchored: the literal is found inside other text.
    QVERIFY(m_grammar->parseValue(QStringLiteral("+5"), KNDefines::INT, &values));
    // A successful parse replaces the whole hash, so the earlier entry is gone. The plus sign is
    // not part of the match, which leaves "5".
    QCOMPARE(values, Values({{"int#spn", "5"}}));
    QString literal = QStringLiteral("untouched");
    // POSE needs all seven fields; with only one, building fails and leaves the output string as
    // it was.
    QVERIFY(!m_grammar->buildValue({{"X#dspn", "1"}}, KNDefines::POSE, &literal));
    QCOMPARE(literal, QStringLiteral("untouched"));
}

// A declaration written with the default of its type is one the declaration parser reads.
void TestDataTypeCatalogue::declarationsWithDefaultsReadBack_data()
{
    QTest::addColumn<int>("type");
    for (int type : allTypes()) {
        // TASKS is skipped because its default literal does not parse (see defaultLiterals_data).
        if (type != KNDefines::TASKS)
            QTest::newRow(qPrintable(KNGrammar::dataTypeName(type))) << type;
    }
}

void TestDataTypeCatalogue::declarationsWithDefaultsReadBack()
{
    QFETCH(int, type);
    KNVar var;
    var.type = type;
    var.name = QStringLiteral("v");
    // A two-element, one-dimensional array, so the declaration written by composeVar carries the
    // type's default for each element.
    var.setDimensions(2, 0, 0);
    const QString line = m_grammar->composeVar(var);
    KNVar read;
    QVERIFY2(m_grammar->parseVar(line, &read), qPrintable(line));
    QCOMPARE(read.type, type);
    // Types with a literal read back both elements; the four template-less types read back none.
    QCOMPARE(read.elements.size(), hasLiteral(type) ? 2 : 0);
}

void TestDataTypeCatalogue::labelsAndHelpAreTranslatedWhenBuilt()
{
    const KNGrammar before;
    // Marks only texts looked up in the KNGrammar context.
    MarkingTranslator translator("KNGrammar");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Built while the translator is installed; removing it right after shows the grammar keeps the
    // texts it got during construction.
    const KNGrammar translated;
    QCoreApplication::removeTranslator(&translator);
    const auto marked = &MarkingTranslator::marked;

    // Only the label is marked; the part after the first hash sign is left as it is.
    QCOMPARE(translated.valueTemplate(KNDefines::INT), "$" + marked("int") + "#spn$");
    QCOMPARE(translated.valueTemplate(KNDefines::TASKS),
             "\"$" + marked("task") + "#cmb#TASK$\"");
    QCOMPARE(translated.valueTemplate(KNDefines::ZONE),
             "s:{$" + marked("distance") + "#dspn#0$,$" + marked("percent") + "#dspn#0,100$}");
    QVERIFY(translated.valueTemplate(KNDefines::SPEED).contains(marked("v_exj") + "#dspn#0,300"));
    QVERIFY(translated.valueTemplate(KNDefines::FCCYLINDERVOL).contains(marked("radius")));
    // Fixed labels stay as they are.
    QCOMPARE(translated.valueTemplate(KNDefines::POSE), before.valueTemplate(KNDefines::POSE));
    QCOMPARE(translated.valueTemplate(KNDefines::FCSPHEREVOL),
             before.valueTemplate(KNDefines::FCSPHEREVOL));

    // The help text is marked as a whole, which shows it is translated in one piece.
    QCOMPARE(translated.dataTypeInfos.value(KNDefines::INT),
             marked(before.dataTypeInfos.value(KNDefines::INT)));
    QCOMPARE(translated.dataTypeInfos.value(KNDefines::TOOL),
             before.dataTypeInfos.value(KNDefines::TOOL));
    QCOMPARE(translated.dataTypeInfos.value(KNDefines::WOBJ),
             before.dataTypeInfos.value(KNDefines::WOBJ));

    // The literals do not change with the language; the keys of their values do.
    QCOMPARE(translated.defaultValue(KNDefines::INT), QStringLiteral("0"));
    Values values;
    // The literal itself parses as before, but the key now carries the marked label.
    QVERIFY(translated.parseValue(QStringLiteral("s:{5,20}"), KNDefines::ZONE, &values));
    QCOMPARE(values.value(marked("distance") + "#dspn#0"), QStringLiteral("5"));
    QString literal;
    QVERIFY(translated.buildValue(values, KNDefines::ZONE, &literal));
    QCOMPARE(literal, QStringLiteral("s:{5,20}"));
    // The untranslated grammar finds none of its own field keys in these values, so building
    // fails.
    QVERIFY(!before.buildValue(values, KNDefines::ZONE, &literal));

    // A grammar built earlier keeps the language of its time.
    QCOMPARE(before.valueTemplate(KNDefines::INT), QStringLiteral("$int#spn$"));
}

// A core application without GUI is enough here, and it lets installTranslator work.
QTEST_GUILESS_MAIN(TestDataTypeCatalogue)
#include "tst_datatypecatalogue.moc"
