#include "ioguidepage.h"

#include "ioeditwizard.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>

namespace plova {

namespace {

const char *const TypeNames[] = {"DI", "DO", "GI", "GO", "AI", "AO"};

RecordListSpec ioSpec()
{
    RecordListSpec spec;
    spec.kind = "io";
    spec.logWord = "io";
    spec.listName = "tblWgtIos";
    spec.namePrefix = "signal";
    spec.storing = RecordListSpec::BuildAndPush;
    spec.builds = {[] { return KNHelper::instance()->buildIO(); }};
    spec.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Type"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "IO Board"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Start Port"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "End Port"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Description"),
    };
    spec.newTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "New IO Signal");
    spec.editTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Edit IO Signal: %1");
    spec.exportTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Export IO Signal");
    spec.importTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Import IO Signal");
    spec.noSelection = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Please select an IO signal!");
    spec.removeQuestion =
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Are you sure to remove IO signal %1 ?");
    spec.addError = "add wrong io:";
    spec.changeError = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Change invalid io index: %1");
    spec.removeError = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Remove invalid io index: %1");
    return spec;
}

} // namespace

IoGuidePage::IoGuidePage(QWidget *parentWidget, QObject *parent)
    : RecordListPage(ioSpec(), tr("IO Signal List"), parentWidget, parent)
{
}

QString IoGuidePage::typeName(int type)
{
    return type >= 1 && type <= 6 ? QLatin1String(TypeNames[type - 1]) : QString();
}

int IoGuidePage::typeCode(const QString &name)
{
    for (int i = 0; i < 6; ++i) {
        if (name == QLatin1String(TypeNames[i]))
            return i + 1;
    }
    return 0;
}

QString IoGuidePage::deviceName(int deviceNumber)
{
    for (const doral::ModuleObject *device :
         doral::m(QStringLiteral("plova.robot.io.device_list"))->cmobjs()) {
        if (device->cmobj(QStringLiteral("device_NO"))->getInt(-1) == deviceNumber)
            return device->name();
    }
    return QString();
}

QStringList IoGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    const auto field = [record](const char *name) {
        return record->cmobj(QLatin1String(name));
    };
    const QString type = typeName(field("type")->getInt(0));
    return {
        field("name")->getString(),
        type.isEmpty() ? tr("Invalid Signal") : type,
        deviceName(field("board")->getInt(0)),
        QString::number(field("start")->getInt(0)),
        QString::number(field("end")->getInt(0)),
        field("description")->getString(),
    };
}

BaseWizard *IoGuidePage::createEditWizard()
{
    return new IoEditWizard(this, stepArea());
}

} // namespace plova
