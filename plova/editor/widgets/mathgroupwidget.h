#pragma once

#include "editor/widgets/basecontentwidget.h"

// The functions page of the statement builder: each button inserts its function call, with
// empty parentheses, straight into the program at the cursor.
class PLOVA_EXPORT MathGroupWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit MathGroupWidget(QWidget *parent = nullptr);

    // Nothing to build: the buttons insert directly.
    QString value() const override { return QString(); }

public slots:
    void InsertMath();
};
