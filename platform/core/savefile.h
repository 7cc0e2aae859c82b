#pragma once

#include <core/coreglobal.h>

#include <QString>

class QSaveFile;

namespace doral {

// Commits file, a QSaveFile open for writing, only when every byte written to it reached the
// new file; otherwise cancels it, leaving what stood at the name as it was and no new file.
// QSaveFile::commit alone would rename a file cut short: a write smaller than the device's
// buffer only fills the buffer, and when the flush in commit's close fails, commit still
// renames and says done. So the buffer is flushed first, once more when that fails (a write
// the disk cuts short tells its reason only when the rest is written again), and any
// error on the device then cancels the commit. As QSaveFile does, a link at the name is
// followed: the file it points at is the one replaced.
// False, with the reason in why, when the commit is cancelled or fails: the system's
// ("No space left on device", "File too large"), or "not written" when the device names none.
DORAL_CORE_EXPORT bool commitWhole(QSaveFile *file, QString *why = nullptr);

} // namespace doral
