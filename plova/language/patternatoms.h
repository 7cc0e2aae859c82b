#ifndef PLOVA_LANGUAGE_PATTERNATOMS_H
#define PLOVA_LANGUAGE_PATTERNATOMS_H

#include <QString>

// The fixed fragments that the pattern table's entries are filled with. Every atom takes
// blanks on both sides; the "Capture" forms put the value itself in one group.
namespace KNPatternAtoms {

// An optional minus sign and digits (no plus sign).
QString integer();
QString integerCapture();
// An optional sign, digits and an optional fraction ("1." counts), or a point and digits
// (".5", unsigned), then an optional exponent.
QString number();
QString numberCapture();
// The words false and true.
QString truth();
QString truthCapture();

} // namespace KNPatternAtoms

#endif
