#pragma once

#include "editor/widgets/valueitem.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// A variable of a data type or a typed constant ("ce"): arguments the type name and,
// optionally, the pattern key of the constant's validator. A STRING constant is written in
// double quotes.
class PLOVA_EXPORT CEItem : public ValueItem
{
    Q_OBJECT
public:
    CEItem(const QString &label, const QString &args, QWidget *parent = nullptr);

    KNDefines::DataType type() const { return m_type; }

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

private:
    QStringList variables() const;

    KNDefines::DataType m_type;
    QRadioButton *m_rbVar;
    QComboBox *m_list;
    QRadioButton *m_rbConst;
    QLineEdit *m_edit;
};
