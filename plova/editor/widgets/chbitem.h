#pragma once

#include "editor/widgets/valueitem.h"

class QCheckBox;

// An optional switch ("chb"): the check box is captioned with the switch; the first argument
// part "true" writes it before the next argument ("\High,"), else after the previous one
// (" \NotInSet"); a second part "true" writes nothing.
class PLOVA_EXPORT ChbItem : public ValueItem
{
    Q_OBJECT
public:
    ChbItem(const QString &label, const QString &args, QWidget *parent = nullptr);

    void setValue(const QString &text) override;
    QString value() const override;

private:
    QCheckBox *m_check;
    bool m_trailingComma;
    bool m_silent;
};
