#pragma once

namespace crash {

// Call first thing in main, before anything else runs. Installs the crash report: a fatal
// signal (SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTRAP, SIGABRT) on any thread writes the
// exception code, the fault's module, section and offset and the symbolised call stack to
// standard output and to "./log/global.log", then the process ends by that signal as it
// would have without the report.
//
// The report looks symbols up in a helper: this program started again with a private
// argument. In that case this call runs the helper and ends the process.
void installCrashReport(int argc, char **argv);

} // namespace crash
