#pragma once

#include <core/coreglobal.h>

#include <QByteArray>
#include <QString>

class QFile;

namespace doral {

// Whether a symbolic link at a file's own name is followed or refused. The folders on the
// way to it are followed either way: a workspace or a stick reached through a link (a mount
// point) stays usable.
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

} // namespace doral
