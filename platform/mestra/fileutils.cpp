#include "fileutils.h"

#include <core/regularfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mestra {

namespace {
bool isTooBroad(const QString &path)
{
    if (path.trimmed().isEmpty())
        return true;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QDir(absolute).isRoot() || QDir(absolute) == QDir::current()
           || QDir(absolute) == QDir::home();
}

bool isInside(const QString &inner, const QString &outer)
{
    const QString a = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(outer).absoluteFilePath());
    return a == b || a.startsWith(b + QLatin1Char('/'));
}
} // namespace

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool rmAll(const QString &path)
{
    return !isTooBroad(path) && removeTree(path);
}

int pathCount(const QString &path)
{
    int count = 0;
    visitFiles(path, [&count](qint64) {
        ++count;
        return true;
    });
    return count;
}

qint64 pathSize(const QString &path)
{
    qint64 size = 0;
    visitFiles(path, [&size](qint64 bytes) {
        size += bytes;
        return true;
    });
    return size;
}

namespace {

const int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

qint64 modifiedMSecs(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

// A folder's identity: its device and inode.
struct FolderId
{
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId &other) const
    {
        return dev == other.dev && ino == other.ino;
    }
};

// The folders from a walk's first one down to the one it is in, each entered relative to
// the one above it, with the names listed in each and how far the walk has gone through
// them. Only the deepest OpenFolderWindow are held open; climbing back to one closed
// meanwhile opens it again through ".." of the folder below, and only the very folder the
// walk came down through (device and inode) is taken.
class FolderWalk
{
public:
    FolderWalk() = default;
    ~FolderWalk()
    {
        for (const Level &level : qAsConst(m_levels)) {
            if (level.fd >= 0)
                ::close(level.fd);
        }
    }
    FolderWalk(const FolderWalk &) = delete;
    FolderWalk &operator=(const FolderWalk &) = delete;

