#pragma once

#include "frame/plovaglobal.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace plova {

// A project folder as a zip archive: its contents with paths relative to the folder.
//
// Packing replaces the archive as every file the station writes is replaced
// (doral::replaceFile): a temporary beside it, written through the descriptor it was created
// with and synced, renamed over the archive once complete, the folder synced after. The
// project is walked by descriptor (mestra::walkTree): each folder opened relative to the one
// above it and listed through its own descriptor, each file opened relative to its folder,
// neither through a link, so any depth and any length of path is packed with a bounded
// number of descriptors. Symbolic links are not packed (a link to a parent folder would
// repeat the project without end), nor the temporaries of writes. What else the walk cannot
// open, list, look at or read (a folder beyond the descriptors left, a FIFO or a device,
// never opened) fails the packing, naming it: an archive never leaves out part of the
// project. So does a name that does not decode to itself (QFile::decodeName, then
// encodeName): it would be packed under another name.
//
// Unpacking checks every entry before it writes anything: an entry must name a relative path
// with "/" between its steps, none of them empty, "." or "..", no backslash, drive or control
// character, and must not be a symbolic link; at most MaxEntries entries and MaxBytes bytes
// in all. One bad entry refuses the whole archive. The target is made new relative to the
// folder it is made in, held open, and every folder and file in it relative to the folder
// above, never through a link (mestra::NewFolderTree): a folder another program swaps for a
// link while the archive is unpacked (the one the target is made in included) is never
// written through, and one moved away or replaced meanwhile fails the unpack.
class PLOVA_EXPORT ProjectArchive
{
    Q_DECLARE_TR_FUNCTIONS(plova::ProjectArchive)

public:
    static constexpr int MaxEntries = 100000;
    static constexpr qint64 MaxBytes = qint64(1) << 30;

    // True once the archive is on the disk. False with error set (the file at fault and the
    // system's reason) when an entry could not be packed or the archive could not be
    // written; the archive then is as it was, unless only the folder sync after the rename
    // failed: the name then holds the new archive, which a power cut may still undo. A
    // project deeper than mestra::MaxFolderDepth levels is not packed (tooDeep).
    static bool pack(const QString &folder, const QString &archive, QString *error);
    // Extracts into target, which must not exist yet and is made, in the folder open at
    // folder: target's own name (its last step) is made there, and the whole of target only
    // names it in error. True when every entry is in target, each folder at the place it was
    // made. False with error set (naming the entry at fault) when the archive is refused,
    // unreadable or holds no file, or a folder of target was moved away or replaced while it
    // was unpacked. The folder made is then removed again, by descriptor, relative to folder
    // (NewFolderTree::remove): only that folder and what the unpack made in it go, nothing
    // is removed through a link, and what another program put at its name stays; one moved
    // away is emptied where it is. An entry in a folder more than mestra::MaxFolderDepth
    // levels deep refuses the archive before anything is written.
    static bool unpack(const QString &archive, int folder, const QString &target,
                       QString *error);
    // unpack in target's folder, made as needed (the folders on the way followed).
    static bool unpack(const QString &archive, const QString &target, QString *error);
    // For tests: called by unpack with each entry's name once it is written; an empty
    // function calls nothing.
    static void setUnpackProbe(const std::function<void(const QString &entry)> &probe);

    static bool isSafeEntryName(const QString &name);

private:
    // Why an entry ("a/b/" and "a/b/c" lie 2 deep) is too deep to pack or unpack: a project
    // deeper than a copy goes could not be copied out again. Empty when it is not.
    static QString tooDeep(const QString &entry);
};

} // namespace plova
