#pragma once

#include <core/coreglobal.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDateTime;
class QFile;
class QFileDevice;

namespace doral {

// Whether a symbolic link at a file's own name is followed or refused: a read refuses to
// open one, a write (replaceFile) replaces it instead of writing where it points. The
// folders on the way to it are followed either way: a workspace or a stick reached through
// a link (a mount point) stays usable.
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

// Every temporary file a replace fills begins with this mark, and its name is hidden:
// "<mark><name>.XXXXXX" beside the name written. A kill or a power cut between its creation
// and the rename leaves it behind, so whatever gathers a project's files (the workspace
// synchronisation, the project archive, the folder copies) leaves out every name that
// begins with it, and the start removes those left behind (removeLeftTemporaries).
inline constexpr char TemporaryMark[] = ".doral-part-";

// Writes the file at path whole, or leaves what stood there as it was: write fills a new
// file in path's folder (which must exist), which is then renamed over path, and the folder
// is synced, so that a write reported done survives a power cut. For names the station
// chooses itself (record files, copies, exports): a rename replaces a link at path and never
// follows one, so whatever a link there points at, or would point at had it been put in
// place after a look, is never written. False, with the reason in why, when write returns
// false or the file cannot be written; the new file is then removed. The reason is the
// system's for the first write on the device that failed ("No space left on device"),
// whatever write did after it, and "not written" when write gave up with no write failed.
// False also when the folder sync fails: path then already holds the new content, which a
// power cut may undo.
// The temporary stays locked as the writer's from its creation to the rename, so that no
// start's tidy removes it meanwhile (removeLeftTemporaries).
//
// A replace makes a new file at the name. It keeps the mode of an existing regular file (its
// permission bits; write may set others on the device), and nothing else: the new file has
// the writer's owner and group and no extended attributes (access lists included), and the
// other names of a hard link keep the old content.
DORAL_CORE_EXPORT bool replaceFile(const QString &path,
                                   const std::function<bool(QFileDevice *)> &write,
                                   QString *why = nullptr);
// replaceFile for name (a plain name) in the folder open at the descriptor folder.
DORAL_CORE_EXPORT bool replaceFileAt(int folder, const QString &name,
                                     const std::function<bool(QFileDevice *)> &write,
                                     QString *why = nullptr);

// The names in the folder open at the descriptor folder, sorted, without "." and "..", read
// through a duplicate of the descriptor: the folder listed is the one opened, whatever
// stands at its name by now. False when the listing fails; names then holds what was read.
DORAL_CORE_EXPORT bool listFolderAt(int folder, QList<QByteArray> *names);

// Puts the folder's entries on the disk (a name just created, renamed or removed in it), for
// the folder open at the descriptor folder or at path. False, with the reason in why, when
// that fails; a file system that offers no folder sync (EINVAL) counts as done.
DORAL_CORE_EXPORT bool syncFolderAt(int folder, QString *why = nullptr);
DORAL_CORE_EXPORT bool syncFolder(const QString &path, QString *why = nullptr);
// Tests only: every folder sync fails as if the system had answered error (an errno value)
// until it is set back to 0, the sync of the system again.
DORAL_CORE_EXPORT void setFolderSyncFault(int error);

// Removes the temporaries that writes cut short left behind (regular files whose name
// begins with TemporaryMark, last changed before before) in the folders first to last
// levels below folder (0 is folder itself). Each folder below folder is opened relative to
// its parent without following a link, and hidden folders are not entered; a link or
// anything else bearing the mark stays. Returns how many were removed; where, when given,
// gets the path of each folder in which one was (folder joined with the names below it).
//
// A temporary a write under way holds is never removed, whichever process writes and
// however long ago it last changed the file (a folder sync or a pause between slices can
// take a while): a replace takes an exclusive flock(2) on its temporary as soon as it has
// created it and holds it until the rename has taken the name (or the temporary is
// removed after a failure). The lock belongs to the open file, so it ends with the writer's
// process, a kill included, and a child that inherits the descriptor loses it at exec. The
// tidy opens each candidate read-only without following a link, takes a shared lock
// without waiting (shared: it needs no write access, and two starts do not stop each
// other), and unlinks the name only while it holds that lock and the name still stands for
// the file it locked; a file it cannot open or lock (held, another user's unreadable one,
// or a file system without locks) stays. So the tidy never waits for a writer, nor does a
// start refuse because of one. The one moment a writer has no lock, between its exclusive
// create and its lock, is closed from the writer's side: its lock waits for a tidy that
// locked the file first (a few calls), then it checks that the file still has a name and
// makes another one when a tidy removed it. A temporary changed since before stays as well.
DORAL_CORE_EXPORT int removeLeftTemporaries(const QString &folder, int first, int last,
                                            const QDateTime &before,
                                            QStringList *where = nullptr);

} // namespace doral