    // Goes down into name, the folder open at fd, which it takes over, to go through names,
    // or through what it lists when names is null (a folder that cannot be listed counts as
    // empty and failed). False (fd closed) when the folder cannot be looked at. errno says
    // why either failed.
    bool enter(int fd, const QByteArray &name, const QList<QByteArray> *names = nullptr)
    {
        struct stat status;
        if (::fstat(fd, &status) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        Level level{fd, status.st_dev, status.st_ino, name, {}, 0, true};
        int error = 0;
        if (names) {
            level.names = *names;
        } else if (!doral::listFolderAt(fd, &level.names)) {
            error = errno;
            level.names.clear();
            level.ok = false;
        }
        m_levels.append(level);
        // The open folders are always the deepest ones: the first of them goes.
        if (++m_open > OpenFolderWindow) {
            Level &oldest = m_levels[m_levels.size() - m_open];
            ::close(oldest.fd);
            oldest.fd = -1;
            --m_open;
        }
        errno = error;
        return true;
    }
    // How many folders the walk is down, its first one included.
    int depth() const { return m_levels.size(); }
    // The folder the walk is in, open.
    int folder() const { return m_levels.last().fd; }
    // Which folder the walk is in, as it was when entered.
    FolderId id() const { return {m_levels.last().dev, m_levels.last().ino}; }
    bool isDone() const { return m_levels.last().next >= m_levels.last().names.size(); }
    QByteArray takeNext()
    {
        Level &here = m_levels.last();
        return here.names.at(here.next++);
    }
    // Whether nothing failed in the folder the walk is in; fail() says something did.
    bool ok() const { return m_levels.last().ok; }
    void fail() { m_levels.last().ok = false; }
    // Climbs back to the folder above, the one left's name and ok() in *name and *ok. False
    // when that folder was closed and ".." is no longer it (the folder left was moved
    // meanwhile; errno 0) or cannot be opened (errno says why): the walk must stop,
    // folder() is then no folder.
    bool leave(QByteArray *name = nullptr, bool *ok = nullptr)
    {
        const Level left = m_levels.takeLast();
        if (name)
            *name = left.name;
        if (ok)
            *ok = left.ok;
        int error = -1;
        if (!m_levels.isEmpty() && m_levels.last().fd < 0) {
            Level &above = m_levels.last();
            const int fd = ::openat(left.fd, "..", FolderFlags);
            struct stat status;
            if (fd < 0 || ::fstat(fd, &status) != 0) {
                error = errno;
            } else if (status.st_dev == above.dev && status.st_ino == above.ino) {
                above.fd = fd;
                ++m_open;
            } else {
                error = 0;
            }
            if (error >= 0 && fd >= 0)
                ::close(fd);
        }
        ::close(left.fd);
        --m_open;
        if (error < 0)
            return true;
        errno = error;
        return false;
    }
    // base followed by the names of the folders entered from the one at index from on, to
    // the one the walk is in.
    QString place(const QString &base, int from) const
    {
        QString place = base;
        for (int i = from; i < m_levels.size(); ++i)
            place += QLatin1Char('/') + QFile::decodeName(m_levels.at(i).name);
        return place;
    }
    // The place of entry in the folder the walk is in, as place() names that folder.
    QString placeOf(const QString &base, int from, const QByteArray &entry) const
    {
        return place(base, from) + QLatin1Char('/') + QFile::decodeName(entry);
    }

private:
    struct Level
    {
        int fd; // -1 once closed to keep within the window
        dev_t dev;
        ino_t ino;
        QByteArray name; // in the folder above
        QList<QByteArray> names;
        int next;
        bool ok;
    };
    QVector<Level> m_levels;
    int m_open = 0;
};

// name in the folder open at folder, seen a folder or a regular file when looked at without
// following a link, opened as what stands there now without following a link or waiting
// (a FIFO swapped in is never waited on), and kept only while it is still of the kind seen;
// a file is then read blocking. -1 otherwise, with errno set: ELOOP for a link put at the
// name since the look, 0 for an entry of another kind now.
int openAsSeen(int folder, const QByteArray &name, mode_t seen, struct stat *status)
{
    const int flags = S_ISDIR(seen) ? FolderFlags : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::openat(folder, name.constData(), flags);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::fstat(fd, status) != 0) {
        error = errno;
    } else if ((status->st_mode & S_IFMT) == (seen & S_IFMT)) {
        // A read that would wait is no failure.
        const int statusFlags = ::fcntl(fd, F_GETFL);
        if (S_ISDIR(seen)
            || (statusFlags >= 0 && ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) == 0)) {
            return fd;
        }
        error = errno;
    }
    ::close(fd);
    errno = error;
    return -1;
}

// The bytes of the regular file open at source, chunk by chunk, to put.
bool pumpBytes(int source, const std::function<bool(const char *, qint64)> &put)
{
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), size_t(chunk.size()));
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!put(chunk.constData(), got))
            return false;
    }
}

// The bytes of the regular file open at source into out, then its permissions.
bool copyContent(int source, mode_t mode, QFileDevice *out)
{
    if (!pumpBytes(source, [out](const char *bytes, qint64 size) {
            return out->write(bytes, size) == size;
        })) {
        return false;
    }
    // Set through the open file: a change by name after the rename would follow a link put
    // in its place meanwhile.
    return ::fchmod(out->handle(), mode & 0777) == 0;
}

bool writeAll(int fd, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size_t(size));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += put;
        size -= put;
    }
    return true;
}

// name, a new file in the folder open at folder: created exclusively and without following a
// link, so nothing that stood at the name is written, with the permissions created (the
// umask applies), and filled by fill through its descriptor. Not synced; a file that fails
// is removed.
bool writeNewFile(int folder, const QByteArray &name, mode_t created,
                  const std::function<bool(int)> &fill)
{
    const int fd = ::openat(folder, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created);
    if (fd < 0)
        return false;
    bool ok = fill(fd);
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlinkat(folder, name.constData(), 0);
    return ok;
}

// The regular file open at source copied to name, a new file in the folder open at folder
// (writeNewFile), given source's permissions.
bool copyToNewFileAt(int folder, const QByteArray &name, int source, mode_t mode)
{
    return writeNewFile(folder, name, 0600, [source, mode](int fd) {
        return pumpBytes(source, [fd](const char *bytes, qint64 size) {
                   return writeAll(fd, bytes, size);
               })
            && ::fchmod(fd, mode & 0777) == 0;
    });
}

