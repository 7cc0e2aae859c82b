#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QSpinBox>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace senk {
class EnableButton;
}

namespace plova {

// The Modbus page: the controller's Modbus TCP function, on or off, master or slave,
// address, port, slave ID and the sizes of the four data tables, in "plova.robot.modbus"
// (saved automatically). "connect" saves and, with the function on, connects it; while
// connected the settings are locked. The controller lists Modbus coils and inputs among its
// IO, so every accepted set asks again for the IO devices and the signal details.
class PLOVA_EXPORT ModbusRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    ModbusRobotPage(QWidget *centre, QObject *module);

public slots:
    void init() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;

private:
    void buildForm();
    QWidget *buildSettings();
    void connectModbus();
    void showState(bool connected);
    void refreshIo(bool accepted);

    QGroupBox *m_enableGroup = nullptr;
    QGroupBox *m_settings = nullptr;
    senk::EnableButton *m_btnEnable = nullptr;
    QComboBox *m_cmbType = nullptr;
    QLineEdit *m_edtIP = nullptr;
    // Node key, spin box: the numbers of the node, in the order they are saved.
    QVector<QPair<QString, QSpinBox *>> m_numbers;
    QPushButton *m_btnConnect = nullptr;
};

} // namespace plova
