#include "crash/crashreport.h"

#include "crash/crashcodes.h"
#include "crash/defaultaction.h"
#include "crash/fixedtext.h"
#include "crash/reportsink.h"
#include "crash/symbolresolver.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <atomic>
#include <type_traits>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

extern char **environ;

namespace crash {

namespace {

constexpr char HelperArgument[] = "--doral-crash-symbols";
// The running program's own file, even when an update has replaced it on disk since.
constexpr char ProgramPath[] = "/proc/self/exe";
constexpr char LogFolder[] = "log";
constexpr char LogFile[] = "log/global.log";

const int FatalSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTRAP, SIGABRT};

constexpr int MaxFrames = 128;
// Room for the handler, libunwind and the helper's start on the alternate stack.
constexpr std::size_t AltStackSize = 256 * 1024;
// A segmentation fault this close to the stack pointer is a push or a frame set-up that
// ran past the stack's end.
constexpr std::uintptr_t StackOverflowReach = 256 * 1024;
// Error code of the frame pieces when the symbol helper gave no answer at all.
constexpr std::uint32_t HelperUnavailable = 0x1f;

// The walk starts from the signal's machine context, which libunwind takes as its own
// context type where the two are the same (x86-64); elsewhere only the faulting frame is
// reported.
constexpr bool WalkFromSignalContext = std::is_same<unw_context_t, ucontext_t>::value;

struct Frame
{
    std::uint64_t address;
    bool exact;
};

// libunwind is opened privately: linked into the program, its _Unwind_* functions would
// take over the unwinding of every C++ exception in the process.
struct Unwind
{
    decltype(&unw_init_local2) initLocal2 = nullptr;
    decltype(&unw_step) step = nullptr;
    decltype(&unw_get_reg) getReg = nullptr;
    decltype(&unw_is_signal_frame) isSignalFrame = nullptr;
    decltype(&unw_set_caching_policy) setCachingPolicy = nullptr;
    unw_addr_space_t *localAddressSpace = nullptr;

