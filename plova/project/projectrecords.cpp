#include "projectrecords.h"

#include "frame/modulenode.h"
#include "language/knhelper.h"
#include "language/recordfiles.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>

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
    const RecordFiles::Outcome outcome = RecordFiles::read(changer, list(kind), path);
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

} // namespace plova
