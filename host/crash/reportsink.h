#pragma once

#include <cstddef>

namespace crash {

// Where the report goes: the console as it is, and the host log one entry per piece.
// openReportLog runs at install time; writePiece only uses what is async-signal-safe.

// Opens the log file for appending (creating its folder) and notes the local time
// offset, so that the handler never opens files or reads time-zone data.
void openReportLog(const char *folder, const char *path);

// Writes one piece: unchanged to standard output, and to the log as a start line
// "[S|MM/dd hh:mm:ss.zzz] " followed by the piece without its "\r\n".
void writePiece(const char *piece, std::size_t length);
void writePiece(const char *piece);

// write(2) until everything is written or the descriptor fails.
void writeFully(int fd, const char *data, std::size_t length);

} // namespace crash
