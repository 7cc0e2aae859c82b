#pragma once

#include <core/coreglobal.h>

#include <QString>
#include <QStringView>

class QVariant;

namespace doral {

// The number a text stands for, read as QString::toDouble reads it (C locale, blanks around
// it ignored, no group separators), but only when it is finite: Qt reads "nan", "inf" and
// "-inf" (any case) as numbers, and a value stored, shown in a range-clamping field or sent
// would then be anything. Those texts, a number too large for a double ("1e999") and any
// other non-number give 0 with ok false.
DORAL_CORE_EXPORT double finiteNumber(QStringView text, bool *ok = nullptr);
inline double finiteNumber(const QString &text, bool *ok = nullptr)
{
    return finiteNumber(QStringView(text), ok);
}

// The same for a stored value: a text is read as above; a number that is not finite, or a
// value that is no number at all, gives 0 with ok false.
DORAL_CORE_EXPORT double finiteNumber(const QVariant &value, bool *ok = nullptr);

} // namespace doral
