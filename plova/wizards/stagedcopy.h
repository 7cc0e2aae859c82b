#pragma once

#include "frame/plovaglobal.h"

#include <QList>
#include <QString>

#include <functional>

namespace plova {

// A folder copied in a scratch folder first and then put in place by renames, so that its
// target is either complete or untouched: a copy that fails or is given up half way leaves
// nothing behind. The scratch folder must be on the target's file system.
//
// Files and plain data only: any thread.
class PLOVA_EXPORT StagedCopy
{
public:
    // One rename that puts a staged entry in place. replace: a file that takes the place of
    // a file of its name; otherwise the target must not exist.
    struct Move
    {
        QString from;
        QString to;
        bool replace = false;
    };

    // Copies the folder from into staged, a new folder in a scratch folder of the station's
    // (links refused, as mestra::copyIntoNewFolder does, the first one named in link when
    // given, and so is a folder deeper than mestra::MaxFolderDepth, named in deep); goOn is
    // asked before each file. False when anything was not copied. Nothing is synced: a
    // mestra::FileSystemSync made on the scratch before the copy makes it durable once,
    // before the first move.
    static bool stage(const QString &from, const QString &staged,
                      const std::function<bool()> &goOn = {}, QString *link = nullptr,
                      QString *deep = nullptr);
    // The renames that put what staged holds into target: staged itself when target does
    // not exist (or is a link, which that rename then refuses to replace); otherwise entry
    // by entry, a folder that target has too by its entries, a file replacing the file of
    // its name.
    static QList<Move> movesInto(const QString &staged, const QString &target);
    // One move, its folder synced after it. False when the rename or the sync fails (the
    // entry then may stand at its new place already, not yet sure to stay there).
    static bool apply(const Move &move);
    // stage into a scratch folder beside to, then every move. False, with nothing of the
    // copy left at to, when staging failed or goOn stopped it.
    static bool copyFolder(const QString &from, const QString &to,
                           const std::function<bool()> &goOn = {});
};

} // namespace plova
