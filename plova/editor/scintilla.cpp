#include "scintilla.h"

#include "language/kngrammar.h"
#include "language/knfunc.h"
#include "language/knhelper.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace {

constexpr int IndentWidth = 4;

// The statements after which the next line goes one level deeper.
const int BlockHeads[] = {KNDefines::IF, KNDefines::ELSE, KNDefines::WHILE};

QString withoutLineEnd(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

bool opensBlock(const KNGrammar &grammar, const QString &line)
{
    for (int type : BlockHeads) {
        const QRegularExpression head(grammar.pattern(KNGrammar::instructionElementKey(type)),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = head.match(line);
        if (match.hasMatch() && match.capturedStart() == 0
            && match.capturedLength() == line.size())
            return true;
    }
    return false;
}

} // namespace

Scintilla::Scintilla(QWidget *parent)
    : QsciScintilla(parent)
{
}

int Scintilla::lineStartPosition(int line) const
{
    return int(SendScintilla(SCI_POSITIONFROMLINE, line));
}

int Scintilla::lineEndPosition(int line) const
{
    return int(SendScintilla(SCI_GETLINEENDPOSITION, line));
}

void Scintilla::setCursorToLineEnd(int line)
{
    if (line < 0 || line >= lines())
        return;
    SendScintilla(SCI_GOTOPOS, lineEndPosition(line));
}

void Scintilla::selectLineTexts(int first, int last)
{
    SendScintilla(SCI_SETSEL, lineStartPosition(first), lineEndPosition(last));
}

void Scintilla::removeLines(int first, int last)
{
    const int count = lines();
    if (first < 0 || first >= count || last < first)
        return;
    last = qMin(last, count - 1);
    int start = lineStartPosition(first);
    int end = int(SendScintilla(SCI_GETLENGTH));
    if (last + 1 < count)
        end = lineStartPosition(last + 1);
    else if (first > 0)
        start = lineEndPosition(first - 1);
    SendScintilla(SCI_SETSEL, start, end);
    removeSelectedText();
}

void Scintilla::commandLines(int *first, int *last) const
{
    if (hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        *first = lineFrom;
        *last = lineTo;
        return;
    }
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    *first = line;
    *last = line;
}

void Scintilla::keyPressEvent(QKeyEvent *e)
{
    // Enter in an open completion list takes the word; no line is made.
    const bool choosing = isListActive();
    QsciScintilla::keyPressEvent(e);
    const bool lineBreak = (e->type() == QEvent::KeyPress && e->key() == Qt::Key_Return)
                           || e->key() == Qt::Key_Enter;
    if (lineBreak && !choosing && !isReadOnly())
        reindentNewLine();
}

// The new line's indentation follows the line above: a comment line counts the tabs after
// its first two characters, which is exact for "//" at column 0; one level deeper after a
// block head or a routine header, unless the new line closes the routine at once.
void Scintilla::reindentNewLine()
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    if (line < 1)
        return;
    const KNGrammar *grammar = KNHelper::grammar();
    const QString previous = withoutLineEnd(text(line - 1));
    const QString current = withoutLineEnd(text(line));

    int width = 0;
    if (previous.trimmed().startsWith(QLatin1String("//"))) {
        const QString rest = previous.mid(2);
        int tabs = 0;
        while (tabs < rest.size() && rest.at(tabs) == QLatin1Char('\t'))
            ++tabs;
        width = tabs * IndentWidth;
    } else {
        width = int(SendScintilla(SCI_GETLINEINDENTATION, line - 1));
    }

    // Re-indenting moves the text after the cursor; the cursor stays in front of it.
    const int fromEnd = lineEndPosition(line) - int(SendScintilla(SCI_GETCURRENTPOS));
    KNFunc routine;
    const bool closesRoutine = grammar && grammar->parseFuncEnd(current, &routine);
    const bool deeper = grammar
                        && (opensBlock(*grammar, previous)
                            || (grammar->parseFunc(previous, &routine) && !closesRoutine));
    if (deeper)
        setIndentation(line, width + IndentWidth);
    else if (!closesRoutine)
        setIndentation(line, width);

    if (current.trimmed().isEmpty()) {
        setCursorToLineEnd(line);
    } else {
        const int indented = int(SendScintilla(SCI_GETLINEINDENTPOSITION, line));
        SendScintilla(SCI_GOTOPOS, qMax(indented, lineEndPosition(line) - fromEnd));
    }
}
