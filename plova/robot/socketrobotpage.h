#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace senk {
class Spin;
}

namespace plova {

// The socket page: the controller's socket interface, over which a host system (a PLC, an
// MES) commands the robot and reads its states: role, peer address and port, connection
// name, end-of-message suffix, reconnection. "Connect" / "Disconnect" saves the page with
// the interface switched on or off; nothing is saved otherwise. The button and the lock of
// the settings follow the state the controller reports.
//
// The suffix is kept as the node holds it until the user picks another one: the controller
// and the template hold a real line feed, the choices are the two-character texts "\n" and
// "\r".
class PLOVA_EXPORT SocketRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    SocketRobotPage(QWidget *centre, QObject *module);

public slots:
    void init() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;

private:
    void buildForm();
    QWidget *buildSettings();
    void showState(bool connected);

    QGroupBox *m_settings = nullptr;
    QLineEdit *m_edtName = nullptr;
    QComboBox *m_cmbType = nullptr;
    QLineEdit *m_edtIP = nullptr;
    senk::Spin *m_spnPort = nullptr;
    QComboBox *m_cmbSuffix = nullptr;
    QComboBox *m_cmbReconnect = nullptr;
    QPushButton *m_btnConnect = nullptr;
    bool m_suffixPicked = false;
};

} // namespace plova
