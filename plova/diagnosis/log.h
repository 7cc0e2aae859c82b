#pragma once

#include "frame/plovaglobal.h"
#include "logstore.h"

#include <mestra/basepage.h>

class QTimer;

namespace plova {

// The diagnosis module: the station log store, the log pages and the log pop-up. It is
// registered as the named object "log", on whose value "cur_hmi_log" every station log entry
// arrives.
class PLOVA_EXPORT Log : public mestra::BasePage
{
    Q_OBJECT
public:
    // Interval of the commit of pending station log rows.
    static const int CommitInterval = 300000;

    explicit Log(QObject *parent = nullptr);
    ~Log() override;

    // One statement on the station log store, values bound in order (see LogStore::exec).
    QSqlQuery execSql(const QString &statement, const QVariantList &values = {}) const;
    // Stores one station log entry; the 50th pending row commits the batch.
    void insertLog(const QJsonValue &value);

public slots:
    void commitLogs();

private:
    LogStore m_store;
    QTimer *m_commitTimer;
};

} // namespace plova
