#pragma once

#include "framelistpage.h"

namespace plova {

// The project's user frames ("plova.project.user_frame"). Work objects refer to a frame by
// its uuid, which the edit step makes once; every change rebuilds the user frames and then
// the work objects, whose module numbers the frames. Removing a frame that work objects
// refer to asks with their names: they will then be defined in "userframe0".
class PLOVA_EXPORT UserFrameGuidePage : public FrameListPage
{
    Q_OBJECT
public:
    UserFrameGuidePage(QWidget *parentWidget, QObject *parent);

    // The names of the work objects that refer to the frame at index of the list: by its
    // uuid, or by a number at or after its own (removal renumbers those).
    static QStringList referringWobjs(int index);

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
    QString removeQuestion(int row) const override;
};

} // namespace plova
