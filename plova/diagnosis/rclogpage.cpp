/*
 * Shows the controller's alarm log one page at a time in the table it inherits from LogListPage.
 * Every query path ends in queryLogs: the page being shown, a page change through queryPage, the
 * search button and a level box being toggled. queryLogs cancels this page's earlier pending
 * request and sends one system.alarm.query through that request's queue. onResponseLogs takes the
 * answer, sets the page count and rewrites every table row. The search text and levels are copied
 * when queryLogs runs, so a later edit does not alter a request already queued.
 */
#include "rclogpage.h"

#include "controllerrequestqueue.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using mestra::ControllerManager;

namespace plova {

const QString RCLogPage::Request = QStringLiteral("system.alarm.query");

namespace {

const LogListPage::Names FormNames{"RCLogPage", "edtCondition", "btnSearch", "tblRcLogs",
                                   "groupBox"};

} // namespace

RCLogPage::RCLogPage(QWidget *parentWidget, QObject *parent)
    : LogListPage(QStringLiteral("rc_log"), tr("Controller Log"), parentWidget, parent,
                  FormNames, {tr("Id"), tr("Title"), tr("Date/Time"), tr("Content")},
                  tr("Return"))
{
    setTitle(label());
    sizeColumns(3);
    // Each showing asks again for the page m_page stands on; for example, page 3 asks from offset
    // 2 * PageRows.
    connect(this, &mestra::BaseSettingPage::shown, this,
            [this] { queryLogs((m_page->value() - 1) * PageRows, PageRows); });
}

RCLogPage::~RCLogPage() = default;

void RCLogPage::init()
{
    connectControls();
    for (QCheckBox *level : {m_info, m_warning, m_error})
        connect(level, &QCheckBox::stateChanged, this, &RCLogPage::onLevelChanged);
    connect(m_searchButton, &QPushButton::clicked, this, &RCLogPage::onSearchLog);
    connect(m_table, &QTableWidget::itemClicked, this, &RCLogPage::showDetails);
}

void RCLogPage::render()
{
    LogListPage::render();
    sizeRows();
}

void RCLogPage::queryPage(int first)
{
    queryLogs(first, PageRows);
}

void RCLogPage::queryLogs(int offset, int limit)
{
    const QString text = m_search->text();
    const QJsonArray levels = QJsonArray::fromStringList(checkedLevels());
    // Only the latest page asked for is shown: an older request still waiting is dropped.
    ControllerRequestQueue *queue = ControllerRequestQueue::forRequest(Request);
    queue->cancel(this);
    queue->send(
        this,
        [this, text, levels, limit, offset](doral::ModuleObject *request) {
            request->set(this, QStringLiteral("filter.title"), text);
            request->set(this, QStringLiteral("filter.content"), text);
            request->set(this, QStringLiteral("filter.date_time"), text);
            request->set(this, QStringLiteral("filter.level"), levels);
            request->set(this, QStringLiteral("limit"), limit);
            request->set(this, QStringLiteral("offset"), offset);
        },
        [this](const QJsonObject &answer) {
            // The answer is passed as a QVariant holding the JSON object, with no old value, to
            // fit the slot's signature. onResponseLogs ignores the last two arguments.
            onResponseLogs(answer, QVariant(), ControllerManager::instance());
        });
}

void RCLogPage::onResponseLogs(const QVariant &var, const QVariant &oldVar, QObject *changer)
{
    Q_UNUSED(oldVar)
    Q_UNUSED(changer)
    // What this answer carried (the node keeps members an answer lacks from earlier ones).
    const QJsonObject answer = var.toJsonObject();
    // A missing total_num reads as 0.
    setPageCount(answer.value(QStringLiteral("total_num")).toInt());
    const QJsonArray logs = answer.value(QStringLiteral("logs")).toArray();
    // Rows 0 to PageRows - 1 are visited whatever the answer's size. With 7 logs, rows 0 to 6 are
    // refilled and the rest are emptied; logs beyond PageRows are not shown.
    for (int row = 0; row < PageRows; ++row) {
        if (row >= logs.size()) {
            // An answer fills its rows and empties the rest: rows of an earlier answer
            // would stand under this one's page and filter.
            for (int column = 0; column < m_table->columnCount(); ++column)
                delete m_table->takeItem(row, column);
            continue;
        }
        const QJsonObject entry = logs.at(row).toObject();
        const auto text = [&entry](const char *name) {
            return entry.value(QLatin1String(name)).toString();
        };
        const QString details = tr("content: %1;\n reason: %2;\n repair: %3;\n")
                                    .arg(text("content"), text("reason"), text("repair"));
        // A missing err_code shows as "0".
        m_table->setItem(row, 0,
                         new QTableWidgetItem(QString::number(
                             entry.value(QStringLiteral("err_code")).toInt())));
        m_table->setItem(row, 1, titleItem(text("level"), text("title"), details));
        m_table->setItem(row, 2, new QTableWidgetItem(text("time")));
        m_table->setItem(row, 3, new QTableWidgetItem(text("content")));
    }
}

void RCLogPage::onSearchLog()
{
    // The table is emptied first so that old rows do not stand while the answer is pending, and
    // page 1 matches the offset 0 asked for.
    m_table->clearContents();
    m_page->setValue(1);
    queryLogs(0, PageRows);
}

void RCLogPage::onLevelChanged(int state)
{
    Q_UNUSED(state)
    onSearchLog();
}

void RCLogPage::showDetails()
{
    // currentRow is -1 when there is no current row, and a row emptied by a shorter answer has no
    // item. Both give null here, and nothing opens.
    const QTableWidgetItem *title = m_table->item(m_table->currentRow(), 1);
    if (!title)
        return;
    openDetails(title->data(Qt::UserRole).toString());
}

} // namespace plova
