#pragma once

#include <core/coreglobal.h>

#include <QString>

class QFile;

namespace doral {

// Opens file (its name set) for reading only when it is a regular file, a link to one
// included. A FIFO or device named like a project or record file would block the reader or
// never end; it is refused at once, with the reason in why. Never blocks on opening. Qt's
// resources (":/...") open as they are.
DORAL_CORE_EXPORT bool openRegularFile(QFile *file, QString *why = nullptr);

} // namespace doral
