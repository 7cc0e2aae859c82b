#pragma once

// What a label shows, as the label takes its text: rich text where its format says so, or
// where it is left at Qt::AutoText and the text looks like markup (Qt::mightBeRichText);
// else plain. A test compares this with the text a person should read there, so a name or
// a controller's answer that looks like markup must come out whole.

#include <QLabel>
#include <QTextDocument>

inline QString shownText(const QLabel *label)
{
    const QString text = label->text();
    const Qt::TextFormat format = label->textFormat();
    QTextDocument shown;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        shown.setHtml(text);
    else if (format == Qt::MarkdownText)
        shown.setMarkdown(text);
    else
        return text;
    return shown.toPlainText();
}
