#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace senk {
class EnableButton;
}

namespace plova {

// The JWD page: the controller's external real-time control interface. While it is on an
// external controller drives the robot and the station keeps its own motion functions
// away ("plova.robot.jwd.enable"). The page switches it and sets the external side's
// address and port and the package loss threshold (saved automatically). Mode and motor
// power do not matter for the page, so the interface can always be switched off. The
// controller changes other settings with the interface, so every accepted set asks again
// for the socket, collaboration, safe area and safety monitor parameters.
class PLOVA_EXPORT JwdRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    JwdRobotPage(QWidget *centre, QObject *module);

public slots:
    void init() override;
    void updateAvailability() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;

private:
    void buildForm();
    void refreshOthers(bool accepted);

    senk::EnableButton *m_btnEnable = nullptr;
    QGroupBox *m_settings = nullptr;
    QLineEdit *m_edtIp = nullptr;
    QSpinBox *m_spnPort = nullptr;
    QSpinBox *m_spnRate = nullptr;
};

} // namespace plova
