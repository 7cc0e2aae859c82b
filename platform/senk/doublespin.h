#pragma once

#include "senk_global.h"

#include <QDoubleSpinBox>

namespace senk {

// A decimal spin box whose displayed text is written into robot program statements: C
// locale, no group separators, fixed-point with at most decimals() digits after the point
// and trailing zeros trimmed ("0.1", "2", "-0.25"; never "1e-05" or "0.100000").
class SENK_EXPORT DoubleSpin : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DoubleSpin(QWidget *parent = nullptr);

    // The text the box shows for a value with the given number of decimals.
    static QString formatValue(double value, int decimals);

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
};

} // namespace senk
