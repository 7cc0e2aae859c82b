#pragma once

#include "frame/plovaglobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include <QThread>

namespace plova {

// A long job on the current project's files (a record file being loaded or saved, a folder
// being walked or copied, an archive being packed or unpacked) that runs while the event loop
// turns. It counts as running from its construction until end() or its destruction, and
// while it runs ProjectJobs refuses, or holds back, whatever would conflict with it, telling
// its reason.
//
// kind: the record kind whose list and file the job reads or writes ("point"); empty when it
// works on the project's files as a whole. A job without a reason conflicts with nothing: it
// is a part of another job (a step's worker or slices) or work left over from one, and only
// the station's closing waits for it. GUI thread.
class PLOVA_EXPORT ProjectJob : public QObject
{
    Q_OBJECT
public:
    // reason: the sentence told to what is refused meanwhile, in the reader's language.
    ProjectJob(const QString &reason, const QString &kind, QObject *parent = nullptr);
    ~ProjectJob() override;

    QString reason() const { return m_reason; }
    QString kind() const { return m_kind; }
    bool isRunning() const { return m_running; }

    // The process is about to end: completes the job on this thread now, so that nothing it
    // writes is lost, and ends it. The default drops a job that has nothing to keep.
    virtual void finishNow() { end(); }
    // The job fills its kind's list from the file: until it ends, the list holds only part
    // of the records.
    virtual bool fillsItsList() const { return false; }

protected:
    // Not running any more (idempotent).
    void end();

private:
    QString m_reason;
    QString m_kind;
    bool m_running = true;
};

// A job whose work touches files only (no node, no widget) and runs on a worker thread; done
// gets the work's end on the GUI thread afterwards, the job having ended, when context is
// still there. The job belongs to no one and deletes itself: a page or step that goes while
// the worker runs leaves the job counted, so the station's closing still waits for the work.
// finishNow() waits for the work and calls done at once. The work must not reach the job,
// context or anything the GUI thread may delete: it owns what it captured.
class PLOVA_EXPORT WorkerJob : public ProjectJob
{
    Q_OBJECT
public:
    WorkerJob(const QString &reason, const QString &kind, QObject *context,
              std::function<void()> work, std::function<void()> done);
    ~WorkerJob() override;

    // The thread the work runs on; null once it is gone, after the work ended.
    QThread *worker() const { return m_worker; }
    void finishNow() override;

private:
    void onWorkEnded();

    QPointer<QObject> m_context;
    std::function<void()> m_done;
    QPointer<QThread> m_worker;
};

// The one place that knows whether a long job runs on the project and why. A project switch,
// a pull or a reload asks busyReason() (any job conflicts); an edit of a kind's records asks
// busyReason(kind) (a job of that kind, or one on the whole project). GUI thread.
class PLOVA_EXPORT ProjectJobs : public QObject
{
    Q_OBJECT
public:
    static ProjectJobs *instance();

    // The reason of the oldest running job that conflicts, empty when none does. No kind:
    // every job conflicts; a kind: the jobs of that kind and the jobs on the whole project.
    static QString busyReason(const QString &kind = QString());
    static bool isBusy() { return !busyReason().isEmpty(); }
    // A job runs that fills a list (see ProjectJob::fillsItsList).
    static bool isFillingAList();
    // Completes every running job on this thread now (see ProjectJob::finishNow): the
    // station is closing.
    static void finishAll();
    // finishAll is under way: a job's end starts nothing that waits for the window or goes
    // on from it (a build, the step that follows).
    static bool isFinishingAll() { return instance()->m_finishing; }

signals:
    // A job ended and none that conflicts runs any more: what waited for the project may go
    // on.
    void idle();
    // A job ended (idle() follows when it was the last).
    void jobEnded();

private:
    friend class ProjectJob;
    explicit ProjectJobs(QObject *parent = nullptr);
    void add(ProjectJob *job);
    void remove(ProjectJob *job);

    QList<ProjectJob *> m_jobs;
    bool m_finishing = false;
};

} // namespace plova
