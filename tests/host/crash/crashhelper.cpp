// A program that crashes on command, so that the tests can read the report it leaves.
// Every crashing function is kept whole (noipa), so that its name shows in the stack.

#include "crash/crashreport.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>

void crashWithoutLineInfo(); // built without debug information

volatile int g_zero = 0;

__attribute__((noipa)) void crashByNullPointer()
{
    volatile int *nowhere = nullptr;
    *nowhere = 1;
}

__attribute__((noipa)) int crashByIntegerDivision(int divisor)
{
    volatile int dividend = 7;
    return dividend / divisor;
}

__attribute__((noipa)) void crashByAbort()
{
    std::abort();
}

int crashByRecursion(int depth);
int (*volatile g_recurse)(int) = crashByRecursion;

__attribute__((noipa)) int crashByRecursion(int depth)
{
    volatile char frame[512];
    frame[depth % 512] = char(depth);
    return g_recurse(depth + 1) + frame[0];
}

__attribute__((noipa)) void crashOnWorkerThread()
{
    volatile int *nowhere = nullptr;
    *nowhere = 2;
}

__attribute__((noipa)) void crashBySentSignal()
{
    raise(SIGBUS);
    g_zero = 1; // keeps raise from becoming a tail call that drops this frame
}

__attribute__((noipa)) void crashAtBreakpoint()
{
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("int3");
#else
    raise(SIGTRAP);
#endif
}

// Jumps into anonymous memory holding an undefined instruction: no module covers it. The
// page sits between two reserved guard areas, so that it never borders the end of a
// library, whose last segment the symbol lookup may round up over a neighbouring page.
__attribute__((noipa)) void crashOutsideAnyModule()
{
    const std::size_t guard = 1024 * 1024;
    const std::size_t page = 4096;
    void *area = mmap(nullptr, guard + page + guard, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
    if (area == MAP_FAILED)
        std::exit(3);
    char *code = static_cast<char *>(area) + guard;
    if (mprotect(code, page, PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
        std::exit(3);
#if defined(__x86_64__) || defined(__i386__)
    const unsigned char undefined[] = {0x0f, 0x0b}; // ud2
#else
    const unsigned char undefined[] = {0, 0, 0, 0}; // udf #0
#endif
    std::memcpy(code, undefined, sizeof undefined);
    __builtin___clear_cache(code, code + sizeof undefined);
    reinterpret_cast<void (*)()>(code)();
}

namespace {

struct Mode
{
    const char *name;
    void (*run)();
};

const Mode Modes[] = {
    {"null", [] { crashByNullPointer(); }},
    {"divzero", [] { crashByIntegerDivision(g_zero); }},
    {"abort", [] { crashByAbort(); }},
    {"overflow", [] { crashByRecursion(0); }},
    {"thread", [] { std::thread(crashOnWorkerThread).join(); }},
    {"sent", [] { crashBySentSignal(); }},
    {"breakpoint", [] { crashAtBreakpoint(); }},
    {"nomodule", [] { crashOutsideAnyModule(); }},
    {"nolines", [] { crashWithoutLineInfo(); }},
};

void limitResources()
{
    // No core files from the tests, and a bounded stack even where the shell has none.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit stack{};
    const rlim_t eightMiB = 8 * 1024 * 1024;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur > eightMiB) {
        stack.rlim_cur = eightMiB;
        setrlimit(RLIMIT_STACK, &stack);
    }
}

} // namespace

int main(int argc, char **argv)
{
    crash::installCrashReport(argc, argv);
    limitResources();
    for (const Mode &mode : Modes) {
        if (argc > 1 && std::strcmp(argv[1], mode.name) == 0) {
            mode.run();
            return 1; // not reached
        }
    }
    return 2;
}
