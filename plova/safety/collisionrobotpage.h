#pragma once

#include "safetyrobotpage.h"

class QComboBox;
class QGroupBox;

namespace plova {

// The collision detection page: the controller's detection from its dynamic model, on or
// off, and its sensitivity in three levels, chosen while detection is off. The controller
// reports changes of the detection state, which the switch then shows.
class PLOVA_EXPORT CollisionRobotPage : public SafetyRobotPage
{
    Q_OBJECT
public:
    CollisionRobotPage(QWidget *centre, QObject *module);
    ~CollisionRobotPage() override;

public slots:
    void init() override;
    bool loadForm() override;
    bool saveForm() override;

private:
    void buildForm();
    void lockLevel(bool on);

    senk::EnableButton *m_btnEnable = nullptr;
    QGroupBox *m_levelBox = nullptr;
    QComboBox *m_level = nullptr;
};

} // namespace plova
