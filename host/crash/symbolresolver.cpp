/*
 * Runs in the helper process and resolves addresses of the crashed parent to module, section,
 * symbol and source line with elfutils libdwfl, writing report pieces to standard output.
 * runSymbolHelper reads a hex fault address first, then "address exact" pairs. It prints one fault
 * piece, then one piece for each nonzero frame address. Each piece ends in "\r\n" and is sized to
 * fit the piece limit, so the parent's log entry does not cut it.
 */
#include "crash/symbolresolver.h"

#include <elfutils/libdwfl.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace crash {

namespace {

// The helper must end even if a module file cannot be read to its end.
constexpr unsigned TimeLimitSeconds = 20;

// Lets the compiler check the arguments against the printf pattern.
std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char *pattern, ...)
{
    char buffer[SymbolResolver::MaxPieceLength + 1];
    va_list arguments;
    va_start(arguments, pattern);
    // vsnprintf cuts overlong output at the buffer size and always terminates it.
    vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

std::string demangled(const char *name)
{
    int status = -1;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    // __cxa_demangle returns a malloc'd string, which unique_ptr frees; a name that is not
    // mangled, such as a C symbol, fails and is returned unchanged.
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

// Cuts a long name so that the whole piece fits, at a character boundary.
std::string fitted(std::string name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    std::size_t cut = room;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut drops a whole multibyte
    // character instead of splitting it.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.resize(cut);
    return name;
}

std::string symbolError(std::uint64_t address, std::uint32_t error)
{
    // Only the low 32 bits of the address are printed.
    return format("Call SymGetSymFromAddr64 ,Address %08x Error:%08x\r\n",
                  unsigned(address), unsigned(error));
}

std::string lineError(std::uint64_t address, std::uint32_t error)
{
    return format("Call SymGetLineFromAddr64 ,Address %08x Error:%08x\r\n",
                  unsigned(address), unsigned(error));
}

} // namespace

SymbolResolver::SymbolResolver(pid_t pid)
{
    static char *debugInfoPath = nullptr;
    // The callbacks and path stay static because the Dwfl handle keeps pointing at them; a null
    // path means the default debug-info search.
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf,
                                             dwfl_standard_find_debuginfo, nullptr,
                                             &debugInfoPath};
    m_dwfl = dwfl_begin(&callbacks);
    if (!m_dwfl)
        return;
    dwfl_report_begin(m_dwfl);
    // Reads the parent's mapped modules; if dwfl_begin failed, m_dwfl stays null and every piece
    // takes its no-module path.
    dwfl_linux_proc_report(m_dwfl, pid);
    dwfl_report_end(m_dwfl, nullptr, nullptr);
}

SymbolResolver::~SymbolResolver()
{
    if (m_dwfl)
        dwfl_end(m_dwfl);
}

std::string SymbolResolver::faultPiece(std::uint64_t address) const
{
    Dwfl_Module *module = m_dwfl ? dwfl_addrmodule(m_dwfl, address) : nullptr;
    if (!module) {
        return format("Fault address:  %08X %02X:%08X %s\r\n", unsigned(address), 0u, 0u,
                      "(no module)");
    }
    const char *path =
        dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // In: the absolute address; out: the offset within its section.
    Dwarf_Addr offset = address;
    Dwarf_Addr bias = 0;
    Elf_Scn *section = dwfl_module_address_section(module, &offset, &bias);
    const std::size_t index = section ? elf_ndxscn(section) : 0;
    if (!section)
        offset = 0;
    const std::string head = format("Fault address:  %08X %02X:%08X ", unsigned(address),
                                    unsigned(index), unsigned(offset));
    // Two bytes stay free for "\r\n".
    const std::size_t room = MaxPieceLength - head.size() - 2;
    return head + fitted(path ? path : "", room) + "\r\n";
}

std::string SymbolResolver::framePiece(std::uint64_t address, bool exact) const
{
    if (address == 0)
        return std::string();
    // A return address points after the call; the call itself is one byte before.
    const Dwarf_Addr lookup = exact ? address : address - 1;
    Dwfl_Module *module = m_dwfl ? dwfl_addrmodule(m_dwfl, lookup) : nullptr;
    if (!module)
        return symbolError(address, NoModule);
    const char *symbol = dwfl_module_addrname(module, lookup);
    if (!symbol)
        return symbolError(address, NoInformation);
    Dwfl_Line *line = dwfl_module_getsrc(module, lookup);
    int lineNumber = 0;
    const char *file =
        line ? dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr) : nullptr;
    if (!file)
        return lineError(address, NoInformation);

    const std::string head = format("%08llx:", (unsigned long long)address);
    // The file name is capped at 259 bytes; the symbol gets whatever room the head and tail leave.
    const std::string tail = format(" [%s][%ld]\r\n", fitted(file, 259).c_str(), long(lineNumber));
    const std::size_t room = MaxPieceLength - head.size() - tail.size();
    return head + fitted(demangled(symbol), room) + tail;
}

int runSymbolHelper()
{
    // The crashed process started us with every signal blocked; a blocked alarm would not
    // end a helper that hangs.
    sigset_t none;
    sigemptyset(&none);
    // execve keeps the signal mask, so without this the alarm's SIGALRM would stay blocked and
    // never end the helper.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    alarm(TimeLimitSeconds);
    // Symbols come from the files on this machine only, never from a debug-info server.
    unsetenv("DEBUGINFOD_URLS");

    // The parent is the crashed process, which forked and exec'd this helper.
    const SymbolResolver resolver(getppid());
    unsigned long long fault = 0;
    // No fault address gives no output at all, so the parent collects nothing and writes its own
    // fallback lines.
    if (!(std::cin >> std::hex >> fault))
        return 1;
    std::cout << resolver.faultPiece(fault);
    unsigned long long address = 0;
    int exact = 0;
    // Stops at end of input, which comes when the parent closes the pipe, or at the first
    // malformed pair.
    while (std::cin >> std::hex >> address >> exact) {
        const std::string piece = resolver.framePiece(address, exact != 0);
        if (!piece.empty())
            std::cout << piece;
    }
    // The helper ends through _exit, which does not flush stdio, so the buffered pieces must be
    // flushed here.
    std::cout.flush();
    return 0;
}

} // namespace crash
