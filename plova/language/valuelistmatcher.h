#ifndef PLOVA_LANGUAGE_VALUELISTMATCHER_H
#define PLOVA_LANGUAGE_VALUELISTMATCHER_H

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

// Matches the initial value of a declaration: one element, or elements in nested braces
// ("{{1,2},{3,4}}"), with blanks allowed around braces and commas. It gives the results of
// one anchored expression made of a copy of the element pattern per element, but matches the
// elements one at a time, so that the time grows with the length of the text and no
// expression grows with the element count.
//
// Where an element pattern could end at several places (a text in quotes may itself hold
// quotes, commas and braces), the expression engine would try the longest end first and go
// back to the most recent element on failure. The matcher does the same, remembers the
// (element, position) pairs that failed so that no work is repeated, and gives no element
// more double quotes than the elements after it leave over.
class ValueListMatcher
{
public:
    // element: the element pattern, compiled, with one group around the value.
    // anchoring: the match options that make a match of element start where it is asked
    // to (none when element is anchored in its pattern).
    // quotesPerElement: the double quotes that every match of the element contains.
    ValueListMatcher(const QRegularExpression &element,
                     QRegularExpression::MatchOptions anchoring, int quotesPerElement);

    // text: trimmed, valid UTF-16 (a part of a line that an expression has matched).
    // levels: the element count of each brace level, outermost first; none for a single
    // element. On a match, values receives group 1 of every element in text order.
    bool match(const QString &text, const QVector<int> &levels, QStringList *values) const;

private:
    struct Frame
    {
        int start = 0;
        int limit = 0; // the element must end at or before this position
        int end = 0;
        int valueStart = 0;
        int valueLength = 0;
    };

    struct Run;

    static qint64 elementCount(const QVector<int> &levels);
    static int levelsClosedBefore(qint64 element, const QVector<int> &levels);
    bool matchElement(const QString &text, Frame *frame) const;

    QRegularExpression m_element;
    QRegularExpression::MatchOptions m_options;
    int m_quotesPerElement = 0;
};

#endif
