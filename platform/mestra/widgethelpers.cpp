#include "widgethelpers.h"

#include <QComboBox>
#include <QLayout>
#include <QWidget>

namespace mestra {

void setRecursiveWidgetStyleSheet(QWidget *widget, const QString &sheet,
                                  const QList<QWidget *> &skip)
{
    if (!widget || skip.contains(widget))
        return;
    widget->setStyleSheet(sheet);
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        setRecursiveWidgetStyleSheet(child, sheet, skip);
}

void clearWgtContent(QWidget *widget)
{
    if (!widget)
        return;
    if (QLayout *layout = widget->layout()) {
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
    }
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

void refreshComboBox(QComboBox *combo, const QStringList &list)
{
    if (!combo)
        return;
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(list);
    const int index = combo->findText(current);
    combo->setCurrentIndex(index >= 0 ? index : (list.isEmpty() ? -1 : 0));
}

} // namespace mestra
