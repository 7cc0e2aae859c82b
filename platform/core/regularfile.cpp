#include <core/regularfile.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doral {

bool openRegularFile(QFile *file, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // Qt's resources (":/...") are compiled in: no FIFO or device can stand there.
    if (file->fileName().startsWith(QLatin1Char(':'))) {
        if (file->open(QIODevice::ReadOnly))
            return true;
        return fail(file->errorString());
    }
    // Opened without waiting, then looked at: a check of the name before the open could be
    // answered by another file than the one opened.
    const int fd = ::open(QFile::encodeName(file->fileName()).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file->errorString());
    }
    return true;
}

} // namespace doral
