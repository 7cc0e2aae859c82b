/*
 * Declares the language's enumerations as meta-object enums of a gadget class, so that KNGrammar
 * can read their keys and values at run time into lookup tables. Each enumeration is looked up by
 * its own name as text ("DataType", "InstructionType", "ScopeType", "StorageType", "FuncType"). A
 * name that is not found yields an empty key list, an empty key or -1.
 */
#ifndef PLOVA_LANGUAGE_KNDEFINES_H
#define PLOVA_LANGUAGE_KNDEFINES_H

#include "language/languageglobal.h"

#include <QObject>

// The vocabulary of the robot language. The key texts are not only names: they are the
// keywords of the program text, the type names (in lower case) and the stems of the grammar's
// pattern and template keys, so they are declared to the meta-object system and read back as
// text at run time (see KNGrammar::enumKey and KNGrammar::enumValue). Values cross interfaces
// as plain integers.
class PLOVA_LANGUAGE_EXPORT KNDefines
{
    // Gives the class a staticMetaObject without making it a QObject; enumTable walks that
    // object's enumerators, so an enum without Q_ENUM is not seen there.
    Q_GADGET

public:
    enum DataType {
        // NONE must stay declared first because KNGrammar builds its type-name list by skipping
        // the first key. enumValue answers -1 for an unknown key, so dataTypeFromName("foo") looks
        // up "FOO", finds nothing and gives -1, the same as NONE.
        NONE = -1,
        // The types from INT onward keep declaration order, with values counting up from 0. The
        // grammar's lower-cased dataTypes list, without NONE, therefore holds each type at the
        // index of its value: dataTypes.at(5) is "robtarget" for ROBTARGET = 5.
        INT = 0,
        BYTE = 1,
        DOUBLE = 2,
        BOOL = 3,
        STRING = 4,
        ROBTARGET = 5,
        JOINTTARGET = 6,
        POSE = 7,
        SPEED = 8,
        ZONE = 9,
        LOAD = 10,
        TOOL = 11,
        WOBJ = 12,
        FCBOXVOL = 13,
        FCSPHEREVOL = 14,
        FCCYLINDERVOL = 15,
        FCXYZNUM = 16,
        FCCARTNUM = 17,
        TRIGGDATA = 18,
        CLOCK = 19,
        INTNUM = 20,
        SYNCIDENT = 21,
        TASKS = 22
    };
    Q_ENUM(DataType)

    // Groups under which the statement builder offers instructions ("PETECTION" is the
    // spelling that stored data uses).
    enum InsGroup {
        INS_GROUP_MOTION = 0,
        INS_GROUP_TRIGGER = 1,
        INS_GROUP_IO = 2,
        INS_GROUP_MEMIO = 3,
        INS_GROUP_MOTION_ADV = 4,
        INS_GROUP_NETWORK = 5,
        INS_GROUP_BIT = 6,
        INS_GROUP_STRING = 7,
        INS_GROUP_MATH = 8,
        INS_GROUP_LOGIC = 9,
        INS_GROUP_FUNCTION = 10,
        INS_GROUP_ELEMENT = 11,
        INS_GROUP_CLOCK = 12,
        INS_GROUP_INTERRUPTS = 13,
        INS_GROUP_TYPE_CAST = 14,
        INS_GROUP_FORCE_CONTROL = 15,
        INS_GROUP_CONVEYOR = 16,
        INS_GROUP_PLAYBACK = 17,
        INS_GROUP_HOME = 18,
        INS_GROUP_PALLET = 19,
        INS_GROUP_SAFE_AREA = 20,
        INS_GROUP_PETECTION_AREA = 21
    };
    Q_ENUM(InsGroup)

