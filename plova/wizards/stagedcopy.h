#pragma once

#include "frame/plovaglobal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace mestra {
class Descriptor;
}

namespace plova {

// A folder copied in a scratch folder first and then put in place by renames, so that its
// target is either complete or untouched: a copy that fails or is given up half way leaves
// nothing behind. The scratch folder must be on the target's file system.
//
// Everything in the scratch is done relative to the scratch's descriptor, held open, never
// through its path: the copy is staged into a folder made there, listed and moved out of it
// by descriptor, each folder in it entered without following a link. So a scratch moved away
// by another program and a link put at its name is never written through nor moved out of:
// the very files staged are placed, from wherever the scratch stands now. The targets are
// reached by path (the folders on the way followed, as a workspace reached through a link).
//
// Files and plain data only: any thread.
class PLOVA_EXPORT StagedCopy
{
public:
    // One rename that puts a staged entry in place: the entry name in the folder at steps
    // below the scratch held, renamed to to. replace: a file that takes the place of a file
    // of its name; otherwise the target must not exist.
    struct Move
    {
        std::shared_ptr<mestra::Descriptor> scratch;
        QList<QByteArray> steps;
        QByteArray name;
        QString to;
        bool replace = false;
    };

    // The scratch folder open at scratch, held (a duplicate) by the moves out of it.
    static std::shared_ptr<mestra::Descriptor> hold(int scratch);
    // Copies the folder from into name, a new folder made in the scratch folder open at
    // scratch, by descriptor (mestra::copyIntoNewFolder: links refused, the first one named
    // in link when given, and so is a folder deeper than mestra::MaxFolderDepth, named in
    // deep); goOn is asked before each file. False when anything was not copied. Nothing is
    // synced: a mestra::FileSystemSync made on the scratch before the copy makes it durable
    // once, before the first move.
    static bool stage(const QString &from, int scratch, const QByteArray &name,
                      const std::function<bool()> &goOn = {}, QString *link = nullptr,
                      QString *deep = nullptr);
    // The renames that put what the folder staged (a name in scratch) holds into target:
    // staged itself when target does not exist (or is a link, which that rename then refuses
    // to replace); otherwise entry by entry, a folder that target has too by its entries, a
    // file replacing the file of its name. The staged folders are listed through their
    // descriptors, each opened relative to the one above it without following a link. False
    // when one of them cannot be opened or listed.
    static bool movesInto(const std::shared_ptr<mestra::Descriptor> &scratch,
                          const QByteArray &staged, const QString &target, QList<Move> *moves);
    // One move, renamed relative to the staged entry's folder (entered from the scratch step
    // by step, never through a link) and to the target's folder (opened once, by path), which
    // is synced after it. False when a folder cannot be opened, or the rename or the sync
    // fails (the entry then may stand at its new place already, not yet sure to stay there).
    static bool apply(const Move &move);
    // stage into a scratch folder beside to, then every move. False, with nothing of the
    // copy left at to, when staging failed or goOn stopped it.
    static bool copyFolder(const QString &from, const QString &to,
                           const std::function<bool()> &goOn = {});

    // For tests: the moments of a staged copy (copyFolder, the task import) at which a test
    // may act on its scratch folder, as another program might.
    enum Stage {
        // The scratch is made, nothing staged in it yet; on the thread that stages.
        BeforeStaging,
        // Everything is staged and on the disk, nothing moved out yet; on the thread that
        // moves (the task import's: the GUI thread).
        BeforeMoves,
    };
    // For tests: called at each stage with the scratch folder's path; an empty function
    // calls nothing.
    static void setStageProbe(const std::function<void(Stage, const QString &)> &probe);
    // The staged copy at stage: calls the stage probe, when one is set.
    static void reachStage(Stage stage, const QString &scratch);
};

} // namespace plova
