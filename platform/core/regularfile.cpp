#include <core/regularfile.h>

#include <core/savefile.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doral {

namespace {

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Qt's resources (":/...") are compiled in: no FIFO or device can stand there.
bool isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':'));
}

// The descriptor of the regular file at path, or -1 (and the reason in why). Opened without
// waiting, then looked at: a check of the name before the open could be answered by another
// file than the one opened. The descriptor is still non-blocking, which a regular file
// ignores.
int openRegular(const QString &path, struct stat *status, QString *why,
                FileLink link = FileLink::Follow)
{
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (link == FileLink::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        fail(why, link == FileLink::Refuse && errno == ELOOP
                      ? fileReason(QT_TRANSLATE_NOOP("doral", "a symbolic link"))
                      : systemError());
        return -1;
    }
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(fd);
        fail(why, fileReason(QT_TRANSLATE_NOOP("doral", "not a regular file")));
        return -1;
    }
    return fd;
}

// A new file "<mark><name>.XXXXXX" (random letters) in the folder open at folder, created
// exclusively, so that no file or link of that name is ever opened, and locked as the
// writer's (lockAsMaker); -1 with errno set when none can be made. A long name is
// shortened in it: the temporary must fit where the name fits.
int createTemporary(int folder, const QByteArray &name, mode_t mode, QByteArray *temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int random = 6;
    const int longest = NAME_MAX - int(sizeof TemporaryMark - 1) - 1 - random;
    const QByteArray stem = QByteArray(TemporaryMark) + name.left(longest) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < random; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int fd = ::openat(folder, candidate.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (lockAsMaker(fd)) {
                *temporary = candidate;
                return fd;
            }
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// The file a replace hands to its writer: it keeps the system's reason of the first write
// that failed.
using WrittenFile = WholeWrites<QFile>;

// write into the open file fd (given the permissions kept, unless kept is negative), then
// its bytes to the disk; the reason in why otherwise.
bool fill(int fd, int kept, const std::function<bool(QFileDevice *)> &write, QString *why)
{
    if (kept >= 0 && ::fchmod(fd, mode_t(kept)) != 0)
        return fail(why, systemError());
    WrittenFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return fail(why, out.errorString());
    const bool written = write(&out);
    // Flushed after a failed write too: what is left in the buffer is tried again, for the
    // system's reason.
    const bool flushed = out.flushAll();
    if (!written || !flushed || !out.failure().isEmpty())
        return fail(why, out.reason());
    out.close();
    // Before the rename: after a crash the name holds the old or the new.
    if (::fsync(fd) != 0)
        return fail(why, systemError());
    return true;
}

qint64 modifiedMSecs(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

// Removes the temporary name in the folder open at folder when it is a regular file last
// changed before before (ms since the epoch) and no writer holds it (claimUnheld). The
// tidy's lock is shared: it needs no write access, and two starts do not stop each other.
bool removeUnheld(int folder, const QByteArray &name, qint64 before)
{
    const int fd = claimUnheld(folder, name, O_NONBLOCK | O_NOCTTY, false);
    if (fd < 0)
        return false;
    struct stat held;
    const bool removed = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
                         && modifiedMSecs(held) < before
                         && ::unlinkat(folder, name.constData(), 0) == 0;
    ::close(fd);
    return removed;
}

// One walk of removeLeftTemporaries: every entry looked at without following a link, and
// only real folders entered, each relative to its parent's descriptor.
struct TemporaryTidy
{
    int first;
    int last;
    qint64 before; // ms since the epoch
    QStringList *where;

    int tidy(int folder, int level, const QString &path) const
    {
        QList<QByteArray> names;
        if (!listFolderAt(folder, &names))
            return 0;
        const bool deepest = level >= last;
        const int at = where ? where->size() : 0;
        int removed = 0;
        int here = 0;
        for (const QByteArray &name : qAsConst(names)) {
            const bool marked = name.startsWith(TemporaryMark);
            // Only a marked name, or a folder to enter, is looked at: a task folder's
            // modules cost the start nothing.
            if (!marked && (deepest || name.startsWith('.')))
                continue;
            struct stat status;
            if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (marked) {
                if (level >= first && S_ISREG(status.st_mode) && modifiedMSecs(status) < before
                    && removeUnheld(folder, name, before)) {
                    ++here;
                }
            } else if (S_ISDIR(status.st_mode)) {
                removed += tidyBelow(folder, name, level + 1, path);
            }
        }
        if (here > 0 && where)
            where->insert(at, path);
        return removed + here;
    }

    int tidyBelow(int parent, const QByteArray &name, int level, const QString &path) const
    {
        const int folder = ::openat(parent, name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return 0;
        const int removed = tidy(folder, level, path + QLatin1Char('/') + QFile::decodeName(name));
        ::close(folder);
        return removed;
    }
};

// Tests set it to have every folder sync fail (setFolderSyncFault).
std::atomic<int> folderSyncFault{0};

} // namespace

bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

QString fileReason(const char *text)
{
    return QCoreApplication::translate("doral", text);
}

bool openRegularFile(QFile *file, QString *why, FileLink link)
{
    if (isResource(file->fileName())) {
        if (file->open(QIODevice::ReadOnly))
            return true;
        return fail(why, file->errorString());
    }
    struct stat status;
    const int fd = openRegular(file->fileName(), &status, why, link);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(why, file->errorString());
    }
    return true;
}

bool readRegularFile(const QString &path, QByteArray *bytes, QString *why)
{
    if (isResource(path)) {
        QFile file(path);
        if (!openRegularFile(&file, why))
            return false;
        *bytes = file.readAll();
        return true;
    }
    struct stat status;
    const int fd = openRegular(path, &status, why);
    if (fd < 0)
        return false;
    // The size the file had when opened, and one byte more: a file that grew meanwhile is
    // read to its new end. A byte array holds less than 2 GB.
    const int largest = 1 << 30;
    QByteArray content(int(qBound<qint64>(0, status.st_size, largest)) + 1, Qt::Uninitialized);
    int size = 0;
    for (;;) {
        if (size == content.size()) {
            if (size >= largest) {
                ::close(fd);
                return fail(why, fileReason(QT_TRANSLATE_NOOP("doral", "file too large")));
            }
            content.resize(size + qMax(size, 4096));
        }
        const ssize_t got = ::read(fd, content.data() + size, size_t(content.size() - size));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const QString reason = systemError();
            ::close(fd);
            return fail(why, reason);
        }
        size += int(got);
    }
    ::close(fd);
    content.resize(size);
    *bytes = content;
    return true;
}

bool lockAsMaker(int fd)
{
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // A tidy removes only while it holds the lock: once this lock is taken, a name still
    // there stays. A removed file or folder has no link left.
    struct stat status;
    return locked != 0 || (::fstat(fd, &status) == 0 && status.st_nlink > 0);
}

int claimUnheld(int folder, const QByteArray &name, int flags, bool exclusive)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    struct stat held;
    struct stat named;
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
        && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        return fd;
    }
    ::close(fd);
    return -1;
}

