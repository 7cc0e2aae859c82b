/*
 * Shows the station log store a page of rows at a time, in a table built by LogListPage, reading
 * through a LogPageReader bound to the parent Log's store. Each read is driven by a condition
 * built from the Current Rc box, the checked levels and the search field. refreshLogs restarts at
 * page one, onShown rereads the current page in place, and onNewLog follows entries pushed through
 * the "cur_hmi_log" resource watcher. The Current Rc box also sets the layout: when it is checked
 * the title sits in column 0, and when it is unchecked an Rc column comes first, so every cell
 * write goes through titleColumn.
 */
#include "hmilogpage.h"

#include "log.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString ResourceKey = QStringLiteral("cur_hmi_log");

QString member(const QJsonObject &entry, const char *name)
{
    return entry.value(QLatin1String(name)).toString();
}

const LogListPage::Names FormNames{"HmiLogPage", "edtLogSearch", "btnLogSearch", "tblHmiLog",
                                   "groupBoxDetails"};

} // namespace

HmiLogPage::HmiLogPage(QWidget *parentWidget, QObject *parent)
    : LogListPage(QStringLiteral("hmi_log"), tr("HMI Log"), parentWidget, parent, FormNames,
                  {tr("Title"), tr("Date/Time")}, tr("return"))
    , m_log(qobject_cast<Log *>(parent))
    , m_reader(m_log ? &m_log->store() : nullptr)
{
    // Parented like the level boxes and put first in the filter row, ahead of them.
    m_curRcId = new QCheckBox(tr("Current Rc"), m_info->parentWidget());
    m_curRcId->setObjectName(QStringLiteral("chbCurRcId"));
    m_curRcId->setChecked(true);
    m_filters->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_filters->insertWidget(0, m_curRcId);
    m_completeTitle = new QLabel(m_info->parentWidget());
    m_completeTitle->setObjectName(QStringLiteral("lblCompleteTitle"));
    // A log title, the controller's alarm titles among them, shown as it is.
    m_completeTitle->setTextFormat(Qt::PlainText);
    m_completeTitle->setWordWrap(true);
    m_listLayout->insertWidget(2, m_completeTitle);

    setTitle(label());
    doral::resource()->regist(this, name(), true);
    sizeColumns(titleColumn());
    connect(this, &mestra::BaseSettingPage::shown, this, &HmiLogPage::onShown);
}

HmiLogPage::~HmiLogPage() = default;

void HmiLogPage::init()
{
    connectControls();
    doral::ResourceManager *resources = doral::resource();
    // Entries pushed to the resource arrive through the watcher fetched next and are handed to
    // onNewLog as JSON.
    resources->enableWatcher(this, name(), ResourceKey, true, true);
    connect(resources->getWatcher(this, name(), ResourceKey),
            &doral::ResourceWatcher::valueChanged, this,
            [this](const QJsonValue &value) { onNewLog(value); });

    connect(m_searchButton, &QPushButton::clicked, this, &HmiLogPage::refreshLogs);
    // Any change to a level box rereads from page one, since the matching rows change.
    for (QCheckBox *level : {m_info, m_warning, m_error})
        connect(level, &QCheckBox::stateChanged, this, &HmiLogPage::refreshLogs);
    connect(m_table, &QTableWidget::itemClicked, this, &HmiLogPage::showCompleteTitle);
    connect(m_curRcId, &QCheckBox::stateChanged, this, &HmiLogPage::onChbCurRcIdStateChanged);
    // The details of an entry open with a double click and close with "return".
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &HmiLogPage::showDetails);
}

void HmiLogPage::render()
{
    LogListPage::render();
    sizeRows();
}

LogCondition HmiLogPage::condition() const
{
    LogCondition condition;
    condition.currentRc = m_curRcId->isChecked();
    condition.rcid = doral::m(QStringLiteral("mestra.r.id"))->getString();
    condition.levels = checkedLevels();
    condition.search = m_search->text();
    return condition;
}

// The condition is set again on every read, so filters changed since the last read take effect.
// count gives every matching row, which callers turn into the page count. Rows that would fall
// past the table's last row are not written. Example: page three with twenty rows a page reads
// positions 40 to 60 into rows 0 to 19.
int HmiLogPage::queryLogs(int first, int end, int tableRow)
{
    // An empty or reversed range reads nothing and returns -1 instead of a count.
    if (end <= first)
        return -1;
    m_reader.setCondition(condition());
    m_total = m_reader.count();
    const QVector<LogRow> rows = m_reader.read(first, end);
    for (int i = 0; i < rows.size() && tableRow + i < PageRows; ++i)
        setRowFromQuery(tableRow + i, rows.at(i));
    return m_total;
}

void HmiLogPage::queryPage(int first)
{
    queryLogs(first, first + PageRows, 0);
}

void HmiLogPage::refreshLogs()
{
    m_table->clearContents();
    // The page field goes back to 1 before the read, so the field and the rows shown agree.
    m_page->setValue(1);
    setPageCount(queryLogs(0, PageRows, 0));
}

void HmiLogPage::onShown()
{
    // Read again in place. The rows the read does not reach are emptied: another
    // controller or fewer matching rows must not leave rows of the earlier read standing.
    const int first = (m_page->value() - 1) * PageRows;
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
    // A new entry is written into the table only while the last page is shown; any other page is
    // left as it is.
    if (m_page->value() != pageCount(m_total))
        return;
    // The entry takes the last filled row of the last page: with 45 rows, 45 % 20 = 5 gives row 4;
    // with 40 rows the remainder is 0 and it takes row 19.
    const int remainder = m_total % PageRows;
    setRowFromJson(remainder == 0 ? PageRows - 1 : remainder - 1, value.toObject());
}

void HmiLogPage::onChbCurRcIdStateChanged(int state)
{
    if (state == Qt::Checked) {
        // Checked: the Rc column goes, and the title and date move to columns 0 and 1.
        m_table->removeColumn(0);
        m_table->setHorizontalHeaderLabels({tr("Title"), tr("Date/Time")});
    } else {
        m_table->insertColumn(0);
        m_table->setHorizontalHeaderLabels({tr("Rc"), tr("Title"), tr("Date/Time")});
    }
    sizeColumns(titleColumn());
    // The cells shifted by one column, so the table is read again from page one.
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
    // When the cell holds no text under UserRole, only the title is opened.
    const QString details = title->data(Qt::UserRole).toString();
    openDetails(details.isEmpty() ? title->text() : title->text() + QLatin1Char('\n') + details);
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
    // Rows outside the table's page are ignored.
    if (row < 0 || row >= PageRows)
        return;
    const int column = titleColumn();
    m_table->setItem(row, column, titleItem(level, title, details));
    m_table->setItem(row, column + 1, new QTableWidgetItem(dateTime));
    // Only the unchecked layout has an Rc column, at 0.
    if (!m_curRcId->isChecked())
        m_table->setItem(row, 0, new QTableWidgetItem(rcid));
}

int HmiLogPage::titleColumn() const
{
    return m_curRcId->isChecked() ? 0 : 1;
}

} // namespace plova
