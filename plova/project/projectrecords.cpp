#include "projectrecords.h"

#include "frame/modulenode.h"
#include "language/knhelper.h"
#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/treedata.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>

#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plova {

namespace {

void reportError(QObject *changer, const QString &text)
{
    mestra::ManagerHelper::throwLog(changer, QStringLiteral("error"), text);
}

// For tests that must find a record job under way when they act (a quit signal): with
// DORAL_TEST_RECORD_GATE naming a FIFO of this user, a job's worker waits before it reads or
// writes its file until a writer has opened the FIFO and written a byte or closed it. Inert
// without the variable. The name is looked at without opening it (O_PATH, no link
// followed) and only a FIFO is then opened, through that descriptor: a device, a file or a
// link put there is never opened, and the file being saved is never touched.
void waitAtTestGate()
{
    const QByteArray path = qgetenv("DORAL_TEST_RECORD_GATE");
    if (path.isEmpty())
        return;
    const int handle = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return;
    struct stat status;
    if (::fstat(handle, &status) == 0 && S_ISFIFO(status.st_mode)
        && status.st_uid == ::geteuid()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
        int fifo;
        while ((fifo = ::open(self.constData(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
        }
        if (fifo >= 0) {
            char byte;
            while (::read(fifo, &byte, 1) < 0 && errno == EINTR) {
            }
            ::close(fifo);
        }
    }
    ::close(handle);
}

} // namespace

QString ProjectRecords::fileName(const QString &kind)
{
    return RecordFiles::fileName(kind);
}

QString ProjectRecords::filePath(const QString &kind)
{
    return KNHelper::workspacePath(fileName(kind));
}

doral::ModuleObject *ProjectRecords::list(const QString &kind)
{
    return doral::m(doral::mName(moduleNodePath(QStringLiteral("project")), kind,
                                 QStringLiteral("_list")));
}

bool ProjectRecords::load(QObject *changer, const QString &kind)
{
    const QString path = filePath(kind);
    return reportRead(changer, path, RecordFiles::read(changer, list(kind), path));
}

bool ProjectRecords::reportRead(QObject *changer, const QString &path,
                                const RecordFiles::Outcome &outcome)
{
    switch (outcome.status) {
    case RecordFiles::Read:
    case RecordFiles::Missing:
        return true;
    case RecordFiles::SetAside:
        reportError(changer, tr("The record file %1 could not be read. It was kept as %2 and "
                                "the list starts empty.")
                                 .arg(path, outcome.asidePath));
        break;
    case RecordFiles::Blocked:
        reportError(changer, tr("The record file %1 could not be read nor kept aside. The list "
                                "starts empty and the file is not overwritten until it can "
                                "be read.")
                                 .arg(path));
        break;
    }
    return false;
}

bool ProjectRecords::save(QObject *changer, const QString &kind)
{
    const QString path = filePath(kind);
    if (RecordFiles::isBlocked(path)) {
        reportBlocked(changer, path);
        return false;
    }
    if (!RecordFiles::write(list(kind), path)) {
        reportNotWritten(changer, path);
        return false;
    }
    return true;
}

void ProjectRecords::reportBlocked(QObject *changer, const QString &path)
{
    reportError(changer, tr("The record file %1 could not be read, so the list was not saved "
                            "over it. Repair or remove the file and open the project again.")
                             .arg(path));
}

void ProjectRecords::reportNotWritten(QObject *changer, const QString &path)
{
    reportError(changer, mestra::errorStr(mestra::ErrorCannotWrite, path));
}

struct RecordLoad::Result
{
    RecordFiles::Outcome outcome;
    doral::TreeData data;
};

RecordLoad::RecordLoad(QObject *changer, const QString &kind, QObject *parent)
    : ProjectJob(tr("The records are still being loaded. Try again when the list is "
                    "complete."),
                 kind, parent)
    , m_changer(changer)
    , m_kind(kind)
    , m_path(ProjectRecords::filePath(kind))
    , m_result(std::make_shared<Result>())
{
    // The worker owns nothing but the result it fills: the tree is not touched off the GUI
    // thread.
    const std::shared_ptr<Result> result = m_result;
    const QString path = m_path;
    m_worker = QThread::create([result, path] {
        waitAtTestGate();
        result->outcome = RecordFiles::readData(path, &result->data);
    });
    // A load dropped meanwhile leaves the worker to end on its own: no wait on the GUI thread.
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &QThread::finished, this, &RecordLoad::onRead);
    m_worker->start();
    // The records of the project before must not stand for this one meanwhile; they go while
    // the worker reads, from the next turn: this one has emptied the page's rows.
    QTimer::singleShot(0, this, &RecordLoad::emptySlice);
}

RecordLoad::~RecordLoad() = default;

void RecordLoad::cancel()
{
    if (!m_done && !m_emptied)
        ProjectRecords::list(m_kind)->clear(m_changer.data(), true, false);
    m_fill.reset();
    m_done = true;
    end();
}

void RecordLoad::finishNow()
{
    cancel();
    if (m_worker) {
        m_worker->wait();
        // The event loop may not turn again to delete it.
        delete m_worker.data();
    }
}

void RecordLoad::emptySlice()
{
    if (m_done)
        return;
    doral::ModuleObject *list = ProjectRecords::list(m_kind);
    if (!list->removeChildrenWithin(m_changer.data(), EmptySliceMs)) {
        QTimer::singleShot(0, this, &RecordLoad::emptySlice);
        return;
    }
    // Announces the emptied list.
    list->clear(m_changer.data(), true, false);
    m_emptied = true;
    if (m_read)
        onRead();
}

void RecordLoad::onRead()
{
    m_read = true;
    if (m_done || !m_emptied)
        return;
    doral::ModuleObject *list = ProjectRecords::list(m_kind);
    if (m_result->outcome.status != RecordFiles::Read) {
        list->clear(m_changer.data(), true, false);
        finish(ProjectRecords::reportRead(m_changer.data(), m_path, m_result->outcome));
        return;
    }
    m_fill.reset(new doral::TreeFill(m_changer.data(), list, std::move(m_result->data)));
    fillSlice();
}

void RecordLoad::fillSlice()
{
    if (!m_fill)
        return;
    if (!m_fill->step(SliceMs)) {
        QTimer::singleShot(0, this, &RecordLoad::fillSlice);
        return;
    }
    finish(true);
}

void RecordLoad::finish(bool ok)
{
    m_fill.reset();
    m_done = true;
    end();
    emit finished(ok);
}

struct RecordSave::Result
{
    doral::TreeData data;
    bool written = false;
};

RecordSave::RecordSave(QObject *changer, const QString &kind, QObject *parent)
    : ProjectJob(tr("The records are being saved. Try again when the file is written."), kind,
                 parent)
    , m_changer(changer)
    , m_path(ProjectRecords::filePath(kind))
    , m_copy(new doral::TreeSnapshot(ProjectRecords::list(kind)))
    , m_result(std::make_shared<Result>())
{
    // The first slice on the next turn: whoever made the save connects to it first.
    QTimer::singleShot(0, this, &RecordSave::copySlice);
}

RecordSave::~RecordSave()
{
    finishNow();
}

int RecordSave::restarts() const
{
    return m_copy ? m_copy->restarts() : m_restarts;
}

void RecordSave::copySlice()
{
    if (m_done || !m_copy)
        return;
    if (!m_copy->step(SliceMs)) {
        QTimer::singleShot(0, this, &RecordSave::copySlice);
        return;
    }
    startWrite();
}

void RecordSave::startWrite()
{
    const bool gone = m_copy->isGone();
    m_restarts = m_copy->restarts();
    m_result->data = m_copy->take();
    m_copy.reset();
    // A list that went with its project has nothing to write.
    if (gone) {
        finish(true);
        return;
    }
    // Checked again on the worker: a read may block the path meanwhile.
    if (RecordFiles::isBlocked(m_path)) {
        ProjectRecords::reportBlocked(m_changer.data(), m_path);
        finish(false);
        return;
    }
    const std::shared_ptr<Result> result = m_result;
    const QString path = m_path;
    m_worker = QThread::create([result, path] {
        waitAtTestGate();
        result->written = RecordFiles::writeData(result->data, path);
        result->data = doral::TreeData();
    });
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &QThread::finished, this, &RecordSave::onWritten);
    m_worker->start();
}

void RecordSave::onWritten()
{
    if (m_done)
        return;
    if (!m_result->written)
        ProjectRecords::reportNotWritten(m_changer.data(), m_path);
    finish(m_result->written);
}

void RecordSave::finishNow()
{
    if (m_done)
        return;
    if (m_copy) {
        while (!m_copy->step(SliceMs)) {
        }
        startWrite();
    }
    if (m_worker)
        m_worker->wait();
    onWritten();
}

void RecordSave::finish(bool ok)
{
    m_done = true;
    end();
    emit finished(ok);
}

} // namespace plova
