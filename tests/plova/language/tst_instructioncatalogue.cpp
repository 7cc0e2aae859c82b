/*
 * Checks the instruction catalogue that a KNGrammar builds: the names of its groups, which
 * instruction types each group lists, that no type sits in two groups, which types carry a hint
 * and what some hints read. One grammar is built in initTestCase and shared by every test. Only
 * namesAndTwoHintsAreTranslatedWhenBuilt builds a second one, with a translator installed, to show
 * which texts are looked up while a grammar is built. Failures are reported by instruction name
 * through keysOf, not by raw type number.
 */
#include "markingtranslator.h"

#include "language/kndefines.h"
#include "language/kngrammar.h"

#include <QtTest>

#include <memory>

using D = KNDefines;
using Types = QList<int>;

namespace {

// Types are taken to run from 0 to 143: the 130 types placed in groups and the 14 in Unplaced make
// up all 144.
const int TypeCount = 144;

// The types that stand in no group, and with them have neither hint nor template.
const Types Unplaced = {D::MATH,     D::IF,    D::WHILE,            D::IF_ELSE,
                        D::ELSE,     D::WAIT,  D::WAITUNTIL,        D::CONTINUE,
                        D::PAUSE,    D::BREAK, D::EXIT,             D::SOCKET_CREATE_IP,
                        D::SOCKET_SEND_INT,    D::RETURN};

// Turns type numbers into their names in the same order, so two lists compare equal only when they
// hold the same types in the same order, and a mismatch prints readable names.
QStringList keysOf(const Types &types)
{
    QStringList keys;
    for (int type : types)
        keys.append(KNGrammar::instructionTypeName(type));
    return keys;
}

} // namespace

class TestInstructionCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupNames();
    void groupLists_data();
    void groupLists();
    void everyInstructionStandsInAtMostOneGroup();
    void hintsBelongToPlacedInstructions();
    void hintTexts_data();
    void hintTexts();
    void namesAndTwoHintsAreTranslatedWhenBuilt();

private:
    std::unique_ptr<KNGrammar> m_grammar;
};

void TestInstructionCatalogue::initTestCase()
{
    // Built once with no translator installed; every test reads this untranslated grammar, and the
    // last test compares its own translated one against it.
    m_grammar = std::make_unique<KNGrammar>();
}

void TestInstructionCatalogue::groupNames()
{
    QCOMPARE(m_grammar->groupNames,
             QStringList({"Motion", "Trigger", "IO", "MemIO", "Motion Adv", "Network", "Bit",
                          "String", "Math", "Logic", "Function", "Element", "Clock",
                          "Interrupts", "Type Cast", "Force Control", "Conveyor", "Playback",
                          "Home"}));
}

