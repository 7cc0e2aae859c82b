#pragma once

#include "mestra_global.h"

#include <QString>
#include <QVariant>

namespace mestra {

// The standard error sentences; the value is the kind callers pass to errorStr.
enum ErrorType {
    ErrorInvalidValue = 0,  // a: the item whose value is not valid
    ErrorNothingChosen = 1, // a: the item with nothing chosen
    ErrorNameUsedBy = 6,    // a: the item word, b: what already uses the name
    ErrorNameDefinedAs = 7, // a: the item word, b: what the name is already defined as
    ErrorCannotWrite = 12   // a: the file that could not be written
};

// A number as decimal text for robot program statements: fixed-point, at most nine
// decimals, trailing zeros trimmed, C locale ("0.1", "-2", "1000000"); "-0", an invalid
// value and a value that is not finite give "0".
MESTRA_CORE_EXPORT QString varDoubleToString(const QVariant &value);
// The translated sentence of kind filled with a, b and c (c is appended when not empty);
// an unknown kind gives a generic sentence naming a.
MESTRA_CORE_EXPORT QString errorStr(int kind, const QString &a = QString(),
                                    const QString &b = QString(), const QString &c = QString());

} // namespace mestra
