#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

struct Dwfl;

namespace crash {

// Resolves the addresses of another process (the crashed station, which waits while this
// runs) into the report's pieces: module, section and offset of the fault, and function,
// file and line of each frame. Reads the process's memory map and the module files; runs
// in the report's helper process, where allocating is safe.
class SymbolResolver
{
public:
    // Error codes of the frame pieces, as the station's logs have always shown them:
    // the address lies in no module / the module has no symbol or line there.
    static constexpr std::uint32_t NoModule = 0x7e;
    static constexpr std::uint32_t NoInformation = 0x1e7;
    // The longest piece, line end included.
    static constexpr std::size_t MaxPieceLength = 1023;

    explicit SymbolResolver(pid_t pid);
    ~SymbolResolver();
    SymbolResolver(const SymbolResolver &) = delete;
    SymbolResolver &operator=(const SymbolResolver &) = delete;

    // "Fault address:  %08X %02X:%08X %s\r\n".
    std::string faultPiece(std::uint64_t address) const;
    // One frame: "%08llx:%s [%s][%ld]\r\n", or the piece of the failed symbol or line
    // lookup. exact: the address is the faulting instruction rather than a return
    // address. Empty for address 0.
    std::string framePiece(std::uint64_t address, bool exact) const;

private:
    Dwfl *m_dwfl = nullptr;
};

// The helper's main: reads the fault address and the frames from standard input and
// writes the pieces to standard output, one a line.
int runSymbolHelper();

} // namespace crash
