#pragma once

#include "mestra_global.h"

#include <QString>

#include <functional>

class QSettings;

namespace mestra {

// Saves the INI settings file at path with change made to it, whole, or leaves it byte for
// byte as it was. QSettings saves through a QSaveFile of its own, which renames a file the
// disk took only in part and reports no error; that save cannot be made whole from outside.
// So QSettings only renders: change is made on a copy of the file in a scratch folder of the
// process's own (the system's temporary folder, readable by the user only), the rendering is
// read back and must hold every key with the value meant, and only then do its bytes replace
// the file through doral::saveWhole (a link at the name is followed, as QSettings follows
// it). The scratch folder goes at once; beside the file only the lock below is made, and it
// goes when the save ends (a kill leaves it, for the next writer to take over). Afterwards
// every QSettings of the process on the file sees the new values, one open all along
// included.
//
// Another writer of the file (a second station on the same folder, any QSettings saving it)
// keeps its keys: the whole save, from the copy to the new file in place, runs under the lock
// QSettings takes for its own saves, a QLockFile at path + ".lock" (path made absolute, a
// link at it not followed), with QLockFile's rule for a stale lock: one left by a process
// that no longer runs is taken over. A lock another process holds throughout the bound
// (DefaultSettingsLockBound ms) fails the save.
// False, with the reason in why: the system's where it names one ("No space left on
// device", "File too large", and so when the lock file cannot be made), "held by another
// program: <path>.lock" when the lock stays held, else "not written".
MESTRA_CORE_EXPORT bool saveSettingsFile(const QString &path,
                                         const std::function<void(QSettings &)> &change,
                                         QString *why);

// How long a save waits for the lock another writer holds.
constexpr int DefaultSettingsLockBound = 5000;
// For tests: the bound in ms, until set back to DefaultSettingsLockBound.
MESTRA_CORE_EXPORT void setSettingsLockBound(int ms);

// Whether the settings file at path may be opened to be read: true when a regular file
// stands there (a link followed to it), and when nothing does (the defaults then). A FIFO,
// a device or a folder at the name is never opened: a FIFO would block the reader until
// something writes to it, a device might never end. The first time a path is met so, a line
// of the station log ("./log/global") names it with the reason; every reader then gives its
// defaults, and no save writes over it (the save refuses what is no regular file).
MESTRA_CORE_EXPORT bool settingsFileReadable(const QString &path);

// An error line about the settings in the station log ("./log/global"), on the console too.
MESTRA_CORE_EXPORT void logSettingsError(const QString &text);

} // namespace mestra
