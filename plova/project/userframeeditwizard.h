#pragma once

#include "frameeditwizard.h"

namespace plova {

// The edit step of a user frame: name, description and the calibration choice. A frame
// without a uuid gets one here, the first time it passes; it never changes after that.
class PLOVA_EXPORT UserFrameEditWizard : public FrameEditWizard
{
    Q_OBJECT
public:
    UserFrameEditWizard(BaseGuidePage *owner, QWidget *parent);

protected:
    void write() override;
};

} // namespace plova
