#pragma once

#include "frame/plovaglobal.h"
#include "logpagereader.h"

#include <mestra/basesettingpage.h>

#include <QJsonValue>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace plova {

class Log;

// The station log page: the table "hmilogtb" twenty rows at a time, newest first, restricted
// to the connected controller ("Current Rc") and to the checked levels (none checked: every
// level), searched case-sensitively in all four columns, paged with the page field and the
// previous and next buttons. Entries that arrive while the page lives update the page count
// and, while the last page is shown, appear in the table at once.
class PLOVA_EXPORT HmiLogPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static const int PageRows = 20;

    HmiLogPage(QWidget *parentWidget, QObject *parent);
    ~HmiLogPage() override;

    // Pages for a number of rows: 0 rows 0 pages, 20 rows 1, 21 rows 2.
    static int pageCount(int rows);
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

private:
    void buildForm();
    void refreshLogs();
    void goToPage();
    void nextPage();
    void previousPage();
    // Reads positions [first, end) into the table from tableRow down; the rows that match.
    int queryLogs(int first, int end, int tableRow);
    LogCondition condition() const;
    void setRowFromQuery(int row, const LogRow &entry);
    void setRowFromJson(int row, const QJsonObject &entry);
    void setRow(int row, const QString &level, const QString &title, const QString &dateTime,
                const QString &rcid, const QString &details);
    void setPageCount(int rows);
    int shownPageCount() const;
    int titleColumn() const;
    void sizeColumns();

    Log *m_log;
    LogPageReader m_reader;
    int m_total = 0;

    QWidget *m_form = nullptr;
    QStackedWidget *m_stack = nullptr;
    QCheckBox *m_curRcId = nullptr;
    QCheckBox *m_info = nullptr;
    QCheckBox *m_warning = nullptr;
    QCheckBox *m_error = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_completeTitle = nullptr;
    QPushButton *m_previous = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_totalPages = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_details = nullptr;
    QPushButton *m_return = nullptr;
};

} // namespace plova
