#pragma once

#include "plovaglobal.h"

#include <QLayout>
#include <QList>

// A row of widgets, each as wide as it asks to be (never cut), that goes on in a new line
// where the width ends. A widget wider than the whole row gets the row's width.
class PLOVA_EXPORT WrapRow : public QLayout
{
    Q_OBJECT
public:
    explicit WrapRow(QWidget *parent = nullptr);
    ~WrapRow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int gap() const;
    // Places the items in rect (only measures when place is false); the height they take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
};
