// The statement templates of the instructions: the text each instruction writes into a
// program, with its parameters as "$label#kind#arguments#flag$" fields (see compose and
// parseFields). Everything outside the fields is the statement syntax the controller
// executes, and the whole field texts are the keys of the value sets the statement builder
// and the parser exchange, so every character is kept as stored programs have it, odd
// spellings included ("fals", "FC_LANE_X", "fcsoherevol", the swapped-looking labels of
// CalcJoinT and CalcRobT). Only the labels the operator reads go through translation.

#include "language/keyconstants.h"
#include "language/kndefines.h"
#include "language/kngrammar.h"

namespace {

using Templates = QHash<QString, QString>;

// Puts each fill in place of its marker %1 .. %9 in one pass: a translated label that happens
// to hold a marker of its own is inserted as it is and never filled again.
QString filled(const char *format, const QStringList &fills = QStringList())
{
    // The format is decoded as UTF-8 so that unit texts such as "°/s" keep their degree sign.
    const QString text = QString::fromUtf8(format);
    QString result;
    result.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Maps the character after a percent sign to a fill index: '1' gives 0 and '9' gives 8.
        // Any other character, or the end of the text, gives an index outside 0 to 8, so that
        // percent sign is copied as it is.
        const int index = i + 1 < text.size() ? text.at(i + 1).unicode() - '1' : -1;
        // A marker with no matching fill stays in the text. For example, filled("a%2b", {"x"})
        // returns "a%2b", and a template built with no fills keeps every marker it has.
        if (c == QLatin1Char('%') && index >= 0 && index < 9 && index < fills.size()) {
            result += fills.at(index);
            // Skips the digit that was just replaced, so a fill is never scanned for markers.
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// Inserts under the instruction's template key. A second put for the same type replaces the first.
void put(Templates &templates, int type, const QString &text)
{
    templates.insert(KNGrammar::instructionTemplateKey(type), text);
}

// Field tails that many templates share.
const char *const ByteList = "#cmb#BYTE#true";
const char *const TextOrName = "#ce#STRING";
const char *const Position = "#spn#0#true";
const char *const DoubleList = "#cmb#DOUBLE#true";
const char *const CartList = "#cmb#FCCARTNUM,true#0";
// A double spin box from -999999.99 to 999999.99. It is used for the home axes and for the area
// limits.
const char *const Coordinate = "#dspn#-999999.99,999999.99#true";

// Speed, zone, tool and work object of the motion instructions.
QString motionTail()
{
    // SPEED and ZONE carry ",true" in their arguments, but TOOL and WOBJ do not. The last section
    // of all four fields is false.
    return filled("$%1#cmb#SPEED,true#false$,$%2#cmb#ZONE,true#false$,$%3#cmb#TOOL#false$,"
                  "$%4#cmb#WOBJ#false$",
                  {KNGrammar::tr("Speed:"), KNGrammar::tr("Zone:"), KNGrammar::tr("Tool:"),
                   KNGrammar::tr("Wobj:")});
}

// Target point, speed, trigger data, zone, tool and work object of the triggered motions.
QString triggerTail()
{
    // Unlike motionTail, this tail starts with the target point and adds the trigger-data field
    // between speed and zone.
    return filled("$%1#robtarget##false$,$%2#cmb#SPEED,true#false$,"
                  "$%3#cmb#TRIGGDATA,true#false$,$%4#cmb#ZONE,true#false$,"
                  "$%5#cmb#TOOL#false$,$%6#cmb#WOBJ#false$",
                  {KNGrammar::tr("Target point:"), KNGrammar::tr("Speed:"),
                   KNGrammar::tr("TriggData:"), KNGrammar::tr("Zone:"), KNGrammar::tr("Tool:"),
                   KNGrammar::tr("Wobj:")});
}

QString toolAndWobj()
{
    // Tool and work object with the last section set to true. It is shared by CRobT, CalcJoinT and
    // CalcRobT.
    return filled("$%1#cmb#TOOL#true$,$%2#cmb#WOBJ#true$",
                  {KNGrammar::tr("Tool:"), KNGrammar::tr("Wobj:")});
}

// Count, time-out and socket of the socket reads, in their parentheses.
QString socketReadArguments()
{
    // Includes the parentheses and the double quotes around the socket field, so callers append it
    // straight after the keyword. The count may be 1 to 1000 and the time-out 0 to 86400.
    return filled(R"t(($%1#spn#1,1000#$,$%2#spn#0,86400#$,"$%3#cmb#SOCKET#$"))t",
                  {KNGrammar::tr("Number of data(1-1000):"), KNGrammar::tr("Time out(s):"),
                   KNGrammar::tr("Socket:")});
}

// Minimum and maximum per axis, in the unit given; the flag places the captions.
QString bounds(const char *unit, bool captionLeft)
{
    // The flag becomes the literal text "true" or "false" in the last section of each of the six
    // fields.
    const QString flag = captionLeft ? QStringLiteral("true") : QStringLiteral("false");
    // Each of the two markers appears six times. For example, bounds("N", true) starts with
    // "$Xmin(N):#edt#p_double_ninf#true$" and ends with the Zmax field.
    return filled("$Xmin(%1):#edt#p_double_ninf#%2$,$Xmax(%1):#edt#p_double_pinf#%2$,"
                  "$Ymin(%1):#edt#p_double_ninf#%2$,$Ymax(%1):#edt#p_double_pinf#%2$,"
                  "$Zmin(%1):#edt#p_double_ninf#%2$,$Zmax(%1):#edt#p_double_pinf#%2$",
                  {QString::fromUtf8(unit), flag});
}

// Inside or outside, and the time-out, that end most force-control conditions.
QString conditionTail()
{
    // Starts with a comma because it is appended right after the last bounds field of the template
    // it ends.
    return filled(",$%1#cmb#true/false#0$,$%2#dspn#1.0,600.0#0$",
                  {KNGrammar::tr("Is inside:"), KNGrammar::tr("Time out(s):")});
}

// The three reference values in the unit given, then amplitude and cycle.
QString referenceFields(const char *unit)
{
    // The three reference labels Fx, Fy and Fz are not translated; only the unit is filled in
    // them. Amplitude and cycle draw their values from FCXYZNUM.
    return filled("$Fx(%1)#dspn#-9999#true$,$Fy(%1)#dspn#-9999#true$,$Fz(%1)#dspn#-9999#true$,"
                  "$%2#cmb#FCXYZNUM,true#0$,$%3#cmb#FCXYZNUM,true#0$",
                  {QString::fromUtf8(unit), KNGrammar::tr("Amplitude:"),
                   KNGrammar::tr("Cycle:")});
}

// The sub-fields of one composite field, each written "label" + tail, joined by "/".
QString subFields(const char *stem, const char *tail)
{
    // Always builds seven sub-fields. QString::arg puts the number in place of "%1" in the stem,
    // so "Val%1:" with tail "#cmb##true" gives
    // "Val1:#cmb##true/Val2:#cmb##true/…/Val7:#cmb##true".
    QStringList fields;
    for (int i = 1; i <= 7; ++i)
        fields.append(QString::fromUtf8(stem).arg(i) + QString::fromUtf8(tail));
    return fields.join(QLatin1Char('/'));
}

void motionTemplates(Templates &t)
{
    // These labels are translated once and shared by the motion templates below.
    const QString target = KNGrammar::tr("Target point:");
    const QString auxiliary = KNGrammar::tr("Auxiliary point:");
    // The same tail as MoveJ, but the point field's kind is jointtarget instead of robtarget.
    put(t, KNDefines::MoveAbsj,
        filled("MoveAbsJ $%1#jointtarget##false$,%2", {target, motionTail()}));
    put(t, KNDefines::MoveJ, filled("MoveJ $%1#robtarget##false$,%2", {target, motionTail()}));
    put(t, KNDefines::MoveL, filled("MoveL $%1#robtarget##false$,%2", {target, motionTail()}));
    // The auxiliary point comes before the target, matching the order of the two point groups in
    // the MoveC pattern.
    put(t, KNDefines::MoveC, filled("MoveC $%1#robtarget##false$,$%2#robtarget##false$,%3",
                                    {auxiliary, target, motionTail()}));
    // The two spiral fields accept -10000 to 10000 and sit between the points and the motion tail.
    put(t, KNDefines::MoveT,
        filled("MoveT $%1#robtarget##false$,$%2#robtarget##false$,"
               "$%3#dspn#-10000,10000#false$,$%4#dspn#-10000,10000#false$,%5",
               {auxiliary, target, KNGrammar::tr("Spiral parameters r(mm):"),
                KNGrammar::tr("Spiral parameters d(mm):"), motionTail()}));
    // A raw string keeps the backslashes of the \Stop and \PStop choices. The translated "NULL" is
    // filled in as the first choice, and no blank separates the keyword from the optional field.
    put(t, KNDefines::SearchL,
        filled(R"t(SearchL$%1#cmb#%2/\Stop/\PStop#$ $DI:#cmb#IO_DI#fals$,)t"
               "$%3#robtarget##false$,$%4#robtarget##false$,$%5#cmb#SPEED,true#false$,"
               "$%6#cmb#TOOL#false$,$%7#cmb#WOBJ#false$",
               {KNGrammar::tr("optionals:"), KNGrammar::tr("NULL"),
                KNGrammar::tr("Search point name:"), KNGrammar::tr("Target point name:"),
                KNGrammar::tr("Speed:"), KNGrammar::tr("Tools:"), KNGrammar::tr("Wobjs:")}));
}

void triggerTemplates(Templates &t)
{
    // No fills are given and the text has no markers, so the template is the format as written:
    // five bare fields with no kind.
    put(t, KNDefines::TriggIO, filled("TriggIO $triggdata$,$distance$$optional$,$io_signal$,"
                                      "$value$"));
    // TriggJ and TriggL share the whole field list from triggerTail; TriggC adds an auxiliary
    // point ahead of it.
    put(t, KNDefines::TriggJ, filled("TriggJ %1", {triggerTail()}));
    put(t, KNDefines::TriggL, filled("TriggL %1", {triggerTail()}));
    put(t, KNDefines::TriggC, filled("TriggC $%1#robtarget##false$,%2",
                                     {KNGrammar::tr("Auxiliary point:"), triggerTail()}));
}

void ioTemplates(Templates &t)
{
    // The value field offers false before true.
    put(t, KNDefines::SetDO,
        filled("SetDO $DO:#cmb#IO_NORMAL_DO,false#true$,$bool:#cmb#false/true#true$"));
    put(t, KNDefines::SetGO, filled("SetGO $GO:#cmb#IO_NORMAL_GO#true$,$value:#spn#0,9999#true$"));
    put(t, KNDefines::SetAO, filled("SetAO $AO:#cmb#IO_NORMAL_AO#true$,$value:#spn#0,10#true$"));
    // The \High check box is followed directly by the length field with no comma; the length may
    // be 0.001 to 2000 seconds.
    put(t, KNDefines::PulseDO,
        filled(R"t(PulseDO $\High#chb#true$$%1#dspn#0.001,2000#0$,$DO:#cmb#IO_NORMAL_DO#true$)t",
               {KNGrammar::tr("length(0.001s-2000s):")}));
    // The tails %5 and %6 alternate: the speed fields get -10000 to 10000 and the voltage fields
    // get 0 to 10. For example, "$%1%5$" becomes "$Speed_min:#dspn#-10000,10000#true$".
    put(t, KNDefines::OpenRefAO,
        filled("OpenRefAO $AO:#cmb#IO_NORMAL_AO#true$,$%1%5$,$%2%6$,$%3%5$,$%4%6$",
               {KNGrammar::tr("Speed_min:"), KNGrammar::tr("Voltage_min:"),
                KNGrammar::tr("Speed_max:"), KNGrammar::tr("Voltage_max:"),
                QStringLiteral("#dspn#-10000,10000#true"), QStringLiteral("#dspn#0,10#true")}));
    put(t, KNDefines::CloseRefAO, filled("CloseRefAO $AO:#cmb#IO_NORMAL_AO#true$"));
}

void memoryTemplates(Templates &t)
{
    // MemIn's index range is 0 to 255, while MemSw, MemOff and MemOn go up to 1023.
    put(t, KNDefines::MemIn, filled("MemIn($index:#spn#0,255#true$)"));
    put(t, KNDefines::MemSw, filled("MemSw($index:#spn#0,1023#true$)"));
    put(t, KNDefines::MemOff, filled("MemOff $index:#spn#0,1023#true$"));
    put(t, KNDefines::MemOn, filled("MemOn $index:#spn#0,1023#true$"));
    // The index may be 0 to 127 and the value 0 to 255.
    put(t, KNDefines::MemOut, filled("MemOut $index:#spn#0,127#true$,$val:#spn#0,255#true$"));
}

void advancedMotionTemplates(Templates &t)
{
    // A template with no parameters; filled returns the text unchanged.
    put(t, KNDefines::StopMove, filled("StopMove"));
    put(t, KNDefines::StartMove, filled("StartMove"));
    put(t, KNDefines::StorePath, filled("StorePath"));
    put(t, KNDefines::RestoPath, filled("RestoPath"));
    // Both spin boxes run from 0 to 100, with the last section false.
    put(t, KNDefines::AccSet, filled("AccSet $%1#spn#0,100#false$,$%2#spn#0,100#false$",
                                     {KNGrammar::tr("Max acc:"), KNGrammar::tr("Max ramp:")}));
    // The switch and value fields are bare and have no comma between them.
    put(t, KNDefines::MotionSup, filled("MotionSup $Switch$$Value$"));
    put(t, KNDefines::WaitSyncTask, filled("WaitSyncTask $sync_id$,$task_list$$timeout$"));
    put(t, KNDefines::StartVelkanConnect, filled("StartVelkanConnect $timeout$"));
}

void networkTemplates(Templates &t)
{
    const QString socket = KNGrammar::tr("Socket:");
    // The IP, port and name fields are bare labels with no kind. The name sits inside double
    // quotes, as the SocketCreate pattern requires.
    put(t, KNDefines::SocketCreate,
        filled(R"t(SocketCreate($%1$,$%2$,"$%3$"))t",
               {KNGrammar::tr("IP:"), KNGrammar::tr("Port:"), KNGrammar::tr("Name:")}));
    put(t, KNDefines::SocketClose, filled(R"t(SocketClose("$%1#cmb#SOCKET#$"))t", {socket}));
    // socketReadArguments brings its own parentheses, so none is written after the keyword.
    put(t, KNDefines::SocketReadBit, filled("SocketReadBit%1", {socketReadArguments()}));
    // The byte field's arguments name BYTE and p_INT, and neither field has a last section.
    put(t, KNDefines::SocketSendByte,
        filled(R"t(SocketSendByte($%1#ce#BYTE,p_INT$,"$%2#cmb#SOCKET$"))t",
               {KNGrammar::tr("Byte:"), socket}));
    put(t, KNDefines::SocketReadInt, filled("SocketReadInt%1", {socketReadArguments()}));
    put(t, KNDefines::SocketReadDouble, filled("SocketReadDouble%1", {socketReadArguments()}));
    put(t, KNDefines::SocketReadString,
        filled(R"t(SocketReadString($%1#spn#0,86400#$,"$%2#cmb#SOCKET#$"))t",
               {KNGrammar::tr("Time out(s):"), socket}));
    put(t, KNDefines::SocketSendString,
        filled(R"t(SocketSendString("$%1#edt$","$%2#cmb#SOCKET$"))t",
               {KNGrammar::tr("String:"), socket}));
}

// Every instruction in the Bit group except BitClear and BitSet gives its byte fields the ByteList
// tail.
void bitTemplates(Templates &t)
{
    const QString byte = KNGrammar::tr("Byte:");
    const QString index = KNGrammar::tr("Byte index:");
    const QString list = QString::fromLatin1(ByteList);
    const QStringList pair = {KNGrammar::tr("Byte1:"), KNGrammar::tr("Byte2:"), list};
    // Applied to "$%1%3$,$%2#spn#1,8#true$", the list gives a byte drop-down and an index spin box
    // from 1 to 8.
    const QStringList shift = {byte, index, list};
    // The field names are bare and have no kind.
    put(t, KNDefines::BitClear, filled("BitClear $byte_name_1$,$index$"));
    put(t, KNDefines::BitSet, filled("BitSet $byte_name_1$,$index$"));
    put(t, KNDefines::BitAnd, filled("BitAnd($%1%3$,$%2%3$)", pair));
    put(t, KNDefines::BitCheck, filled("BitCheck($%1%3$,$%2#spn#1,8#true$)", shift));
    put(t, KNDefines::BitLSh, filled("BitLSh($%1%3$,$%2#spn#1,8#true$)", shift));
    put(t, KNDefines::BitNeg, filled("BitNeg($%1%2$)", {byte, list}));
    put(t, KNDefines::BitOr, filled("BitOr($%1%3$,$%2%3$)", pair));
    put(t, KNDefines::BitRSh, filled("BitRSh($%1%3$,$%2#spn#1,8#true$)", shift));
    put(t, KNDefines::BitXOr, filled("BitXOr($%1%3$,$%2%3$)", pair));
    // %4 (the byte list) follows the byte label. The transform field then offers the translated
    // "NULL" followed by \Hex, \Okt, \Bin and \Char, with no comma before it.
    put(t, KNDefines::ByteToStr,
        filled(R"t(ByteToStr($%1%4$$%2#cmb#%3/\Hex/\Okt/\Bin/\Char$))t",
               {byte, KNGrammar::tr("Transform type:"), KNGrammar::tr("NULL"), list}));
}

void stringTemplates(Templates &t)
{
    // The "\n" breaks the label over two lines.
    const QString pos = KNGrammar::tr("Pos:");
    const QString range = KNGrammar::tr("Range\nstring:");
    const QString text = QString::fromLatin1(TextOrName);
    const QString position = QString::fromLatin1(Position);
    // %4 gives the string fields their STRING editor and %5 gives the position field a spin box.
    // The \NotInSet check box starts unchecked.
    put(t, KNDefines::StrFind,
        filled(R"t(StrFind($%1%4$,$%2%5$,$%3%4$$\NotInSet#chb#false$))t",
               {KNGrammar::tr("String to\nfind:"), pos, range, text, position}));
    // The STRING tail is written out here with an empty last section, rather than taken from
    // TextOrName.
    put(t, KNDefines::StrLen, filled("StrLen($%1#ce#STRING#$)", {KNGrammar::tr("String:")}));
    put(t, KNDefines::StrMap,
        filled("StrMap($%1%4$,$%2%4$,$%3%4$)",
               {KNGrammar::tr("String to\nbackup:"), KNGrammar::tr("From map\nstring:"),
                KNGrammar::tr("To map\nstring:"), text}));
    put(t, KNDefines::StrMatch,
        filled("StrMatch($%1%4$,$%2%5$,$%3%4$)",
               {KNGrammar::tr("String to\nsearch:"), pos, KNGrammar::tr("String to\nmatch:"),
                text, position}));
    put(t, KNDefines::StrMemb, filled("StrMemb($%1%4$,$%2%5$,$%3%4$)",
                                      {KNGrammar::tr("String to\ncheck:"), pos, range, text,
                                       position}));
    put(t, KNDefines::StrOrder,
        filled("StrOrder($%1%3$,$%2%3$)",
               {KNGrammar::tr("String 1:"), KNGrammar::tr("String 2:"), text}));
    put(t, KNDefines::StrPart,
        filled("StrPart($%1%4$,$%2%5$,$%3%5$)",
               {KNGrammar::tr("String to\ncut:"), pos, KNGrammar::tr("str length:"), text,
                position}));
    // Compared with StrFind, the markers are reordered: %3 is the string tail and %4 is the
    // translated "NULL" choice.
    put(t, KNDefines::StrToByte,
        filled(R"t(StrToByte($%1%3$$%2#cmb#%4/\Hex/\Okt/\Bin/\Char$))t",
               {KNGrammar::tr("String:"), KNGrammar::tr("Transform type:"), text,
                KNGrammar::tr("NULL")}));
}

void functionTemplates(Templates &t)
{
    // toolAndWobj brings the comma between the two fields.
    put(t, KNDefines::CRobT, filled("CRobT(%1)", {toolAndWobj()}));
    put(t, KNDefines::CalcJoinT,
        filled("CalcJoinT($jointarget:#cmb#ROBTARGET#true$,%1)", {toolAndWobj()}));
    put(t, KNDefines::CalcRobT,
        filled("CalcRobT($robtarget:#cmb#JOINTTARGET#true$,%1)", {toolAndWobj()}));
    // Print gets empty parentheses and no fields.
    put(t, KNDefines::Print, filled("Print()"));
    put(t, KNDefines::TestAndSet, filled("TestAndSet($TestAndSet#cmb#BOOL#true$)"));
    put(t, KNDefines::FCLoadID, filled("FCLoadID($FCLoadID#cmb#LOAD#true$)"));
}

// The colon after the clock label is not part of the translated text.
void clockTemplates(Templates &t)
{
    // Only the word is translated; each template adds the colon after %1.
    const QStringList clock = {KNGrammar::tr("Clock")};
    // Only ClkStart's clock list carries ",true".
    put(t, KNDefines::ClkStart, filled("ClkStart $%1:#cmb#CLOCK,true#true$", clock));
    put(t, KNDefines::ClkStop, filled("ClkStop $%1:#cmb#CLOCK#true$", clock));
    put(t, KNDefines::ClkRead, filled("ClkRead($%1:#cmb#CLOCK#true$)", clock));
    put(t, KNDefines::ClkReset, filled("ClkReset $%1:#cmb#CLOCK#true$", clock));
}

void interruptTemplates(Templates &t)
{
    const QString number = KNGrammar::tr("Interrupt num:");
    // The text " WITH " between the two fields must match the CONNECT pattern.
    put(t, KNDefines::CONNECT, filled("CONNECT $%1#cmb#INTNUM,true#$ WITH $%2#cmb#TRAP#$",
                                      {number, KNGrammar::tr("Trap:")}));
    // The optional choice is written straight before the DI field, with no comma between them.
    put(t, KNDefines::ISignalDI,
        filled("ISignalDI $%1#cmb#End/Single/SingleSafe$$DI:#cmb#IO_NORMAL_DI$,"
               "$%2#cmb#0/1$,$%3#cmb#INTNUM#$",
               {KNGrammar::tr("Optional:"), KNGrammar::tr("DI value:"), number}));
    put(t, KNDefines::IDisable, filled("IDisable"));
    put(t, KNDefines::IEnable, filled("IEnable"));
}

void typeCastTemplates(Templates &t)
{
    // %1 (the translated "Type:") is used only by the two Euler conversions. DoubleToStr uses only
    // %2.
    const QStringList type = {KNGrammar::tr("Type:"), QString::fromLatin1(DoubleList)};
    // These five labels are written directly and are not translated.
    put(t, KNDefines::DecToHex, filled("DecToHex($Dec:#ce#STRING,p_INT$)"));
    put(t, KNDefines::HexToDec, filled("HexToDec($Hex:#ce#STRING,p_hex$)"));
    put(t, KNDefines::IntToStr, filled("IntToStr($index:#ce#INT,p_INT$)"));
    put(t, KNDefines::IntToByte, filled("IntToByte($index:#ce#INT,p_INT$)"));
    put(t, KNDefines::DoubleToByte, filled("DoubleToByte($Double:#ce#DOUBLE,p_DOUBLE$)"));
    put(t, KNDefines::DoubleToStr, filled("DoubleToStr($Double:%2$,$decimals:#spn#0,15#true$)",
                                          type));
    // The order of the angle and quaternion fields follows the statement, with the eight fields
    // matching the eight names of its pattern.
    put(t, KNDefines::EulerToQuaternion,
        filled("EulerToQuaternion($%1#cmb#XYZ/ZYX#true$,$A:%2$,$B:%2$,$C:%2$,$Q1:%2$,$Q2:%2$,"
               "$Q3:%2$,$Q4:%2$)",
               type));
    put(t, KNDefines::QuaternionToEuler,
        filled("QuaternionToEuler($%1#cmb#XYZ/ZYX#true$,$Q1:%2$,$Q2:%2$,$Q3:%2$,$Q4:%2$,$A:%2$,"
               "$B:%2$,$C:%2$)",
               type));
}

void forceSupervisionTemplates(Templates &t)
{
    const QStringList orient = {KNGrammar::tr("Offset angle:"),
                                KNGrammar::tr("Maximum rotation:")};
    // The captions sit on the left, and the unit is newtons.
    put(t, KNDefines::FCSupvForce, filled("FCSupvForce %1", {bounds("N", true)}));
    put(t, KNDefines::FCSupvTorque, filled("FCSupvTorque %1", {bounds("Nm", true)}));
    put(t, KNDefines::FCSupvPosBox,
        filled("FCSupvPosBox $pose:#cmb#POSE,true#0$,$fcboxval:#cmb#FCBOXVOL,true#0$"));
    put(t, KNDefines::FCSupvPosSphere,
        filled("FCSupvPosSphere $pose:#cmb#POSE,true#0$,$fcsoherevol:#cmb#FCSPHEREVOL,true#0$"));
    put(t, KNDefines::FCSupvPosCylinder,
        filled("FCSupvPosCylinder $pose:#cmb#POSE,true#0$,"
               "$fccylindervol:#cmb#FCCYLINDERVOL,true#0$"));
    // Both angle fields use a double spin box marked -9999, and the last section is 0.
    put(t, KNDefines::FCSupvOrient,
        filled("FCSupvOrient $pose:#cmb#POSE,true#0$,$%1#dspn#-9999#0$,$%2#dspn#-9999#0$",
               orient));
    // Differs from the other bounds calls: the captions are not on the left.
    put(t, KNDefines::FCSupvTCPSpeed, filled("FCSupvTCPSpeed %1", {bounds("mm/s", false)}));
    // The degree sign reaches the label because both bounds and filled decode UTF-8.
    put(t, KNDefines::FCSupvReoriSpeed, filled("FCSupvReoriSpeed %1", {bounds("°/s", true)}));
}

void forceReferenceTemplates(Templates &t)
{
    const QString single = KNGrammar::tr("Is single:");
    put(t, KNDefines::FCCalib, filled("FCCalib $load:#cmb#LOAD#true$"));
    // The frame field offers two values and has 0 as its last section.
    put(t, KNDefines::FCAct, filled("FCAct $tool:#cmb#TOOL#true$,$wobj:#cmb#WOBJ#true$,"
                                    "$fcframe:#cmb#FCFRAME_TOOL/FCFRAME_WOBJ#0$"));
    put(t, KNDefines::FCDeact, filled("FCDeact"));
    // Offers three planes, followed by the speed and radius as double spin boxes.
    put(t, KNDefines::FCRefCircle,
        filled("FCRefCircle $%1#cmb#FCPLANE_XY/FCPLANE_XZ/FCPLANE_YZ#true$,"
               "$%2#dspn#-9999#true$,$%3#dspn#-9999#true$",
               {KNGrammar::tr("Plane:"), KNGrammar::tr("Speed:"), KNGrammar::tr("Radius:")}));
    // The line fields have no last section, unlike FCRefCircle's.
    put(t, KNDefines::FCRefLine,
        filled("FCRefLine $%1#cmb#FC_LANE_X/FC_LANE_Y/FC_LANE_Z$,$%2#dspn#-9999$,"
               "$%3#dspn#-9999$,$%4#cmb#false/true$",
               {KNGrammar::tr("Line type:"), KNGrammar::tr("Max speed(mm/s):"),
                KNGrammar::tr("Distance(mm):"), single}));
    put(t, KNDefines::FCRefRot,
        filled("FCRefRot $%1#cmb#FC_LANE_X/FC_LANE_Y/FC_LANE_Z$,$%2#dspn#-9999$,"
               "$%3#dspn#-9999$,$%4#cmb#false/true$",
               {KNGrammar::tr("Direction:"), KNGrammar::tr("Max speed(°/s):"),
                KNGrammar::tr("Distance(°):"), single}));
    // The turn count uses an integer spin box, matching the integer atom in the FCRefSpiral
    // pattern.
    put(t, KNDefines::FCRefSpiral,
        filled("FCRefSpiral $%1#cmb#FCPLANE_XY/FCPLANE_XZ/FCPLANE_YZ#$,$%2#dspn#-9999#$,"
               "$%3#dspn#-9999#$,$%4#spn#-9999#$",
               {KNGrammar::tr("Plane type:"), KNGrammar::tr("Spin velocity(°/s):"),
                KNGrammar::tr("Max radius(mm):"), KNGrammar::tr("Turn num:")}));
    put(t, KNDefines::FCRefForce, filled("FCRefForce %1", {referenceFields("N")}));
    put(t, KNDefines::FCRefTorque, filled("FCRefTorque %1", {referenceFields("Nm")}));
    put(t, KNDefines::FCRefStart, filled("FCRefStart"));
    put(t, KNDefines::FCRefStop, filled("FCRefStop"));
    // The same CartList tail serves all four fields, and the translated matrix label comes last.
    put(t, KNDefines::FCSetSDPara, filled("FCSetSDPara $Kp:%2$,$Ki:%2$,$Kd:%2$,$%1%2$",
                                          {KNGrammar::tr("Matrix:"),
                                           QString::fromLatin1(CartList)}));
}

// The torque condition's bounds carry the force unit, as stored programs have them.
void forceConditionTemplates(Templates &t)
{
    // The condition tail follows the bounds directly, because conditionTail begins with its own
    // comma.
    put(t, KNDefines::FCCondForce,
        filled("FCCondForce %1%2", {bounds("N", true), conditionTail()}));
    // conditionTail is appended after the volume field.
    put(t, KNDefines::FCCondPosBox,
        filled("FCCondPosBox $pose:#cmb#POSE,true#0$,$fcboxval:#cmb#FCBOXVOL,true#0$%1",
               {conditionTail()}));
    put(t, KNDefines::FCCondPosCylinder,
        filled("FCCondPosCylinder $pose:#cmb#POSE,true#0$,"
               "$fccylindervol:#cmb#FCCYLINDERVOL,true#0$%1",
               {conditionTail()}));
    put(t, KNDefines::FCCondPosSphere,
        filled("FCCondPosSphere $pose:#cmb#POSE,true#0$,$fcsoherevol:#cmb#FCSPHEREVOL,true#0$%1",
               {conditionTail()}));
    put(t, KNDefines::FCCondReoriSpeed,
        filled("FCCondReoriSpeed %1%2", {bounds("°/s", true), conditionTail()}));
    // Builds its own inside and time-out fields instead of using conditionTail, and every field's
    // last section is "v".
    put(t, KNDefines::FCCondOrient,
        filled("FCCondOrient $Pose:#cmb#POSE,true#v$,$%1#dspn#-9999#v$,$%2#dspn#-9999#v$,"
               "$%3#cmb#true/false#v$,$%4#dspn#1.0,600.0#v$",
               {KNGrammar::tr("Offset angle:"), KNGrammar::tr("Maximum rotation:"),
                KNGrammar::tr("Is inside:"), KNGrammar::tr("Time out(s):")}));
    // The bounds are in mm/s, with the captions not on the left.
    put(t, KNDefines::FCCondTCPSpeed,
        filled("FCCondTCPSpeed %1%2", {bounds("mm/s", false), conditionTail()}));
    put(t, KNDefines::FCCondTorque,
        filled("FCCondTorque %1%2", {bounds("N", true), conditionTail()}));
    // Has no fields.
    put(t, KNDefines::FCCondWaitW, filled("FCCondWaitW"));
}

void conveyorTemplates(Templates &t)
{
    // Shared labels: entry 0 is the conveyor and entry 1 the work object.
    const QStringList unit = {KNGrammar::tr("Conveyor:"), KNGrammar::tr("WobJ:")};
    put(t, KNDefines::WaitWObj,
        filled("WaitWObj $%1#cmb#Conveyor#false$,$%2#cmb#MoveableWobj#false$", unit));
    put(t, KNDefines::DropWObj,
        filled("DropWObj $%1#cmb#Conveyor#false$,$%2#cmb#MoveableWobj#false$", unit));
    // Only %1 appears, so the work-object label in the second fill is not used.
    put(t, KNDefines::ActUnit, filled("ActUnit $%1#cmb#Conveyor#false$", unit));
    put(t, KNDefines::DeactUnit, filled("DeactUnit $%1#cmb#Conveyor#false$", unit));
    // The state field offers on and off.
    put(t, KNDefines::ConfL, filled("ConfL $%1#cmb#on/off$", {KNGrammar::tr("State:")}));
    // Only the work-object label is passed, so it becomes %1.
    put(t, KNDefines::WobjAngle,
        filled("WobjAngle($%1#cmb#MoveableWobj#false$)", {unit.at(1)}));
    put(t, KNDefines::WobjIdentifier,
        filled("WobjIdentifier($%1#cmb#MoveableWobj#false$)", {unit.at(1)}));
}

// HomeSet and Hordr hold all their values in one field of sub-fields joined by "/".
void homeTemplates(Templates &t)
{
    // One field holds an Axis check box and then seven sub-fields, giving
    // "$Axis#chb#false,true/axis_val1:#dspn#-999999.99,999999.99#true/…/axis_val7:…$".
    put(t, KNDefines::HomeSet, filled("HomeSet$Axis#chb#false,true/%1$",
                                      {subFields("axis_val%1:", Coordinate)}));
    // The seven sub-fields are drop-downs with no value list named.
    put(t, KNDefines::Hordr,
        filled("Hordr$Axis#chb#false,true/%1$", {subFields("Val%1:", "#cmb##true")}));
    put(t, KNDefines::HomeDef, filled("HomeDef"));
    put(t, KNDefines::HomeClr, filled("HomeClr"));
    put(t, KNDefines::Home, filled("Home"));
    // The index spin box runs from 1 to 7 in both HomeSetAt and HordrAt.
    put(t, KNDefines::HomeSetAt, filled("HomeSetAt($HomeSetAt:#spn#1,7#true$)"));
    put(t, KNDefines::HordrAt, filled("HordrAt($HordrAt:#spn#1,7#true$)"));
}

void areaTemplates(Templates &t)
{
    // A one-entry list, so every %1 in the area templates becomes the Coordinate tail.
    const QStringList limit = {QString::fromLatin1(Coordinate)};
    // The pallet index spin box runs from 1 to 256.
    put(t, KNDefines::PalletEnd, filled("PalletEnd $pallet_index(1~256):#spn#1,256#true$"));
    put(t, KNDefines::PalletReset, filled("PalletReset $pallet_index(1~256):#spn#1,256#true$"));
    // One field holds the four required limits, then a z check box, then z_min and z_max, all
    // joined by "/".
    put(t, KNDefines::XYLim, filled("XYLim $x_min:%1/x_max:%1/y_min:%1/y_max:%1/"
                                    "z:#chb#false,true/z_min:%1/z_max:%1$",
                                    limit));
    put(t, KNDefines::XYLimClr, filled("XYLimClr"));
    put(t, KNDefines::XYLimDef, filled("XYLimDef()"));
    // The box index runs from 1 to 15, followed by six coordinate fields.
    put(t, KNDefines::Box, filled("Box $index:#spn#1,15#true$,$x_min:%1$,$x_max:%1$,"
                                  "$y_min:%1$,$y_max:%1$,$z_min:%1$,$z_max:%1$",
                                  limit));
    put(t, KNDefines::BoxClr, filled("BoxClr $index:#spn#1,15#true$"));
    put(t, KNDefines::BoxDef, filled("BoxDef($index:#spn#1,15#true$)"));
    put(t, KNDefines::InsideBox, filled("InsideBox($index:#spn#1,15#true$)"));
}

} // namespace

// PlayBack and the instructions in no group have no template.
void KNGrammar::initInstructionTemplates()
{
    // Adds the point-expression templates for Offs and RelTool under "s_" keys. Their fields are
    // bare labels.
    templates.insert(QStringLiteral("s_") + KEY_OFFS, QStringLiteral("Offs($name$,$x$,$y$,$z$)"));
    templates.insert(QStringLiteral("s_") + KEY_RELTOOL,
                     QStringLiteral("RelTool($name$,$1$,$2$,$3$,$4$,$5$,$6$)"));
    // Each helper translates its labels at this call, so the templates keep the language that was
    // installed when initInstructionTemplates ran.
    motionTemplates(templates);
    triggerTemplates(templates);
    ioTemplates(templates);
    memoryTemplates(templates);
    advancedMotionTemplates(templates);
    networkTemplates(templates);
    bitTemplates(templates);
    stringTemplates(templates);
    functionTemplates(templates);
    clockTemplates(templates);
    interruptTemplates(templates);
    typeCastTemplates(templates);
    forceSupervisionTemplates(templates);
    forceReferenceTemplates(templates);
    forceConditionTemplates(templates);
    conveyorTemplates(templates);
    homeTemplates(templates);
    areaTemplates(templates);
}
