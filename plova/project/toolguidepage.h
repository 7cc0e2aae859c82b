#pragma once

#include "framelistpage.h"

namespace plova {

// The project's tools ("plova.project.tool"): hold, calibration and load of each, the
// calibration result of the current one; the edit step chains the frame calibration and
// the load identification. Its bar follows its own rule: at level 2 or more the robot must
// be idle, and in manual mode unless the load is being identified.
class PLOVA_EXPORT ToolGuidePage : public FrameListPage
{
    Q_OBJECT
public:
    ToolGuidePage(QWidget *parentWidget, QObject *parent);

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
    bool barAvailable() const override;
};

} // namespace plova