    bool usable() const
    {
        return initLocal2 && step && getReg && isSignalFrame && setCachingPolicy
            && localAddressSpace;
    }
};

#define DORAL_NAME_TEXT(name) #name
#define DORAL_SYMBOL_NAME(name) DORAL_NAME_TEXT(name)

// Everything the handler needs is made ready at install time.
Unwind g_unwind;
char *g_helperArguments[3];
char g_signalTexts[NSIG][96];
Frame g_frames[MaxFrames];
char g_helperOutput[MaxFrames * (SymbolResolver::MaxPieceLength + 1) + 4096];
std::atomic<long> g_reportingThread{0};

template <typename Function>
void resolve(void *library, const char *name, Function *target)
{
    *target = reinterpret_cast<Function>(dlsym(library, name));
}

void loadUnwind()
{
    void *library = dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    resolve(library, DORAL_SYMBOL_NAME(unw_init_local2), &g_unwind.initLocal2);
    resolve(library, DORAL_SYMBOL_NAME(unw_step), &g_unwind.step);
    resolve(library, DORAL_SYMBOL_NAME(unw_get_reg), &g_unwind.getReg);
    resolve(library, DORAL_SYMBOL_NAME(unw_is_signal_frame), &g_unwind.isSignalFrame);
    resolve(library, DORAL_SYMBOL_NAME(unw_set_caching_policy), &g_unwind.setCachingPolicy);
    g_unwind.localAddressSpace = static_cast<unw_addr_space_t *>(
        dlsym(library, DORAL_SYMBOL_NAME(unw_local_addr_space)));
    if (!g_unwind.usable()) {
        g_unwind = Unwind();
        return;
    }
    // Without a cache libunwind takes no lock; one walk now does its one-time set-up.
    g_unwind.setCachingPolicy(*g_unwind.localAddressSpace, UNW_CACHE_NONE);
    ucontext_t here;
    getcontext(&here);
    unw_cursor_t cursor;
    if (WalkFromSignalContext
        && g_unwind.initLocal2(&cursor, reinterpret_cast<unw_context_t *>(&here), 0) == 0) {
        while (g_unwind.step(&cursor) > 0) {
        }
    }
}

std::uintptr_t instructionPointer(const ucontext_t *context)
{
#if defined(__x86_64__)
    return std::uintptr_t(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(context->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

std::uintptr_t stackPointer(const ucontext_t *context)
{
#if defined(__x86_64__)
    return std::uintptr_t(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return std::uintptr_t(context->uc_mcontext.sp);
#else
    (void)context;
    return 0;
#endif
}

// The faulting frame first, then the callers. Returns the number of frames.
int walkStack(ucontext_t *context)
{
    g_frames[0] = {instructionPointer(context), true};
    if (!WalkFromSignalContext || !g_unwind.usable())
        return 1;
    unw_cursor_t cursor;
    auto *start = reinterpret_cast<unw_context_t *>(context);
    if (g_unwind.initLocal2(&cursor, start, UNW_INIT_SIGNAL_FRAME) != 0)
        return 1;
    int count = 1;
    bool afterSignalFrame = g_unwind.isSignalFrame(&cursor) > 0;
    while (count < MaxFrames && g_unwind.step(&cursor) > 0) {
        unw_word_t address = 0;
        g_unwind.getReg(&cursor, UNW_REG_IP, &address);
        g_frames[count++] = {std::uint64_t(address), afterSignalFrame};
        afterSignalFrame = g_unwind.isSignalFrame(&cursor) > 0;
    }
    return count;
}

void moveDescriptor(int from, int to)
{
    if (from == to)
        fcntl(to, F_SETFD, 0);
    else
        dup2(from, to);
}

// Starts the helper, hands it the addresses and collects its pieces into g_helperOutput.
// Returns the length collected; 0 when the helper could not run.
std::size_t runHelper(int frameCount)
{
    int toHelper[2];
    int fromHelper[2];
    if (pipe2(toHelper, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(fromHelper, O_CLOEXEC) != 0) {
        close(toHelper[0]);
        close(toHelper[1]);
        return 0;
    }
    // _Fork, unlike fork, runs no fork handlers and takes no allocator lock.
    const pid_t helper = _Fork();
    if (helper == 0) {
        moveDescriptor(toHelper[0], STDIN_FILENO);
        moveDescriptor(fromHelper[1], STDOUT_FILENO);
        execve(ProgramPath, g_helperArguments, environ);
        _exit(127);
    }
    close(toHelper[0]);
    close(fromHelper[1]);
    if (helper > 0) {
        FixedText<48> line;
        line.appendHex(g_frames[0].address, 1, false).appendChar('\n');
        writeFully(toHelper[1], line.data(), line.size());
        for (int i = 0; i < frameCount; ++i) {
            FixedText<48> frame;
            frame.appendHex(g_frames[i].address, 1, false).appendChar(' ');
            frame.appendChar(g_frames[i].exact ? '1' : '0').appendChar('\n');
            writeFully(toHelper[1], frame.data(), frame.size());
        }
    }
    close(toHelper[1]);
    std::size_t length = 0;
    while (helper > 0 && length < sizeof g_helperOutput) {
        const ssize_t got = read(fromHelper[0], g_helperOutput + length,
                                 sizeof g_helperOutput - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += std::size_t(got);
    }
    close(fromHelper[0]);
    if (helper > 0) {
        while (waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return length;
}

// Writes the helper's pieces from *offset on; with firstOnly, just the next one.
void writeHelperPieces(std::size_t length, std::size_t *offset, bool firstOnly)
{
    while (*offset < length) {
        const char *start = g_helperOutput + *offset;
        const void *end = std::memchr(start, '\n', length - *offset);
        const std::size_t size =
            end ? std::size_t(static_cast<const char *>(end) - start) + 1 : length - *offset;
        writePiece(start, size);
        *offset += size;
        if (firstOnly)
            return;
    }
}

void writeExceptionCode(std::uint32_t code, int signal)
{
    FixedText<64> piece;
    piece.append("Exception Code :").appendHex(code, 8, false).appendChar(' ');
    writePiece(piece.data(), piece.size());
    if (const ExceptionCode *entry = findExceptionCode(code)) {
        FixedText<512> name;
        name.append(entry->name).appendChar('(').append(entry->description).append(")\r\n");
        writePiece(name.data(), name.size());
    } else {
        writePiece(g_signalTexts[signal]);
        writePiece("\r\n");
    }
}

void writeFallbackFrames(int frameCount)
{
    for (int i = 0; i < frameCount; ++i) {
        if (g_frames[i].address == 0)
            continue;
        FixedText<96> piece;
        piece.append("Call SymGetSymFromAddr64 ,Address ");
        piece.appendHex(g_frames[i].address & 0xffffffffu, 8, false).append(" Error:");
        piece.appendHex(HelperUnavailable, 8, false).append("\r\n");
        writePiece(piece.data(), piece.size());
    }
}

void writeReport(std::uint32_t code, int signal, int frameCount)
{
    writePiece("Exceptions:\r\n");
    writeExceptionCode(code, signal);

    const std::size_t length = runHelper(frameCount);
    std::size_t offset = 0;
    if (length > 0) {
        writeHelperPieces(length, &offset, true);
    } else {
        FixedText<96> piece;
        piece.append("Fault address:  ").appendHex(g_frames[0].address & 0xffffffffu, 8, true);
        piece.append(" 00:00000000 (no symbol helper)\r\n");
        writePiece(piece.data(), piece.size());
    }
    writePiece("\r\n");
    writePiece("Show CallStack:\r\n");
    if (length > 0)
        writeHelperPieces(length, &offset, false);
    else
        writeFallbackFrames(frameCount);
}

void onFatalSignal(int signal, siginfo_t *info, void *context)
{
    const long thread = syscall(SYS_gettid);
    long idle = 0;
    if (!g_reportingThread.compare_exchange_strong(idle, thread) && idle != thread) {
        // Another thread is writing its report and will end the process.
        for (;;)
            pause();
    }
    if (idle != thread) {
        auto *machine = static_cast<ucontext_t *>(context);
        const int frameCount = walkStack(machine);
        const std::uintptr_t address = std::uintptr_t(info->si_addr);
        const std::uintptr_t stack = stackPointer(machine);
        const bool nearStack = address + StackOverflowReach > stack
            && address < stack + StackOverflowReach;
        writeReport(exceptionCodeFor(signal, info->si_code, nearStack), signal, frameCount);
    }
    // The signal is blocked while this handler runs: raised now, it is delivered with the
    // default action as soon as the handler returns, so the process ends by it (core dump
    // and parent included) whether it came from the hardware or from a program.
    restoreDefaultAction(signal);
    raise(signal);
}

void prepareHelper()
{
    g_helperArguments[0] = const_cast<char *>(ProgramPath);
    g_helperArguments[1] = const_cast<char *>(HelperArgument);
    g_helperArguments[2] = nullptr;
}

void prepareSignalTexts()
{
    for (int signal : FatalSignals) {
        const char *text = strsignal(signal);
        std::strncpy(g_signalTexts[signal], text ? text : "", sizeof g_signalTexts[signal] - 1);
    }
}

// The main thread's alternate stack, so that a stack overflow can still be reported.
void installAlternateStack()
{
    void *memory = mmap(nullptr, AltStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack;
    stack.ss_sp = memory;
    stack.ss_size = AltStackSize;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
}

void installHandlers()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Nothing interrupts the report; a helper that died leaves EPIPE, not SIGPIPE.
    sigfillset(&action.sa_mask);
    for (int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

void installCrashReport(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], HelperArgument) == 0)
        _exit(runSymbolHelper());
    prepareHelper();
    prepareSignalTexts();
    openReportLog(LogFolder, LogFile);
    loadUnwind();
    installAlternateStack();
    installHandlers();
}

} // namespace crash
