#include "filecounter.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThread>

namespace plova {

FileCounter::FileCounter(const QStringList &folders, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
{
    qRegisterMetaType<Counts>("plova::FileCounter::Counts");
    qRegisterMetaType<Sizes>("plova::FileCounter::Sizes");
}

void FileCounter::request()
{
    m_requested.store(true);
    if (!m_scheduled.exchange(true))
        QMetaObject::invokeMethod(this, &FileCounter::runRequested, Qt::QueuedConnection);
}

void FileCounter::start()
{
    m_requested.store(true);
    runRequested();
}

void FileCounter::runRequested()
{
    m_scheduled.store(false);
    while (m_requested.exchange(false)) {
        Counts counts;
        Sizes sizes;
        for (const QString &folder : qAsConst(m_folders)) {
            int count = 0;
            qint64 size = 0;
            if (!walk(folder, &count, &size))
                return;
            counts.insert(folder, count);
            sizes.insert(folder, size);
        }
        emit counted(counts);
        emit sized(sizes);
    }
}

bool FileCounter::walk(const QString &path, int *count, qint64 *size)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        *count = 1;
        *size = info.size();
        return true;
    }
    if (!info.isDir())
        return true;
    QThread *thread = QThread::currentThread();
    // Hidden files count too; links to folders are not followed.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (thread->isInterruptionRequested())
            return false;
        it.next();
        ++*count;
        *size += it.fileInfo().size();
    }
    return true;
}

} // namespace plova
