#pragma once

#include "editor/widgets/valueitem.h"

namespace senk {
class DoubleSpin;
}

// A decimal number ("dspn"): arguments minimum, maximum and decimals, each optional.
class PLOVA_EXPORT DspnItem : public ValueItem
{
    Q_OBJECT
public:
    DspnItem(const QString &label, const QString &args, bool horizontal,
             QWidget *parent = nullptr);

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;

private:
    senk::DoubleSpin *m_spin;
    double m_minimum;
    double m_maximum;
};
