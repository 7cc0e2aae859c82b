#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace plova {

// The end tool page: the gripper at the end of the arm, driven through digital IO signals
// or over RS485, with two stored trips (open and close positions, opening and closing
// forces, RS485 only) and the active trip. "Open" and "Close" move the gripper at once as a
// functional test. The settings live in "plova.robot.end_tool" and save automatically.
class PLOVA_EXPORT EndTool : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    EndTool(QWidget *centre, QObject *module);

public slots:
    void init() override;
    void loadFromRC() override;
    bool loadFromMobj() override;
    bool saveToMobj() override;

private:
    void buildForm();
    QWidget *buildInterface();
    QWidget *buildRs485();
    QWidget *buildIoTrip();
    QWidget *buildTesting();
    void switchInterface(int index);
    QComboBox *activeTrip() const;

    QComboBox *m_cmbInterface = nullptr;
    QGroupBox *m_grpbRS485 = nullptr;
    QGroupBox *m_grpbIO = nullptr;
    QComboBox *m_cmbTrip = nullptr;
    QComboBox *m_cmbIOTrip = nullptr;
    // Per trip: open position, close position, open force, close force.
    QSpinBox *m_trip[2][4] = {};
    QPushButton *m_btnOpen = nullptr;
    QPushButton *m_btnClose = nullptr;
};

} // namespace plova
