// The instruction catalogue: group names, the instructions of each group in the order the
// statement builder offers them, syntax hints and statement templates. Group names and the
// two hints marked for translation are translated once, here, in the language installed
// while the grammar is built; the other hints are the same in every language.

#include "language/kndefines.h"
#include "language/kngrammar.h"

#include <initializer_list>

namespace {

using D = KNDefines;

// Entry i names group value i. Groups 19 to 21 have no name: the builder never offers them,
// yet their instructions are still found in program text.
const char *const GroupNames[] = {
    QT_TRANSLATE_NOOP("KNGrammar", "Motion"),
    QT_TRANSLATE_NOOP("KNGrammar", "Trigger"),
    QT_TRANSLATE_NOOP("KNGrammar", "IO"),
    QT_TRANSLATE_NOOP("KNGrammar", "MemIO"),
    QT_TRANSLATE_NOOP("KNGrammar", "Motion Adv"),
    QT_TRANSLATE_NOOP("KNGrammar", "Network"),
    QT_TRANSLATE_NOOP("KNGrammar", "Bit"),
    QT_TRANSLATE_NOOP("KNGrammar", "String"),
    QT_TRANSLATE_NOOP("KNGrammar", "Math"),
    QT_TRANSLATE_NOOP("KNGrammar", "Logic"),
    QT_TRANSLATE_NOOP("KNGrammar", "Function"),
    QT_TRANSLATE_NOOP("KNGrammar", "Element"),
    QT_TRANSLATE_NOOP("KNGrammar", "Clock"),
    QT_TRANSLATE_NOOP("KNGrammar", "Interrupts"),
    QT_TRANSLATE_NOOP("KNGrammar", "Type Cast"),
    QT_TRANSLATE_NOOP("KNGrammar", "Force Control"),
    QT_TRANSLATE_NOOP("KNGrammar", "Conveyor"),
    QT_TRANSLATE_NOOP("KNGrammar", "Playback"),
    QT_TRANSLATE_NOOP("KNGrammar", "Home"),
};

// Pairs one group value with the instruction values the builder offers for it. Each list is read
// only once, in buildInstructionCatalogue, which copies it into a QList.
struct GroupList
{
    // The group value, used as the key into groupInstructions.
    int group;
    // Instruction values in the order the builder shows them; the copy into the QList keeps this
    // order.
    std::initializer_list<int> instructions;
};

// Math, Logic and Element have no list: the builder shows a value editor for them.
const GroupList GroupLists[] = {
    {D::INS_GROUP_MOTION, {D::MoveAbsj, D::MoveJ, D::MoveL, D::MoveC, D::MoveT, D::SearchL}},
    {D::INS_GROUP_TRIGGER, {D::TriggIO, D::TriggJ, D::TriggL, D::TriggC}},
    {D::INS_GROUP_IO, {D::SetDO, D::SetGO, D::SetAO, D::PulseDO, D::OpenRefAO, D::CloseRefAO}},
    {D::INS_GROUP_MEMIO, {D::MemIn, D::MemSw, D::MemOff, D::MemOn, D::MemOut}},
    {D::INS_GROUP_MOTION_ADV,
     {D::StopMove, D::StartMove, D::StorePath, D::RestoPath, D::AccSet, D::MotionSup,
      D::WaitSyncTask, D::StartVelkanConnect}},
    {D::INS_GROUP_NETWORK,
     {D::SocketCreate, D::SocketClose, D::SocketReadBit, D::SocketSendByte, D::SocketReadInt,
      D::SocketReadDouble, D::SocketReadString, D::SocketSendString}},
    {D::INS_GROUP_BIT,
     {D::BitClear, D::BitSet, D::BitAnd, D::BitCheck, D::BitLSh, D::BitNeg, D::BitOr, D::BitRSh,
      D::BitXOr, D::ByteToStr}},
    {D::INS_GROUP_STRING,
     {D::StrFind, D::StrLen, D::StrMap, D::StrMatch, D::StrMemb, D::StrOrder, D::StrPart,
      D::StrToByte}},
    {D::INS_GROUP_FUNCTION,
     {D::CRobT, D::CalcJoinT, D::CalcRobT, D::Print, D::TestAndSet, D::FCLoadID}},
    {D::INS_GROUP_CLOCK, {D::ClkStart, D::ClkStop, D::ClkRead, D::ClkReset}},
    {D::INS_GROUP_INTERRUPTS, {D::CONNECT, D::ISignalDI, D::IDisable, D::IEnable}},
    {D::INS_GROUP_TYPE_CAST,
     {D::DecToHex, D::HexToDec, D::IntToStr, D::IntToByte, D::DoubleToByte, D::DoubleToStr,
      D::EulerToQuaternion, D::QuaternionToEuler}},
    {D::INS_GROUP_FORCE_CONTROL,
     {D::FCSupvForce, D::FCSupvTorque, D::FCSupvPosBox, D::FCSupvPosSphere,
      D::FCSupvPosCylinder, D::FCSupvOrient, D::FCSupvTCPSpeed, D::FCSupvReoriSpeed, D::FCCalib,
      D::FCAct, D::FCDeact, D::FCRefCircle, D::FCRefLine, D::FCRefRot, D::FCRefSpiral,
      D::FCRefForce, D::FCRefTorque, D::FCRefStart, D::FCRefStop, D::FCSetSDPara,
      D::FCCondForce, D::FCCondPosBox, D::FCCondPosCylinder, D::FCCondPosSphere,
      D::FCCondReoriSpeed, D::FCCondOrient, D::FCCondTCPSpeed, D::FCCondTorque,
      D::FCCondWaitW}},
    {D::INS_GROUP_CONVEYOR,
     {D::WaitWObj, D::DropWObj, D::ActUnit, D::DeactUnit, D::ConfL, D::WobjAngle,
      D::WobjIdentifier}},
    {D::INS_GROUP_PLAYBACK, {D::PlayBack}},
    {D::INS_GROUP_HOME, {D::HomeSet, D::Hordr, D::HomeDef, D::HomeClr, D::Home, D::HomeSetAt,
                         D::HordrAt}},
    {D::INS_GROUP_PALLET, {D::PalletEnd, D::PalletReset}},
    {D::INS_GROUP_SAFE_AREA, {D::XYLim, D::XYLimClr, D::XYLimDef}},
    {D::INS_GROUP_PETECTION_AREA, {D::Box, D::BoxClr, D::BoxDef, D::InsideBox}},
};

// One syntax hint for one instruction. Only the two entries with translated set to true go through
// tr; every other text is taken as Latin-1 and shown unchanged in every language.
struct Hint
{
    // The instruction value, used as the key into instructionHints.
    int instruction;
    // Hint text, which may span two lines: CalcJoinT, HomeSet and Hordr embed "\n". Backslashes
    // are written doubled in the source, so each stands for one backslash in the text.
    const char *text;
    // True only for the IDisable and IEnable entries. Their texts are marked with
    // QT_TRANSLATE_NOOP in the "KNGrammar" context so the translation tools collect them, and tr
    // looks them up at build time.
    bool translated;
};

// By group, in list order. A backslash stands for itself.
const Hint Hints[] = {
    {D::MoveAbsj, "MoveAbsJ jointtarget, v, z, tool[, wobj]", false},
    {D::MoveJ, "MoveJ robtarget, v, z, tool[, wobj]", false},
    {D::MoveL, "MoveL robtarget, v, z, tool[, wobj]", false},
    {D::MoveC, "MoveC robtarget, robtarget, v, z, tool[, wobj]", false},
    {D::MoveT, "MoveT robtarget, robtarget, r, d, v, z, tool[, wobj]", false},

    {D::TriggIO, "TriggIO triggdata, distance, do|go, value", false},
    {D::TriggJ, "TriggJ robtarget, speed, triggdata, zone, tool[, wobj]", false},
    {D::TriggL, "TriggL robtarget, speed, triggdata, zone, tool[, wobj]", false},
    {D::TriggC, "TriggC robtarget, robtarget, speed, triggdata, zone, tool[, wobj]", false},

    {D::SetDO, "SetDO do_name|DO_ALL, bool", false},
    {D::SetGO, "SetGO go_name, value", false},
    {D::SetAO, "SetAO ao_name, val", false},
    {D::PulseDO, "PulseDO [\\High,]double, do_name", false},
    {D::OpenRefAO, "OpenRefAO ao_name,speed_min,voltage_min,speed_max,voltage_max", false},
    {D::CloseRefAO, "CloseRefAO ao_name", false},

    {D::MemIn, "MemIn(index)", false},
    {D::MemSw, "MemSw(index)", false},
    {D::MemOff, "MemOff index", false},
    {D::MemOn, "MemOn index", false},
    {D::MemOut, "MemOut index, value", false},

    {D::AccSet, "AccSet max_acc, max_jerk", false},
    {D::MotionSup, "MotionSup ON|OFF[, sensivity]", false},
    {D::WaitSyncTask, "WaitSyncTask sync_id, task_list[, timeout]", false},
    {D::StartVelkanConnect, "StartVelkanConnect [timeout]", false},

    {D::SocketCreate, "SocketCreate(ip, port, socket_name)", false},
    {D::SocketClose, "SocketClose(SocketName)", false},
    {D::SocketReadBit, "Byte=SocketReadBit(DataNumber, TimeOut, SocketName)", false},
    {D::SocketSendByte, "SocketSendByte(ByteData, SocketName)", false},
    {D::SocketReadInt, "Int=SocketReadInt(DataNumber, TimeOut, SocketName)", false},
    {D::SocketReadDouble, "Double=SocketReadDouble(DataNumber, TimeOut, SocketName)", false},
    {D::SocketReadString, "String=SocketReadString(TimeOut, SocketName)", false},
    {D::SocketSendString, "SocketSendString(StringData, SocketName)", false},

    {D::BitAnd, "byte = BitAnd(byte1, byte2)", false},
    {D::BitCheck, "bool = BitCheck(byte, bit_pos)", false},
    {D::BitLSh, "byte = BitLSh(byte, left_shift)", false},
    {D::BitNeg, "byte = BitNeg(byte)", false},
    {D::BitOr, "byte = BitOr(byte1, byte2)", false},
    {D::BitRSh, "byte = BitRSh(byte, right_shift)", false},
    {D::BitXOr, "byte = BitXOr(byte1, byte2)", false},
    {D::ByteToStr, "string = ByteToStr(byte, [Format])", false},

    {D::StrFind, "int = StrFind(str to find, pos, set [\\NotInSet])", false},
    {D::StrLen, "length = StrLen(string)", false},
    {D::StrMap, "string = StrMap(src str, from map str, to map string)", false},
    {D::StrMatch, "int_pos = StrMatch(search str, pos, pattern)", false},
    {D::StrMemb, "bool = StrMemb(string, pos, set)", false},
    {D::StrOrder, "bool = StrOrder(string1, string2)", false},
    {D::StrPart, "cut_string = StrPart(string, pos, length)", false},
    {D::StrToByte, "byte = StrToByte(string, [Format])", false},

    {D::CRobT, "robtarget = CRobT(Tool, WobJ)", false},
    {D::CalcJoinT, "jointtarget = CalcJoinT\n(Rob_Target, Tool,Wobj)", false},
    {D::CalcRobT, "robtarget = CalcRobT(Rob_Target, Tool, Wobj)", false},
    {D::Print, "Print(Var1, Var2, ......)", false},

    {D::IDisable,
     QT_TRANSLATE_NOOP("KNGrammar", "IDisable: It is used to disable all interrupts temporarily."),
     true},
    {D::IEnable,
     QT_TRANSLATE_NOOP("KNGrammar",
                       "IEnable: It is used to enable interrupts during program execution."),
     true},

    {D::DecToHex, "DecToHex(Str)", false},
    {D::HexToDec, "HexToDec(Str)", false},
    {D::IntToStr, "IntToStr(index)", false},
    {D::IntToByte, "IntToByte(index)", false},
    {D::DoubleToByte, "DoubleToByte(double)", false},
    {D::DoubleToStr, "DoubleToStr(double, decimals)", false},
    {D::EulerToQuaternion, "EulerToQuaternion (type, A, B, C, q1, q2, q3, q4)", false},
    {D::QuaternionToEuler, "QuaternionToEuler (type, q1, q2, q3, q4, A, B, C)", false},

    {D::HomeSet,
     "(1)HomeSet axis_val1, axis_val2, axis_val3, axis_val4, axis_val5, axis_val6[,axis_val7]\n"
     "(2)HomeSet()",
     false},
    {D::Hordr, "(1)Hordr val1, val2, val3, val4, val5, val6[,val7]\n(2)Hordr()", false},
    {D::HomeDef, "HomeDef", false},
    {D::HomeClr, "HomeClr", false},
    {D::Home, "Home", false},
    {D::HomeSetAt, "HomeSetAt(index)", false},
    {D::HordrAt, "HordrAt(index)", false},

    {D::PalletEnd, "PalletEnd pallet_index", false},
    {D::PalletReset, "PalletReset pallet_index", false},

    {D::XYLim, "XYLim x_min, x_max, y_min, y_max[, z_min, z_max]", false},
    {D::XYLimClr, "XYLimClr", false},
    {D::XYLimDef, "XYLimDef()", false},

    {D::Box, "Box index, x_min, x_max, y_min, y_max, z_min, z_max", false},
    {D::BoxClr, "BoxClr index", false},
    {D::BoxDef, "BoxDef(index)", false},
    {D::InsideBox, "InsideBox(index)", false},
};

} // namespace

// Fills groupNames, groupInstructions and instructionHints from the three tables in a single pass
// each. Group names are appended, so entry i of GroupNames becomes groupNames[i] only when the
// list starts empty. Because tr runs here, the names and the two translated hints stay in the
// language that was installed at this call.
void KNGrammar::buildInstructionCatalogue()
{
    // An entry with no translation in the installed language comes back from tr as its source
    // text. For example, "Motion" stays "Motion" when no translator provides it.
    for (const char *name : GroupNames)
        groupNames.append(tr(name));
    // Only groups listed in GroupLists get a key. Math, Logic and Element get none, so looking
    // them up finds no instruction list.
    for (const GroupList &list : GroupLists)
        groupInstructions.insert(list.group, QList<int>(list.instructions));
    // Instructions with no entry in Hints get no key. Examples include SearchL, StopMove, BitClear
    // and the clock instructions.
    for (const Hint &hint : Hints) {
        // The translated flag picks the conversion. tr looks up the two marked texts, and
        // fromLatin1 copies the rest byte for byte.
        instructionHints.insert(hint.instruction, hint.translated
                                                      ? tr(hint.text)
                                                      : QString::fromLatin1(hint.text));
    }
}
