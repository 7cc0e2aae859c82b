#pragma once

#include "editor/widgets/valueitem.h"

namespace senk {
class Spin;
}

// A whole number ("spn"): arguments minimum, maximum, multiple and initial value, each
// optional. The spin box writes C-locale digits whatever the user's locale.
class PLOVA_EXPORT SpnItem : public ValueItem
{
    Q_OBJECT
public:
    SpnItem(const QString &label, const QString &args, bool horizontal,
            QWidget *parent = nullptr);

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;

private:
    senk::Spin *m_spin;
    int m_minimum;
    int m_maximum;
    int m_multiple;
};
