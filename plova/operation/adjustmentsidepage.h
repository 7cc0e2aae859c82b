#pragma once

#include "basesidepage.h"

class TouchButton;

namespace plova {

// The lowest side page: three large buttons that turn the arm towards one of the
// controller's quick postures (home, drag, transport) for as long as one is held.
class PLOVA_EXPORT AdjustmentSidePage : public BaseSidePage
{
    Q_OBJECT
public:
    AdjustmentSidePage(QWidget *parentWidget, QObject *parent = nullptr);

    void init() override;
    void updateAvailability() override;

private:
    TouchButton *m_tchBtnHome;
    TouchButton *m_tchBtnDrag;
    TouchButton *m_tchBtnPosture;
};

} // namespace plova
