#pragma once

#include "mestra_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QFileInfo;

namespace mestra {

// A descriptor, closed when this goes.
class MESTRA_CORE_EXPORT Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor();
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The folder at path opened (closed at exec), path and the folders on the way followed (a
// workspace reached through a link), for a caller that then works relative to it; made
// first with the folders on the way when make is true. -1 when it cannot be, errno saying
// why.
MESTRA_CORE_EXPORT int openFolder(const QString &path, bool make = false);

// Removes a folder with everything in it (or a single file), as removeTree does. True when
// nothing is left at path, also when nothing was there. An empty path, the file system root
// and the current folder are refused: they would take far more than the caller meant.
MESTRA_CORE_EXPORT bool rmAll(const QString &path);
// The walks below hold a bounded number of descriptors at any depth: while one runs, every
// other open of the station (the controller's socket, the logs, the station log's
// database) still finds a descriptor under the usual limit of 1 024.
//
// The deepest folder a copy enters or an import takes, counted below the folder copied (its
// own entries are 1 deep): far deeper than any project. A copy holds two descriptors a level
// (the folder read and the folder written), so at most about 2 * MaxFolderDepth.
constexpr int MaxFolderDepth = 128;
// The folders a removal or firstLink holds open at once, at any depth: the deepest ones on
// its way down. When it climbs back to a folder it closed, that folder is opened again
// through ".." of the folder below it, and taken only when it is the very folder (device
// and inode) the walk came down through; otherwise the walk stops there, failing: a folder
// moved away meanwhile has another folder above it, which the walk never touches.
constexpr int OpenFolderWindow = 32;

// Removes what is at path, a folder with everything in it, by descriptor: the folder is
// opened without following a link (the folders on the way to it are followed), listed
// through its descriptor, each entry removed relative to it (unlinkat), and each folder in
// it entered relative to its parent without following a link. A folder swapped for a link
// while the removal runs loses the link, never what it points at. A link or file at path
// is removed itself. True when nothing is left at path, also when nothing was there; what
// cannot be removed stays, with everything that could be removed gone. Any depth is
// removed, a tree made by another program too, with at most OpenFolderWindow folders held
// open; the folders on the way are kept in a list of the walk's own, not in nested calls,
// so no depth exhausts the stack either.
MESTRA_CORE_EXPORT bool removeTree(const QString &path);
// Removes the folder open at folder, which stood at name in the folder open at parent when it
// was made, with everything in it: emptied through its own descriptor as removeTree empties
// a folder (a folder in it swapped for a link loses only the link), wherever it stands by
// now; then its name removed, as an empty folder, only while the name still is that very
// folder (device and inode). A link put at the name is neither followed nor removed, nor is
// any other folder. True when the folder is gone. False when something in it could not be
// removed, or when it no longer stands at the name (moved away): it then stays where it is,
// emptied as far as it could be. Neither descriptor is taken over. path, when given, names
// the folder to the removal probe (name otherwise).
MESTRA_CORE_EXPORT bool removeFolderAt(int parent, const QByteArray &name, int folder,
                                       const QString &path = QString());
// For tests: called by removeTree with the path of each folder it has listed in its parent
// and is about to enter (by removeFolderAt with its place below name); an empty function
// calls nothing.
MESTRA_CORE_EXPORT void setRemovalProbe(const std::function<void(const QString &)> &probe);
// Calls visit with the size of every file below path (path itself when it is a file),
// hidden ones included, a link as the file it leads to, not following links to
// folders, until visit returns false. False when visit stopped the walk. Walked by
// descriptor as removeTree walks: any depth with a bounded number of descriptors.
MESTRA_CORE_EXPORT bool visitFiles(const QString &path,
                                   const std::function<bool(qint64 bytes)> &visit);
// What walkTree hands over of each folder and file it meets.
struct TreeEntry
{
    // Below the folder walked, with "/" between the names ("task0/main.mod").
    QString place;
    // Its own name as the file system holds it, the last step of place before it was
    // decoded (QFile::decodeName): a name not valid in that encoding is not what place says.
    QByteArray name;
    // Its kind and permission bits (st_mode) and its last change (ms since the epoch): a
    // file's as it is open to be read.
    uint mode;
    qint64 modified;
    // The file, open for reading at its start during the visit; -1 for a folder.
    int file;
};
// Calls visit with every folder and regular file below path, hidden ones included, a folder
// before what is in it and the names in a folder in sorted order, until visit returns
// false. Walked by descriptor as removeTree walks, with at most OpenFolderWindow folders
// open at any depth: path and the folders on the way to it are followed, and below it each
// folder is opened relative to the one above it and listed through its own descriptor,
// each entry looked at without following a link, and each file opened relative to its
// folder without following a link or waiting; so a path longer than a path can name is
// walked as well. A folder is visited before it is opened: a visit that stops the walk
// there keeps it unopened. Links are neither visited nor followed, nor is a name that begins
// with doral::TemporaryMark, or anything below it. True when every entry was visited. False
// when visit returned false, and when the walk met what it could not go through: a folder
// that cannot be opened, listed or climbed back to, an entry that cannot be looked at or
// opened, or anything but a folder, a file or a link (a FIFO or a device, never opened; an
// entry swapped for another kind since the look); where then gets its place below path
// (empty: path itself) and why the system's reason. The walk ends at the first such entry,
// leaving nothing out unsaid.
MESTRA_CORE_EXPORT bool walkTree(const QString &path,
                                 const std::function<bool(const TreeEntry &)> &visit,
                                 QString *where = nullptr, QString *why = nullptr);
// Number of files below path (a file counts 1), hidden ones included; links to folders
// are not followed.
MESTRA_CORE_EXPORT int pathCount(const QString &path);
// Total bytes of the files below path (a file gives its own size).
MESTRA_CORE_EXPORT qint64 pathSize(const QString &path);
// Copies the files and sub folders of from into to, creating to. cover replaces files that
// exist in to; without it they are kept. Links are not copied, and a link in to is neither
// written through nor entered. False when from is no folder (or a link), to lies inside
// from, or a file or link could not be copied (the others are still copied).
// goOn, when given, is asked before each file: false stops the copy there (false).
// link, when given, receives the first link met in from (from's own name and the link's
// path below it, as firstLink names it). The walk holds each folder open and opens what is
// in it relative to it, without following a link: a folder swapped for a link while the
// copy runs is never entered, at any depth. A folder more than MaxFolderDepth levels below
// from is not entered: the copy stops there (false), naming it in deep when given (as link
// names a link).
// Names that begin with doral::TemporaryMark (core/regularfile.h: the temporaries of writes,
// perhaps left by one cut short) are left out.
MESTRA_CORE_EXPORT bool copyDirectoryFiles(const QString &from, const QString &to,
                                           bool cover = true,
                                           const std::function<bool()> &goOn = {},
                                           QString *link = nullptr, QString *deep = nullptr);
// copyDirectoryFiles into name, a new folder made in the folder open at parent (a plain
// name; false when something stands there), for a folder only the station writes in, made
// for this copy (an import's scratch): the new folder made and opened relative to parent
// without following a link, each file created in it directly, exclusively and without
// following a link, and nothing synced file by file. So the copy lands in the folder held,
// wherever it stands by now: a link another program put at that folder's name is never
// written through. False too when parent is from or lies below it (looked for from where
// parent stands, by descriptor). Before anything of it is placed, a FileSystemSync made
// before the copy makes it durable at once.
MESTRA_CORE_EXPORT bool copyIntoNewFolder(const QString &from, int parent,
                                          const QByteArray &name,
                                          const std::function<bool()> &goOn = {},
                                          QString *link = nullptr, QString *deep = nullptr);
// copyIntoNewFolder into the new folder to, in its folder opened by path (made when missing,
// the folders on the way followed).
MESTRA_CORE_EXPORT bool copyIntoNewFolder(const QString &from, const QString &to,
                                          const std::function<bool()> &goOn = {},
                                          QString *link = nullptr, QString *deep = nullptr);
// copyFile to name, a new file in the folder open at folder (a plain name), under
// copyIntoNewFolder's rules: created relative to folder, exclusively and without following
// a link; false when something stands there; nothing is synced.
MESTRA_CORE_EXPORT bool copyToNewFile(const QString &from, int folder, const QByteArray &name);
// copyToNewFile to the new file to, in its folder opened by path (made when missing).
MESTRA_CORE_EXPORT bool copyToNewFile(const QString &from, const QString &to);
// The folder at steps (plain names) below the folder open at parent, each step opened
// relative to the one above it without following a link: a folder on the way swapped for a
// link is never entered. No step: a duplicate of parent. Closed at exec; -1 when a step
// cannot be opened, errno saying why (ELOOP or ENOTDIR for a link there).
MESTRA_CORE_EXPORT int openFolderAt(int parent, const QList<QByteArray> &steps);
// The entry from in the folder open at fromFolder renamed to to in the folder open at
// toFolder (plain names both), never over what stands at to (RENAME_NOREPLACE), whatever
// another program put there meanwhile. A file system without that flag gets a plain rename,
// which would replace: the name must have been seen free a moment before. False when to is
// taken or the rename fails, errno saying why.
MESTRA_CORE_EXPORT bool renameToFree(int fromFolder, const QByteArray &from, int toFolder,
                                     const QByteArray &to);
// Copies one file. An existing target is replaced atomically when cover is true and kept
// (false) otherwise; the target folder is created when missing. A link at either end is
// refused (false): the source is opened once without following one, so a file swapped for a
// link after it was looked at is not read through it, and the copy is renamed over the
// target's name, so a link put there after the look is replaced, not written through.
MESTRA_CORE_EXPORT bool copyFile(const QString &from, const QString &to, bool cover = true);
// A new folder and the folders and files made in it, for a folder only the station writes in
// (an import's scratch), by descriptor: the new folder made and opened relative to the
// folder it is made in, each folder below it relative to the one above it, and each file
// created relative to its folder, never through a link, so that a folder swapped for a link
// while the tree is made (the one it is made in included) is never written through, at any
// depth. The folders on the way to the one written in are held open, at most
// OpenFolderWindow of them (the deepest), whatever the tree's width or depth, and the new
// folder itself; one closed meanwhile is entered again only when it is the very folder made
// there. Files go into no folder but those made here, wherever another program may have
// moved one meanwhile: isWhole says whether every one of them still stands at its place.
class MESTRA_CORE_EXPORT NewFolderTree
{
public:
    // Makes name (a plain name), which must not exist yet, in the folder open at parent, and
    // opens it without following a link. parent stays the caller's, open while this lives.
    NewFolderTree(int parent, const QByteArray &name);
    ~NewFolderTree();
    NewFolderTree(const NewFolderTree &) = delete;
    NewFolderTree &operator=(const NewFolderTree &) = delete;

    bool isOpen() const;
    // The folder at steps below the new folder (no step: the new folder itself), each step
    // made where missing: its descriptor, open until the next call. -1 when a step cannot be
    // made or entered (a link or a file stands there), or is not the very folder made there
    // before (moved away, or swapped for another folder); every later call then fails too.
    int folder(const QList<QByteArray> &steps);
    // A new file name in the folder open at folder, created exclusively and without following
    // a link (the umask gives its permissions), filled by fill through its descriptor; false
    // (the file removed again) when it cannot be created or fill fails.
    static bool writeFile(int folder, const QByteArray &name, const std::function<bool(int)> &fill);
    // Whether every folder made stands where it was made: the new folder at its name in the
    // folder it was made in (looked up through parent, whatever that folder's path is by now)
    // and each one below at its place, none moved away or swapped for a link or another
    // folder.
    bool isWhole();
    // Removes the new folder with everything in it, by descriptor, relative to the folder it
    // was made in (removeFolderAt): only the folder made goes, and nothing through a link. One
    // moved away is emptied where it is, and stays (false). True when it is gone, or when
    // nothing was made.
    bool remove();

private:
    struct Made;
    std::unique_ptr<Made> m_made;
};

// Makes what is written on one file system durable in one step (syncfs), for many new files
// at once: made on a folder before the writes, so that sync() also reports a write-back that
// failed meanwhile when another program has seen that failure first.
class MESTRA_CORE_EXPORT FileSystemSync
{
public:
    explicit FileSystemSync(const QString &folder);
    // On the file system of the folder open at folder (a duplicate is held): the one made
    // there, whatever stands at its path by now.
    explicit FileSystemSync(int folder);
    ~FileSystemSync();
    FileSystemSync(const FileSystemSync &) = delete;
    FileSystemSync &operator=(const FileSystemSync &) = delete;
    // Everything written on the folder's file system is on the disk: false when the folder
    // could not be opened or the file system reports a failed write.
    bool sync();

private:
    int m_fd;
};

// The first symbolic link at or below path, as path's own name followed by the link's path
// below it ("weld/lib/a.mod"); empty when there is none. Walked by descriptor, as
// removeTree walks, in the order of the sorted names. When deep is given, a folder more than
// MaxFolderDepth levels below path is not entered: the walk ends at the first one, named in
// deep as a link is, so that what a copy would refuse is found before anything is written.
MESTRA_CORE_EXPORT QString firstLink(const QString &path, QString *deep = nullptr);

} // namespace mestra
