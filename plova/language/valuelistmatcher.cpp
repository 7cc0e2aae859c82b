#include "language/valuelistmatcher.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

// The blanks of the expression syntax ("\s" without Unicode properties).
bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

int skipBlanks(const QString &text, int pos)
{
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    return pos;
}

// count times: blanks, the character, blanks. -1 when the text differs.
int expect(const QString &text, int pos, QChar c, int count)
{
    for (int i = 0; i < count; ++i) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size() || text.at(pos) != c)
            return -1;
        pos = skipBlanks(text, pos + 1);
    }
    return pos;
}

} // namespace

// The state of one match: the text, its shape, and what is known about it.
struct ValueListMatcher::Run
{
    Run(const QString &text, const QVector<int> &levels) : text(text), levels(levels) {}

    const QString &text;
    const QVector<int> &levels;
    qint64 count = 0;
    int quotesPerElement = 0;
    QVector<int> quotes; // positions of the double quotes, when elements hold quotes
    QSet<qint64> failed; // element * (length + 1) + start

    qint64 stateKey(qint64 element, int start) const
    {
        return element * (text.size() + 1) + start;
    }

    // Position after the separator that follows element n (closing braces, a comma, opening
    // braces), or after the closing braces and at the end of the text for the last one.
    int separatorAfter(qint64 n, int pos) const
    {
        const int levelCount = levels.size();
        if (n + 1 == count) {
            pos = expect(text, pos, QLatin1Char('}'), levelCount);
            return pos >= 0 && skipBlanks(text, pos) == text.size() ? pos : -1;
        }
        const int closed = levelsClosedBefore(n + 1, levels);
        pos = expect(text, pos, QLatin1Char('}'), closed);
        if (pos >= 0)
            pos = expect(text, pos, QLatin1Char(','), 1);
        if (pos >= 0)
            pos = expect(text, pos, QLatin1Char('{'), closed);
        return pos;
    }

    // How far element n, starting at start, may reach: not into the quotes that the elements
    // after it need. The start itself when it cannot have its own quotes.
    int limitFor(qint64 n, int start) const
    {
        if (quotesPerElement == 0)
            return text.size();
        const qint64 usable = quotes.size() - (count - 1 - n) * quotesPerElement;
        const qint64 before = std::lower_bound(quotes.cbegin(), quotes.cend(), start)
                              - quotes.cbegin();
        if (usable - before < quotesPerElement)
            return start;
        return usable < quotes.size() ? quotes.at(int(usable)) : text.size();
    }
};

ValueListMatcher::ValueListMatcher(const QRegularExpression &element,
                                   QRegularExpression::MatchOptions anchoring,
                                   int quotesPerElement)
    : m_element(element)
    , m_options(anchoring | QRegularExpression::DontCheckSubjectStringMatchOption)
    , m_quotesPerElement(quotesPerElement)
{
}

qint64 ValueListMatcher::elementCount(const QVector<int> &levels)
{
    qint64 count = 1;
    for (int size : levels) {
        count *= size;
        if (count > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max() + qint64(1);
    }
    return count;
}

// The braces closed between element index-1 and element index: one per inner level at
// whose first element index stands.
int ValueListMatcher::levelsClosedBefore(qint64 index, const QVector<int> &levels)
{
    int closed = 0;
    for (int level = levels.size() - 1; level > 0; --level) {
        if (index % levels.at(level) != 0)
            break;
        index /= levels.at(level);
        ++closed;
    }
    return closed;
}

bool ValueListMatcher::matchElement(const QString &text, Frame *frame) const
{
    if (frame->limit <= frame->start)
        return false;
    // The text is a part of a line that has already been matched, so it is valid UTF-16;
    // checking it again for every element would make the reading quadratic.
    const QRegularExpressionMatch m = m_element.match(
        text.leftRef(frame->limit), frame->start, QRegularExpression::NormalMatch, m_options);
    if (!m.hasMatch() || m.capturedEnd(0) <= frame->start)
        return false;
    frame->end = m.capturedEnd(0);
    frame->valueStart = m.capturedStart(1);
    frame->valueLength = m.capturedLength(1);
    return true;
}

bool ValueListMatcher::match(const QString &text, const QVector<int> &levels,
                             QStringList *values) const
{
    Run run(text, levels);
    run.count = elementCount(levels);
    // Every element and every comma takes at least one character.
    if (run.count > text.size())
        return false;
    run.quotesPerElement = m_quotesPerElement;
    if (m_quotesPerElement > 0) {
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('"'))
                run.quotes.append(i);
        }
    }

    const int first = expect(text, 0, QLatin1Char('{'), levels.size());
    if (first < 0)
        return false;
    // Most values are one element or a short list: their frames need no allocation.
    QVarLengthArray<Frame, 16> frames;
    frames.append(Frame{first, run.limitFor(0, first)});
    while (!frames.isEmpty()) {
        Frame &frame = frames.last();
        const qint64 n = frames.size() - 1;
        if (!matchElement(text, &frame)) {
            run.failed.insert(run.stateKey(n, frame.start));
            frames.removeLast();
            if (!frames.isEmpty())
                frames.last().limit = frames.last().end - 1; // next shorter element
            continue;
        }
        const int next = run.separatorAfter(n, frame.end);
        if (next >= 0 && n + 1 == run.count)
            break;
        if (next < 0 || run.failed.contains(run.stateKey(n + 1, next))) {
            frame.limit = frame.end - 1;
            continue;
        }
        frames.append(Frame{next, run.limitFor(n + 1, next)});
    }
    if (frames.isEmpty())
        return false;

    values->clear();
    values->reserve(frames.size());
    for (const Frame &frame : qAsConst(frames))
        values->append(text.mid(frame.valueStart, frame.valueLength));
    return true;
}
