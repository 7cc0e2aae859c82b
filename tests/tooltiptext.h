#pragma once

// What a widget's tooltip shows, as the tooltip takes it: rich text where the tooltip looks
// like markup (Qt::mightBeRichText), else plain. A test compares this with the text a
// person should read there, so a name or title that looks like markup must come out whole.

#include <QTextDocument>
#include <QWidget>

inline QString shownToolTip(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}
