/*
 * Checks that the grammar's enumeration lookups turn every key of six enumerations into its value
 * and back, list each enumeration's exact keys, and give an empty string or -1 for unknown names,
 * values and spellings. It also checks the prefixed key builders, the defaults of three record
 * types, and that each record round-trips through QVariant under its own type name. The key tables
 * in the anonymous namespace feed the round-trip rows through addRows, which numbers the keys by
 * position. Each _data slot declares its columns first, and the slot of the same name fetches them
 * by the same names and types.
 */
#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"

#include <QtTest>

namespace {

// Keys in declaration order; DataType starts at -1, every other enumeration at 0.
const char *const dataTypeKeys[] = {
    "NONE", "INT", "BYTE", "DOUBLE", "BOOL", "STRING", "ROBTARGET", "JOINTTARGET", "POSE",
    "SPEED", "ZONE", "LOAD", "TOOL", "WOBJ", "FCBOXVOL", "FCSPHEREVOL", "FCCYLINDERVOL",
    "FCXYZNUM", "FCCARTNUM", "TRIGGDATA", "CLOCK", "INTNUM", "SYNCIDENT", "TASKS",
};
// Each entry must match its enumerator letter for letter, because enumValue compares the whole
// key. There are 22 entries, the count checked in enumerationsHaveExactlyTheirKeys, so value 22
// has no key.
const char *const groupKeys[] = {
    "INS_GROUP_MOTION", "INS_GROUP_TRIGGER", "INS_GROUP_IO", "INS_GROUP_MEMIO",
    "INS_GROUP_MOTION_ADV", "INS_GROUP_NETWORK", "INS_GROUP_BIT", "INS_GROUP_STRING",
    "INS_GROUP_MATH", "INS_GROUP_LOGIC", "INS_GROUP_FUNCTION", "INS_GROUP_ELEMENT",
    "INS_GROUP_CLOCK", "INS_GROUP_INTERRUPTS", "INS_GROUP_TYPE_CAST",
    "INS_GROUP_FORCE_CONTROL", "INS_GROUP_CONVEYOR", "INS_GROUP_PLAYBACK", "INS_GROUP_HOME",
    "INS_GROUP_PALLET", "INS_GROUP_SAFE_AREA", "INS_GROUP_PETECTION_AREA",
};
// Position gives the value: MoveAbsj is 0 and PlayBack is 143, out of 144 entries. An entry
// inserted anywhere but the end shifts every later value, and the round-trip rows shift with it.
const char *const instructionKeys[] = {
    "MoveAbsj", "MoveJ", "MoveL", "MoveC", "MoveT", "SearchL", "MotionSup", "SetDO", "SetGO",
    "PulseDO", "MATH", "IF", "WHILE", "IF_ELSE", "ELSE", "WAIT", "WAITUNTIL", "CONTINUE",
    "PAUSE", "BREAK", "EXIT", "SocketCreate", "SOCKET_CREATE_IP", "SocketClose",
    "SocketReadBit", "SocketSendByte", "SocketReadInt", "SOCKET_SEND_INT", "SocketReadString",
    "SocketSendString", "SocketReadDouble", "TriggIO", "TriggJ", "TriggL", "TriggC",
    "ClkStart", "ClkStop", "ClkRead", "ClkReset", "WaitWObj", "DropWObj", "ActUnit",
    "DeactUnit", "ConfL", "WobjAngle", "WobjIdentifier", "CONNECT", "ISignalDI", "IDisable",
    "IEnable", "RETURN", "StopMove", "StartMove", "StorePath", "RestoPath", "AccSet",
    "WaitSyncTask", "StartVelkanConnect", "FCSupvForce", "FCSupvTorque", "FCSupvPosBox",
    "FCSupvPosSphere", "FCSupvPosCylinder", "FCSupvOrient", "FCSupvTCPSpeed",
    "FCSupvReoriSpeed", "FCCalib", "FCAct", "FCDeact", "FCRefCircle", "FCRefLine", "FCRefRot",
    "FCRefSpiral", "FCRefForce", "FCRefTorque", "FCRefStart", "FCRefStop", "FCSetSDPara",
    "FCCondForce", "FCCondPosBox", "FCCondPosCylinder", "FCCondPosSphere", "FCCondReoriSpeed",
    "FCCondOrient", "FCCondTCPSpeed", "FCCondTorque", "FCCondWaitW", "BitClear", "BitSet",
    "BitAnd", "BitCheck", "BitLSh", "BitNeg", "BitOr", "BitRSh", "BitXOr", "ByteToStr",
    "StrFind", "StrLen", "StrMap", "StrMatch", "StrMemb", "StrOrder", "StrPart", "StrToByte",
    "CRobT", "CalcJoinT", "CalcRobT", "Print", "TestAndSet", "FCLoadID", "DecToHex",
    "HexToDec", "IntToStr", "IntToByte", "DoubleToByte", "DoubleToStr", "EulerToQuaternion",
    "QuaternionToEuler", "MemIn", "MemSw", "MemOff", "MemOn", "MemOut", "HomeSet", "Hordr",
    "HomeDef", "HomeClr", "Home", "HomeSetAt", "HordrAt", "PalletEnd", "PalletReset", "XYLim",
    "XYLimClr", "XYLimDef", "Box", "BoxClr", "BoxDef", "InsideBox", "SetAO", "OpenRefAO",
    "CloseRefAO", "PlayBack",
};
// These short enumerations also start at 0, so GLOBAL, VAR and PROC are 0 and TRAP is 1.
const char *const scopeKeys[] = {"GLOBAL", "LOCAL"};
const char *const storageKeys[] = {"VAR", "PERS", "CONST"};
const char *const funcKeys[] = {"PROC", "TRAP"};

// Templated on the array size N, so each table's length comes from its declaration and no separate
// count has to be kept in step. Each key gets one row named "<enum> <key>" with value first +
// index. For example, dataTypeKeys with first -1 gives the row "DataType ROBTARGET" with value 6 -
// 1 = 5.
template <size_t N>
void addRows(const char *enumName, const char *const (&keys)[N], int first)
{
    for (size_t i = 0; i < N; ++i) {
        // The int(i) cast keeps the streamed value an int, matching addColumn<int>("value"); QTest
        // fails a row whose streamed type differs from its column.
        QTest::addRow("%s %s", enumName, keys[i])
            << QString::fromLatin1(enumName) << QString::fromLatin1(keys[i]) << first + int(i);
    }
}

} // namespace

