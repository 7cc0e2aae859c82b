/*
 * Builds the shared frame of the log list pages as a two-page stack. Page 0 holds the level boxes,
 * search field and button, a table of PageRows rows and the paging row; page 1 holds the details
 * label and a return button. Subclasses pass in the object names, headers and return text, call
 * connectControls in init and sizeRows in render, and implement queryPage, which the paging slots
 * call with the position of the wanted page's first row. The page count lives only as the text of
 * m_totalPages, which shownPageCount parses back. setPageCount must therefore run before any
 * paging can move.
 */
#include "loglistpage.h"

#include "formnames.h"
#include "robot/settingform.h"

#include <mestra/thememanager.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using mestra::ThemeManager;

namespace plova {

namespace {

// A new spacer on each call, since a layout takes ownership of every item added to it.
QSpacerItem *expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

LogListPage::LogListPage(const QString &name, const QString &label, QWidget *parentWidget,
                         QObject *parent, const Names &names, const QStringList &headers,
                         const QString &returnText)
    : mestra::BaseSettingPage(name, label, parentWidget, parent)
{
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *form = named(new QWidget(contentWgt()), names.form);
    outer->addWidget(form);
    auto *layout = named(new QVBoxLayout(form), "verticalLayout");
    m_stack = named(new QStackedWidget(form), "stackedWidget");
    layout->addWidget(m_stack);

    // The list.
    auto *list = named(new QWidget(m_stack), "page");
    m_listLayout = named(new QVBoxLayout(list), "verticalLayout_2");
    m_filters = new QHBoxLayout;
    m_info = named(new QCheckBox(tr("Info"), list), "chbInfo");
    m_warning = named(new QCheckBox(tr("Warning"), list), "chbWarning");
    m_error = named(new QCheckBox(tr("Error"), list), "chbError");
    m_search = named(new QLineEdit(list), names.search);
    m_searchButton = named(new QPushButton(tr("Search"), list), names.searchButton);
    for (QWidget *w : std::initializer_list<QWidget *>{m_info, m_warning, m_error, m_search})
        m_filters->addWidget(w);
    addWhole(m_filters, m_searchButton);
    m_listLayout->addLayout(m_filters);

    // Created with exactly PageRows rows; sizeRows sizes that many, and paging only clears and
    // refills cell contents.
    m_table = named(new QTableWidget(PageRows, headers.size(), list), names.table);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setDefaultSectionSize(200);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_listLayout->addWidget(m_table, 1);

    auto *paging = named(new QHBoxLayout, "horizontalLayout");
    m_previous = named(new QPushButton(tr("PrePage"), list), "btnPrePage");
    paging->addWidget(m_previous);
    paging->addItem(expanding());
    m_page = named(new QSpinBox(list), "spnCurPage");
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The upper bound is narrowed by setPageCount; the lower bound 1 stays.
    m_page->setRange(1, 99999);
    paging->addWidget(m_page);
    auto *slash = named(new QLabel(QStringLiteral("/"), list), "label");
    slash->setAlignment(Qt::AlignCenter);
    paging->addWidget(slash);
    m_totalPages = named(new QLabel(QStringLiteral("0"), list), "lblTotalPages");
    paging->addWidget(m_totalPages);
    paging->addItem(expanding());
    m_next = named(new QPushButton(tr("NextPage"), list), "btnNextPage");
    paging->addWidget(m_next);
    m_listLayout->addLayout(paging);
    m_stack->addWidget(list);

    // The details of one entry.
    auto *details = named(new QWidget(m_stack), "page_2");
    auto *detailsLayout = named(new QVBoxLayout(details), "verticalLayout_3");
    auto *group = named(new QGroupBox(tr("Details"), details), names.detailsGroup);
    auto *grid = named(new QGridLayout(group), "gridLayout");
    m_details = named(new QLabel(group), "lblDetails");
    // Controller texts are shown as they are, never as markup.
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    grid->addWidget(m_details, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    detailsLayout->addWidget(group);
    auto *buttons = named(new QHBoxLayout, "horizontalLayout_2");
    buttons->addItem(expanding());
    m_return = named(new QPushButton(returnText, details), "btnReturn");
    buttons->addWidget(m_return);
    detailsLayout->addLayout(buttons);
    m_stack->addWidget(details);
}

int LogListPage::pageCount(int rows)
{
    // Rounds up: 41 rows give (41 + 19) / 20 = 3 pages; zero or negative rows give 0.
    return rows <= 0 ? 0 : (rows + PageRows - 1) / PageRows;
}

void LogListPage::connectControls()
{
    const QPixmap find = ThemeManager::getIconPixmap(QStringLiteral("log"), QStringLiteral("find"))
                             .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_searchButton->setIcon(QIcon(find));
    connect(m_next, &QPushButton::clicked, this, &LogListPage::nextPage);
    connect(m_previous, &QPushButton::clicked, this, &LogListPage::previousPage);
    connect(m_page, &QSpinBox::editingFinished, this, &LogListPage::goToPage);
    // Return only switches back to the list; the rows already there are kept and nothing is
    // queried again.
    connect(m_return, &QPushButton::clicked, this, [this] { m_stack->setCurrentIndex(0); });
}

void LogListPage::sizeRows()
{
    // 30 pixels scaled by the theme zoom and truncated: zoom 1.5 gives 45, zoom 1.25 gives 37.
    const int height = int(30 * ThemeManager::sizeZoom());
    for (int row = 0; row < PageRows; ++row)
        m_table->setRowHeight(row, height);
}

QStringList LogListPage::checkedLevels() const
{
    QStringList levels;
    if (m_info->isChecked())
        levels << QStringLiteral("info");
    if (m_warning->isChecked())
        levels << QStringLiteral("warning");
    if (m_error->isChecked())
        levels << QStringLiteral("error");
    return levels;
}

void LogListPage::setPageCount(int rows)
{
    const int pages = pageCount(rows);
    m_totalPages->setText(QString::number(pages));
    // With 0 rows the label shows 0, but the field's maximum stays 1, because it may not fall
    // below the minimum of 1.
    m_page->setMaximum(pages == 0 ? 1 : pages);
}

int LogListPage::shownPageCount() const
{
    // Before any setPageCount the label reads "0", so nextPage does nothing and goToPage rejects
    // every page.
    return m_totalPages->text().toInt();
}

void LogListPage::sizeColumns(int stretching)
{
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_table->columnCount(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Set after the loop, so this column's Stretch replaces the ResizeToContents given to it
    // above; stretching must be a valid column.
    header->setSectionResizeMode(stretching, QHeaderView::Stretch);
}

QTableWidgetItem *LogListPage::titleItem(const QString &level, const QString &title,
                                         const QString &details)
{
    const QString icon = level.isEmpty() ? QStringLiteral("info") : level;
    auto *item = new QTableWidgetItem(
        QIcon(ThemeManager::getIconPixmap(QStringLiteral("log"), icon)), title);
    // The details are stored under Qt::UserRole only when non-empty, so a cell without details
    // leaves that role unset.
    if (!details.isEmpty())
        item->setData(Qt::UserRole, details);
    return item;
}

void LogListPage::openDetails(const QString &text)
{
    m_stack->setCurrentIndex(1);
    m_details->setText(text);
}

void LogListPage::goToPage()
{
    // The field already shows the typed page, so unlike the buttons nothing is written back; page
    // 3 asks for rows from 40. A page out of range is ignored and leaves the table as it is.
    const int page = m_page->value();
    if (page < 1 || page > shownPageCount())
        return;
    m_table->clearContents();
    queryPage((page - 1) * PageRows);
}

void LogListPage::nextPage()
{
    const int page = m_page->value();
    if (page >= shownPageCount())
        return;
    m_table->clearContents();
    // From page 2 this asks for rows from 40, then shows 3. The field changes after the query, so
    // queryPage still sees the old page. setValue does not emit editingFinished, so goToPage does
    // not run again.
    queryPage(page * PageRows);
    m_page->setValue(page + 1);
}

void LogListPage::previousPage()
{
    const int page = m_page->value();
    if (page <= 1)
        return;
    m_table->clearContents();
    // From page 3 this asks for rows from 20 (page 2's first row), then shows 2.
    queryPage((page - 2) * PageRows);
    m_page->setValue(page - 1);
}

} // namespace plova
