/*
 * Splits a template field's text at "#" into its parts and answers the statement builder's
 * questions from those parts alone.
 */
#include "language/knfield.h"

KNField KNField::fromText(const QString &text)
{
    KNField field;
    field.text = text;
    const QChar separator = QLatin1Char('#');
    // section() yields an empty part when the text has fewer separators: "speed#spn" gives label
    // "speed", kind "spn" and empty arguments and flag. The flag takes everything after the third
    // "#", further separators included.
    field.label = text.section(separator, 0, 0);
    field.kind = text.section(separator, 1, 1);
    field.arguments = text.section(separator, 2, 2);
    field.flag = text.section(separator, 3);
    return field;
}

QStringList KNField::argumentList() const
{
    return arguments.isEmpty() ? QStringList() : arguments.split(QLatin1Char(','));
}

bool KNField::captionLeft() const
{
    return flag.contains(QLatin1String("true"));
}

bool KNField::hasGenericEditor() const
{
    static const QStringList kinds{QStringLiteral("cmb"), QStringLiteral("edt"),
                                   QStringLiteral("spn"), QStringLiteral("dspn"),
                                   QStringLiteral("chb"), QStringLiteral("ce")};
    return kinds.contains(kind);
}

bool KNField::isTruthChoice() const
{
    if (kind != QLatin1String("cmb"))
        return false;
    // With no arguments, value(0) is empty, which splits into one empty item and so fails the
    // two-item test.
    const QStringList items = argumentList().value(0).split(QLatin1Char('/'));
    return items.size() == 2 && items.contains(QLatin1String("true"), Qt::CaseInsensitive)
           && items.contains(QLatin1String("false"), Qt::CaseInsensitive);
}
