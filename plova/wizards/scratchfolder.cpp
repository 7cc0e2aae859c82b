#include "scratchfolder.h"

#include <mestra/fileutils.h>

#include <QTemporaryDir>

namespace plova {

ScratchFolder::ScratchFolder(const QString &templatePath)
{
    QTemporaryDir made(templatePath);
    if (!made.isValid())
        return;
    made.setAutoRemove(false);
    m_path = made.path();
    m_made = true;
}

ScratchFolder::~ScratchFolder()
{
    if (!m_keep)
        remove();
}

bool ScratchFolder::remove()
{
    if (!isValid())
        return true;
    if (!mestra::removeTree(m_path))
        return false;
    m_made = false;
    return true;
}

} // namespace plova
