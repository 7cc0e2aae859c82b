#include "fileutils.h"

#include <core/regularfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mestra {

namespace {
const QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System;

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

bool rmAll(const QString &path)
{
    if (isTooBroad(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool visitFiles(const QString &path, const std::function<bool(const QFileInfo &)> &visit)
{
    const QFileInfo info(path);
    if (info.isFile())
        return visit(info);
    if (!info.isDir())
        return true;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!visit(it.fileInfo()))
            return false;
    }
    return true;
}

int pathCount(const QString &path)
{
    int count = 0;
    visitFiles(path, [&count](const QFileInfo &) {
        ++count;
        return true;
    });
    return count;
}

qint64 pathSize(const QString &path)
{
    qint64 size = 0;
    visitFiles(path, [&size](const QFileInfo &info) {
        size += info.size();
        return true;
    });
    return size;
}

QString firstLink(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.fileName();
    if (!info.isDir())
        return QString();
    const QDir root(info.absoluteFilePath());
    QDirIterator it(path, kEverything, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink()) {
            return info.fileName() + QLatin1Char('/')
                + root.relativeFilePath(it.fileInfo().absoluteFilePath());
        }
    }
    return QString();
}

namespace {

// A descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The bytes of the regular file open at source into out, then its permissions.
bool copyContent(int source, mode_t mode, QFileDevice *out)
{
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), size_t(chunk.size()));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (out->write(chunk.constData(), got) != got)
            return false;
    }
    // Set through the open file: a change by name after the rename would follow a link put
    // in its place meanwhile.
    return ::fchmod(out->handle(), mode & 0777) == 0;
}

// The names in the folder open at folder, sorted, read through a duplicate of its
// descriptor: the folder listed is the one opened, whatever stands at its name by now.
bool listFolder(int folder, QList<QByteArray> *names)
{
    const int listed = ::dup(folder);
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

// One walk of copyDirectoryFiles: every folder is opened relative to its parent's
// descriptor without following a link, listed through its own descriptor, and every file
// opened relative to it, so no path is looked up twice and a folder swapped for a link
// during the copy is never entered.
struct TreeCopy
{
    bool cover;
    const std::function<bool()> &goOn;
    QString *link;
    bool stopped = false;

    bool copyEntries(int from, int to, const QString &named);
    bool copyEntry(int from, int to, const QByteArray &name, const QString &named);
    bool copyFolder(int source, int to, const QByteArray &name, const QString &named);
    bool copyFile(int source, mode_t mode, int to, const QByteArray &name);
    void noteLink(const QString &named)
    {
        if (link && link->isEmpty())
            *link = named;
    }
};

// named: the folder's own name and its path below the chosen folder, for a link's name.
bool TreeCopy::copyEntries(int from, int to, const QString &named)
{
    QList<QByteArray> names;
    if (!listFolder(from, &names))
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
        ok = copyEntry(from, to, name, named + QLatin1Char('/') + QFile::decodeName(name)) && ok;
    }
    return ok;
}

bool TreeCopy::copyEntry(int from, int to, const QByteArray &name, const QString &named)
{
    // Never blocks: a FIFO is opened, looked at and refused at once.
    const Descriptor source(
        ::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!source.isValid()) {
        // name is one plain name: ELOOP is the link at it, and nothing else gives it.
        if (errno == ELOOP)
            noteLink(named);
        return false;
    }
    struct stat status;
    if (::fstat(source.fd(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
        return copyFolder(source.fd(), to, name, named);
    return S_ISREG(status.st_mode) && copyFile(source.fd(), status.st_mode, to, name);
}

bool TreeCopy::copyFolder(int source, int to, const QByteArray &name, const QString &named)
{
    if (::mkdirat(to, name.constData(), 0777) != 0 && errno != EEXIST)
        return false;
    // A link in the target is neither written through nor entered.
    const Descriptor target(
        ::openat(to, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return target.isValid() && copyEntries(source, target.fd(), named);
}

bool TreeCopy::copyFile(int source, mode_t mode, int to, const QByteArray &name)
{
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

} // namespace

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

bool copyDirectoryFiles(const QString &from, const QString &to, bool cover,
                        const std::function<bool()> &goOn, QString *link)
{
    // The folders on the way to from are followed (a stick's mount point); from itself and
    // everything below it are opened without following a link.
    const QString name = QFileInfo(from).fileName();
    const Descriptor source(::open(QFile::encodeName(from).constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isValid()) {
        if (link && QFileInfo(from).isSymLink())
            *link = name;
        return false;
    }
    if (isInside(to, from) || !QDir().mkpath(to))
        return false;
    const Descriptor target(
        ::open(QFile::encodeName(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target.isValid())
        return false;
    TreeCopy copy{cover, goOn, link};
    return copy.copyEntries(source.fd(), target.fd(), name);
}

} // namespace mestra
