/*
 * Defines the IO signal list page: a RecordListSpec describes its kind, table, column headers and
 * dialog texts, and stores a commit by building the "io" part through KNHelper::buildIO and
 * pushing it. Each record is turned into row texts: type codes 1 to 6 become their names and
 * device numbers become device names found under "plova.robot.io.device_list". Editing opens an
 * IoEditWizard in the page's step area.
 */
#include "ioguidepage.h"

#include "ioeditwizard.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>

namespace plova {

namespace {

// Index i holds the name of code i + 1, which keeps typeName and typeCode inverse of each other;
// for example, code 4 is index 3, "GO".
const char *const TypeNames[] = {"DI", "DO", "GI", "GO", "AI", "AO"};

// cellTexts returns its texts in the same order as the columns listed here.
RecordListSpec ioSpec()
{
    RecordListSpec listDef;
    listDef.kind = "io";
    listDef.logWord = "io";
    listDef.listName = "tblWgtIos";
    listDef.namePrefix = "signal";
    listDef.storing = RecordListSpec::BuildAndPush;
    listDef.builds = {{"io", &KNHelper::buildIO}};
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Type"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "IO Board"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Start Port"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "End Port"),
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "New IO Signal");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Edit IO Signal: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Export IO Signal");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Import IO Signal");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Please select an IO signal!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::IoGuidePage", "Are you sure to remove IO signal %1 ?");
    // Unlike the other messages, this one is not marked for translation.
    listDef.addError = "add wrong io:";
    listDef.changeError = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Change invalid io index: %1");
    listDef.removeError = QT_TRANSLATE_NOOP("plova::IoGuidePage", "Remove invalid io index: %1");
    return listDef;
}

} // namespace

IoGuidePage::IoGuidePage(QWidget *parentWidget, QObject *parent)
    : RecordListPage(ioSpec(), tr("IO Signal List"), parentWidget, parent)
{
}

QString IoGuidePage::typeName(int type)
{
    // Codes outside 1 to 6 give an empty string, and cellTexts shows that as "Invalid Signal"; a
    // missing type reads as 0 and lands there too.
    return type >= 1 && type <= 6 ? QLatin1String(TypeNames[type - 1]) : QString();
}

int IoGuidePage::typeCode(const QString &name)
{
    // The comparison is case-sensitive, so "di" gives 0.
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
        // Devices are checked in list order and the first match wins; -1 is passed as the fallback
        // for a device without "device_NO".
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
    // Every field is read with 0 as its fallback, so a record without a board looks up device
    // number 0.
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
