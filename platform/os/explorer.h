#pragma once

#include "os/osglobal.h"

#include <QString>

namespace platform {

// The program that shows a folder in the desktop's file manager: the environment variable
// PLOVA_EXPLORER when set (tests point it at a recorder), otherwise "xdg-open".
DORAL_OS_EXPORT QString explorerProgram();

// Opens the folder (relative names resolve against the current folder) in the file
// manager. The program is started detached: the file manager it launches may stay open as
// long as the operator likes, and must neither hold the station nor be ended with it.
// Returns whether the program could be started.
DORAL_OS_EXPORT bool openInExplorer(const QString &folder);

} // namespace platform
