/*
 * Builds a user frame's edit step from the calibration choice alone. On write, the record gets a
 * freshly generated uuid when it has none or holds "-", and only then are the base fields written.
 */
#include "userframeeditwizard.h"

#include <core/moduleobject.h>

#include <QVBoxLayout>

namespace plova {

UserFrameEditWizard::UserFrameEditWizard(BaseGuidePage *owner, QWidget *parent)
    : FrameEditWizard(QStringLiteral("user_frame"), QStringLiteral("userframe"), owner, parent)
{
    setObjectName(QStringLiteral("UserFrameEditWizard"));
    addCalibrationChoice();
    form()->addStretch(1);
    loadCommon();
}

void UserFrameEditWizard::write()
{
    doral::ModuleObject *edit = record();
    const QString uuid = edit->cmobj(QStringLiteral("uuid"))->getString();
    // "-" is the predefined frame's: a project frame never shares it.
    if (uuid.isEmpty() || uuid == QLatin1String("-"))
        edit->set(this, QStringLiteral("uuid"), doral::ModuleObject::generateId(edit));
    // The base write runs last, so it sees the uuid already in the record.
    FrameEditWizard::write();
}

} // namespace plova
