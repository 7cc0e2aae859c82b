#include "hmilogpage.h"

#include "log.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <mestra/thememanager.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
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

const QString ResourceKey = QStringLiteral("cur_hmi_log");

QString member(const QJsonObject &entry, const char *name)
{
    return entry.value(QLatin1String(name)).toString();
}

QSpacerItem *expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

HmiLogPage::HmiLogPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("hmi_log"), tr("HMI Log"), parentWidget, parent)
    , m_log(qobject_cast<Log *>(parent))
    , m_reader(m_log ? &m_log->store() : nullptr)
{
    buildForm();
    setTitle(label());
    doral::resource()->regist(this, name(), true);
    sizeColumns();
    connect(this, &mestra::BaseSettingPage::shown, this, &HmiLogPage::onShown);
}

HmiLogPage::~HmiLogPage() = default;

void HmiLogPage::buildForm()
{
    auto *outer = new QVBoxLayout(contentWgt());
    outer->setContentsMargins(0, 0, 0, 0);
    m_form = new QWidget(contentWgt());
    m_form->setObjectName(QStringLiteral("HmiLogPage"));
    outer->addWidget(m_form);

    auto *layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(9, 9, 9, 9);
    m_stack = new QStackedWidget(m_form);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack);

    // The list.
    auto *list = new QWidget(m_stack);
    list->setObjectName(QStringLiteral("page"));
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *filters = new QHBoxLayout;
    filters->setObjectName(QStringLiteral("horizontalLayout_3"));
    const auto checkBox = [list, filters](const char *name, const QString &text) {
        auto *box = new QCheckBox(text, list);
        box->setObjectName(QLatin1String(name));
        filters->addWidget(box);
        return box;
    };
    m_curRcId = checkBox("chbCurRcId", tr("Current Rc"));
    m_curRcId->setChecked(true);
    m_info = checkBox("chbInfo", tr("Info"));
    m_warning = checkBox("chbWarning", tr("Warning"));
    m_error = checkBox("chbError", tr("Error"));
    m_search = new QLineEdit(list);
    m_search->setObjectName(QStringLiteral("edtLogSearch"));
    filters->addWidget(m_search);
    m_searchButton = new QPushButton(tr("Search"), list);
    m_searchButton->setObjectName(QStringLiteral("btnLogSearch"));
    filters->addWidget(m_searchButton);
    listLayout->addLayout(filters);

    m_table = new QTableWidget(0, 2, list);
    m_table->setObjectName(QStringLiteral("tblHmiLog"));
    m_table->setHorizontalHeaderLabels({tr("Title"), tr("Date/Time")});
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
    m_table->setRowCount(PageRows);
    listLayout->addWidget(m_table, 1);

    m_completeTitle = new QLabel(list);
    m_completeTitle->setObjectName(QStringLiteral("lblCompleteTitle"));
    m_completeTitle->setWordWrap(true);
    listLayout->addWidget(m_completeTitle);

    auto *paging = new QHBoxLayout;
    paging->setObjectName(QStringLiteral("horizontalLayout"));
    m_previous = new QPushButton(tr("PrePage"), list);
    m_previous->setObjectName(QStringLiteral("btnPrePage"));
    paging->addWidget(m_previous);
    paging->addItem(expanding());
    m_page = new QSpinBox(list);
    m_page->setObjectName(QStringLiteral("spnCurPage"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_page->setRange(1, 99999);
    paging->addWidget(m_page);
    auto *slash = new QLabel(QStringLiteral("/"), list);
    slash->setObjectName(QStringLiteral("label"));
    paging->addWidget(slash);
    m_totalPages = new QLabel(QStringLiteral("0"), list);
    m_totalPages->setObjectName(QStringLiteral("lblTotalPages"));
    paging->addWidget(m_totalPages);
    paging->addItem(expanding());
    m_next = new QPushButton(tr("NextPage"), list);
    m_next->setObjectName(QStringLiteral("btnNextPage"));
    paging->addWidget(m_next);
    listLayout->addLayout(paging);
    m_stack->addWidget(list);

    // The details of one entry.
    auto *details = new QWidget(m_stack);
    details->setObjectName(QStringLiteral("page_2"));
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *group = new QGroupBox(tr("Details"), details);
    group->setObjectName(QStringLiteral("groupBoxDetails"));
    auto *grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_details = new QLabel(group);
    m_details->setObjectName(QStringLiteral("lblDetails"));
    m_details->setWordWrap(true);
    grid->addWidget(m_details, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    detailsLayout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addItem(expanding());
    m_return = new QPushButton(tr("return"), details);
    m_return->setObjectName(QStringLiteral("btnReturn"));
    buttons->addWidget(m_return);
    detailsLayout->addLayout(buttons);
    m_stack->addWidget(details);
}

void HmiLogPage::init()
{
    const QPixmap find = ThemeManager::getIconPixmap(QStringLiteral("log"), QStringLiteral("find"))
                             .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_searchButton->setIcon(QIcon(find));

    doral::ResourceManager *resources = doral::resource();
    resources->enableWatcher(this, name(), ResourceKey, true, true);
    connect(resources->getWatcher(this, name(), ResourceKey),
            &doral::ResourceWatcher::valueChanged, this,
            [this](const QJsonValue &value) { onNewLog(value); });

    connect(m_searchButton, &QPushButton::clicked, this, &HmiLogPage::refreshLogs);
    for (QCheckBox *level : {m_info, m_warning, m_error})
        connect(level, &QCheckBox::stateChanged, this, &HmiLogPage::refreshLogs);
    connect(m_table, &QTableWidget::itemClicked, this, &HmiLogPage::showCompleteTitle);
    connect(m_curRcId, &QCheckBox::stateChanged, this, &HmiLogPage::onChbCurRcIdStateChanged);
    connect(m_next, &QPushButton::clicked, this, &HmiLogPage::nextPage);
    connect(m_previous, &QPushButton::clicked, this, &HmiLogPage::previousPage);
    connect(m_page, &QSpinBox::editingFinished, this, &HmiLogPage::goToPage);
    // The details of an entry open with a double click and close with "return".
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &HmiLogPage::showDetails);
    connect(m_return, &QPushButton::clicked, this, [this] { m_stack->setCurrentIndex(0); });
}

void HmiLogPage::render()
{
    mestra::BaseSettingPage::render();
    const int height = int(30 * ThemeManager::sizeZoom());
    for (int row = 0; row < PageRows; ++row)
        m_table->setRowHeight(row, height);
}

int HmiLogPage::pageCount(int rows)
{
    return rows <= 0 ? 0 : (rows + PageRows - 1) / PageRows;
}

LogCondition HmiLogPage::condition() const
{
    LogCondition condition;
    condition.currentRc = m_curRcId->isChecked();
    condition.rcid = doral::m(QStringLiteral("mestra.r.id"))->getString();
    if (m_info->isChecked())
        condition.levels << QStringLiteral("info");
    if (m_warning->isChecked())
        condition.levels << QStringLiteral("warning");
    if (m_error->isChecked())
        condition.levels << QStringLiteral("error");
    condition.search = m_search->text();
    return condition;
}

int HmiLogPage::queryLogs(int first, int end, int tableRow)
{
    if (end <= first)
        return -1;
    m_reader.setCondition(condition());
    m_total = m_reader.count();
    const QVector<LogRow> rows = m_reader.read(first, end);
    for (int i = 0; i < rows.size() && tableRow + i < PageRows; ++i)
        setRowFromQuery(tableRow + i, rows.at(i));
    return m_total;
}

void HmiLogPage::refreshLogs()
{
    m_table->clearContents();
    m_page->setValue(1);
    setPageCount(queryLogs(0, PageRows, 0));
}

void HmiLogPage::goToPage()
{
    const int page = m_page->value();
    if (page < 1 || page > shownPageCount())
        return;
    m_table->clearContents();
    queryLogs((page - 1) * PageRows, page * PageRows, 0);
}

void HmiLogPage::nextPage()
{
    const int page = m_page->value();
    if (page >= shownPageCount())
        return;
    m_table->clearContents();
    queryLogs(page * PageRows, page * PageRows + PageRows, 0);
    m_page->setValue(page + 1);
}

void HmiLogPage::previousPage()
{
    const int page = m_page->value();
    if (page <= 1)
        return;
    m_table->clearContents();
    queryLogs((page - 2) * PageRows, (page - 1) * PageRows, 0);
    m_page->setValue(page - 1);
}

void HmiLogPage::onShown()
{
    // Read again in place. The rows the read does not reach are emptied: another
    // controller or fewer matching rows must not leave rows of the earlier read standing.
    const int page = m_page->value();
    const int first = (page - 1) * PageRows;
    m_reader.setCondition(condition());
    m_total = m_reader.count();
    const QVector<LogRow> rows = m_reader.read(first, first + PageRows);
    for (int row = 0; row < PageRows; ++row) {
        if (row < rows.size()) {
            setRowFromQuery(row, rows.at(row));
        } else {
            for (int column = 0; column < m_table->columnCount(); ++column)
                delete m_table->takeItem(row, column);
        }
    }
    setPageCount(m_total);
}

void HmiLogPage::onNewLog(const QJsonValue &value)
{
    // The new row is already stored: count every row, whatever the filters.
    m_total = m_log ? int(m_log->store().rowCount()) : 0;
    setPageCount(m_total);
    if (m_page->value() != pageCount(m_total))
        return;
    const int remainder = m_total % PageRows;
    setRowFromJson(remainder == 0 ? PageRows - 1 : remainder - 1, value.toObject());
}

void HmiLogPage::onChbCurRcIdStateChanged(int state)
{
    if (state == Qt::Checked) {
        m_table->removeColumn(0);
        m_table->setHorizontalHeaderLabels({tr("Title"), tr("Date/Time")});
    } else {
        m_table->insertColumn(0);
        m_table->setHorizontalHeaderLabels({tr("Rc"), tr("Title"), tr("Date/Time")});
    }
    sizeColumns();
    refreshLogs();
}

void HmiLogPage::showCompleteTitle()
{
    const QTableWidgetItem *title = m_table->item(m_table->currentRow(), titleColumn());
    m_completeTitle->setText(title ? title->text() : QString());
}

void HmiLogPage::showDetails()
{
    // The title cell carries the details, in either layout.
    const QTableWidgetItem *title = m_table->item(m_table->currentRow(), titleColumn());
    if (!title)
        return;
    m_stack->setCurrentIndex(1);
    const QString details = title->data(Qt::UserRole).toString();
    m_details->setText(details.isEmpty() ? title->text()
                                         : title->text() + QLatin1Char('\n') + details);
}

void HmiLogPage::setRowFromQuery(int row, const LogRow &entry)
{
    setRow(row, entry.level, entry.title, entry.dateTime, entry.rcid, QString());
}

void HmiLogPage::setRowFromJson(int row, const QJsonObject &entry)
{
    setRow(row, member(entry, "level"), member(entry, "title"), member(entry, "date_time"),
           member(entry, "rcid"),
           tr("reason: %1; repair_method: %2;")
               .arg(member(entry, "reason"), member(entry, "repair_method")));
}

void HmiLogPage::setRow(int row, const QString &level, const QString &title,
                        const QString &dateTime, const QString &rcid, const QString &details)
{
    if (row < 0 || row >= PageRows)
        return;
    const QString icon = level.isEmpty() ? QStringLiteral("info") : level;
    auto *titleItem =
        new QTableWidgetItem(QIcon(ThemeManager::getIconPixmap(QStringLiteral("log"), icon)),
                             title);
    if (!details.isEmpty())
        titleItem->setData(Qt::UserRole, details);
    const int column = titleColumn();
    m_table->setItem(row, column, titleItem);
    m_table->setItem(row, column + 1, new QTableWidgetItem(dateTime));
    if (!m_curRcId->isChecked())
        m_table->setItem(row, 0, new QTableWidgetItem(rcid));
}

void HmiLogPage::setPageCount(int rows)
{
    const int pages = pageCount(rows);
    m_totalPages->setText(QString::number(pages));
    m_page->setMaximum(pages == 0 ? 1 : pages);
}

int HmiLogPage::shownPageCount() const
{
    return m_totalPages->text().toInt();
}

int HmiLogPage::titleColumn() const
{
    return m_curRcId->isChecked() ? 0 : 1;
}

void HmiLogPage::sizeColumns()
{
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_table->columnCount(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(titleColumn(), QHeaderView::Stretch);
}

} // namespace plova
