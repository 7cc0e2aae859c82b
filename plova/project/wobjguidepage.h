#pragma once

#include "framelistpage.h"

namespace plova {

// The project's work objects ("plova.project.wobj"): holder, movability, the user frame each
// is defined in (by its uuid, or by number in older records) and calibration. The rows
// follow the user frames too, so a renamed or removed frame shows at once.
class PLOVA_EXPORT WobjGuidePage : public FrameListPage
{
    Q_OBJECT
public:
    WobjGuidePage(QWidget *parentWidget, QObject *parent);

    // The name of the user frame a "related_frame" value names: a uuid of the project's
    // frames, or a number (n >= 1: the project's frame n); anything else "userframe0".
    static QString relatedFrameName(const QVariant &related);

public slots:
    void init() override;

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
};

} // namespace plova
