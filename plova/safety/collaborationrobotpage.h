#pragma once

#include "safetyrobotpage.h"

#include <memory>
#include <vector>

class QGroupBox;

namespace plova {

class LimitGroup;

// The collaboration page: the mode in which people and the robot share one working area,
// with its override and the limits the controller watches meanwhile. The override and the
// limits are edited while collaboration is off; the total momentum never. Switching
// collaboration off while the safe area acts by it asks first, and only Ok switches it off.
class PLOVA_EXPORT CollaborationRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    CollaborationRobotPage(QWidget *centre, QObject *module);
    ~CollaborationRobotPage() override;

public slots:
    bool loadForm() override;
    bool saveForm() override;

private:
    void buildForm();
    void onSwitch(bool on);
    void lockGroups(bool on);

    senk::EnableButton *m_btnEnable = nullptr;
    QGroupBox *m_override = nullptr;
    QDoubleSpinBox *m_overrideField = nullptr;
    std::vector<std::unique_ptr<LimitGroup>> m_limits; // in the order of their node keys
};

} // namespace plova
