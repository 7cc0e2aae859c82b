#pragma once

// Reading a record list page as a person sees it: its buttons and the texts of a row.

#include "project/baseguidepage.h"

#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

namespace recordtable {

inline QPushButton *button(plova::BaseGuidePage *page, const char *name)
{
    return page->wgt()->findChild<QPushButton *>(QLatin1String(name));
}

inline QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts.append(table->item(row, c)->text());
    return texts;
}

} // namespace recordtable
