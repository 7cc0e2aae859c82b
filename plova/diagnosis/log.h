#pragma once

#include "frame/plovaglobal.h"
#include "logstore.h"

#include <mestra/basepage.h>

#include <QJsonValue>
#include <QPointer>

class LogWindow;
class QTimer;

namespace plova {

// The diagnosis module: the station log store, the log pages and the log pop-up. It is
// registered as the named object "log", on whose value "cur_hmi_log" every station log entry
// arrives: the module stores it, hands it on to the station log page (resource "hmi_log",
// same key) and shows it in the pop-up.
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
    // The store the pages read through (its tally and revision serve the page reads).
    const LogStore &store() const { return m_store; }
    // Null before init.
    LogWindow *logWindow() const;

public slots:
    void showCurLog(const QJsonValue &value);
    void commitLogs();

protected:
    void setup() override;
    void init() override;
    void render() override;

private:
    LogStore m_store;
    QTimer *m_commitTimer;
    QPointer<LogWindow> m_window;
};

} // namespace plova
