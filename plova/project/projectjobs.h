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
// works on the project's files as a whole. GUI thread.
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
// gets the work's answer on the GUI thread afterwards, the job having ended, and the job
// deletes itself. finishNow() waits for the work and calls done at once. The work must not reach the job or anything the GUI
// thread may delete: it owns what it captured.
class PLOVA_EXPORT WorkerJob : public ProjectJob
{
    Q_OBJECT
public:
    WorkerJob(const QString &reason, const QString &kind, std::function<bool()> work,
              std::function<void(bool)> done, QObject *parent = nullptr);
    ~WorkerJob() override;

    void finishNow() override;

private:
    void onWorkEnded();

    std::shared_ptr<bool> m_answer;
    std::function<void(bool)> m_done;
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

signals:
    // The last running job ended: what waited for the project may go on.
    void idle();
    // A job ended (idle() follows when it was the last).
    void jobEnded();

private:
    friend class ProjectJob;
    explicit ProjectJobs(QObject *parent = nullptr);
    void add(ProjectJob *job);
    void remove(ProjectJob *job);

    QList<ProjectJob *> m_jobs;
};

} // namespace plova
