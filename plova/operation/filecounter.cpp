/*
 * Walks each configured folder in turn, counting files and adding up their bytes, and emits every
 * folder's counts and then its sizes once all folders are done. request() sets a flag and queues
 * runRequested() on the counter's thread; runRequested() loops while the flag is set again, so a
 * burst of requests collapses into few walks.
 */
#include "filecounter.h"

#include <mestra/fileutils.h>

#include <QThread>

namespace plova {

FileCounter::FileCounter(const QStringList &folders, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
{
    // Registered so that the hashes can travel through queued connections to the page's thread.
    qRegisterMetaType<Counts>("plova::FileCounter::Counts");
    qRegisterMetaType<Sizes>("plova::FileCounter::Sizes");
}

void FileCounter::request()
{
    m_requested.store(true);
    // exchange() returns the old value, so only the first request since the last run began queues
    // a call; later ones only set m_requested.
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
    // Cleared before the loop: a request during a walk re-arms the loop and may also queue a call,
    // which then finds no request and returns at once.
    m_scheduled.store(false);
    while (m_requested.exchange(false)) {
        emit walkBegun();
        Counts counts;
        Sizes sizes;
        for (const QString &folder : qAsConst(m_folders)) {
            int count = 0;
            qint64 size = 0;
            // An interrupted walk returns without emitting, so no partial totals reach the page.
            if (!walk(folder, &count, &size))
                return;
            counts.insert(folder, count);
            sizes.insert(folder, size);
        }
        emit counted(counts);
        emit sized(sizes);
    }
}

// Count and size in one pass; a walk asked to stop (the page going away) gives up at once.
bool FileCounter::walk(const QString &path, int *count, qint64 *size)
{
    QThread *thread = QThread::currentThread();
    return mestra::visitFiles(path, [&](qint64 bytes) {
        if (thread->isInterruptionRequested())
            return false;
        ++*count;
        *size += bytes;
        return true;
    });
}

} // namespace plova
