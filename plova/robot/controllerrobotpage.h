#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QDateTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace plova {

class Robot;

// The controller settings page: the controller's identity (version, robot type, MAC
// address), its alias, clock, network interface and the alarm levels it saves to its log,
// and two direct actions, reboot and clearing the multi-turn encoder alarm. The node
// "plova.robot.controller" holds the identity, alias and clock; network and log levels are
// shown straight from the controller's answers.
class PLOVA_EXPORT ControllerRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    ControllerRobotPage(QWidget *centre, Robot *module);
    ~ControllerRobotPage() override;

    // True when each address field is empty or holds an IPv4 address. Otherwise message
    // gets, for each failing field in the order ip, mask, gateway, DNS, a space and its name,
    // then a space and "pattern is invalid!".
    bool validateNic(QString *message) const;

public slots:
    void init() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;

private:
    void buildForm();
    QWidget *buildSystemInfo();
    QWidget *buildControlCycle();
    QWidget *buildAlias();
    QWidget *buildSystemTime();
    QWidget *buildEncoder();
    QWidget *buildIpProperties();
    QWidget *buildLogLevels();

    QDateTime spinDateTime() const;
    void showDateTime(const QDateTime &time);
    void askReboot(const QString &lead);
    void setAlias();
    void setTime();
    void setCurrentTime();
    void onTimeAccepted(const QVariant &accepted);
    void onTimeResult(const QVariant &result);
    void onModeChanged(const QString &mode);
    void configureNic();
    void onNicConfigured(const QVariant &accepted);
    void onNicAnswer();
    void setLogLevels();
    void onLogLevelsAnswer();
    void onAliasSet(const QVariant &accepted);

    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblType = nullptr;
    QLabel *m_lblMac = nullptr;
    QPushButton *m_btnReboot = nullptr;
    QComboBox *m_cmbControlCycle = nullptr;
    QLineEdit *m_edtAlias = nullptr;
    QPushButton *m_btnAliasOk = nullptr;
    QSpinBox *m_spnYear = nullptr;
    QSpinBox *m_spnMonth = nullptr;
    QSpinBox *m_spnDay = nullptr;
    QSpinBox *m_spnHour = nullptr;
    QSpinBox *m_spnMinute = nullptr;
    QSpinBox *m_spnSecond = nullptr;
    QPushButton *m_btnCurrentTime = nullptr;
    QPushButton *m_btnTime = nullptr;
    QLabel *m_labInfo = nullptr;
    QPushButton *m_btnClearAlarm = nullptr;
    QComboBox *m_cmbMode = nullptr;
    QPushButton *m_btnConfigure = nullptr;
    QWidget *m_wgtIpMask = nullptr;
    QLineEdit *m_edtDefaultIp = nullptr;
    QLineEdit *m_edtMask = nullptr;
    QLineEdit *m_edtGateWay = nullptr;
    QLineEdit *m_edtPreferDNS = nullptr;
    QComboBox *m_cmbLogLevels = nullptr;
    QPushButton *m_btnLogLevelsOk = nullptr;
};

} // namespace plova
