#pragma once

#include <cstdint>

namespace crash {

// An exception code of the report, with the name and the description it prints.
struct ExceptionCode
{
    std::uint32_t code;
    const char *name;
    const char *description;
};

// Signals that no table entry describes (abort(), or a signal sent by a program) are
// reported with this base plus the signal number, e.g. SIGABRT as e0000006; the text is
// then the system's description of the signal. The base sets the "customer code" bit,
// so it never collides with a code of the table.
constexpr std::uint32_t UntabledSignalBase = 0xE0000000u;

// The table entry of a code; null for a code without one.
const ExceptionCode *findExceptionCode(std::uint32_t code);

// The code reported for a fatal signal with its si_code. A segmentation fault next to the
// stack pointer counts as a stack overflow.
std::uint32_t exceptionCodeFor(int signal, int siCode, bool nearStackPointer);

} // namespace crash
