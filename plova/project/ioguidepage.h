#pragma once

#include "recordlistpage.h"

namespace plova {

// The IO signals of the current project ("plova.project.io"): name, type, device, ports and
// description per signal. A commit or removal rebuilds the IO part of the project (which
// writes "io_signal.xml") and pushes the workspace with a project reload.
class PLOVA_EXPORT IoGuidePage : public RecordListPage
{
    Q_OBJECT
public:
    IoGuidePage(QWidget *parentWidget, QObject *parent);

    // "DI" ... "AO" for the codes 1 to 6; empty for any other.
    static QString typeName(int type);
    // The code of "DI" ... "AO"; 0 for any other text.
    static int typeCode(const QString &name);
    // The name of the IO device (child of "plova.robot.io.device_list") with that number;
    // empty when none has it.
    static QString deviceName(int deviceNumber);

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
};

} // namespace plova