bool replaceFileAt(int folder, const QString &name,
                   const std::function<bool(QFileDevice *)> &write, QString *why)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (!isPlainName(encoded))
        return fail(why, fileReason(QT_TRANSLATE_NOOP("doral", "not a plain file name")));
    // An existing file keeps its permissions, as QSaveFile keeps them, and one that may not
    // be written is not replaced; a link there is only replaced.
    struct stat existing;
    const bool keep = ::fstatat(folder, encoded.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
                      && S_ISREG(existing.st_mode);
    if (keep && ::faccessat(folder, encoded.constData(), W_OK, AT_EACCESS) != 0)
        return fail(why, systemError());
    QByteArray temporary;
    const int fd = createTemporary(folder, encoded, keep ? 0600 : 0666, &temporary);
    if (fd < 0)
        return fail(why, systemError());
    // The lock belongs to the open file, not to a descriptor: a duplicate holds it through
    // the close (whose error still fails the write) until the rename has taken the name.
    // It is closed at exec too, so no program the station starts meanwhile keeps it.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool ok = lock >= 0 || fail(why, systemError());
    ok = ok && fill(fd, keep ? int(existing.st_mode & 0777) : -1, write, why);
    if (::close(fd) != 0 && ok)
        ok = fail(why, systemError());
    // rename(2) puts the new file at the name in one step and replaces a link there itself.
    if (ok && ::renameat(folder, temporary.constData(), folder, encoded.constData()) != 0)
        ok = fail(why, systemError());
    if (!ok)
        ::unlinkat(folder, temporary.constData(), 0);
    if (lock >= 0)
        ::close(lock);
    if (!ok)
        return false;
    // Until the folder is on the disk, a power cut may undo the rename.
    return syncFolderAt(folder, why);
}

bool replaceFile(const QString &path, const std::function<bool(QFileDevice *)> &write,
                 QString *why)
{
    // The folders on the way are followed: a workspace reached through a link stays usable.
    const QFileInfo info(path);
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(why, systemError());
    const bool written = replaceFileAt(folder, info.fileName(), write, why);
    ::close(folder);
    return written;
}

bool listFolderAt(int folder, QList<QByteArray> *names)
{
    // Closed at exec: a walk runs on a worker thread, and a program the station starts
    // meanwhile (the synchronisation) must not keep a project's folder open.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listed < 0)
        return false;
    DIR *dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return false;
    }
    ::rewinddir(dir);
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->append(name);
        errno = 0;
    }
    const bool ok = errno == 0;
    ::closedir(dir);
    std::sort(names->begin(), names->end());
    return ok;
}

bool syncFolderAt(int folder, QString *why)
{
    const int fault = folderSyncFault.load();
    if (fault != 0)
        errno = fault;
    else if (::fsync(folder) == 0)
        return true;
    // Some file systems refuse to sync a folder at all; writing there must still work.
    if (errno == EINVAL)
        return true;
    return fail(why, systemError());
}

bool syncFolder(const QString &path, QString *why)
{
    const int folder = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(why, systemError());
    const bool synced = syncFolderAt(folder, why);
    ::close(folder);
    return synced;
}

void setFolderSyncFault(int error)
{
    folderSyncFault.store(error);
}

int removeLeftTemporaries(const QString &folder, int first, int last, const QDateTime &before,
                          QStringList *where)
{
    // folder itself is followed, as the folders on the way to a written name are: a
    // workspace reached through a link (a mount point) is tidied too.
    const int top = ::open(QFile::encodeName(folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return 0;
    const TemporaryTidy walk{first, last, before.toMSecsSinceEpoch(), where};
    const int removed = walk.tidy(top, 0, QDir::cleanPath(folder));
    ::close(top);
    return removed;
}

} // namespace doral
