#pragma once

#include <core/coreglobal.h>

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace doral {

// Writes the size bytes at data to file, all of them, or says why not. A write the disk
// takes only in part tells no reason, and a file device leaves no error then: the rest is
// written once more, when the system names its reason, and what a failed write left in the
// device's buffer is flushed once more for it. False, with the reason in why, when any byte
// did not reach the device.
DORAL_CORE_EXPORT bool writeWhole(QFileDevice *file, const char *data, qint64 size,
                                  QString *why = nullptr);

// Flushes file's buffer, once more when that fails: a flush the disk cuts short names no
// reason of the system's, the rest written again does. The retry's own outcome decides, so
// a retry that writes it all leaves no stale error. False when bytes are still left; the
// device then holds the error.
DORAL_CORE_EXPORT bool flushWhole(QFileDevice *file);

// Commits file, a QSaveFile open for writing, only when every byte written to it reached the
// new file; otherwise cancels it, leaving what stood at the name as it was and no new file.
// QSaveFile::commit alone would rename a file cut short: a write smaller than the device's
// buffer only fills the buffer, and when the flush in commit's close fails, commit still
// renames and says done. So the buffer is flushed first (flushWhole), and any error on the
// device then cancels the commit. As QSaveFile does, a link at the name is followed: the
// file it points at is the one replaced.
// False, with the reason in why, when the commit is cancelled or fails: the system's
// ("No space left on device", "File too large"), or "not written" when the device names none.
DORAL_CORE_EXPORT bool commitWhole(QSaveFile *file, QString *why = nullptr);

// The file at path replaced by bytes through a QSaveFile (writeWhole, then commitWhole), or
// left as it was; the folder must exist. False, with the reason in why, when it is not.
DORAL_CORE_EXPORT bool saveWhole(const QString &path, const QByteArray &bytes,
                                 QString *why = nullptr);

} // namespace doral
