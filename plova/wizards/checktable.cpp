/*
 * Builds the "Select Items" group: a "Select All" check box above a read-only table whose column 0
 * holds a checkable item per row and whose other columns hold centred texts. fill replaces the
 * rows and sets every box and "Select All" alike; toggling "Select All" by hand reaches setAll,
 * which rewrites every row's box. isChecked, checkedRows and text read the table back, and a row
 * or cell without an item reads as unticked or empty.
 */
#include "checktable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace plova {

CheckTable::CheckTable(const QStringList &headers, QWidget *parent)
    : QObject(parent)
{
    m_group = new QGroupBox(tr("Select Items"), parent);
    m_group->setObjectName(QStringLiteral("groupBox_2"));
    auto *layout = new QVBoxLayout(m_group);
    m_selectAll = new QCheckBox(tr("Select All"), m_group);
    m_selectAll->setObjectName(QStringLiteral("chbSelectAll"));
    // One column more than headers for the boxes, whose header stays empty: headers {Name,
    // Description} give three columns labelled "", "Name", "Description".
    m_table = new QTableWidget(0, headers.size() + 1, m_group);
    m_table->setObjectName(QStringLiteral("tblWgt"));
    m_table->setHorizontalHeaderLabels(QStringList{QString()} + headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setCornerButtonEnabled(false);
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < m_table->columnCount(); ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(m_selectAll);
    layout->addWidget(m_table, 1);
    // Only a change made by the user reaches setAll; fill blocks this signal while it sets the
    // box.
    connect(m_selectAll, &QCheckBox::toggled, this, &CheckTable::setAll);
}

// The boxes are checkable items, not widgets: a file of 100 000 records lists in a blink.
// Every row holds one line, so the first row's fitted height serves them all.
void CheckTable::fill(const QList<QStringList> &columns, bool checked)
{
    clear();
    // The row count comes from the first list alone: later lists that are longer are cut at that
    // count, shorter ones leave their missing cells empty, and no lists give no rows.
    const int rows = columns.value(0).size();
    m_table->setRowCount(rows);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < rows; ++row) {
        auto *box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        box->setCheckState(state);
        m_table->setItem(row, 0, box);
        for (int column = 1; column < m_table->columnCount(); ++column) {
            // Table column c shows list c - 1, so column 1 takes columns[0]; value() yields an
            // empty text past either end.
            auto *item = new QTableWidgetItem(columns.value(column - 1).value(row));
            item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnToContents(0);
    // With no rows there is nothing to measure, and the default row height stays as it was.
    if (rows > 0) {
        m_table->resizeRowToContents(0);
        m_table->verticalHeader()->setDefaultSectionSize(m_table->rowHeight(0));
    }
    // Without the blocker, toggled would reach setAll and rewrite every box just set above.
    const QSignalBlocker block(m_selectAll);
    m_selectAll->setChecked(checked);
}

void CheckTable::clear()
{
    // clearContents deletes the items but keeps the headers; setRowCount(0) then drops the empty
    // rows.
    m_table->clearContents();
    m_table->setRowCount(0);
}

int CheckTable::rowCount() const
{
    return m_table->rowCount();
}

bool CheckTable::isChecked(int row) const
{
    // item() is null for a row out of range, which therefore counts as unticked.
    const QTableWidgetItem *box = m_table->item(row, 0);
    return box && box->checkState() == Qt::Checked;
}

void CheckTable::setChecked(int row, bool checked)
{
    if (QTableWidgetItem *box = m_table->item(row, 0))
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> CheckTable::checkedRows() const
{
    QList<int> rows;
    // Rows come out ascending, so callers can use them as indexes into the records the table was
    // filled from.
    for (int row = 0; row < rowCount(); ++row) {
        if (isChecked(row))
            rows.append(row);
    }
    return rows;
}

QString CheckTable::text(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item ? item->text() : QString();
}

void CheckTable::setAll(bool checked)
{
    for (int row = 0; row < rowCount(); ++row)
        setChecked(row, checked);
}

} // namespace plova
