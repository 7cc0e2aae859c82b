/*
 * Defines the tool list page: a list spec of kind "tool" built by KNHelper::buildTools with five
 * columns, the titles of the frame steps it chains, and the texts of each row. The constructor
 * sets the header's resize modes and re-checks the bar on every state change of the page.
 * barAvailable decides from the robot's level, state and mode, and from the step the page is in.
 */
#include "toolguidepage.h"

#include "language/knhelper.h"
#include "tooleditwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>

#include <QHeaderView>
#include <QTableWidget>

namespace plova {

namespace {

RecordListSpec toolSpec()
{
    RecordListSpec listDef;
    listDef.kind = "tool";
    listDef.logWord = "tool";
    listDef.listName = "tblWgtTools";
    listDef.namePrefix = "";
    listDef.storing = RecordListSpec::BuildAndPush;
    // Only the "tool" build is listed, with KNHelper::buildTools as its builder.
    listDef.builds = {{"tool", &KNHelper::buildTools}};
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Location"),
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Calibration"),
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Dynamic Parameters"),
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "New Tool");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Edit Tool: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Export Tool");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Import Tool");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Please select a tool!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Are you sure to remove tool %1?");
    listDef.addError = "add wrong tool:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Change invalid tool index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Remove invalid tool index: %1");
    return listDef;
}

FrameListSpec toolFrames()
{
    // The "load" and "input_load" steps share this one title.
    const char *load = QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Identify Load for Tool: %1");
    return {"plova.body.tool",
            {{"calibrate", QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Calibrate Tool: %1")},
             {"load", load},
             {"input_load", load},
             {"input_calibration",
              QT_TRANSLATE_NOOP("plova::ToolGuidePage", "Input Callibrate Tool: %1")}}};
}

QString fixed(const doral::ModuleObject *record, const char *path)
{
    return QString::number(record->rmobj(QLatin1String(path))->getDouble(0.0), 'f', 2);
}

} // namespace

ToolGuidePage::ToolGuidePage(QWidget *parentWidget, QObject *parent)
    : FrameListPage(toolSpec(), toolFrames(), tr("Tool List"), parentWidget, parent)
{
    QHeaderView *header = table()->horizontalHeader();
    // Column 0 keeps its default mode, columns 1 and 2 are fixed, and the hold and load texts of
    // columns 3 and 4 share the room left.
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    // The load step may run in automatic mode: the bar follows the page's state too.
    connect(doral::StateManager::instance()->watcher(this), &doral::StateWatcher::changed,
            table(), [this] { updateAvailability(); });
}

QStringList ToolGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    const auto field = [record](const char *name) { return record->rmobj(QLatin1String(name)); };
    // Example: an identified tool with mass 2.5 and position (10, 0, 35.2) shows "Mass: 2.50kg,
    // Center: (10.00, 0.00, 35.20)mm".
    const QString load = field("identified")->getBool()
                             ? tr("Mass: %1kg, Center: (%2, %3, %4)mm")
                                   .arg(fixed(record, "load.mass"),
                                        fixed(record, "load.pose.pos.x"),
                                        fixed(record, "load.pose.pos.y"),
                                        fixed(record, "load.pose.pos.z"))
                             : tr("Unidentified");
    // The texts follow the column order set in toolSpec: name, location, calibration, load and
    // description.
    return {
        field("name")->getString(),
        field("robhold")->getBool() ? tr("Robot Hold") : tr("External"),
        field("calibrated")->getBool() ? tr("Calibrated") : tr("Uncalibrated"),
        load,
        field("description")->getString(),
    };
}

BaseWizard *ToolGuidePage::createEditWizard()
{
    return new ToolEditWizard(this, stepArea());
}

bool ToolGuidePage::barAvailable() const
{
    // Level 0 allows the bar with no further checks.
    const int level = doral::m(QStringLiteral("mestra.r.level"))->getInt(0);
    if (level == 0)
        return true;
    // Level 1 always refuses the bar; only levels of 2 or more go on to the state checks.
    if (level < 2)
        return false;
    // Example: at level 3 with an idle robot, manual mode allows the bar, and automatic mode
    // allows it only while the page is in the "load" step.
    return doral::m(QStringLiteral("mestra.r.state"))->getString() == QLatin1String("idle")
           && (doral::m(QStringLiteral("mestra.r.mode"))->getString() == QLatin1String("manual")
               || currentState() == QLatin1String("load"));
}

} // namespace plova
