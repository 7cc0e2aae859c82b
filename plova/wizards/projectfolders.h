#pragma once

#include "frame/plovaglobal.h"

#include <QString>

namespace plova {

// Where projects live: "<workspace>/<robot id>/<project name>", the setting
// "workspace" read with an empty default. An empty setting names the working
// folder, never the root of the file system. Pure path building: nothing is
// checked on disk.
class PLOVA_EXPORT ProjectFolders
{
public:
    // The workspace folder itself ("." for an empty setting).
    static QString workspaceFolder();
    // The folder of every project of one robot.
    static QString projectsFolder(const QString &robotId);
    static QString projectFolder(const QString &robotId, const QString &name);

    // A project name the station may create, rename to or import: a whole name of
    // the language's name pattern (no white space around it: the caller trims
    // what was typed), not the scratch project "_temp", and short enough for the
    // project switch to take it.
    static bool isValidName(const QString &name);
    // A robot folder name: no separator, no leading dot, no control character.
    static bool isValidRobotId(const QString &robotId);
    // The robot whose projects the station keeps: "mestra.r.id", "LOCALHOST" when empty.
    static QString currentRobotId();
    // The scratch project, which is no project.
    static QString scratchName() { return QStringLiteral("_temp"); }
};

} // namespace plova
