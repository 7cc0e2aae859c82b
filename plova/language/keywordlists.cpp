// The two keyword lists of the language, read from the keyword file: the words before its
// ";" (instructions and control words) and those after it (type names, literal prefixes,
// functions and constants). Empty entries and duplicates are kept as the file gives them:
// the editor and the name rules take the lists as they are.

#include "language/kngrammar.h"

#include <QFile>

QString KNGrammar::keywordFile()
{
    return QStringLiteral(":/plova/res/keywords.txt");
}

void KNGrammar::loadKeywords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Text mode drops every carriage return, so no word ends in one.
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));

    const QChar separator = QLatin1Char(';');
    const int first = text.indexOf(separator);
    const int last = text.lastIndexOf(separator);
    const QString head = first < 0 ? text : text.left(first);
    const QString tail = last < 0 ? text : text.mid(last + 1);
    keywords = head.split(QLatin1Char(' '));
    typeKeywords = tail.split(QLatin1Char(' '));
}
