#include "scratchfolder.h"

#include <mestra/fileutils.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plova {

namespace {

const int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether path still names the folder open at fd: a tidy may have removed it, and a removed
// folder has no link left.
bool namesFolder(int fd, const QString &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0
        && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// The maker's lock on its new folder at path, open at fd, waiting while a tidy that locked
// it first looks at it (never long: the folder is empty). True when the folder is still
// there to be used. A file system without locks counts as locked.
bool lockMade(int fd, const QString &path)
{
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return namesFolder(fd, path);
}

} // namespace

ScratchFolder::ScratchFolder(const QString &templatePath)
{
    // A tidy that takes a new folder before its maker removes it; the next name is another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTemporaryDir made(templatePath);
        if (!made.isValid())
            return;
        made.setAutoRemove(false);
        const QString path = made.path();
        const int fd = ::open(QFile::encodeName(path).constData(), FolderFlags);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            ::rmdir(QFile::encodeName(path).constData());
            return;
        }
        if (lockMade(fd, path)) {
            m_path = path;
            m_lock = fd;
            m_made = true;
            return;
        }
        ::close(fd);
    }
}

ScratchFolder::~ScratchFolder()
{
    if (!m_keep)
        remove();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool ScratchFolder::remove()
{
    if (!isValid())
        return true;
    if (!mestra::removeTree(m_path))
        return false;
    m_made = false;
    // Only once nothing is left: a tidy never meets a half removed scratch of a live import.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    return true;
}

int ScratchFolder::claimLeft(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), FolderFlags);
    if (fd < 0)
        return -1;
    // Exclusive: two starts on one workspace do not both put a parked project back.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !namesFolder(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace plova
