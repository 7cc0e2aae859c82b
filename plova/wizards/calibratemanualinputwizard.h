#pragma once

#include "frame/plovaglobal.h"
#include "project/basewizard.h"

class QRadioButton;

namespace doral {
class ModuleObject;
}
namespace senk {
class DoubleSpin;
}

namespace plova {

// The step in which the operator types the frame of a tool, work object or user frame (the
// page's "_edit" record): a position and an orientation, as Euler angles or as a
// quaternion. The wizard never converts between the two itself; the controller does, so
// the record always carries both forms consistently. Next stores the frame and marks the
// record calibrated, but only when the controller gave the other form: without it nothing
// is stored and the step stays.
class PLOVA_EXPORT CalibrateManualInputWizard : public BaseWizard
{
    Q_OBJECT
public:
    CalibrateManualInputWizard(doral::ModuleObject *record, BaseGuidePage *owner,
                               QWidget *parent);

public slots:
    bool next() override;

private:
    void buildForm();
    void load();
    void onEulerToggled(bool on);
    bool eulerFromQuaternion();
    bool quaternionFromEuler();
    void report(const QString &level, const QString &text);

    doral::ModuleObject *m_record;
    QRadioButton *m_rdbEuler = nullptr;
    QRadioButton *m_rdbQuaternion = nullptr;
    QWidget *m_wgtEuler = nullptr;
    QWidget *m_wgtQuaternion = nullptr;
    senk::DoubleSpin *m_pos[3] = {};
    senk::DoubleSpin *m_euler[3] = {};
    senk::DoubleSpin *m_quaternion[4] = {};
};

} // namespace plova
