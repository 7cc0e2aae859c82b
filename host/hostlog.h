#pragma once

#include <QString>

namespace host {

// The host's own log file, "./log/global" (the logger adds ".log").
QString hostLogFile();
// Writes "[E|MM/dd hh:mm:ss.zzz] text" to the host log file.
void logError(const QString &text);
// The same error line, also on the console.
void reportError(const QString &text);

} // namespace host
