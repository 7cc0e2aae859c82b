#pragma once

#include "recordlistpage.h"

namespace plova {

// The points of the current project ("plova.project.point"): name, whether it is a joint or
// a Cartesian target, its position and description per point. The page writes "point.xml"
// itself about 100 ms after the list last changed; a commit or removal marks the points for
// the next build ("built" := false), which rebuilds the project's point module before a run.
class PLOVA_EXPORT PointGuidePage : public RecordListPage
{
    Q_OBJECT
public:
    PointGuidePage(QWidget *parentWidget, QObject *parent);

    // The "Position" text of a point record: its seven joints for a joint target, its
    // Cartesian position and elbow for any other.
    static QString positionText(const doral::ModuleObject *record);
    static bool isJointTarget(const doral::ModuleObject *record);

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
};

} // namespace plova
