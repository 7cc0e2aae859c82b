#pragma once

#include "frame/plovaglobal.h"
#include "project/basewizard.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;

namespace doral {
class ModuleObject;
class StateObject;
}

namespace plova {

// The step that teaches the controller the frame of a tool, a work object or a user frame
// (the page's "_edit" record): the operator brings the arm to three, four or six points and
// confirms each, the wizard asks the controller for the joints at every point, then sends
// all points to "robot.calibrate.frame" and, on the operator's Ok, stores the frame it
// answered and marks the record calibrated.
//
// The points are states of the wizard itself ("p1" .. "pN", "confirm", and "waiting" while
// a request is outstanding). A request ends with its own completion, however long the
// controller takes (bounded by the manager's time-out): a joint answer moves to the next
// point, a failed one returns to the point, and the calibration's completion starts again
// at "p1". While a request is outstanding no point or confirm button is enabled.
class PLOVA_EXPORT CalibrateWizard : public BaseWizard
{
    Q_OBJECT
public:
    CalibrateWizard(doral::ModuleObject *record, BaseGuidePage *owner, QWidget *parent);
    ~CalibrateWizard() override;

    // The point the wizard stands at (1 .. N); N in "confirm" and "waiting".
    int currentPoint() const;
    QString currentStateName() const;

public slots:
    void render() override;
    bool next() override;
    bool previous() override;
    bool cancel() override;

    void refreshInfo();
    void refreshPixmap();
    void refreshState();

private:
    void buildForm();
    QString kind() const;
    int method() const;
    void confirmPoint();
    void requestCalibration();
    void onJointsDone(bool ok);
    void onCalibrationDone(bool ok);
    void takeResult();
    void onStateChanged(doral::StateObject *left, doral::StateObject *entered);
    // The "related_frame" number of a work object; false (with an error) when it names no
    // user frame of the project.
    bool relatedFrameNumber(int *number);
    void changeTo(const QString &name);
    void changeTo(doral::StateObject *state);

    doral::ModuleObject *m_record;
    QList<QPushButton *> m_pointButtons;
    QPushButton *m_btnConfirm = nullptr;
    QLabel *m_lblPixmap = nullptr;
    QLabel *m_lblInfo = nullptr;
    doral::StateObject *m_returnState = nullptr;
    // The request this wizard waits for, empty when none.
    QString m_pending;
};

} // namespace plova
