#pragma once

// What a person reads in a label or a tooltip, as Qt takes the text: rich text where the
// format says so, or where it is left to Qt (Qt::AutoText, as a tooltip always is) and the
// text looks like markup (Qt::mightBeRichText); else plain. A test compares this with the
// text a person should read there, so a name, a title or a controller's answer that looks
// like markup must come out whole.

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

inline QString shownAs(const QString &text, Qt::TextFormat format)
{
    QTextDocument shown;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        shown.setHtml(text);
    else if (format == Qt::MarkdownText)
        shown.setMarkdown(text);
    else
        return text;
    return shown.toPlainText();
}

inline QString shownText(const QLabel *label)
{
    return shownAs(label->text(), label->textFormat());
}

inline QString shownToolTip(const QWidget *widget)
{
    return shownAs(widget->toolTip(), Qt::AutoText);
}

// What a button or a check box shows: a lone "&" marks a shortcut and is not shown, "&&"
// shows one "&".
inline QString shownButtonText(const QAbstractButton *button)
{
    const QString text = button->text();
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            shown += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            shown += text.at(++i);
    }
    return shown;
}
