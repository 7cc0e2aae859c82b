#pragma once

#include "safetyrobotpage.h"

#include <memory>
#include <vector>

namespace plova {

class LimitGroup;

// The safety monitor page: the thresholds of the controller's safety monitoring, each with
// the switch of its monitoring. A threshold is edited while its monitoring is off. The dual
// encoder and torque sensor deviations and the total momentum are shown but not editable
// here; they go back to the controller as it sent them.
class PLOVA_EXPORT SafetyMonitorRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    SafetyMonitorRobotPage(QWidget *centre, QObject *module);
    ~SafetyMonitorRobotPage() override;

public slots:
    bool loadForm() override;
    bool saveForm() override;

private:
    void buildForm();
    std::vector<std::unique_ptr<LimitGroup>> m_limits; // in the order of the form
};

} // namespace plova
