#pragma once

// Frees a reader caught in a FIFO by opening its other end, should the reader not be done
// long after it began; finish() tells whether that was needed. A reader that never waits
// on the FIFO is done at once, and the test with it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

class FifoRescue
{
public:
    explicit FifoRescue(const QString &fifo)
        : m_fifo(QFile::encodeName(fifo))
        , m_thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_finished; }))
                return;
            m_freed = true;
            ::close(::open(m_fifo.constData(), O_WRONLY | O_CLOEXEC));
        })
    {
    }
    ~FifoRescue() { finish(); }
    FifoRescue(const FifoRescue &) = delete;
    FifoRescue &operator=(const FifoRescue &) = delete;
    // The reader is done: true when it needed freeing.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_freed;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_freed = false;
    // Last: started once everything it uses is there.
    std::thread m_thread;
};
