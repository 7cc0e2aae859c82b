#pragma once

#include "editor/widgets/basecontentwidget.h"

#include <QList>
#include <QStringList>

// The editor of XYLim: the x and y limits, and the z limits when the z box is checked.
class PLOVA_EXPORT SafeAreaWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit SafeAreaWidget(QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    QString value() const override;

private:
    QString m_field; // the template's one field
    QStringList m_subFields;
    QList<BaseContentWidget *> m_items; // null for a sub-field of another kind
};
