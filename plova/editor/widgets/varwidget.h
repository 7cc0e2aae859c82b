#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QList>
#include <QStringList>

// The editor of one variable value (or one array element) of a data type, built from the
// type's value template: one item per field, labels beside the inputs, loaded with the type's
// default at construction. Its value is the literal the filled template gives.
class PLOVA_EXPORT VarWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    VarWidget(KNDefines::DataType type, QWidget *parent = nullptr);

    KNDefines::DataType type() const { return m_type; }

    void setValue(const QString &text) override;
    QString value() const override;
    bool check() override;

private:
    KNDefines::DataType m_type;
    QStringList m_fields;
    // One entry per field; null for a field whose kind has no item, so both lists stay in
    // step with the value pattern's captures.
    QList<BaseContentWidget *> m_items;
};
