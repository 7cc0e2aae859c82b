#include "projectjobs.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QThread>

namespace plova {

ProjectJob::ProjectJob(const QString &reason, const QString &kind, QObject *parent)
    : QObject(parent)
    , m_reason(reason)
    , m_kind(kind)
{
    ProjectJobs::instance()->add(this);
}

ProjectJob::~ProjectJob()
{
    end();
}

void ProjectJob::end()
{
    if (!m_running)
        return;
    m_running = false;
    ProjectJobs::instance()->remove(this);
}

WorkerJob::WorkerJob(const QString &reason, const QString &kind, QObject *context,
                     std::function<void()> work, std::function<void()> done)
    : ProjectJob(reason, kind)
    , m_context(context)
    , m_done(std::move(done))
{
    m_worker = QThread::create(std::move(work));
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &QThread::finished, this, &WorkerJob::onWorkEnded);
    m_worker->start();
}

WorkerJob::~WorkerJob() = default;

void WorkerJob::finishNow()
{
    if (!isRunning())
        return;
    if (m_worker) {
        m_worker->wait();
        // What the work captured goes now: the event loop may not turn again.
        delete m_worker.data();
    }
    onWorkEnded();
}

void WorkerJob::onWorkEnded()
{
    if (!isRunning())
        return;
    end();
    // What done captured goes with it, also when context went and it is not called.
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done && m_context)
        done();
    deleteLater();
}

ProjectJobs::ProjectJobs(QObject *parent)
    : QObject(parent)
{
}

ProjectJobs *ProjectJobs::instance()
{
    // Owned by the application, so it outlives every page and goes with it.
    static QPointer<ProjectJobs> jobs;
    if (!jobs)
        jobs = new ProjectJobs(QCoreApplication::instance());
    return jobs;
}

QString ProjectJobs::busyReason(const QString &kind)
{
    for (const ProjectJob *job : qAsConst(instance()->m_jobs)) {
        if (job->reason().isEmpty())
            continue;
        if (kind.isEmpty() || job->kind().isEmpty() || job->kind() == kind)
            return job->reason();
    }
    return QString();
}

bool ProjectJobs::isFillingAList()
{
    for (const ProjectJob *job : qAsConst(instance()->m_jobs)) {
        if (job->fillsItsList())
            return true;
    }
    return false;
}

void ProjectJobs::finishAll()
{
    // A job finished here may start another (a save that was asked for again meanwhile, a
    // step's slices after its worker): that one is finished too, as long as each round ends
    // something.
    const QScopedValueRollback<bool> finishing(instance()->m_finishing, true);
    for (;;) {
        QList<QPointer<ProjectJob>> jobs;
        for (ProjectJob *job : qAsConst(instance()->m_jobs))
            jobs.append(job);
        if (jobs.isEmpty())
            return;
        bool ended = false;
        for (const QPointer<ProjectJob> &job : qAsConst(jobs)) {
            if (job && job->isRunning())
                job->finishNow();
            ended = ended || !job || !job->isRunning();
        }
        if (!ended)
            return;
    }
}

void ProjectJobs::add(ProjectJob *job)
{
    m_jobs.append(job);
}

void ProjectJobs::remove(ProjectJob *job)
{
    m_jobs.removeOne(job);
    emit jobEnded();
    if (!isBusy())
        emit idle();
}

} // namespace plova
