#pragma once

#include "frameeditwizard.h"

class QComboBox;

namespace plova {

// The edit step of a work object: besides the frame choices, who holds it and the user
// frame it is defined in (stored by uuid). Movability is shown but fixed: a work object is
// always stored non-movable, with 3 calibration points.
class PLOVA_EXPORT WobjEditWizard : public FrameEditWizard
{
    Q_OBJECT
public:
    WobjEditWizard(BaseGuidePage *owner, QWidget *parent);

protected:
    void write() override;

private:
    QRadioButton *m_rdbRobotHold = nullptr;
    QRadioButton *m_rdbExternal = nullptr;
    QRadioButton *m_rdbNonMovable = nullptr;
    QRadioButton *m_rdbMovable = nullptr;
    QComboBox *m_cmbFrame = nullptr;
};

} // namespace plova
