#include "log.h"

#include <core/doral.h>
#include <core/resourcemanager.h>

#include <QJsonValue>
#include <QTimer>

namespace plova {

Log::Log(QObject *parent)
    : mestra::BasePage(QStringLiteral("log"), tr("Diagnosis"), parent)
    , m_commitTimer(new QTimer(this))
{
    doral::resource()->regist(this, name(), true);
    // Opened here, during the setup stage, so that entries made by any module's init are
    // stored; without a store the module and its pages run on and read no rows.
    m_store.open();
    connect(m_commitTimer, &QTimer::timeout, this, &Log::commitLogs);
    m_commitTimer->start(CommitInterval);
}

Log::~Log()
{
    doral::resource()->cancel(this, name());
    commitLogs();
    m_store.close();
}

QSqlQuery Log::execSql(const QString &statement, const QVariantList &values) const
{
    return m_store.exec(statement, values);
}

void Log::insertLog(const QJsonValue &value)
{
    if (m_store.insert(value.toObject()))
        commitLogs();
}

void Log::commitLogs()
{
    m_store.commit();
}

} // namespace plova
