#pragma once

#include "frame/plovaglobal.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>

namespace plova {

// Counts the files below a few folders and adds up their sizes, on the thread it lives on,
// in one pass: `counted` first, then `sized`. A walk stops between two entries once its
// thread is asked to stop (QThread::requestInterruption), so that a large folder never holds
// up closing. Folder names resolve against the current folder of the process.
class PLOVA_EXPORT FileCounter : public QObject
{
    Q_OBJECT
public:
    using Counts = QHash<QString, int>;
    using Sizes = QHash<QString, qint64>;

    explicit FileCounter(const QStringList &folders, QObject *parent = nullptr);

    // Asks for a walk, from any thread. Requests made while one is waiting coalesce: a walk
    // always begins after the latest request, and at most one more waits behind a running
    // one.
    void request();

signals:
    // A walk begins, on the counter's thread.
    void walkBegun();
    void sized(const plova::FileCounter::Sizes &sizes);
    void counted(const plova::FileCounter::Counts &counts);

public slots:
    // Walks now, on the calling thread, and again while requests are waiting.
    void start();

private:
    void runRequested();

    // Files and bytes below path; false when the walk was told to stop.
    static bool walk(const QString &path, int *count, qint64 *size);

    QStringList m_folders;
    std::atomic<bool> m_requested{false};
    std::atomic<bool> m_scheduled{false};
};

} // namespace plova

Q_DECLARE_METATYPE(plova::FileCounter::Counts)
Q_DECLARE_METATYPE(plova::FileCounter::Sizes)
