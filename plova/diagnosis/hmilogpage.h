#pragma once

#include "frame/plovaglobal.h"
#include "loglistpage.h"
#include "logpagereader.h"

#include <QJsonValue>

namespace plova {

class Log;

// The station log page: the table "hmilogtb" twenty rows at a time, newest first, restricted
// to the connected controller ("Current Rc") and to the checked levels (none checked: every
// level), searched case-sensitively in all four columns, paged with the page field and the
// previous and next buttons. Entries that arrive while the page lives update the page count
// and, while the last page is shown, appear in the table at once.
class PLOVA_EXPORT HmiLogPage : public LogListPage
{
    Q_OBJECT
public:
    HmiLogPage(QWidget *parentWidget, QObject *parent);
    ~HmiLogPage() override;

    // The rows counted by the last page read or the last new entry.
    int total() const { return m_total; }

public slots:
    void showCompleteTitle();
    void showDetails();
    void onNewLog(const QJsonValue &value);
    void onChbCurRcIdStateChanged(int state);
    void onShown();

protected:
    void init() override;
    void render() override;
    void queryPage(int first) override;

private:
    void refreshLogs();
    // Reads positions [first, end) into the table from tableRow down; the rows that match.
    int queryLogs(int first, int end, int tableRow);
    LogCondition condition() const;
    void setRowFromQuery(int row, const LogRow &entry);
    void setRowFromJson(int row, const QJsonObject &entry);
    void setRow(int row, const QString &level, const QString &title, const QString &dateTime,
                const QString &rcid, const QString &details);
    int titleColumn() const;

    Log *m_log;
    LogPageReader m_reader;
    int m_total = 0;
    QCheckBox *m_curRcId = nullptr;
    QLabel *m_completeTitle = nullptr;
};

} // namespace plova
