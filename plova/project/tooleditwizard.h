#pragma once

#include "frameeditwizard.h"

namespace plova {

// The edit step of a tool: besides the frame choices, who holds the tool, the calibration
// method (3, 4 or 6 points, only for "Calibrate now") and whether the load is identified
// now, typed in or left (never taken from the record: "Do not identify" at start).
class PLOVA_EXPORT ToolEditWizard : public FrameEditWizard
{
    Q_OBJECT
public:
    ToolEditWizard(BaseGuidePage *owner, QWidget *parent);

protected:
    QStringList followingSteps() const override;
    void write() override;

private:
    QRadioButton *m_rdbRobotHold = nullptr;
    QRadioButton *m_rdbExternal = nullptr;
    QRadioButton *m_rdb6P = nullptr;
    QRadioButton *m_rdb4P = nullptr;
    QRadioButton *m_rdb3P = nullptr;
    QRadioButton *m_rdbIN = nullptr;
    QRadioButton *m_rdbIM = nullptr;
    QRadioButton *m_rdbNI = nullptr;
};

} // namespace plova
