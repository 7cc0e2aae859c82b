#include "widgethelpers.h"

#include "thememanager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>
#include <QWidget>

namespace mestra {

namespace {
// The old way, kept for windows below the root (menus, pop-ups): they set sheets of their own
// when they show, and the widgets in them hold the root's sheet as their own so that it still
// decides their look over those.
void setOnEachWidget(QWidget *widget, const QString &sheet, const QList<QWidget *> &skip)
{
    if (skip.contains(widget))
        return;
    widget->setStyleSheet(sheet);
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        setOnEachWidget(child, sheet, skip);
}

// Takes away the sheets of their own that widgets below widget hold (except the skipped ones
// and everything below them), so that the sheet on widget decides their look as if it had
// replaced them.
void leaveToCascade(QWidget *widget, const QString &sheet, const QList<QWidget *> &skip)
{
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (skip.contains(child))
            continue;
        if (child->isWindow()) {
            setOnEachWidget(child, sheet, skip);
            continue;
        }
        if (!child->styleSheet().isEmpty())
            child->setStyleSheet(QString());
        leaveToCascade(child, sheet, skip);
    }
}
} // namespace

void setRecursiveWidgetStyleSheet(QWidget *widget, const QString &sheet,
                                  const QList<QWidget *> &skip)
{
    if (!widget || skip.contains(widget))
        return;
    // Set once on the root, the sheet reaches the widgets below through the cascade with the
    // same rules: a copy on each widget had each of them parse the sheet and polish its whole
    // subtree again.
    leaveToCascade(widget, sheet, skip);
    // The widgets below that are polished keep the rules of a sheet that changes on a widget
    // not polished yet (Qt parses it anew only on the widget's repolish).
    if (!widget->styleSheet().isEmpty())
        widget->ensurePolished();
    widget->setStyleSheet(sheet);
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
