#pragma once

#include <core/coreglobal.h>

#include <QByteArray>
#include <QString>

class QFile;

namespace doral {

// Opens file (its name set) for reading only when it is a regular file, a link to one
// included. A FIFO or device named like a project or record file would block the reader or
// never end; it is refused at once, with the reason in why. Never blocks on opening. Qt's
// resources (":/...") open as they are.
DORAL_CORE_EXPORT bool openRegularFile(QFile *file, QString *why = nullptr);

// The whole content of the file at path, under the same rule as openRegularFile, read in one
// go without a device's buffering: for readers of many small files. False (and the reason in
// why) when it is no regular file or reading it fails; bytes is then left as it was.
DORAL_CORE_EXPORT bool readRegularFile(const QString &path, QByteArray *bytes,
                                       QString *why = nullptr);

} // namespace doral
