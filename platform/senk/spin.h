#pragma once

#include "senk_global.h"

#include <QSpinBox>

namespace senk {

// An integer spin box whose displayed text is written into robot program statements: C
// locale digits, no group separators, whatever the user's locale.
class SENK_EXPORT Spin : public QSpinBox
{
    Q_OBJECT
public:
    explicit Spin(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
};

} // namespace senk
