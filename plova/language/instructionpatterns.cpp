// The statement patterns of the instructions: one "c_" entry per parameterised instruction,
// anchored, capturing one group per field of the instruction's statement template. They are
// built with addPattern from the atoms and the entries of patterntable.cpp, after all of them.
// Like the rest of the table they are data that stored programs rely on, kept byte for byte
// as they are, quirks included: MotionSup requires its sensitivity, CalcJoinT and CalcRobT
// require an assignment, SocketCreate wants its address in double quotes, and HomeSet, Hordr,
// HomeSetAt and HordrAt end without trailing blanks.

#include "language/keyconstants.h"
#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/patternatoms.h"

// Each add call registers one pattern under instructionCaptureKey(type). The pattern is stored
// together with its fills, which take the place of the %1, %2 markers in the text. Because the
// atoms are read through pattern(...), the named "p_" and "c_" entries must already exist when
// this runs.
void KNGrammar::initInstructionPatterns()
{
    using namespace KNPatternAtoms;
    // The plain name atom, used where the pattern text supplies its own capturing parentheses.
    const QString name = pattern(QStringLiteral("p_") + KEY_NAME);
    // The capturing form of the name atom, used bare as %4 in the motion and trigger patterns.
    // There it captures the speed, zone, tool and work-object names without parentheses in the
    // text.
    const QString capturedName = pattern(QStringLiteral("c_") + KEY_NAME);
    const QString offs = pattern(QStringLiteral("p_") + KEY_OFFS);
    const QString relTool = pattern(QStringLiteral("p_") + KEY_RELTOOL);
    // Lower bound of the force-control fields: a number or ninf.
    const QString lower = pattern(QStringLiteral("p_") + KEY_DOUBLE_NINF);
    // Upper bound of the force-control fields: a number or pinf.
    const QString upper = pattern(QStringLiteral("p_") + KEY_DOUBLE_PINF);
    const QString hex = pattern(QStringLiteral("p_") + KEY_HEX);
    // The capturing IP atom. SocketCreate writes it as a bare %1, so the address is captured by
    // the atom itself and not by the pattern.
    const QString address = pattern(QStringLiteral("c_") + KEY_IP);
    const QString whole = integer();
    const QString real = number();
    // Converts the pattern text from Latin-1, which is enough because every pattern here is ASCII.
    const auto add = [this](int type, const char *text, const QStringList &fills) {
        addPattern(instructionCaptureKey(type), QString::fromLatin1(text), fills);
    };
    // The order of this list fixes the marker meanings in the motion patterns. %1 is Offs, %2 is
    // RelTool and %3 is a plain point name, all three alternatives for a target. %4 is the
    // captured name of each trailing parameter.
    const QStringList point = {offs, relTool, name, capturedName};

    // The text has no blanks after the commas and exactly one blank after the keyword. A statement
    // such as "MoveJ p1,v,z,t" therefore matches: one target group, then three captured names,
    // with the optional fourth name (the work object) absent.
    add(KNDefines::MoveJ, R"re(^\s*MoveJ (%1|%2|%3),%4,%4,%4(?:,%4)?\s*$)re", point);
    add(KNDefines::MoveAbsj, R"re(^\s*MoveAbsj (%1|%2|%3),%4,%4,%4(?:,%4)?\s*$)re", point);
    add(KNDefines::MoveL, R"re(^\s*MoveL (%1|%2|%3),%4,%4,%4(?:,%4)?\s*$)re", point);
    // Two target groups, the auxiliary point and then the target, followed by the same speed,
    // zone, tool and optional work-object tail as MoveJ.
    add(KNDefines::MoveC, R"re(^\s*MoveC (%1|%2|%3),(%1|%2|%3),%4,%4,%4(?:,%4)?\s*$)re", point);
    // The extra fill makes %5 the real-number atom, for the two spiral values r and d between the
    // points and the speed.
    add(KNDefines::MoveT,
        R"re(^\s*MoveT (%1|%2|%3),(%1|%2|%3),(%5),(%5),%4,%4,%4(?:,%4)?\s*$)re",
        point + QStringList{real});
    // Starts with an optional backslash switch, then the signal name and two points. The tail has
    // speed and tool plus an optional work object, so it has one required name fewer than MoveJ.
    add(KNDefines::SearchL,
        R"re(^\s*SearchL\s*(\\%3)?\s*(%3),(%1|%2|%3),(%1|%2|%3),%4,%4(?:,%4)?\s*$)re", point);
    // The fields are the trigger data name, a real distance, an optional name that may follow a
    // backslash, the signal name, and a value. The value is true, false or an integer.
    add(KNDefines::TriggIO, R"re(^\s*TriggIO (%1),(%2)\s?\\?(%1)?,(%1),(true|false|%3)\s*$)re",
        {name, real, whole});
    // Puts the plain name first, as %1, because most of the trigger fields are plain names in
    // their own parentheses. The point alternatives become %1 to %3 and the optional work object
    // becomes %4.
    const QStringList trigger = {name, offs, relTool, capturedName};
    // After the target come four captured names (speed, trigger data, zone and tool), and the work
    // object is optional.
    add(KNDefines::TriggJ, R"re(^\s*TriggJ (%1|%2|%3),(%1),(%1),(%1),(%1)(?:,%4)?\s*$)re",
        trigger);
    add(KNDefines::TriggL, R"re(^\s*TriggL (%1|%2|%3),(%1),(%1),(%1),(%1)(?:,%4)?\s*$)re",
        trigger);
    add(KNDefines::TriggC,
        R"re(^\s*TriggC (%1|%2|%3),(%1|%2|%3),(%1),(%1),(%1),(%1)(?:,%4)?\s*$)re", trigger);

    // Only the literals true and false are accepted for the value; numbers are not.
    add(KNDefines::SetDO, R"re(^\s*SetDO (%1),(true|false)\s*$)re", {name});
    // The optional "\High," is captured with its comma as the first group, so the length becomes
    // the second group and the signal the third.
    add(KNDefines::PulseDO, R"re(^\s*PulseDO (\\High,)?(%1),(%2)\s*$)re", {real, name});
    add(KNDefines::SetGO, R"re(^\s*SetGO (%1),(%2)\s*$)re", {name, real});
    add(KNDefines::SetAO, R"re(^\s*SetAO (%1),(%2)\s*$)re", {name, real});
    add(KNDefines::OpenRefAO, R"re(^\s*OpenRefAO (%1),(%2),(%2),(%2),(%2)\s*$)re", {name, real});
    add(KNDefines::CloseRefAO, R"re(^\s*CloseRefAO (%1)\s*$)re", {name});
    // Both acceleration values must be integers, because the fill is the integer atom.
    add(KNDefines::AccSet, R"re(^\s*AccSet (%1),(%1)\s*$)re", {whole});
    // Both the comma and the time-out are optional, so "WaitSyncTask a,b" matches and leaves the
    // third group empty.
    add(KNDefines::WaitSyncTask, R"re(^\s*WaitSyncTask (%1),(%1),?(%2)?\s*$)re", {name, real});
    // Takes no fills. The switch is captured as On or Off, and the sensitivity level is captured
    // without its double quotes.
    add(KNDefines::MotionSup, R"re(^\s*MotionSup (On|Off)(?:,\s*\"(low|medium|high)\")\s*$)re",
        {});
    // The blank and the time-out are both optional, so the bare keyword matches too.
    add(KNDefines::StartVelkanConnect, R"re(^\s*StartVelkanConnect ?(%1)?\s*$)re", {whole});
    // Blanks are allowed between the keyword and the parenthesis. MemOff, MemOn and MemOut instead
    // take exactly one blank and no parentheses.
    add(KNDefines::MemIn, R"re(^\s*MemIn\s*\((%1)\)\s*$)re", {whole});
    add(KNDefines::MemSw, R"re(^\s*MemSw\s*\((%1)\)\s*$)re", {whole});
    add(KNDefines::MemOff, R"re(^\s*MemOff (%1)\s*$)re", {whole});
    add(KNDefines::MemOn, R"re(^\s*MemOn (%1)\s*$)re", {whole});
    add(KNDefines::MemOut, R"re(^\s*MemOut (%1),(%1)\s*$)re", {whole});

    // Only the port and the socket name have their own groups; the address is captured by its
    // atom. The socket name must be in double quotes.
    add(KNDefines::SocketCreate, R"re(^\s*SocketCreate\s*\(%1,(%2),\"(%3)\"\)\s*$)re",
        {address, whole, name});
    add(KNDefines::SocketClose, R"re(^\s*SocketClose\s*\(\"(%1)\"\)\s*$)re", {name});
    add(KNDefines::SocketReadBit, R"re(^\s*SocketReadBit\s*\((%1),(%1),\"(%2)\"\)\s*$)re",
        {whole, name});
    add(KNDefines::SocketReadDouble,
        R"re(^\s*SocketReadDouble\s*\((%1),(%1),\"(%2)\"\)\s*$)re", {whole, name});
    add(KNDefines::SocketReadInt, R"re(^\s*SocketReadInt\s*\((%1),(%1),\"(%2)\"\)\s*$)re",
        {whole, name});
    add(KNDefines::SocketReadString, R"re(^\s*SocketReadString\s*\((%1),\"(%2)\"\)\s*$)re",
        {whole, name});
    // The byte is a name or an integer, and the socket name in quotes reuses %1, the name atom.
    add(KNDefines::SocketSendByte, R"re(^\s*SocketSendByte\s*\((%1|%2),\"(%1)\"\)\s*$)re",
        {name, whole});
    // Both arguments must be quoted names, so a quoted text with blanks does not match.
    add(KNDefines::SocketSendString,
        R"re(^\s*SocketSendString\s*\(\"(%1)\",\"(%1)\"\)\s*$)re", {name});

    // The value lists are filled in two steps: first the list's own template, then its atom.
    add(KNDefines::HomeSet, R"re(^\s*HomeSet(%1|%2)$)re",
        {QStringLiteral(R"re(\s*\(\s*\)\s*)re"), QStringLiteral("%3,%3,%3,%3,%3,%3(?:,%3)?"),
         real});
    // One group holds both forms: empty parentheses, or six or seven integers. The second fill
    // brings its own %3 markers, which the third fill, the integer atom, then replaces. HomeSet
    // uses the same scheme with reals.
    add(KNDefines::Hordr, R"re(^\s*Hordr(%1|%2)$)re",
        {QStringLiteral(R"re(\s*\(\s*\)\s*)re"), QStringLiteral("%3,%3,%3,%3,%3,%3(?:,%3)?"),
         whole});
    // No blank is allowed between the keyword and the parenthesis, and none at the end.
    add(KNDefines::HomeSetAt, R"re(^\s*HomeSetAt\((%1)\)$)re", {whole});
    add(KNDefines::HordrAt, R"re(^\s*HordrAt\((%1)\)$)re", {whole});

    // The target is a name and the bit index is an integer.
    add(KNDefines::BitClear, R"re(^\s*BitClear (%1),(%2)\s*$)re", {name, whole});
    add(KNDefines::BitSet, R"re(^\s*BitSet (%1),(%2)\s*$)re", {name, whole});
    add(KNDefines::BitAnd, R"re(^\s*BitAnd\s*\((%1),(%1)\)\s*$)re", {name});
    add(KNDefines::BitOr, R"re(^\s*BitOr\s*\((%1),(%1)\)\s*$)re", {name});
    add(KNDefines::BitXOr, R"re(^\s*BitXOr\s*\((%1),(%1)\)\s*$)re", {name});
    add(KNDefines::BitCheck, R"re(^\s*BitCheck\s*\((%1),(%2)\)\s*$)re", {name, whole});
    add(KNDefines::BitRSh, R"re(^\s*BitRSh\s*\((%1),(%2)\)\s*$)re", {name, whole});
    add(KNDefines::BitLSh, R"re(^\s*BitLSh\s*\((%1),(%2)\)\s*$)re", {name, whole});
    add(KNDefines::BitNeg, R"re(^\s*BitNeg\s*\((%1)\)\s*$)re", {name});
    // The format is an optional backslash and name written straight after the byte, with no comma
    // between them.
    add(KNDefines::ByteToStr, R"re(^\s*ByteToStr\s*\((%1)(\\%1)?\)\s*$)re", {name});

    // Double quotes are optional around each string argument, so a variable name or a quoted
    // name-like literal both match. The closing "\NotInSet" switch is optional.
    add(KNDefines::StrFind,
        R"re(^\s*StrFind\s*\((\"?%1\"?),(%2),(\"?%1\"?)\s?\\?(%1)?\)\s*$)re", {name, whole});
    add(KNDefines::StrLen, R"re(^\s*StrLen\s*\((\"?%1\"?)\)\s*$)re", {name});
    add(KNDefines::StrMap, R"re(^\s*StrMap\s*\((\"?%1\"?),(\"?%1\"?),(\"?%1\"?)\)\s*$)re",
        {name});
    add(KNDefines::StrMatch, R"re(^\s*StrMatch\s*\((\"?%1\"?),(%2),(\"?%1\"?)\)\s*$)re",
        {name, whole});
    add(KNDefines::StrMemb, R"re(^\s*StrMemb\s*\((\"?%1\"?),(%2),(\"?%1\"?)\)\s*$)re",
        {name, whole});
    add(KNDefines::StrOrder, R"re(^\s*StrOrder\s*\((\"?%1\"?),(\"?%1\"?)\)\s*$)re", {name});
    add(KNDefines::StrPart, R"re(^\s*StrPart\s*\((\"?%1\"?),(%2),(%2)\)\s*$)re",
        {name, whole});
    // The format may follow the string after an optional blank and an optional backslash, with no
    // comma between them.
    add(KNDefines::StrToByte, R"re(^\s*StrToByte\s*\((\"?%1\"?)\s?(\\?%1)?\)\s*$)re", {name});

    // The argument is either a name or a quoted number. HexToDec uses the hex atom in the same
    // place.
    add(KNDefines::DecToHex, R"re(^\s*DecToHex\((%1|\"%2\")\)\s*$)re", {name, whole});
    add(KNDefines::HexToDec, R"re(^\s*HexToDec\((%1|\"%2\")\)\s*$)re", {name, hex});
    add(KNDefines::IntToStr, R"re(^\s*IntToStr\((%1|%2)\)\s*$)re", {name, whole});
    add(KNDefines::IntToByte, R"re(^\s*IntToByte\((%1|%2)\)\s*$)re", {name, whole});
    add(KNDefines::DoubleToByte, R"re(^\s*DoubleToByte\((%1|%2)\)\s*$)re", {name, real});
    add(KNDefines::DoubleToStr, R"re(^\s*DoubleToStr\((%1),(%2)\)\s*$)re", {name, whole});
    add(KNDefines::EulerToQuaternion,
        R"re(^\s*EulerToQuaternion\((%1),(%1),(%1),(%1),(%1),(%1),(%1),(%1)\)\s*$)re", {name});
    add(KNDefines::QuaternionToEuler,
        R"re(^\s*QuaternionToEuler\((%1),(%1),(%1),(%1),(%1),(%1),(%1),(%1)\)\s*$)re", {name});

    // The clock instructions take one name each; only ClkRead puts it in parentheses.
    add(KNDefines::ClkStart, R"re(^\s*ClkStart (%1)\s*$)re", {name});
    add(KNDefines::ClkStop, R"re(^\s*ClkStop (%1)\s*$)re", {name});
    add(KNDefines::ClkRead, R"re(^\s*ClkRead\s*\((%1)\)\s*$)re", {name});
    add(KNDefines::ClkReset, R"re(^\s*ClkReset (%1)\s*$)re", {name});

    // The function results: an assignment target may (CRobT) or must stand before them.
    add(KNDefines::CRobT, R"re(^.*\s*=?\s*CRobT\((%1),(%1)\)\s*$)re", {name});
    // The leading ".*" accepts any assignment target, but an equals sign must come before the
    // call.
    add(KNDefines::CalcJoinT, R"re(^.*\s*=\s*CalcJoinT\((%1),(%1),(%1)\)\s*$)re", {name});
    add(KNDefines::CalcRobT, R"re(^.*\s*=\s*CalcRobT\((%1),(%1),(%1)\)\s*$)re", {name});
    // TestAndSet and FCLoadID take one name and allow no blank before the parenthesis.
    add(KNDefines::TestAndSet, R"re(^\s*TestAndSet\((%1)\)\s*$)re", {name});
    add(KNDefines::FCLoadID, R"re(^\s*FCLoadID\((%1)\)\s*$)re", {name});

    // Force control: bounds are a number or ninf below and a number or pinf above.
    const QStringList bounds = {lower, upper};
    // Adds %3, the name for the inside flag, and %4, the real time-out, to the two bound atoms.
    const QStringList boundsAndCondition = {lower, upper, name, real};
    // Has three lower and upper pairs, for X, Y and Z, each bound captured on its own.
    add(KNDefines::FCSupvForce, R"re(^\s*FCSupvForce (%1),(%2),(%1),(%2),(%1),(%2)\s*$)re",
        bounds);
    add(KNDefines::FCSupvTorque, R"re(^\s*FCSupvTorque (%1),(%2),(%1),(%2),(%1),(%2)\s*$)re",
        bounds);
    // The six bounds are followed by the inside flag as a name and the time-out as a real number.
    add(KNDefines::FCCondForce,
        R"re(^\s*FCCondForce (%1),(%2),(%1),(%2),(%1),(%2),(%3),(%4)\s*$)re",
        boundsAndCondition);
    add(KNDefines::FCCondTorque,
        R"re(^\s*FCCondTorque (%1),(%2),(%1),(%2),(%1),(%2),(%3),(%4)\s*$)re",
        boundsAndCondition);
    add(KNDefines::FCCondReoriSpeed,
        R"re(^\s*FCCondReoriSpeed (%1),(%2),(%1),(%2),(%1),(%2),(%3),(%4)\s*$)re",
        boundsAndCondition);
    add(KNDefines::FCCondTCPSpeed,
        R"re(^\s*FCCondTCPSpeed (%1),(%2),(%1),(%2),(%1),(%2),(%3),(%4)\s*$)re",
        boundsAndCondition);

    // The interrupt number and the trap are both names, separated by the exact text " WITH ".
    add(KNDefines::CONNECT, R"re(^\s*CONNECT (%1) WITH (%1)\s*$)re", {name});
    // The optional backslash switch and its comma are captured as one group, ahead of the signal,
    // the value and the interrupt number.
    add(KNDefines::ISignalDI, R"re(^\s*ISignalDI (\\%1,)?(%1),(%1),(%1)\s*$)re", {name});

    // %1 is a name and %2 is a real number, for the force-control instructions that mix the two.
    const QStringList nameAndNumber = {name, real};
    // A pose name is followed by the offset angle and the maximum rotation, both as real numbers.
    add(KNDefines::FCSupvOrient, R"re(^\s*FCSupvOrient (%1),(%2),(%2)\s*$)re", nameAndNumber);
    add(KNDefines::FCCondOrient, R"re(^\s*FCCondOrient (%1),(%2),(%2),(%1),(%2)\s*$)re",
        nameAndNumber);
    // The supervised-position instructions take two names each: the pose and the volume.
    add(KNDefines::FCSupvPosBox, R"re(^\s*FCSupvPosBox (%1),(%1)\s*$)re", {name});
    add(KNDefines::FCSupvPosSphere, R"re(^\s*FCSupvPosSphere (%1),(%1)\s*$)re", {name});
    add(KNDefines::FCSupvPosCylinder, R"re(^\s*FCSupvPosCylinder (%1),(%1)\s*$)re", {name});
    add(KNDefines::FCCondPosBox, R"re(^\s*FCCondPosBox (%1),(%1),(%1),(%2)\s*$)re",
        nameAndNumber);
    add(KNDefines::FCCondPosSphere, R"re(^\s*FCCondPosSphere (%1),(%1),(%1),(%2)\s*$)re",
        nameAndNumber);
    add(KNDefines::FCCondPosCylinder, R"re(^\s*FCCondPosCylinder (%1),(%1),(%1),(%2)\s*$)re",
        nameAndNumber);
    add(KNDefines::FCRefCircle, R"re(^\s*FCRefCircle (%1),(%2),(%2)\s*$)re", nameAndNumber);
    add(KNDefines::FCRefLine, R"re(^\s*FCRefLine (%1),(%2),(%2),(%1)\s*$)re", nameAndNumber);
    add(KNDefines::FCRefRot, R"re(^\s*FCRefRot (%1),(%2),(%2),(%1)\s*$)re", nameAndNumber);
    // The third fill is the integer atom, so the turn count must be an integer while the velocity
    // and radius may be reals.
    add(KNDefines::FCRefSpiral, R"re(^\s*FCRefSpiral (%1),(%2),(%2),(%3)\s*$)re",
        {name, real, whole});
    // The fill order is reversed here: %1 is real for the three reference values and %2 is a name
    // for amplitude and cycle.
    add(KNDefines::FCRefForce, R"re(^\s*FCRefForce (%1),(%1),(%1),(%2),(%2)\s*$)re",
        {real, name});
    add(KNDefines::FCRefTorque, R"re(^\s*FCRefTorque (%1),(%1),(%1),(%2),(%2)\s*$)re",
        {real, name});
    add(KNDefines::FCSupvTCPSpeed,
        R"re(^\s*FCSupvTCPSpeed (%1),(%2),(%1),(%2),(%1),(%2)\s*$)re", bounds);
    add(KNDefines::FCSupvReoriSpeed,
        R"re(^\s*FCSupvReoriSpeed (%1),(%2),(%1),(%2),(%1),(%2)\s*$)re", bounds);
    // All four fields, Kp, Ki, Kd and the matrix, are matched as names.
    add(KNDefines::FCSetSDPara, R"re(^\s*FCSetSDPara (%1),(%1),(%1),(%1)\s*$)re", {name});
    add(KNDefines::FCCalib, R"re(^\s*FCCalib (%1)\s*$)re", {name});
    // FCAct takes three names: tool, work object and frame.
    add(KNDefines::FCAct, R"re(^\s*FCAct (%1),(%1),(%1)\s*$)re", {name});

    // The pallet index is an integer with no range check; the 1 to 256 limit lives only in the
    // template's spin box.
    add(KNDefines::PalletEnd, R"re(^\s*PalletEnd (%1)\s*$)re", {whole});
    add(KNDefines::PalletReset, R"re(^\s*PalletReset (%1)\s*$)re", {whole});
    // The end anchor of XYLim stands inside its one group, with the list it closes.
    add(KNDefines::XYLim, R"re(^\s*XYLim\s*(%1))re",
        {QStringLiteral(R"re(%2,%2,%2,%2(?:,%2)*\s*$)re"), real});
    // The blank after the keyword is optional. An integer index is followed by six reals.
    add(KNDefines::Box, R"re(^\s*Box\s*(%1),(%2),(%2),(%2),(%2),(%2),(%2)\s*$)re",
        {whole, real});
    // The box index is an integer here and in BoxDef and InsideBox, which both need parentheses
    // with no blank before them.
    add(KNDefines::BoxClr, R"re(^\s*BoxClr\s*(%1)\s*$)re", {whole});
    add(KNDefines::BoxDef, R"re(^\s*BoxDef\((%1)\)\s*$)re", {whole});
    add(KNDefines::InsideBox, R"re(^\s*InsideBox\((%1)\)\s*$)re", {whole});
}
