#include "widgethelpers.h"

#include "thememanager.h"

#include <QAbstractButton>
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

namespace {
const char *const ThemeIconProperty = "themeIcon";

void showThemeIcon(QAbstractButton *button)
{
    const QStringList icon = button->property(ThemeIconProperty).toStringList();
    if (icon.size() == 2)
        button->setIcon(ThemeManager::getIcon(icon.at(0), icon.at(1)));
}
} // namespace

void setThemeIcon(QAbstractButton *button, const QString &group, const QString &name)
{
    if (!button)
        return;
    if (name.isEmpty()) {
        button->setProperty(ThemeIconProperty, QVariant());
        button->setIcon(QIcon());
        return;
    }
    button->setProperty(ThemeIconProperty, QStringList{group, name});
    showThemeIcon(button);
}

void refreshThemeIcons(QWidget *widget)
{
    if (!widget)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        showThemeIcon(button);
    for (QAbstractButton *child : widget->findChildren<QAbstractButton *>())
        showThemeIcon(child);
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