void TestInstructionCatalogue::groupLists_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<Types>("types");
    // Each row is named after the group's InsGroup key, so a failing row shows the group by name.
    const auto row = [](int group, const Types &types) {
        QTest::newRow(qPrintable(KNGrammar::enumKey(QStringLiteral("InsGroup"), group)))
            << group << types;
    };
    row(D::INS_GROUP_MOTION, {D::MoveAbsj, D::MoveJ, D::MoveL, D::MoveC, D::MoveT, D::SearchL});
    row(D::INS_GROUP_TRIGGER, {D::TriggIO, D::TriggJ, D::TriggL, D::TriggC});
    row(D::INS_GROUP_IO, {D::SetDO, D::SetGO, D::SetAO, D::PulseDO, D::OpenRefAO, D::CloseRefAO});
    row(D::INS_GROUP_MEMIO, {D::MemIn, D::MemSw, D::MemOff, D::MemOn, D::MemOut});
    row(D::INS_GROUP_MOTION_ADV, {D::StopMove, D::StartMove, D::StorePath, D::RestoPath,
                                  D::AccSet, D::MotionSup, D::WaitSyncTask,
                                  D::StartVelkanConnect});
    row(D::INS_GROUP_NETWORK, {D::SocketCreate, D::SocketClose, D::SocketReadBit,
                               D::SocketSendByte, D::SocketReadInt, D::SocketReadDouble,
                               D::SocketReadString, D::SocketSendString});
    row(D::INS_GROUP_BIT, {D::BitClear, D::BitSet, D::BitAnd, D::BitCheck, D::BitLSh, D::BitNeg,
                           D::BitOr, D::BitRSh, D::BitXOr, D::ByteToStr});
    row(D::INS_GROUP_STRING, {D::StrFind, D::StrLen, D::StrMap, D::StrMatch, D::StrMemb,
                              D::StrOrder, D::StrPart, D::StrToByte});
    // Math, Logic and Element list no instructions, so groupLists requires that the grammar has no
    // entry for them at all.
    row(D::INS_GROUP_MATH, {});
    row(D::INS_GROUP_LOGIC, {});
    row(D::INS_GROUP_FUNCTION,
        {D::CRobT, D::CalcJoinT, D::CalcRobT, D::Print, D::TestAndSet, D::FCLoadID});
    row(D::INS_GROUP_ELEMENT, {});
    row(D::INS_GROUP_CLOCK, {D::ClkStart, D::ClkStop, D::ClkRead, D::ClkReset});
    row(D::INS_GROUP_INTERRUPTS, {D::CONNECT, D::ISignalDI, D::IDisable, D::IEnable});
    row(D::INS_GROUP_TYPE_CAST, {D::DecToHex, D::HexToDec, D::IntToStr, D::IntToByte,
                                 D::DoubleToByte, D::DoubleToStr, D::EulerToQuaternion,
                                 D::QuaternionToEuler});
    row(D::INS_GROUP_FORCE_CONTROL,
        {D::FCSupvForce, D::FCSupvTorque, D::FCSupvPosBox, D::FCSupvPosSphere,
         D::FCSupvPosCylinder, D::FCSupvOrient, D::FCSupvTCPSpeed, D::FCSupvReoriSpeed,
         D::FCCalib, D::FCAct, D::FCDeact, D::FCRefCircle, D::FCRefLine, D::FCRefRot,
         D::FCRefSpiral, D::FCRefForce, D::FCRefTorque, D::FCRefStart, D::FCRefStop,
         D::FCSetSDPara, D::FCCondForce, D::FCCondPosBox, D::FCCondPosCylinder,
         D::FCCondPosSphere, D::FCCondReoriSpeed, D::FCCondOrient, D::FCCondTCPSpeed,
         D::FCCondTorque, D::FCCondWaitW});
    row(D::INS_GROUP_CONVEYOR, {D::WaitWObj, D::DropWObj, D::ActUnit, D::DeactUnit, D::ConfL,
                                D::WobjAngle, D::WobjIdentifier});
    row(D::INS_GROUP_PLAYBACK, {D::PlayBack});
    row(D::INS_GROUP_HOME,
        {D::HomeSet, D::Hordr, D::HomeDef, D::HomeClr, D::Home, D::HomeSetAt, D::HordrAt});
    // Pallet, safe area and protection area have lists here, but their names are not among the 19
    // in groupNames; the 19 groups with lists are these 22 rows less the three empty ones.
    row(D::INS_GROUP_PALLET, {D::PalletEnd, D::PalletReset});
    row(D::INS_GROUP_SAFE_AREA, {D::XYLim, D::XYLimClr, D::XYLimDef});
    row(D::INS_GROUP_PETECTION_AREA, {D::Box, D::BoxClr, D::BoxDef, D::InsideBox});
}

// Compared by key text, so that a wrong entry shows by name.
void TestInstructionCatalogue::groupLists()
{
    QFETCH(int, group);
    QFETCH(Types, types);
    // A group is a key of groupInstructions only when it lists at least one type, so an empty row
    // must find no key; value() of an absent key gives an empty list, which keeps the next
    // comparison valid for those rows.
    QCOMPARE(m_grammar->groupInstructions.contains(group), !types.isEmpty());
    QCOMPARE(keysOf(m_grammar->groupInstructions.value(group)), keysOf(types));
}

void TestInstructionCatalogue::everyInstructionStandsInAtMostOneGroup()
{
    // 19 keys: the 22 groups of groupLists less Math, Logic and Element.
    QCOMPARE(m_grammar->groupInstructions.size(), 19);
    QHash<int, int> groupOf;
    for (auto it = m_grammar->groupInstructions.cbegin();
         it != m_grammar->groupInstructions.cend(); ++it) {
        for (int type : it.value()) {
            // A type met a second time fails at once, and the failure names that type.
            QVERIFY2(!groupOf.contains(type), qPrintable(KNGrammar::instructionTypeName(type)));
            groupOf.insert(type, it.key());
        }
    }
    // 130 distinct placed types, which with the 14 unplaced gives TypeCount.
    QCOMPARE(groupOf.size(), 130);
    Types unplaced;
    for (int type = 0; type < TypeCount; ++type) {
        if (!groupOf.contains(type))
            unplaced.append(type);
    }
    // The types that no group lists must be exactly Unplaced, in ascending type order, since the
    // loop walks the numbers upward.
    QCOMPARE(keysOf(unplaced), keysOf(Unplaced));
    QCOMPARE(groupOf.value(D::StartVelkanConnect), int(D::INS_GROUP_MOTION_ADV));
    QCOMPARE(groupOf.value(D::FCLoadID), int(D::INS_GROUP_FUNCTION));
}