// Qt Test runs the private slots in declaration order, and each xxx_data slot supplies the rows
// for the slot named xxx.
class TestKNDefines : public QObject
{
    Q_OBJECT

private slots:
    void keysAndValuesConvertBothWays_data();
    void keysAndValuesConvertBothWays();
    void enumerationsHaveExactlyTheirKeys_data();
    void enumerationsHaveExactlyTheirKeys();
    void unknownNamesAndValuesGiveNothing();
    void instructionNamesAreCaseSensitive();
    void dataTypeNamesIgnoreLetterCase_data();
    void dataTypeNamesIgnoreLetterCase();
    void keyBuildersPrefixTheKey_data();
    void keyBuildersPrefixTheKey();
    void recordsHaveTheirDefaults();
    void recordsTravelInVariantsUnderTheirNames();
};

void TestKNDefines::keysAndValuesConvertBothWays_data()
{
    QTest::addColumn<QString>("enumName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    addRows("DataType", dataTypeKeys, -1);
    addRows("InsGroup", groupKeys, 0);
    addRows("InstructionType", instructionKeys, 0);
    addRows("ScopeType", scopeKeys, 0);
    addRows("StorageType", storageKeys, 0);
    addRows("FuncType", funcKeys, 0);
}

// Both directions are checked on every row, so a misspelt key or a shifted value fails at least
// one of the two comparisons.
void TestKNDefines::keysAndValuesConvertBothWays()
{
    QFETCH(QString, enumName);
    QFETCH(QString, key);
    QFETCH(int, value);
    QCOMPARE(KNGrammar::enumKey(enumName, value), key);
    QCOMPARE(KNGrammar::enumValue(enumName, key), value);
}

void TestKNDefines::enumerationsHaveExactlyTheirKeys_data()
{
    QTest::addColumn<QString>("enumName");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The count catches keys that are missing or extra. The first and last keys catch an
    // enumeration that starts at the wrong value or ends early.
    QTest::newRow("DataType") << "DataType" << 24 << "NONE" << "TASKS";
    QTest::newRow("InsGroup") << "InsGroup" << 22 << "INS_GROUP_MOTION"
                              << "INS_GROUP_PETECTION_AREA";
    QTest::newRow("InstructionType") << "InstructionType" << 144 << "MoveAbsj" << "PlayBack";
    QTest::newRow("ScopeType") << "ScopeType" << 2 << "GLOBAL" << "LOCAL";
    QTest::newRow("StorageType") << "StorageType" << 3 << "VAR" << "CONST";
    QTest::newRow("FuncType") << "FuncType" << 2 << "PROC" << "TRAP";
}

void TestKNDefines::enumerationsHaveExactlyTheirKeys()
{
    QFETCH(QString, enumName);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QStringList keys = KNGrammar::enumKeys(enumName);
    QCOMPARE(keys.size(), count);
    QCOMPARE(keys.first(), first);
    QCOMPARE(keys.last(), last);
}

// One past the last value gives an empty string: 144 for instructions and 22 for groups. -1 is a
// real DataType (NONE), but -2 is not. An unknown enumeration name gives an empty key list, an
// empty key and -1. enumValue needs the bare key in exact case, so "int", the qualified
// "KNDefines::INT" and an empty key all give -1.
void TestKNDefines::unknownNamesAndValuesGiveNothing()
{
    QCOMPARE(KNGrammar::enumKey("InstructionType", 144), QString());
    QCOMPARE(KNGrammar::enumKey("InsGroup", 22), QString());
    QCOMPARE(KNGrammar::enumKey("DataType", -1), QStringLiteral("NONE"));
    QCOMPARE(KNGrammar::enumKey("DataType", -2), QString());
    QVERIFY(KNGrammar::enumKeys("Nothing").isEmpty());
    QCOMPARE(KNGrammar::enumKey("Nothing", 0), QString());
    QCOMPARE(KNGrammar::enumValue("Nothing", "INT"), -1);
    QCOMPARE(KNGrammar::enumValue("DataType", "int"), -1);
    QCOMPARE(KNGrammar::enumValue("DataType", "KNDefines::INT"), -1);
    QCOMPARE(KNGrammar::enumValue("ScopeType", ""), -1);
}

// Instruction and function names must match exactly: "MoveAbsJ" and "movej" differ only in letter
// case and still give -1. The same holds for "trap" against TRAP, which is 1.
void TestKNDefines::instructionNamesAreCaseSensitive()
{
    QCOMPARE(KNGrammar::instructionTypeFromName("MoveAbsj"), 0);
    QCOMPARE(KNGrammar::instructionTypeFromName("MoveAbsJ"), -1);
    QCOMPARE(KNGrammar::instructionTypeFromName("movej"), -1);
    QCOMPARE(KNGrammar::instructionTypeFromName("PlayBack"), 143);
    QCOMPARE(KNGrammar::instructionTypeName(KNDefines::XYLim), QStringLiteral("XYLim"));
    QCOMPARE(KNGrammar::funcTypeFromName("TRAP"), 1);
    QCOMPARE(KNGrammar::funcTypeFromName("trap"), -1);
}

// Unlike instruction names, data type names match in any letter case. ROBTARGET gives 5 in all
// three casings, and "tasks" gives 22. "none", an unknown name and an empty name all give -1.
void TestKNDefines::dataTypeNamesIgnoreLetterCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("lower") << "robtarget" << 5;
    QTest::newRow("upper") << "ROBTARGET" << 5;
    QTest::newRow("mixed") << "RobTarget" << 5;
    QTest::newRow("tasks") << "tasks" << 22;
    QTest::newRow("none is no type") << "none" << -1;
    QTest::newRow("no such type") << "num" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestKNDefines::dataTypeNamesIgnoreLetterCase()
{
    QFETCH(QString, name);
    QFETCH(int, value);
    QCOMPARE(KNGrammar::dataTypeFromName(name), value);
}

void TestKNDefines::keyBuildersPrefixTheKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The keys are built here in the data slot and only compared in the test. Each builder puts
    // s_, c_ or p_ before the enumeration key.
    QTest::newRow("instruction template") << KNGrammar::instructionTemplateKey(KNDefines::MoveAbsj)
                                          << "s_MoveAbsj";
    QTest::newRow("instruction capture") << KNGrammar::instructionCaptureKey(KNDefines::MoveL)
                                         << "c_MoveL";
    QTest::newRow("instruction element") << KNGrammar::instructionElementKey(KNDefines::WHILE)
                                         << "p_WHILE";
    QTest::newRow("type template") << KNGrammar::dataTypeTemplateKey(KNDefines::INT) << "s_INT";
    QTest::newRow("type capture") << KNGrammar::dataTypeCaptureKey(KNDefines::POSE) << "c_POSE";
    QTest::newRow("type element") << KNGrammar::dataTypeElementKey(KNDefines::TASKS)
                                  << "p_TASKS";
    // A value with no key still gets its prefix, followed by nothing: instruction 144 gives "s_",
    // and data type 23, one past TASKS at 22, gives "p_".
    QTest::newRow("value without key") << KNGrammar::instructionTemplateKey(144) << "s_";
    QTest::newRow("type without key") << KNGrammar::dataTypeElementKey(23) << "p_";
}

