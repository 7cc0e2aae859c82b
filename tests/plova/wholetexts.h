#pragma once

// Whether a page shows its texts whole: every visible button and every visible label that
// does not wrap is at least as wide as its smallest size, so no text of it is cut.

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The texts below root that are cut, each after where (the page or step named in a failure).
inline QStringList cutTexts(const QWidget *root, const QString &where)
{
    QStringList cut;
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty()
            && button->width() < button->minimumSizeHint().width())
            cut << where + QLatin1String(": ") + button->text();
    }
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->minimumSizeHint().width())
            cut << where + QLatin1String(": ") + label->text();
    }
    return cut;
}
