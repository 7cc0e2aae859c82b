#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QList>
#include <QStringList>

// The parameter editor of every instruction without an editor of its own, built from the
// instruction's statement template alone: one value item per template field, chosen by the
// field's kind. Statements are read into the items and built back through the grammar,
// keyed by the whole field texts.
class PLOVA_EXPORT InsWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    InsWidget(QWidget *parent, KNDefines::InstructionType type);

    KNDefines::InstructionType type() const { return m_type; }
    QStringList fields() const { return m_fields; }

    void setValue(const QString &statement) override;
    QString value() const override;
    bool check() override;
    void refresh() override;

private:
    struct Item
    {
        QString field;
        BaseContentWidget *editor;
    };

    KNDefines::InstructionType m_type;
    QStringList m_fields;
    QList<Item> m_items;
};
