/*
 * Colours whole lines of a text document by the first matching prefix in the table below. The
 * static colourOf lookup is shared by highlightBlock and by any caller that wants a line's colour
 * without a document.
 */
#include "highlighter.h"

namespace plova {

namespace {

struct Prefix {
    const char *text;
    Qt::GlobalColor colour;
};

// Tested in this order, case-sensitively.
const Prefix Prefixes[] = {
    {"[I", Qt::darkCyan}, {"[W", Qt::darkYellow},  {"[E", Qt::darkRed},
    {"[S", Qt::darkMagenta}, {"[d", Qt::darkGreen},
};

} // namespace

Highlighter::Highlighter(QTextDocument *parent)
    : QSyntaxHighlighter(parent)
{
}

Highlighter::~Highlighter() = default;

QColor Highlighter::colourOf(const QString &line)
{
    for (const Prefix &prefix : Prefixes) {
        if (line.startsWith(QLatin1String(prefix.text)))
            return QColor(prefix.colour);
    }
    // A default QColor is invalid, which highlightBlock reads as leave the line in its default
    // format.
    return {};
}

void Highlighter::highlightBlock(const QString &text)
{
    const QColor colour = colourOf(text);
    if (colour.isValid())
        setFormat(0, text.size(), colour);
}

} // namespace plova