void TestKNDefines::keyBuildersPrefixTheKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(key, expected);
}

void TestKNDefines::recordsHaveTheirDefaults()
{
    // A default-constructed KNFunc must be a global PROC with no name. A default KNVar must be a
    // global VAR of type NONE with three zero dimensions and no elements.
    const KNFunc func;
    QCOMPARE(func.scope, int(KNDefines::GLOBAL));
    QCOMPARE(func.type, int(KNDefines::PROC));
    QVERIFY(func.name.isEmpty());
    const KNIns ins;
    QVERIFY(ins.text.isEmpty());
    const KNVar var;
    QCOMPARE(var.scope, int(KNDefines::GLOBAL));
    QCOMPARE(var.storage, int(KNDefines::VAR));
    QCOMPARE(var.type, int(KNDefines::NONE));
    QCOMPARE(var.dims, QList<int>({0, 0, 0}));
    QVERIFY(var.elements.isEmpty());
}

// Q_DECLARE_METATYPE-style registration lets QVariant::fromValue store each record. The type name
// behind userType must be the class name itself, and the name lookup on the last line must find
// KNVar as well.
void TestKNDefines::recordsTravelInVariantsUnderTheirNames()
{
    KNVar var;
    var.name = QStringLiteral("v1");
    // An element is set first so that the elements comparison after the round trip checks real
    // content, not two empty containers.
    var.setElement(QStringLiteral("7"), 0, 0, 0);
    const QVariant value = QVariant::fromValue(var);
    QCOMPARE(QMetaType::typeName(value.userType()), "KNVar");
    QCOMPARE(value.value<KNVar>().name, QStringLiteral("v1"));
    QCOMPARE(value.value<KNVar>().elements, var.elements);
    QVERIFY(QMetaType::type("KNVar") != QMetaType::UnknownType);

    KNFunc func;
    func.name = QStringLiteral("main");
    QCOMPARE(QMetaType::typeName(QVariant::fromValue(func).userType()), "KNFunc");
    QCOMPARE(QVariant::fromValue(func).value<KNFunc>().name, QStringLiteral("main"));

    KNIns ins;
    ins.type = KNDefines::MoveJ;
    ins.text = QStringLiteral("MoveJ p1,v1,z1,t1");
    QCOMPARE(QMetaType::typeName(QVariant::fromValue(ins).userType()), "KNIns");
    QCOMPARE(QVariant::fromValue(ins).value<KNIns>().text, ins.text);
}

// No QApplication is created, because these tests use only static lookups and value types.
QTEST_APPLESS_MAIN(TestKNDefines)
#include "tst_kndefines.moc"