    // Each key is also the instruction's keyword in program text ("MoveAbsj" here, while the
    // statement written into programs says "MoveAbsJ"; matching is case-insensitive).
    enum InstructionType {
        // Each key also names grammar table entries after "s_", "c_" or "p_" (MoveL gives
        // "s_MoveL", "c_MoveL", "p_MoveL"), so renaming a key changes which template and patterns
        // the instruction finds. A value without a key gets the bare prefix.
        MoveAbsj = 0,
        MoveJ = 1,
        MoveL = 2,
        MoveC = 3,
        MoveT = 4,
        SearchL = 5,
        MotionSup = 6,
        SetDO = 7,
        SetGO = 8,
        PulseDO = 9,
        MATH = 10,
        IF = 11,
        WHILE = 12,
        IF_ELSE = 13,
        ELSE = 14,
        WAIT = 15,
        WAITUNTIL = 16,
        CONTINUE = 17,
        PAUSE = 18,
        BREAK = 19,
        EXIT = 20,
        // The analyser records the sockets that statements of this kind create, under a branch
        // named by this key.
        SocketCreate = 21,
        SOCKET_CREATE_IP = 22,
        SocketClose = 23,
        SocketReadBit = 24,
        SocketSendByte = 25,
        SocketReadInt = 26,
        SOCKET_SEND_INT = 27,
        SocketReadString = 28,
        SocketSendString = 29,
        SocketReadDouble = 30,
        TriggIO = 31,
        TriggJ = 32,
        TriggL = 33,
        TriggC = 34,
        ClkStart = 35,
        ClkStop = 36,
        ClkRead = 37,
        ClkReset = 38,
        WaitWObj = 39,
        DropWObj = 40,
        ActUnit = 41,
        DeactUnit = 42,
        ConfL = 43,
        WobjAngle = 44,
        WobjIdentifier = 45,
        CONNECT = 46,
        ISignalDI = 47,
        IDisable = 48,
        IEnable = 49,
        RETURN = 50,
        StopMove = 51,
        StartMove = 52,
        StorePath = 53,
        RestoPath = 54,
        AccSet = 55,
        WaitSyncTask = 56,
        StartVelkanConnect = 57,
        FCSupvForce = 58,
        FCSupvTorque = 59,
        FCSupvPosBox = 60,
        FCSupvPosSphere = 61,
        FCSupvPosCylinder = 62,
        FCSupvOrient = 63,
        FCSupvTCPSpeed = 64,
        FCSupvReoriSpeed = 65,
        FCCalib = 66,
        FCAct = 67,
        FCDeact = 68,
        FCRefCircle = 69,
        FCRefLine = 70,
        FCRefRot = 71,
        FCRefSpiral = 72,
        FCRefForce = 73,
        FCRefTorque = 74,
        FCRefStart = 75,
        FCRefStop = 76,
        FCSetSDPara = 77,
        FCCondForce = 78,
        FCCondPosBox = 79,
        FCCondPosCylinder = 80,
        FCCondPosSphere = 81,
        FCCondReoriSpeed = 82,
        FCCondOrient = 83,
        FCCondTCPSpeed = 84,
        FCCondTorque = 85,
        FCCondWaitW = 86,
        BitClear = 87,
        BitSet = 88,
        BitAnd = 89,
        BitCheck = 90,
        BitLSh = 91,
        BitNeg = 92,
        BitOr = 93,
        BitRSh = 94,
        BitXOr = 95,
        ByteToStr = 96,
        StrFind = 97,
        StrLen = 98,
        StrMap = 99,
        StrMatch = 100,
        StrMemb = 101,
        StrOrder = 102,
        StrPart = 103,
        StrToByte = 104,
        CRobT = 105,
        CalcJoinT = 106,
        CalcRobT = 107,
        Print = 108,
        TestAndSet = 109,
        FCLoadID = 110,
        DecToHex = 111,
        HexToDec = 112,
        IntToStr = 113,
        IntToByte = 114,
        DoubleToByte = 115,
        DoubleToStr = 116,
        EulerToQuaternion = 117,
        QuaternionToEuler = 118,
        MemIn = 119,
        MemSw = 120,
        MemOff = 121,
        MemOn = 122,
        MemOut = 123,
        HomeSet = 124,
        Hordr = 125,
        HomeDef = 126,
        HomeClr = 127,
        Home = 128,
        HomeSetAt = 129,
        HordrAt = 130,
        PalletEnd = 131,
        PalletReset = 132,
        XYLim = 133,
        XYLimClr = 134,
        XYLimDef = 135,
        Box = 136,
        BoxClr = 137,
        BoxDef = 138,
        InsideBox = 139,
        SetAO = 140,
        OpenRefAO = 141,
        CloseRefAO = 142,
        PlayBack = 143
    };
    Q_ENUM(InstructionType)

    enum ScopeType {
        // These keys name the scope branches of the analyser's record (var.GLOBAL, func.LOCAL) and
        // are joined into pattern alternatives.
        GLOBAL = 0,
        LOCAL = 1
    };
    Q_ENUM(ScopeType)

    enum StorageType {
        // Joined into pattern alternatives, like the scope keys.
        VAR = 0,
        PERS = 1,
        CONST = 2
    };
    Q_ENUM(StorageType)

    enum FuncType {
        // The routine kinds also form routine ends as "END" followed by the key (ENDPROC,
        // ENDTRAP). funcTypeFromName finds a value only for text written exactly as the key.
        PROC = 0,
        TRAP = 1
    };
    Q_ENUM(FuncType)
};

#endif