// name in the folder open at parent, made there when missing (made says whether it was),
// opened without following a link: a link at the name is neither written through nor
// entered. -1 when it cannot be made or opened, errno saying why.
int makeFolderAt(int parent, const QByteArray &name, bool *made = nullptr)
{
    const bool madeNow = ::mkdirat(parent, name.constData(), 0777) == 0;
    if (!madeNow && errno != EEXIST)
        return -1;
    if (made)
        *made = madeNow;
    return ::openat(parent, name.constData(), FolderFlags);
}

// name, a new folder made in the folder open at parent and opened without following a link:
// never one that stood there. -1 when it cannot be.
int makeNewFolderAt(int parent, const QByteArray &name)
{
    if (!doral::isPlainName(name) || ::mkdirat(parent, name.constData(), 0777) != 0)
        return -1;
    return ::openat(parent, name.constData(), FolderFlags);
}

// Whether the folder open at folder is the one open at top, or lies below it: looked for by
// climbing "..", from where the folder stands now, whatever path led to it. The folders
// above are only looked at (O_PATH), so one the station may pass through but not read does
// not stop the climb; one that cannot be climbed from counts as below.
bool isAtOrBelow(int folder, int top)
{
    struct stat topStatus;
    struct stat here;
    if (::fstat(top, &topStatus) != 0 || ::fstat(folder, &here) != 0)
        return true;
    const FolderId topId{topStatus.st_dev, topStatus.st_ino};
    FolderId hereId{here.st_dev, here.st_ino};
    int current = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    bool below = true;
    while (current >= 0 && !(hereId == topId)) {
        const int above = ::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(current);
        current = above;
        struct stat aboveStatus;
        if (above < 0 || ::fstat(above, &aboveStatus) != 0)
            break;
        const FolderId aboveId{aboveStatus.st_dev, aboveStatus.st_ino};
        // The root is its own "..".
        if (aboveId == hereId) {
            below = false;
            break;
        }
        hereId = aboveId;
    }
    if (current >= 0)
        ::close(current);
    return below;
}

// One walk of copyDirectoryFiles: every folder is opened relative to its parent's
// descriptor without following a link, listed through its own descriptor, and every file
// opened relative to it, so no path is looked up twice and a folder swapped for a link
// during the copy is never entered.
struct TreeCopy
{
    bool cover;
    const std::function<bool()> &goOn;
    QString *link;
    QString *deep;
    // Into a new folder of the station's own: each file written directly (writeNewFile).
    bool fresh = false;
    bool stopped = false;

    // depth: how far below the chosen folder the entries of from lie (its own: 1).
    bool copyEntries(int from, int to, const QString &named, int depth);
    bool copyEntry(int from, int to, const QByteArray &name, const QString &named, int depth);
    bool copyFolder(int source, int to, const QByteArray &name, const QString &named,
                    int depth);
    bool copyFile(int source, mode_t mode, int to, const QByteArray &name);
    void noteLink(const QString &named)
    {
        if (link && link->isEmpty())
            *link = named;
    }
};

// named: the folder's own name and its path below the chosen folder, for a link's name.
bool TreeCopy::copyEntries(int from, int to, const QString &named, int depth)
{
    QList<QByteArray> names;
    if (!doral::listFolderAt(from, &names))
        return false;
    bool ok = true;
    for (const QByteArray &name : qAsConst(names)) {
        // A write's temporary, perhaps left by one cut short, is no part of what is copied.
        if (name.startsWith(doral::TemporaryMark))
            continue;
        if (goOn && !goOn())
            stopped = true;
        if (stopped)
            return false;
        ok = copyEntry(from, to, name, named + QLatin1Char('/') + QFile::decodeName(name),
                       depth)
            && ok;
    }
    return ok;
}

