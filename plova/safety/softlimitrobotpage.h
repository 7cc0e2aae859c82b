#pragma once

#include "safetyrobotpage.h"

class QGroupBox;

namespace plova {

class Robot;

// The soft limit page: a lower and an upper limit per joint, in degrees, and the switch of
// the soft limits. While the soft limits are on the limits are locked; they can be changed
// only while the switch is off. Other subsystems read "plova.robot.soft_limit.enable" before
// they run programs and demonstrations.
class PLOVA_EXPORT SoftLimitRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    SoftLimitRobotPage(QWidget *centre, QObject *module);
    ~SoftLimitRobotPage() override;

public slots:
    bool loadForm() override;
    bool saveForm() override;

private:
    void buildForm();
    QWidget *buildLimits();
    void lockLimits(bool on);

    senk::EnableButton *m_btnEnable = nullptr;
    QGroupBox *m_limits = nullptr;
    QVector<QDoubleSpinBox *> m_lower;
    QVector<QDoubleSpinBox *> m_upper;
};

} // namespace plova
