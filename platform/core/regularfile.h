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

// A reason of the station's own for a failed file operation, where the system names none
// ("not a regular file", "not written"), in the person's language. text is marked with
// QT_TRANSLATE_NOOP("doral", ...); its Chinese is in this layer's own catalogue,
// ":/doral_core/language/doral_core_cn.qm", which comes with the first module library's
// (mestra::ManagerHelper::registQrcAlias), so that a reason reads the same whichever layer
// gives it.
DORAL_CORE_EXPORT QString fileReason(const char *text);

// Whether name names one entry of the folder it is looked up in: not empty, no "/", not "."
// or "..". What a call relative to a folder's descriptor takes, and nothing above it.
DORAL_CORE_EXPORT bool isPlainName(const QByteArray &name);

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

// The lock that keeps a start's tidy off what a writer has made and still fills (a replace's
// temporary, an import's scratch folder), from its creation until it is renamed into place
// or removed. The maker creates the file or folder exclusively under a new name, opens it
// (close-on-exec) and calls lockAsMaker at once; the tidy claims a candidate with
// claimUnheld and touches it only while it holds that claim. The lock is flock(2)'s: it
// belongs to the open file, so it ends with the maker's process, a kill included, and no
// program the maker starts keeps it past exec. The tidy never waits: what a maker holds it
// leaves for a later start, and a start never refuses because of it.
//
// lockAsMaker takes the maker's exclusive lock on what is open at fd, waiting while a tidy
// that claimed it first, between its creation and this lock, looks at it (a few calls):
// true when it still has a name then; false when that tidy removed it, and the maker makes
// another. A file system without locks counts as locked: the maker goes on, and the tidy,
// unable to lock either, leaves what it made.
DORAL_CORE_EXPORT bool lockAsMaker(int fd);
// name in the folder open at folder (AT_FDCWD: name is a path, the folders on the way
// followed), opened read-only without following a link (flags added, O_DIRECTORY for a
// folder) and locked without waiting, shared or exclusive. The descriptor, to close once the
// tidy is done, when no maker held it and name still stands for what was locked; -1 when a
// maker holds it, it cannot be opened or locked, or name stands for something else by now.
DORAL_CORE_EXPORT int claimUnheld(int folder, const QByteArray &name, int flags,
                                  bool exclusive);

// Removes the temporaries that writes cut short left behind (regular files whose name
// begins with TemporaryMark, last changed before before) in the folders first to last
// levels below folder (0 is folder itself). Each folder below folder is opened relative to
// its parent without following a link, and hidden folders are not entered; a link or
// anything else bearing the mark stays. Returns how many were removed; where, when given,
// gets the path of each folder in which one was (folder joined with the names below it).
//
// A temporary a write under way holds is never removed, whichever process writes and
// however long ago it last changed the file (a folder sync or a pause between slices can
// take a while): a replace locks its temporary as its maker's (lockAsMaker) from its
// creation until the rename has taken the name (or the temporary is removed after a
// failure), and the tidy unlinks only what it claims (claimUnheld, shared: it needs no write
// access, and two starts do not stop each other). A file it cannot open or lock (held,
// another user's unreadable one, or a file system without locks) stays. A temporary changed
// since before stays as well.
DORAL_CORE_EXPORT int removeLeftTemporaries(const QString &folder, int first, int last,
                                            const QDateTime &before,
                                            QStringList *where = nullptr);

} // namespace doral
