#include <core/regularfile.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        fail(why, link == FileLink::Refuse && errno == ELOOP ? QStringLiteral("a symbolic link")
                                                             : systemError());
        return -1;
    }
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(fd);
        fail(why, QStringLiteral("not a regular file"));
        return -1;
    }
    return fd;
}

} // namespace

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
                return fail(why, QStringLiteral("file too large"));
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

} // namespace doral
