#pragma once

#include <core/coreglobal.h>

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;
class QFileDevice;

namespace doral {

// Whether a symbolic link at a file's own name is followed or refused: a read refuses to
// open one, a write (replaceFile) replaces it instead of writing where it points. The
// folders on the way to it are followed either way: a workspace or a stick reached through
// a link (a mount point) stays usable.
enum class FileLink { Follow, Refuse };

// Opens file (its name set) for reading only when it is a regular file, a link to one
// included unless link is Refuse. A FIFO or device named like a project or record file would
// block the reader or never end; it is refused at once, with the reason in why. Never blocks
// on opening. Qt's resources (":/...") open as they are.
//
// Refuse is for files the station copies or keeps on its own behalf, where a link would
// bring in, or have it write over, whatever it points at. The file is opened once and looked
// at through the descriptor, so a file swapped for a link after a check of its name is
// refused as well ("a symbolic link").
DORAL_CORE_EXPORT bool openRegularFile(QFile *file, QString *why = nullptr,
                                       FileLink link = FileLink::Follow);

// The whole content of the file at path, under the same rule as openRegularFile, read in one
// go without a device's buffering: for readers of many small files. False (and the reason in
// why) when it is no regular file or reading it fails; bytes is then left as it was.
DORAL_CORE_EXPORT bool readRegularFile(const QString &path, QByteArray *bytes,
                                       QString *why = nullptr);

// Writes the file at path whole, or leaves what stood there as it was: write fills a new
// file in path's folder (which must exist), which is then renamed over path. For names the
// station chooses itself (record files, copies, exports): a rename replaces a link at path
// and never follows one, so whatever a link there points at, or would point at had it been
// put in place after a look, is never written. An existing regular file's permissions are
// kept; write may set others on the device. False, with the reason in why, when write
// returns false or the file cannot be written; the new file is then removed.
DORAL_CORE_EXPORT bool replaceFile(const QString &path,
                                   const std::function<bool(QFileDevice *)> &write,
                                   QString *why = nullptr);
// replaceFile for name (a plain name) in the folder open at the descriptor folder.
DORAL_CORE_EXPORT bool replaceFileAt(int folder, const QString &name,
                                     const std::function<bool(QFileDevice *)> &write,
                                     QString *why = nullptr);

} // namespace doral
