#pragma once

#include "frame/plovaglobal.h"
#include "projectjobs.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>

namespace plova {

// Runs work on a thread of its own and hands its result to done on context's thread. The
// work must touch no node and no widget: it reads and writes files and plain data only.
// When context is gone by the time the work ends, the result is dropped; nothing waits for
// the worker on the GUI thread but the station's closing, which finishes it as a project job
// (see WorkerJob): with a reason, the job also holds back what conflicts with it. The thread
// is returned for a caller that must wait for it itself; it deletes itself once the work has
// ended.
template <typename Result>
QThread *runOffGuiThread(QObject *context, std::function<Result()> work,
                         std::function<void(Result &)> done, const QString &reason = QString(),
                         const QString &kind = QString())
{
    auto result = std::make_shared<Result>();
    auto *job = new WorkerJob(
        reason, kind, context, [result, work] { *result = work(); },
        [result, done] { done(*result); });
    return job->worker();
}

// Work on the GUI thread (changes of nodes pages watch) cut into slices: step is called with
// a time budget until it answers true, the event loop turning between calls; then done runs.
// The first slice runs at once, so that a small job is over when start() returns (true). A
// job deleted meanwhile stops where it is. It counts among the project's jobs, without a
// reason of its own (the step that runs it gives one): the station's closing finishes it.
class PLOVA_EXPORT SlicedWork : public ProjectJob
{
public:
    static constexpr int SliceMs = 10;

    using Step = std::function<bool(int budgetMs)>;

    explicit SlicedWork(QObject *parent = nullptr)
        : ProjectJob(QString(), QString(), parent)
    {
    }

    // True when the whole job was done in its first slice (done has run then).
    bool start(Step step, std::function<void()> done)
    {
        m_step = std::move(step);
        m_done = std::move(done);
        return runSlice();
    }
    // Runs the slices left, and then done, on this turn of the event loop (the station is
    // closing, or what asked for the job is going: the job must not stop half way).
    void finishNow() override
    {
        if (m_step) {
            while (!m_step(std::numeric_limits<int>::max())) {
            }
        }
        complete();
    }

private:
    bool runSlice()
    {
        if (!m_step)
            return false;
        if (!m_step(SliceMs)) {
            QTimer::singleShot(0, this, [this] { runSlice(); });
            return false;
        }
        complete();
        return true;
    }

    void complete()
    {
        m_step = nullptr;
        end();
        const std::function<void()> done = std::move(m_done);
        m_done = nullptr;
        if (done)
            done();
    }

    Step m_step;
    std::function<void()> m_done;
};

} // namespace plova