bool TreeCopy::copyEntry(int from, int to, const QByteArray &name, const QString &named,
                         int depth)
{
    // Looked at before anything is opened: a FIFO or a device is refused unopened (opening
    // one may wait, or start the device), and a link is never followed.
    struct stat seen;
    if (::fstatat(from, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(seen.st_mode))
        noteLink(named);
    if (!S_ISDIR(seen.st_mode) && !S_ISREG(seen.st_mode))
        return false;
    // Each level entered holds two descriptors until the copy climbs back.
    if (S_ISDIR(seen.st_mode) && depth > MaxFolderDepth) {
        if (deep && deep->isEmpty())
            *deep = named;
        stopped = true;
        return false;
    }
    // An entry swapped since the look is refused unless it is still of the same kind.
    struct stat status;
    const Descriptor source(openAsSeen(from, name, seen.st_mode, &status));
    if (!source.isValid()) {
        if (errno == ELOOP)
            noteLink(named);
        return false;
    }
    if (S_ISDIR(status.st_mode))
        return copyFolder(source.fd(), to, name, named, depth);
    return copyFile(source.fd(), status.st_mode, to, name);
}

bool TreeCopy::copyFolder(int source, int to, const QByteArray &name, const QString &named,
                          int depth)
{
    const Descriptor target(makeFolderAt(to, name));
    return target.isValid() && copyEntries(source, target.fd(), named, depth + 1);
}

bool TreeCopy::copyFile(int source, mode_t mode, int to, const QByteArray &name)
{
    if (fresh)
        return copyToNewFileAt(to, name, source, mode);
    struct stat existing;
    if (::fstatat(to, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode))
            return false;
        if (!cover)
            return true;
    }
    return doral::replaceFileAt(to, QFile::decodeName(name), [source, mode](QFileDevice *out) {
        return copyContent(source, mode, out);
    });
}

std::function<void(const QString &)> &removalProbe()
{
    static std::function<void(const QString &)> probe;
    return probe;
}

// The entries of the folder open at parent, which the removal takes over: those in only, or
// every one it lists when only is null. A file or a link is unlinked; a folder is emptied,
// each folder in it entered relative to its parent without following a link, and then
// removed. path names the place of only's one entry, or without only parent's own, for the
// probe, which is called for every folder below that place.
bool removeEntries(int parent, const QList<QByteArray> *only, const QString &path)
{
    FolderWalk walk;
    if (!walk.enter(parent, QByteArray(), only))
        return false;
    // The level of the walk whose folders path's place holds: the entry's, or parent's.
    const int below = only ? 2 : 1;
    const bool probed = bool(removalProbe());
    for (;;) {
        if (walk.isDone()) {
            if (walk.depth() == 1)
                return walk.ok();
            QByteArray emptied;
            bool emptiedOk = false;
            if (!walk.leave(&emptied, &emptiedOk))
                return false;
            if (!emptiedOk
                || (::unlinkat(walk.folder(), emptied.constData(), AT_REMOVEDIR) != 0
                    && errno != ENOENT)) {
                walk.fail();
            }
            continue;
        }
        const QByteArray entry = walk.takeNext();
        const int folder = walk.folder();
        // Linux refuses to unlink a folder with EISDIR: whatever else stands at the name, a
        // link included, goes in this one step.
        if (::unlinkat(folder, entry.constData(), 0) == 0 || errno == ENOENT)
            continue;
        if (errno != EISDIR) {
            walk.fail();
            continue;
        }
        if (probed && walk.depth() >= below)
            removalProbe()(walk.placeOf(path, below, entry));
        const int inner = ::openat(folder, entry.constData(), FolderFlags);
        if (inner < 0) {
            // No longer a folder: a link or file put at the name since goes itself.
            if (errno == ELOOP || errno == ENOTDIR) {
                if (::unlinkat(folder, entry.constData(), 0) != 0 && errno != ENOENT)
                    walk.fail();
            } else if (errno != ENOENT) {
                walk.fail();
            }
            continue;
        }
        // A folder that cannot be listed is left whole (and so are those above it).
        if (!walk.enter(inner, entry))
            walk.fail();
    }
}

} // namespace

void setRemovalProbe(const std::function<void(const QString &)> &probe)
{
    removalProbe() = probe;
}

