#pragma once

#include "frame/plovaglobal.h"

#include <QObject>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QTableWidget;
class QWidget;

namespace plova {

// The "Select Items" group of the exchange wizards: a read-only table whose
// first column holds a check box per row, the other columns texts, and "Select
// All", which ticks or unticks every row. Row i stands for item i of what the
// table was last filled with.
class PLOVA_EXPORT CheckTable : public QObject
{
    Q_OBJECT
public:
    // headers: the texts of the columns after the check box column.
    CheckTable(const QStringList &headers, QWidget *parent);

    QGroupBox *group() const { return m_group; }
    QTableWidget *table() const { return m_table; }
    QCheckBox *selectAll() const { return m_selectAll; }

    // One row per entry of columns[0], the other columns from the lists after it
    // (missing texts empty); every row's box ticked or not, and "Select All" the
    // same.
    void fill(const QList<QStringList> &columns, bool checked);
    void clear();
    int rowCount() const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    QString text(int row, int column = 1) const;

private:
    void setAll(bool checked);

    QGroupBox *m_group = nullptr;
    QTableWidget *m_table = nullptr;
    QCheckBox *m_selectAll = nullptr;
};

} // namespace plova
