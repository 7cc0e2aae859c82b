#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QVector>

class QLabel;
class QPushButton;

namespace plova {

// The zero calibration page: starts the controller's zero offset calibration (the joints'
// theoretical zero onto their mechanical zero) and the zero calibration of the joint
// torque sensors, for all joints or one. Both zero calibrations move the reference of the
// whole arm, so they go out only after the user confirmed that the arm stands at its
// mechanical zero; the controller itself refuses a torque calibration away from zero.
// While shown, the page follows each joint's position and torque.
class PLOVA_EXPORT CalibrationRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    CalibrationRobotPage(QWidget *centre, QObject *module);

public slots:
    void init() override;
    // Seven values into the position labels, respectively the torque labels; a missing
    // value shows as 0.
    void refreshJoint(const QVariant &var);
    void refreshTorque(const QVariant &var);

private:
    void buildForm();
    QWidget *buildOneKey(const QString &name, const QString &title, const QString &lead,
                         QPushButton **button);
    QWidget *buildJoints();
    void calibrate(const QString &command, const QJsonValue &data, bool ask);
    void follow(bool on);

    QPushButton *m_btnZero = nullptr;
    QPushButton *m_btnForce = nullptr;
    QVector<QLabel *> m_positions;
    QVector<QLabel *> m_torques;
    QVector<QPushButton *> m_zeroButtons;
    QVector<QPushButton *> m_torqueButtons;
    QMetaObject::Connection m_jointLink;
    QMetaObject::Connection m_torqueLink;
};

} // namespace plova
