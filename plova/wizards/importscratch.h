#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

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
// An import does all of it relative to the descriptor its ScratchFolder holds, never
// through the scratch's path, where another program may have put a link.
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
        // placeMarked only: exchanged or renamed, but the sync of the target's folder after
        // it failed, so a power cut may still undo it. The scratch keeps its marker and must
        // stay: the next start keeps the project then at the name (putting a parked one
        // back when the name is empty) and removes the scratch with the other.
        Unsynced,
    };

    static QString projectPattern() { return QStringLiteral(".project-import-XXXXXX"); }
    static QString taskPattern() { return QStringLiteral(".task-import-XXXXXX"); }

    // Records in the scratch folder open at scratch which project ("<robot id>/<name>") it
    // works for, written relative to that descriptor (doral::replaceFileAt).
    static bool markFor(int scratch, const QString &project);
    // markFor on the scratch folder at path.
    static bool markFor(const QString &scratch, const QString &project);
    // The project the marker of the scratch folder open at scratch names, read relative to
    // it without following a link or waiting at a FIFO; empty without a valid marker.
    static QString markedProject(int scratch);
    // markedProject of the scratch folder at path.
    static QString markedProject(const QString &scratch);
    // Puts the folder unpacked at target, an existing target swapped with it or parked at
    // parking (in the scratch folder). Failed, with nothing changed, when unpacked is no
    // folder (a link there is never placed). On failure everything is as before, unless the
    // rename back was refused too: the old project then stays at parking, for the next
    // start to put back. Each of the three names is renamed relative to its folder, opened
    // once (the folders on the way followed); a rename never replaces what stands at a name
    // but in the exchange.
    static Placement place(const QString &unpacked, const QString &target,
                           const QString &parking);
    // The project unpacked in the scratch folder open at scratch put at target as place
    // does, the scratch marked for project ("<robot id>/<name>") first. Everything in the
    // scratch is done relative to that descriptor: the marker, the unpacked project, the
    // parking and the marker's removal, and the scratch's sync. So a scratch moved away
    // and a link to another folder put at its name is never written through: the very
    // project unpacked is placed, and the old one parked or swapped into the folder made.
    // target's folder (the robot's) is opened once, the folders on the way followed, and
    // the renames and the sync after them act on it. Once the placing is on the disk (that
    // folder synced) the marker goes at once: a scratch that then cannot be removed never
    // brings the old project back at a later start. When that sync fails the placement is
    // Unsynced, the reason in why, and the marker stays.
    static Placement placeMarked(int scratch, const QString &target, const QString &project,
                                 QString *why = nullptr);
    // placeMarked on the scratch folder at path.
    static Placement placeMarked(const QString &scratch, const QString &target,
                                 const QString &project, QString *why = nullptr);
    // Whether the scratch folder open at scratch holds a parked project (a folder, not a
    // link, at parkingOf's name).
    static bool isParked(int scratch);

    // For tests: the steps of place refused as a file system refuses them, so that the way
    // without the exchange, and its way back, run on any file system.
    enum Step {
        Exchange = 0x1,
        // The rename of the unpacked folder to target, once the old one is parked.
        SecondRename = 0x2,
        // The parked project's rename back after that.
        RenameBack = 0x4,
        // The sync of the target's folder after the placing, failed as a failing disk fails
        // it (EIO); the process-wide doral::setFolderSyncFault fails the marker before it.
        PlacingSync = 0x8,
    };
    Q_DECLARE_FLAGS(Steps, Step)
    static void refuseSteps(Steps steps);
    // For tests: the moments of a project import at which a test may act on its scratch
    // folder, as another program might.
    enum Stage {
        // The scratch is made, nothing unpacked into it yet; on the worker that unpacks.
        BeforeUnpack,
        // The project is unpacked, its scratch not yet marked; on the GUI thread.
        BeforePlacing,
        // A start's tidy has claimed a scratch left behind, and not yet looked into it.
        TidyClaimed,
    };
    // For tests: called by the project import, and by the tidy, at each stage with the
    // scratch folder's path; an empty function calls nothing.
    static void setStageProbe(const std::function<void(Stage, const QString &)> &probe);
    // The import at stage: calls the stage probe, when one is set.
    static void reachStage(Stage stage, const QString &scratch);
    // Where a project is unpacked in its scratch folder, and where the old one is parked.
    static QString unpackedOf(const QString &scratch);
    static QString parkingOf(const QString &scratch);

    // At the start, before anything reads the workspace: a parked project whose name is
    // missing goes back under it, and every scratch folder left by an import cut short is
    // removed. Each scratch is claimed relative to the workspace folder, opened once, and
    // then looked into, put back from and removed only through the claim's descriptor
    // (mestra::removeFolderAt): one another program moves away after the claim, a link put
    // at its name, is never worked through, and neither the link nor what it leads to is
    // removed. A scratch whose project could not be put
    // back stays, and so does one that could not be removed, each said in the station log
    // in reporter's name.
    //
    // A scratch an import under way holds is left whole, in whichever process the import
    // runs (a second station started on the same workspace) and whatever the order of the
    // two: every import's scratch is locked as the import's from its creation until it is
    // removed, or until the import ends when it keeps it (ScratchFolder). The tidy takes
    // that lock without waiting, and only while it holds it does it put a parked project
    // back or remove the scratch; one it cannot lock stays for a later start. So a start
    // never waits for, nor refuses because of, a live import, and never renames the parked
    // project of a live import's own scratch back into the name that import has freed
    // between its two renames. An older scratch nobody holds (one an import cut short left)
    // whose marker names the same project is not kept off by that lock: it may still be put
    // back into such a freed name. The lock ends with the import's process, so the scratch
    // of an import killed is tidied as any scratch left by an import cut short. The lock is
    // this host's own: two machines sharing a workspace over a network file system are not
    // guarded.
    static void tidyWorkspace(const QString &workspace, QObject *reporter);

private:
    // The project parked in the scratch folder open at scratch (shown: its path, for the
    // person) back under its name in workspace; true when the scratch may go.
    static bool putBack(const QString &workspace, int scratch, const QString &shown,
                        QObject *reporter);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImportScratch::Steps)

} // namespace plova