bool removeTree(const QString &path)
{
    // The folders on the way are followed (a workspace reached through a link); what is at
    // the last name is removed relative to its parent's descriptor.
    const QFileInfo info(QDir::cleanPath(path));
    const QList<QByteArray> only{QFile::encodeName(info.fileName())};
    if (!doral::isPlainName(only.first()))
        return false;
    const int parent = openFolder(info.absolutePath());
    if (parent < 0)
        return errno == ENOENT;
    return removeEntries(parent, &only, path);
}

bool removeFolderAt(int parent, const QByteArray &name, int folder, const QString &path)
{
    struct stat own;
    if (!doral::isPlainName(name) || ::fstat(folder, &own) != 0)
        return false;
    // Emptied through a duplicate, which the removal takes over: the folder emptied is the
    // one held, wherever it stands by now.
    const int emptied = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (emptied < 0
        || !removeEntries(emptied, nullptr, path.isNull() ? QFile::decodeName(name) : path))
        return false;
    // Only an empty folder goes (a link at the name is no folder to remove), and only while
    // the name still is the one held: what another program put there is never removed.
    struct stat there;
    return ::fstatat(parent, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISDIR(there.st_mode) && there.st_dev == own.st_dev && there.st_ino == own.st_ino
        && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

int openFolder(const QString &path, bool make)
{
    if (make && !QDir().mkpath(path))
        return -1;
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool visitFiles(const QString &path, const std::function<bool(qint64)> &visit)
{
    const QFileInfo info(path);
    if (info.isFile())
        return visit(info.size());
    if (!info.isDir())
        return true;
    // The folders on the way to path are followed, and path itself, as a file is.
    const int root = openFolder(path);
    FolderWalk walk;
    if (root < 0 || !walk.enter(root, QByteArray()))
        return true;
    while (walk.depth() > 0) {
        if (walk.isDone()) {
            // A folder above that cannot be reached again ends the walk.
            if (!walk.leave())
                return true;
            continue;
        }
        const QByteArray entry = walk.takeNext();
        struct stat status;
        if (::fstatat(walk.folder(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            const int inner = ::openat(walk.folder(), entry.constData(), FolderFlags);
            if (inner >= 0)
                walk.enter(inner, entry);
            continue;
        }
        // A link counts as what it leads to, a file or nothing there; a link to a folder is
        // not followed.
        struct stat target;
        if (S_ISLNK(status.st_mode)) {
            if (::fstatat(walk.folder(), entry.constData(), &target, 0) != 0)
                target.st_size = 0;
            else if (S_ISDIR(target.st_mode))
                continue;
            status.st_size = target.st_size;
        }
        if (!visit(qint64(status.st_size)))
            return false;
    }
    return true;
}

bool walkTree(const QString &path, const std::function<bool(const TreeEntry &)> &visit,
              QString *where, QString *why)
{
    const QString notRegular =
        doral::fileReason(QT_TRANSLATE_NOOP("doral", "not a regular file"));
    FolderWalk walk;
    // Names the place the walk could not go through, entry in the folder it is in or (null)
    // that folder itself, and the reason.
    const auto stop = [&walk, where, why](const QByteArray &entry, const QString &reason) {
        if (where) {
            // Below the folder the walk began in, its first level.
            *where = (entry.isNull() ? walk.place(QString(), 1)
                                     : walk.placeOf(QString(), 1, entry))
                         .mid(1);
        }
        if (why)
            *why = reason;
        return false;
    };
    // path itself is followed, as the folders on the way to it are: a project reached
    // through a link is walked.
    const int root = openFolder(path);
    if (root < 0 || !walk.enter(root, QByteArray()) || !walk.ok())
        return stop(QByteArray(), systemError());
    while (walk.depth() > 0) {
        if (walk.isDone()) {
            if (!walk.leave()) {
                return stop(QByteArray(),
                            errno == 0 ? doral::fileReason(QT_TRANSLATE_NOOP(
                                                 "doral", "moved while it was read"))
                                       : systemError());
            }
            continue;
        }
        const QByteArray entry = walk.takeNext();
        // A write's temporary, perhaps left by one cut short, is no part of the tree.
        if (entry.startsWith(doral::TemporaryMark))
            continue;
        struct stat seen;
        if (::fstatat(walk.folder(), entry.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
            return stop(entry, systemError());
        if (S_ISLNK(seen.st_mode))
            continue;
        // A FIFO or a device is never opened: opening one may wait, or start the device.
        if (!S_ISDIR(seen.st_mode) && !S_ISREG(seen.st_mode))
            return stop(entry, notRegular);
        const QString place = walk.placeOf(QString(), 1, entry).mid(1);
        // A folder is visited before it is opened: a visit that stops the walk there (one
        // too deep) takes no descriptor.
        if (S_ISDIR(seen.st_mode)
            && !visit(TreeEntry{place, entry, uint(seen.st_mode), modifiedMSecs(seen), -1})) {
            return false;
        }
        struct stat status;
        const int fd = openAsSeen(walk.folder(), entry, seen.st_mode, &status);
        if (fd < 0) {
            return stop(entry,
                        errno == ELOOP
                            ? doral::fileReason(QT_TRANSLATE_NOOP("doral", "a symbolic link"))
                        : errno == 0 ? notRegular
                                     : systemError());
        }
        if (S_ISDIR(status.st_mode)) {
            if (!walk.enter(fd, entry))
                return stop(entry, systemError());
            if (!walk.ok())
                return stop(QByteArray(), systemError());
            continue;
        }
        const Descriptor file(fd);
        if (!visit(TreeEntry{place, entry, uint(status.st_mode), modifiedMSecs(status),
                             file.fd()})) {
            return false;
        }
    }
    return true;
}

QString firstLink(const QString &path, QString *deep)
{
    const QFileInfo info(path);
    const QString own = info.fileName();
    if (info.isSymLink())
        return own;
    if (!info.isDir())
        return QString();
    // The folders on the way to path are followed (a stick's mount point), not path itself.
    const int root = ::open(QFile::encodeName(path).constData(), FolderFlags);
    if (root < 0)
        return errno == ELOOP ? own : QString();
    FolderWalk walk;
    if (!walk.enter(root, QFile::encodeName(own)) || !walk.ok())
        return QString();
    while (walk.depth() > 0) {
        if (walk.isDone()) {
            // A folder above that cannot be reached again ends the look; a copy still
            // refuses what it meets.
            if (!walk.leave())
                return QString();
            continue;
        }
        const QByteArray entry = walk.takeNext();
        struct stat status;
        if (::fstatat(walk.folder(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(status.st_mode))
            return walk.placeOf(own, 1, entry);
        if (!S_ISDIR(status.st_mode))
            continue;
        if (deep && walk.depth() > MaxFolderDepth) {
            *deep = walk.placeOf(own, 1, entry);
            return QString();
        }
        const int inner = ::openat(walk.folder(), entry.constData(), FolderFlags);
        if (inner < 0) {
            if (errno == ELOOP)
                return walk.placeOf(own, 1, entry);
            continue;
        }
        walk.enter(inner, entry);
    }
    return QString();
}

bool copyFile(const QString &from, const QString &to, bool cover)
{
    // A link would copy whatever it points at, any file the station may read. Opened once
    // without following one: a file swapped for a link after it was listed is refused too.
    QFile in(from);
    if (!doral::openRegularFile(&in, nullptr, doral::FileLink::Refuse))
        return false;
    struct stat status;
    if (::fstat(in.handle(), &status) != 0)
        return false;
    // A link at the target is refused as it was found; one put there after this look is
    // replaced by the write's rename, never written through.
    const QFileInfo target(to);
    if (target.isSymLink())
        return false;
    if (target.exists()) {
        if (!cover)
            return false;
        if (QFileInfo(from).canonicalFilePath() == target.canonicalFilePath())
            return true;
    }
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    return doral::replaceFile(to, [&in, &status](QFileDevice *out) {
        return copyContent(in.handle(), status.st_mode, out);
    });
}

namespace {

// The folder from, the folders on the way followed (a stick's mount point) and from itself
// opened without following a link, as everything below it is: -1 when it cannot be, a link
// there named in copy's link.
int openSource(const QString &from, const TreeCopy &copy)
{
    const int source = ::open(QFile::encodeName(from).constData(), FolderFlags);
    if (source < 0 && copy.link && QFileInfo(from).isSymLink())
        *copy.link = QFileInfo(from).fileName();
    return source;
}

} // namespace

bool copyDirectoryFiles(const QString &from, const QString &to, bool cover,
                        const std::function<bool()> &goOn, QString *link, QString *deep)
{
    TreeCopy copy{cover, goOn, link, deep};
    const Descriptor source(openSource(from, copy));
    if (!source.isValid() || isInside(to, from))
        return false;
    const Descriptor target(openFolder(to, true));
    return target.isValid()
        && copy.copyEntries(source.fd(), target.fd(), QFileInfo(from).fileName(), 1);
}

bool copyIntoNewFolder(const QString &from, int parent, const QByteArray &name,
                       const std::function<bool()> &goOn, QString *link, QString *deep)
{
    TreeCopy copy{false, goOn, link, deep, true};
    const Descriptor source(openSource(from, copy));
    // A new folder inside from would be met, and copied into itself, by its own walk.
    if (!source.isValid() || isAtOrBelow(parent, source.fd()))
        return false;
    // The new folder itself, never one that stood there.
    const Descriptor target(makeNewFolderAt(parent, name));
    return target.isValid()
        && copy.copyEntries(source.fd(), target.fd(), QFileInfo(from).fileName(), 1);
}

bool copyIntoNewFolder(const QString &from, const QString &to,
                       const std::function<bool()> &goOn, QString *link, QString *deep)
{
    const QFileInfo info(QDir::cleanPath(to));
    const Descriptor parent(openFolder(info.absolutePath(), true));
    return parent.isValid()
        && copyIntoNewFolder(from, parent.fd(), QFile::encodeName(info.fileName()), goOn, link,
                             deep);
}

bool copyToNewFile(const QString &from, int folder, const QByteArray &name)
{
    QFile in(from);
    if (!doral::isPlainName(name) || !doral::openRegularFile(&in, nullptr, doral::FileLink::Refuse))
        return false;
    struct stat status;
    return ::fstat(in.handle(), &status) == 0
        && copyToNewFileAt(folder, name, in.handle(), status.st_mode);
}

bool copyToNewFile(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    const Descriptor folder(openFolder(target.absolutePath(), true));
    return folder.isValid()
        && copyToNewFile(from, folder.fd(), QFile::encodeName(target.fileName()));
}

int openFolderAt(int parent, const QList<QByteArray> &steps)
{
    int folder = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
    for (const QByteArray &step : steps) {
        if (folder < 0)
            break;
        const int inner = doral::isPlainName(step) ? ::openat(folder, step.constData(), FolderFlags)
                                            : -1;
        const int error = doral::isPlainName(step) ? errno : EINVAL;
        ::close(folder);
        folder = inner;
        errno = error;
    }
    return folder;
}

bool renameToFree(int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    if (!doral::isPlainName(from) || !doral::isPlainName(to)) {
        errno = EINVAL;
        return false;
    }
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE)
        == 0) {
        return true;
    }
    // A file system without the flag: the name was free a moment ago.
    return errno == EINVAL
        && ::renameat(fromFolder, from.constData(), toFolder, to.constData()) == 0;
}

// The walk of a NewFolderTree down to the folder written in, and every folder made, in the
// order made (a folder before those in it), with its identity, to know it again.
struct NewFolderTree::Made
{
    struct Folder
    {
        QList<QByteArray> steps;
        FolderId id;
    };

    // The folder at steps, each step made when make, else only entered; -1 when a step
    // cannot be made or entered, or is not the folder made there before.
    int goTo(const QList<QByteArray> &steps, bool make);

    ~Made()
    {
        if (own >= 0)
            ::close(own);
    }

    // The folder the new one was made in (the caller's), and the new one's name there.
    int parent = -1;
    QByteArray name;
    // The new folder itself, held for its removal wherever it was moved.
    int own = -1;
    FolderId root{};
    bool opened = false;
    // A step failed: the walk no longer knows where it is.
    bool broken = false;
    FolderWalk walk;
    // The steps the walk is down below the new folder.
    QList<QByteArray> in;
    QVector<Folder> folders;
    // A folder's place ("a/b") to its index in folders.
    QHash<QByteArray, int> index;
};

int NewFolderTree::Made::goTo(const QList<QByteArray> &steps, bool make)
{
    if (broken)
        return -1;
    int common = 0;
    while (common < in.size() && common < steps.size() && in.at(common) == steps.at(common))
        ++common;
    // Climbing back to a folder closed meanwhile takes only the very folder left.
    while (in.size() > common) {
        if (!walk.leave()) {
            broken = true;
            return -1;
        }
        in.removeLast();
    }
    static const QList<QByteArray> unlisted;
    QByteArray place = in.join('/');
    for (int i = common; i < steps.size(); ++i) {
        const QByteArray &name = steps.at(i);
        if (i > 0)
            place += '/';
        place += name;
        bool madeNow = false;
        const int fd = make ? makeFolderAt(walk.folder(), name, &madeNow)
                            : ::openat(walk.folder(), name.constData(), FolderFlags);
        if (fd < 0 || !walk.enter(fd, name, &unlisted)) {
            broken = true;
            return -1;
        }
        in.append(name);
        if (madeNow) {
            index.insert(place, folders.size());
            folders.append(Folder{in, walk.id()});
            continue;
        }
        // Anything else at the name is another program's, wherever it came from.
        const auto known = index.constFind(place);
        if (known == index.cend() || !(folders.at(*known).id == walk.id())) {
            broken = true;
            return -1;
        }
    }
    return walk.folder();
}

NewFolderTree::NewFolderTree(int parent, const QByteArray &name)
    : m_made(new Made)
{
    static const QList<QByteArray> unlisted;
    Made &made = *m_made;
    made.parent = parent;
    made.name = name;
    made.own = makeNewFolderAt(parent, name);
    // The walk takes over a descriptor of its own.
    const int walked = made.own >= 0 ? ::fcntl(made.own, F_DUPFD_CLOEXEC, 0) : -1;
    made.opened = walked >= 0 && made.walk.enter(walked, QByteArray(), &unlisted);
    made.broken = !made.opened;
    if (made.opened)
        made.root = made.walk.id();
}

NewFolderTree::~NewFolderTree() = default;

bool NewFolderTree::isOpen() const
{
    return m_made->opened;
}

int NewFolderTree::folder(const QList<QByteArray> &steps)
{
    return m_made->goTo(steps, true);
}

bool NewFolderTree::writeFile(int folder, const QByteArray &name,
                              const std::function<bool(int)> &fill)
{
    return writeNewFile(folder, name, 0666, fill);
}

bool NewFolderTree::isWhole()
{
    Made &made = *m_made;
    // The folders the walk holds may have been moved since: each is looked for again by its
    // name from the new folder down.
    if (made.goTo({}, false) < 0)
        return false;
    struct stat status;
    if (::fstatat(made.parent, made.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(status.st_mode) || !(FolderId{status.st_dev, status.st_ino} == made.root)) {
        return false;
    }
    for (const Made::Folder &folder : qAsConst(made.folders)) {
        if (made.goTo(folder.steps, false) < 0)
            return false;
    }
    return true;
}

bool NewFolderTree::remove()
{
    Made &made = *m_made;
    if (made.own < 0)
        return true;
    // Nothing is written into the tree any more.
    made.broken = true;
    if (!removeFolderAt(made.parent, made.name, made.own))
        return false;
    ::close(made.own);
    made.own = -1;
    return true;
}

FileSystemSync::FileSystemSync(const QString &folder)
    : m_fd(openFolder(folder))
{
}

FileSystemSync::FileSystemSync(int folder)
    : m_fd(::fcntl(folder, F_DUPFD_CLOEXEC, 0))
{
}

FileSystemSync::~FileSystemSync()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileSystemSync::sync()
{
    return m_fd >= 0 && ::syncfs(m_fd) == 0;
}

} // namespace mestra

