#pragma once

#include "editor/widgets/basecontentwidget.h"

// The control-flow page of the statement builder: each button inserts its statement skeleton
// straight into the program at the cursor's line.
class PLOVA_EXPORT LogicGroupWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit LogicGroupWidget(QWidget *parent = nullptr);

    // Nothing to build: the buttons insert directly.
    QString value() const override { return QString(); }

public slots:
    void InsertLogic();
};
