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

namespace plova {

namespace {

void reportError(QObject *changer, const QString &text)
{
    mestra::ManagerHelper::throwLog(changer, QStringLiteral("error"), text);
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
        reportError(changer, tr("The record file %1 could not be read, so the list was not "
                                "saved over it. Repair or remove the file and open the "
                                "project again.")
                                 .arg(path));
        return false;
    }
    if (!RecordFiles::write(list(kind), path)) {
        reportError(changer, mestra::errorStr(mestra::ErrorCannotWrite, path));
        return false;
    }
    return true;
}

struct RecordLoad::Result
{
    RecordFiles::Outcome outcome;
    doral::TreeData data;
};

RecordLoad::RecordLoad(QObject *changer, const QString &kind, QObject *parent)
    : QObject(parent)
    , m_changer(changer)
    , m_kind(kind)
    , m_path(ProjectRecords::filePath(kind))
    , m_result(std::make_shared<Result>())
{
    // The worker owns nothing but the result it fills: the tree is not touched off the GUI
    // thread.
    const std::shared_ptr<Result> result = m_result;
    const QString path = m_path;
    QThread *worker = QThread::create([result, path] {
        result->outcome = RecordFiles::readData(path, &result->data);
    });
    // A load dropped meanwhile leaves the worker to end on its own: no wait on the GUI thread.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, &RecordLoad::onRead);
    worker->start();
    // The records of the project before must not stand for this one meanwhile; they go while
    // the worker reads.
    ProjectRecords::list(kind)->clear(changer, true, false);
}

RecordLoad::~RecordLoad() = default;

void RecordLoad::cancel()
{
    m_fill.reset();
    m_done = true;
}

void RecordLoad::onRead()
{
    if (m_done)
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
    emit finished(ok);
}

} // namespace plova
