#pragma once

#include "editor/widgets/valueitem.h"

class QLineEdit;

// A text ("edt"): arguments the pattern key of its validator and its maximum length.
class PLOVA_EXPORT EdtItem : public ValueItem
{
    Q_OBJECT
public:
    EdtItem(const QString &label, const QString &args, bool horizontal,
            QWidget *parent = nullptr);

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;

private:
    QLineEdit *m_edit;
    bool m_noArgs;
};
