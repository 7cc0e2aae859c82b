#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace plova {

// The frame of the log list pages (station log, controller log): a list of twenty rows a
// page with level boxes, a search text and button, a paging row (previous, page field of the
// page count, next) and a details page behind it. The paging rules are the same for both:
// next only below the page count, previous only above page 1, a typed page only within
// 1 ... page count; each clears the table and asks the page for the rows from a position.
class PLOVA_EXPORT LogListPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static const int PageRows = 20;

    // The object names that differ between the pages.
    struct Names {
        const char *form;
        const char *search;
        const char *searchButton;
        const char *table;
        const char *detailsGroup;
    };

    // Pages for a number of rows: 0 rows 0 pages, 20 rows 1, 21 rows 2.
    static int pageCount(int rows);

protected:
    LogListPage(const QString &name, const QString &label, QWidget *parentWidget,
                QObject *parent, const Names &names, const QStringList &headers,
                const QString &returnText);

    // Reads (or asks for) the rows from position first into the table.
    virtual void queryPage(int first) = 0;

    // The search button's icon and the paging and return buttons; for init.
    void connectControls();
    // Row heights for the theme's size zoom; for render.
    void sizeRows();
    // The ticked levels in the order info, warning, error.
    QStringList checkedLevels() const;
    void setPageCount(int rows);
    int shownPageCount() const;
    // Each column sized to its contents, the stretching one excepted.
    void sizeColumns(int stretching);
    // A title cell: the level's icon ("info" for none), the title and the details.
    static QTableWidgetItem *titleItem(const QString &level, const QString &title,
                                       const QString &details);
    // Switches to the details page showing text.
    void openDetails(const QString &text);

    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QHBoxLayout *m_filters = nullptr;
    QCheckBox *m_info = nullptr;
    QCheckBox *m_warning = nullptr;
    QCheckBox *m_error = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_previous = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_totalPages = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_details = nullptr;
    QPushButton *m_return = nullptr;

private:
    void goToPage();
    void nextPage();
    void previousPage();
};

} // namespace plova
