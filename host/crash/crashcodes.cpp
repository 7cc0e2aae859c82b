/*
 * Maps fatal POSIX signals to Windows-style exception codes and finds the name and description the
 * report prints for a code. exceptionCodeFor handles signals sent by a program and stack overflows
 * first. It then scans SignalCodes in order, where each signal's specific si_code rows come before
 * its AnyCode catch-all. findExceptionCode turns the chosen code into its entry in Codes, and
 * returns null only for codes built from UntabledSignalBase, since every code in SignalCodes and
 * StackOverflow has an entry.
 */
#include "crash/crashcodes.h"

#include <csignal>

namespace crash {

namespace {

// Searched linearly by code, so row order does not matter, but each code must appear once or the
// later rows are never found.
const ExceptionCode Codes[] = {
    {0x80000002u, "DATATYPE_MISALIGNMENT", "线程视图在不支持对齐的硬件上读写未对齐的数据"},
    {0x80000003u, "BREAKPOINT", "遇到一个断点"},
    {0x80000004u, "SINGLE_STEP", "单步"},
    {0xC0000005u, "ACCESS_VIOLATION", "读写内存非法"},
    {0xC0000006u, "IN_PAGE_ERROR", "线程视图访问未加载的虚拟内存页或者不能加载的虚拟内存页"},
    {0xC0000008u, "INVALID_HANDLE", "句柄无效"},
    {0xC000001Du, "ILLEGAL_INSTRUCTION", "线程视图执行无效指令"},
    {0xC0000025u, "NONCONTINUABLE_EXCEPTION", "线程试图在一个不可继续执行的异常发生后继续执行"},
    {0xC0000026u, "INVALID_DISPOSITION", "异常处理程序给异常调度器返回了一个无效配置"},
    {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED", "数组访问越界"},
    {0xC000008Du, "FLT_DENORMAL_OPERAND", "浮点操作的一个操作数不正规，给定的浮点数无法表示"},
    {0xC000008Eu, "FLT_DIVIDE_BY_ZERO", "浮点数除0操作"},
    {0xC000008Fu, "FLT_INEXACT_RESULT", "浮点数操作的结果无法表示"},
    {0xC0000090u, "FLT_INVALID_OPERATION", "其他浮点数异常"},
    {0xC0000091u, "FLT_OVERFLOW", "浮点操作的指数超过了相应类型的最大值"},
    {0xC0000092u, "STACK_CHECK", "栈越界或者栈向下溢出"},
    {0xC0000093u, "FLT_UNDERFLOW", "浮点数操作的指数小于相应类型的最小值"},
    {0xC0000094u, "INT_DIVIDE_BY_ZERO", "整数除0异常"},
    {0xC0000095u, "INT_OVERFLOW", "整数操作越界"},
    {0xC0000096u, "PRIV_INSTRUCTION", "线程试图执行当前机器模式不支持的指令"},
    {0xC00000FDu, "STACK_OVERFLOW", "栈溢出"},
};

// A fault's si_code is always positive, so -1 never matches a real one; it only marks a catch-all
// row.
constexpr int AnyCode = -1;

struct SignalCode
{
    int signal;
    int siCode; // AnyCode: every other si_code of the signal
    std::uint32_t code;
};

// The first row matching signal and si_code wins.
const SignalCode SignalCodes[] = {
    {SIGSEGV, AnyCode, 0xC0000005u},
    {SIGFPE, FPE_INTDIV, 0xC0000094u},
    {SIGFPE, FPE_INTOVF, 0xC0000095u},
    {SIGFPE, FPE_FLTDIV, 0xC000008Eu},
    {SIGFPE, FPE_FLTOVF, 0xC0000091u},
    {SIGFPE, FPE_FLTUND, 0xC0000093u},
    {SIGFPE, FPE_FLTRES, 0xC000008Fu},
    {SIGFPE, FPE_FLTSUB, 0xC000008Cu},
    {SIGFPE, AnyCode, 0xC0000090u},
    {SIGILL, ILL_PRVOPC, 0xC0000096u},
    {SIGILL, ILL_PRVREG, 0xC0000096u},
    {SIGILL, ILL_BADSTK, 0xC0000092u},
    {SIGILL, AnyCode, 0xC000001Du},
    {SIGBUS, BUS_ADRALN, 0x80000002u},
    {SIGBUS, AnyCode, 0xC0000006u},
    {SIGTRAP, TRAP_TRACE, 0x80000004u},
    {SIGTRAP, AnyCode, 0x80000003u},
};

constexpr std::uint32_t StackOverflow = 0xC00000FDu;

} // namespace

const ExceptionCode *findExceptionCode(std::uint32_t code)
{
    for (const ExceptionCode &entry : Codes) {
        // The pointer refers to the static table and stays valid for the whole program.
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

std::uint32_t exceptionCodeFor(int signal, int siCode, bool nearStackPointer)
{
    // A signal sent by a program (kill, raise, abort) says nothing about the hardware
    // fault the table describes.
    const bool sent = siCode <= 0;
    // This check runs before the table, so it takes precedence over the SIGSEGV catch-all row.
    if (!sent && signal == SIGSEGV && nearStackPointer)
        return StackOverflow;
    // Example: SIGFPE with FPE_INTDIV gives C0000094, while SIGFPE with FPE_FLTINV has no row of
    // its own and falls to the AnyCode row, C0000090.
    for (const SignalCode &row : SignalCodes) {
        if (!sent && row.signal == signal && (row.siCode == siCode || row.siCode == AnyCode))
            return row.code;
    }
    // A sent signal matches no row. SIGABRT has no rows, so it always lands here: 0xE0000000 + 6 =
    // 0xE0000006.
    return UntabledSignalBase + std::uint32_t(signal);
}

} // namespace crash
