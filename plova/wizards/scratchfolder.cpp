#include "scratchfolder.h"

#include <core/regularfile.h>
#include <mestra/fileutils.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plova {

ScratchFolder::ScratchFolder(const QString &templatePath)
{
    // The folders on the way are followed (a workspace reached through a link).
    m_parent = mestra::openFolder(QFileInfo(templatePath).absolutePath());
    if (m_parent < 0)
        return;
    // A tidy that claims a new folder before its maker locks it removes it; the next name
    // is another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTemporaryDir made(templatePath);
        if (!made.isValid())
            return;
        made.setAutoRemove(false);
        const QString path = made.path();
        const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
        const int fd = ::openat(m_parent, name.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            ::unlinkat(m_parent, name.constData(), AT_REMOVEDIR);
            return;
        }
        if (doral::lockAsMaker(fd)) {
            m_path = path;
            m_name = name;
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
    if (m_parent >= 0)
        ::close(m_parent);
}

bool ScratchFolder::remove()
{
    if (!isValid())
        return true;
    if (!mestra::removeFolderAt(m_parent, m_name, m_lock))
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
    return claimLeft(AT_FDCWD, QFile::encodeName(path));
}

int ScratchFolder::claimLeft(int folder, const QByteArray &name)
{
    // Exclusive: two starts on one workspace do not both put a parked project back.
    return doral::claimUnheld(folder, name, O_DIRECTORY, true);
}

} // namespace plova