// 78 hints: every placed instruction but those of Clock, Force Control, Conveyor and Playback
// and eleven others.
void TestInstructionCatalogue::hintsBelongToPlacedInstructions()
{
    // Worked count: the 14 unplaced and the 11 named here make 25; Clock adds 4, Force Control 29,
    // Conveyor 7 and Playback 1, giving the 66 checked below, and 144 − 66 = 78 hinted types.
    Types without = Unplaced;
    without << D::SearchL << D::StopMove << D::StartMove << D::StorePath << D::RestoPath
            << D::BitClear << D::BitSet << D::TestAndSet << D::FCLoadID << D::CONNECT
            << D::ISignalDI;
    for (int group : {D::INS_GROUP_CLOCK, D::INS_GROUP_FORCE_CONTROL, D::INS_GROUP_CONVEYOR,
                      D::INS_GROUP_PLAYBACK}) {
        without += m_grammar->groupInstructions.value(group);
    }
    QCOMPARE(without.size(), 66);
    Types hinted;
    for (int type = 0; type < TypeCount; ++type) {
        if (!without.contains(type))
            hinted.append(type);
    }
    // Hash keys come in no fixed order, so they are sorted before being compared with the
    // ascending list built above.
    Types keys = m_grammar->instructionHints.keys();
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keysOf(keys), keysOf(hinted));
    QCOMPARE(m_grammar->instructionHints.size(), 78);
}

void TestInstructionCatalogue::hintTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("hint");
    QTest::newRow("capital J in MoveAbsJ")
        << int(D::MoveAbsj) << "MoveAbsJ jointtarget, v, z, tool[, wobj]";
    QTest::newRow("backslash stands for itself")
        << int(D::PulseDO) << "PulseDO [\\High,]double, do_name";
    QTest::newRow("backslash before a word")
        << int(D::StrFind) << "int = StrFind(str to find, pos, set [\\NotInSet])";
    QTest::newRow("line break") << int(D::CalcJoinT)
                                << "jointtarget = CalcJoinT\n(Rob_Target, Tool,Wobj)";
    QTest::newRow("two forms")
        << int(D::HomeSet)
        << "(1)HomeSet axis_val1, axis_val2, axis_val3, axis_val4, axis_val5, axis_val6"
           "[,axis_val7]\n(2)HomeSet()";
    QTest::newRow("spelled so") << int(D::MotionSup) << "MotionSup ON|OFF[, sensivity]";
    QTest::newRow("no blanks") << int(D::OpenRefAO)
                               << "OpenRefAO ao_name,speed_min,voltage_min,speed_max,voltage_max";
    QTest::newRow("translated")
        << int(D::IEnable) << "IEnable: It is used to enable interrupts during program execution.";
    QTest::newRow("protection area") << int(D::InsideBox) << "InsideBox(index)";
    // value() of a type with no hint gives an empty string, which is what these two rows expect.
    QTest::newRow("none for PlayBack") << int(D::PlayBack) << "";
    QTest::newRow("none for SearchL") << int(D::SearchL) << "";
}

void TestInstructionCatalogue::hintTexts()
{
    QFETCH(int, type);
    QFETCH(QString, hint);
    QCOMPARE(m_grammar->instructionHints.value(type), hint);
}

void TestInstructionCatalogue::namesAndTwoHintsAreTranslatedWhenBuilt()
{
    // The translator is installed only while the second grammar is constructed and is removed
    // right after, so only texts looked up during construction are marked; m_grammar, built
    // earlier, stays plain.
    MarkingTranslator translator("KNGrammar");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const KNGrammar translated;
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.groupNames.size(), 19);
    for (int i = 0; i < 19; ++i) {
        QCOMPARE(translated.groupNames.at(i),
                 MarkingTranslator::marked(m_grammar->groupNames.at(i)));
    }
    for (int type = 0; type < TypeCount; ++type) {
        const QString hint = m_grammar->instructionHints.value(type);
        // Only the IDisable and IEnable hints go through the translator; every other hint,
        // including the empty one of a type without a hint, must come out unchanged.
        const bool marked = type == D::IDisable || type == D::IEnable;
        QCOMPARE(translated.instructionHints.value(type),
                 marked ? MarkingTranslator::marked(hint) : hint);
    }
    // The shared grammar still reads the plain name, so a translator installed later does not
    // reach a grammar that is already built.
    QCOMPARE(m_grammar->groupNames.first(), QStringLiteral("Motion"));
}

// Creates the QCoreApplication that the translator is installed into.
QTEST_GUILESS_MAIN(TestInstructionCatalogue)
#include "tst_instructioncatalogue.moc"
