#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
#include <QString>

class QObject;

namespace plova {

// The scratch folders imports work in, beside the robot folders of the workspace
// ("<workspace>/.project-import-XXXXXX", "<workspace>/.task-import-XXXXXX"), and the step
// that puts an unpacked project in place of an existing one.
//
// A project being replaced is never left without a name: the unpacked folder and the old
// one swap names in one step where the file system can. Where it cannot, the old one is
// parked in the scratch first, and the scratch holds a marker naming the project, so that
// the next start puts the parked project back when the kill fell between the two renames.
class PLOVA_EXPORT ImportScratch
{
    Q_DECLARE_TR_FUNCTIONS(plova::ImportScratch)

public:
    enum Placement {
        Failed,
        // The two folders swapped names: the old project is now at the unpacked one's name.
        Exchanged,
        // The old project was renamed to the parking name, then the unpacked one into place.
        Renamed,
    };

    static QString projectPattern() { return QStringLiteral(".project-import-XXXXXX"); }
    static QString taskPattern() { return QStringLiteral(".task-import-XXXXXX"); }

    // Records in the scratch folder which project ("<robot id>/<name>") it works for.
    static bool markFor(const QString &scratch, const QString &project);
    // The project the marker of a scratch folder names; empty without a valid marker.
    static QString markedProject(const QString &scratch);
    // Puts the folder unpacked at target, an existing target swapped with it or parked at
    // parking (in the scratch folder). On failure everything is as before.
    static Placement place(const QString &unpacked, const QString &target,
                           const QString &parking);
    // Where a project is unpacked in its scratch folder, and where the old one is parked.
    static QString unpackedOf(const QString &scratch);
    static QString parkingOf(const QString &scratch);

    // At the start, before anything reads the workspace: a parked project whose name is
    // missing goes back under it, and every scratch folder left by an import cut short is
    // removed. A scratch whose project could not be put back stays, said in the station
    // log in reporter's name.
    static void tidyWorkspace(const QString &workspace, QObject *reporter);

private:
    // The parked project of scratch back under its name; true when the scratch may go.
    static bool putBack(const QString &workspace, const QString &scratch, QObject *reporter);
};

} // namespace plova
