/*
 * Sets up the work object list on a FrameListPage: a record list spec (kind, table name, six
 * columns, window titles and messages, builds through KNHelper::buildWobjs), a frame spec of two
 * calibration actions, and the texts of each row. The related frame column is resolved against the
 * project's user frames, either by uuid or, in older records, by a 1-based number. init() watches
 * that list, so every row is filled again when a user frame is activated or removed.
 */
#include "wobjguidepage.h"

#include "language/knhelper.h"
#include "wobjeditwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QHeaderView>
#include <QTableWidget>

namespace plova {

namespace {

// The project user frame list that relatedFrameName searches and init watches.
const QString UserFrames = QStringLiteral("plova.project.user_frame._list");

RecordListSpec wobjSpec()
{
    RecordListSpec listDef;
    listDef.kind = "wobj";
    listDef.logWord = "wobj";
    listDef.listName = "tblWgtWobjs";
    listDef.namePrefix = "";
    listDef.storing = RecordListSpec::BuildAndPush;
    listDef.builds = {{"wobj", &KNHelper::buildWobjs}};
    // The order must match cellTexts, and the constructor relies on it when it fixes the widths of
    // columns 1, 2 and 4 and stretches column 5.
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Location"),
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Movable"),
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Related Frame"),
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Calibration"),
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::WobjGuidePage", "New Wobj");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Edit Wobj: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Export Wobj");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Import Wobj");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Please select a wobj!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Are you sure to remove wobj %1?");
    listDef.addError = "add wrong wobj:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Change invalid wobj index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Remove invalid wobj index: %1");
    return listDef;
}

// The frame body's module path, followed by each calibration action's key and its window title
// with %1.
FrameListSpec wobjFrames()
{
    return {"plova.body.wobj",
            {{"calibrate", QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Calibrate Wobj: %1")},
             {"input_calibration",
              QT_TRANSLATE_NOOP("plova::WobjGuidePage", "Input Callibrate WorkObject: %1")}}};
}

// Only these three numeric types take the number path. A string such as "2" goes to the uuid
// search instead, finds nothing and shows "userframe0".
bool isNumber(const QVariant &value)
{
    return value.userType() == QMetaType::Double || value.userType() == QMetaType::Int
           || value.userType() == QMetaType::LongLong;
}

} // namespace

WobjGuidePage::WobjGuidePage(QWidget *parentWidget, QObject *parent)
    : FrameListPage(wobjSpec(), wobjFrames(), tr("Work Object List"), parentWidget, parent)
{
    QHeaderView *header = table()->horizontalHeader();
    // Location, Movable and Calibration keep a fixed width, and Description takes whatever width
    // remains.
    for (int column : {1, 2, 4})
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
}

QString WobjGuidePage::relatedFrameName(const QVariant &related)
{
    const doral::ModuleObject *frames = doral::m(UserFrames);
    // Numbers count from 1 into the project list, so 2 reads the frame at index 1. Zero and
    // negative numbers give "userframe0" without reading the list.
    if (isNumber(related)) {
        const int number = related.toInt();
        if (number <= 0)
            return QStringLiteral("userframe0");
        return frames->cmobj(doral::mIndex(number - 1))->cmobj(QStringLiteral("name"))->getString();
    }
    const QString uuid = related.toString();
    // The first frame whose uuid matches wins; with no match, the fallback name is returned.
    for (const doral::ModuleObject *frame : frames->cmobjs()) {
        if (frame->cmobj(QStringLiteral("uuid"))->getString() == uuid)
            return frame->cmobj(QStringLiteral("name"))->getString();
    }
    return QStringLiteral("userframe0");
}

void WobjGuidePage::init()
{
    FrameListPage::init();
    // The related frame's name is looked up when a row is filled: fill them again when the
    // user frames change.
    const auto refill = [this] {
        for (int row = 0; row < table()->rowCount(); ++row)
            changeRow(row);
    };
    doral::ModuleObject *frames = doral::m(UserFrames);
    connect(frames, &doral::ModuleObject::activated, table(), refill);
    connect(frames, &doral::ModuleObject::removed, table(), refill);
}

QStringList WobjGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    // Looks up the record's child node by a plain field name.
    const auto field = [record](const char *name) { return record->cmobj(QLatin1String(name)); };
    return {
        field("name")->getString(),
        field("robhold")->getBool() ? tr("Robot Hold") : tr("External"),
        field("movable")->getBool() ? tr("NON-Movable") : tr("Movable"),
        relatedFrameName(field("related_frame")->get()),
        field("calibrated")->getBool() ? tr("Calibrated") : tr("Uncalibrated"),
        field("description")->getString(),
    };
}

BaseWizard *WobjGuidePage::createEditWizard()
{
    // The step is parented to the page's step area.
    return new WobjEditWizard(this, stepArea());
}

} // namespace plova
