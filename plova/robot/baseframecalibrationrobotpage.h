#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QHash>
#include <QJsonValue>
#include <QVector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace doral {
class ModuleObject;
}

namespace senk {
class DoubleSpin;
class EnableButton;
}

namespace plova {

// The base calibration page: the robot's base frame by the controller's six-point method,
// or typed by hand, and the dynamics switch that must be off while points are taken.
//
// The six points go in sequence: "Confirm Point k" asks the controller for the joint
// position; its answer stores point k and opens the next button, the sixth opens
// "Confirm". The step lives in the buttons' enabled states. Each answer is tied to its own
// request by the request's id (other pages' requests share the answer nodes), and every
// request arms a guard of one second of its own: an answer after it is not taken, an
// unanswered calibration restarts the sequence at point 1. The controller does the
// mathematics and converts orientations between Euler angles and quaternions; a frame goes
// out only in both forms.
class PLOVA_EXPORT BaseFrameCalibrationRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static constexpr int Points = 6;
    static constexpr int GuardMs = 1000;

    BaseFrameCalibrationRobotPage(QWidget *centre, QObject *module);

    // The step shown by the buttons: the index (0-5) of the first point button that is
    // disabled, 7 when all are enabled and "Confirm" too, else 6.
    int currentStep() const;
    void setStep(int step);
    // A position or calibration request is waited for.
    bool hasPendingRequest() const;

public slots:
    void init() override;
    void render() override;
    void loadFromRC() override;
    bool loadFromMobj() override { return true; }
    bool saveToMobj() override { return true; }
    // The picture of the point to take. It is decoded when the page has its look (its first
    // show): a page never opened decodes none.
    void refreshPixmap();

private:
    void buildForm();
    QWidget *buildDynamics();
    QWidget *buildAuxiliary();
    QWidget *buildPoints();
    QWidget *buildManual();
    void connectAnswers();

    void takePoint(int point);
    void onPosition(bool answered);
    void confirmPoints();
    void armGuard(qint64 request);
    void onGuard(qint64 request);
    void onCalibrated(bool answered);
    void onCalibrateError(const QVariant &value);
    void showFrame(doral::ModuleObject *frame);
    void switchOrientation();
    void convert(bool toQuaternion);
    void confirmManual();
    void onDynamicsSwitched(bool on);
    void onDynamicsResult(bool accepted);
    void showDynamics(bool on);

    senk::EnableButton *m_btnEnable = nullptr;
    senk::DoubleSpin *m_dspnAx = nullptr;
    senk::DoubleSpin *m_dspnAy = nullptr;
    senk::DoubleSpin *m_dspnAz = nullptr;
    QLabel *m_lblPixmap = nullptr;
    bool m_looked = false;
    QVector<QPushButton *> m_pointButtons;
    QPushButton *m_btnConfirm = nullptr;
    QVector<senk::DoubleSpin *> m_position;
    QVector<senk::DoubleSpin *> m_euler;
    QVector<senk::DoubleSpin *> m_quaternion;
    QRadioButton *m_rdbEuler = nullptr;
    QRadioButton *m_rdbQuaternion = nullptr;
    QWidget *m_wgtEuler = nullptr;
    QWidget *m_wgtQuaternion = nullptr;
    QPushButton *m_btnManualConfirm = nullptr;

    // The point whose position was asked (-1 none) and the ids of the position and the
    // calibration request waited for (0 none).
    int m_pendingPoint = -1;
    qint64 m_pointRequest = 0;
    qint64 m_calibrationRequest = 0;
    QHash<int, QJsonValue> m_points;
};

} // namespace plova
