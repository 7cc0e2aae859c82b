#pragma once

#include "editor/widgets/basecontentwidget.h"

class QComboBox;

// The editor of MotionSup: supervision on with a sensitivity, or off.
class PLOVA_EXPORT MotionSupWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit MotionSupWidget(QWidget *parent = nullptr);

    void setValue(const QString &statement) override;
    QString value() const override;

public slots:
    void on_cmbState_currentIndexChanged(int index);

private:
    QComboBox *m_cmbState;
    QComboBox *m_cmbSensivity;
};
