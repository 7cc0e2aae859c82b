/*
 * Defines the user frame list page: a spec whose build covers both user frames and work objects,
 * three columns, and the titles of the calibration steps. referringWobjs finds the work objects
 * that point to a given frame, either by number or by uuid. removeQuestion appends their names to
 * the confirmation text, so the user sees them before removing the frame.
 */
#include "userframeguidepage.h"

#include "language/knhelper.h"
#include "userframeeditwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QHeaderView>
#include <QTableWidget>

namespace plova {

namespace {

RecordListSpec userFrameSpec()
{
    RecordListSpec listDef;
    listDef.kind = "user_frame";
    listDef.logWord = "user frame";
    listDef.listName = "tblWgtUserFrames";
    listDef.namePrefix = "userframe";
    listDef.storing = RecordListSpec::BuildAndPush;
    // Each entry pairs a kind with its builder: user frames with KNHelper::buildUserFrames and
    // work objects with KNHelper::buildWobjs.
    listDef.builds = {{"user_frame", &KNHelper::buildUserFrames}, {"wobj", &KNHelper::buildWobjs}};
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Calibration"),
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "New User Frame");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Edit User Frame: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Export User Frame");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Import User Frame");
    listDef.noSelection =
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Please select a user frame!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Are you sure to remove user frame %1?");
    listDef.addError = "add wrong user frame:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Change invalid user frame index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Remove invalid user frame index: %1");
    return listDef;
}

FrameListSpec userFrameFrames()
{
    // The step titles cover only calibration, so this page chains no load step.
    return {nullptr,
            {{"calibrate",
              QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Calibrate User Frame: %1")},
             {"input_calibration",
              QT_TRANSLATE_NOOP("plova::UserFrameGuidePage", "Input Callibrate UserFrame: %1")}}};
}

} // namespace

UserFrameGuidePage::UserFrameGuidePage(QWidget *parentWidget, QObject *parent)
    : FrameListPage(userFrameSpec(), userFrameFrames(), tr("User Frame List"), parentWidget,
                    parent)
{
    QHeaderView *header = table()->horizontalHeader();
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    // Column 0 keeps its default mode, the calibration column is fixed, and the description column
    // takes the rest.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
}

QStringList UserFrameGuidePage::referringWobjs(int index)
{
    // The frame is found by its row index in the user frame list, and its uuid is used for the
    // string references.
    const QString uuid = doral::m(QStringLiteral("plova.project.user_frame._list"))
                             ->cmobj(doral::mIndex(index))
                             ->cmobj(QStringLiteral("uuid"))
                             ->getString();
    QStringList names;
    for (const doral::ModuleObject *wobj :
         doral::m(QStringLiteral("plova.project.wobj._list"))->cmobjs()) {
        const QVariant related = wobj->cmobj(QStringLiteral("related_frame"))->get();
        // related_frame may hold a number (Int or Double) or text, and the two kinds are matched
        // differently.
        const bool number = related.userType() == QMetaType::Double
                            || related.userType() == QMetaType::Int;
        // A numeric reference matches every value at or above index + 1: for index 0 that is 1, 2
        // and up. A text reference must equal the frame's uuid.
        if (number ? related.toInt() >= index + 1
                   : !uuid.isEmpty() && related.toString() == uuid) {
            names.append(wobj->cmobj(QStringLiteral("name"))->getString());
        }
    }
    return names;
}

QString UserFrameGuidePage::removeQuestion(int row) const
{
    QString question = FrameListPage::removeQuestion(row);
    const QStringList wobjs = referringWobjs(row);
    // The note is added only when some work object refers to the frame.
    if (!wobjs.isEmpty()) {
        // Example: with wobj1 and wobj2 referring, the question gains a new line naming "wobj1,
        // wobj2" and saying they move to "userframe0".
        question += QLatin1Char('\n')
                    + tr("The work objects %1 refer to it: they will then be defined in "
                         "\"userframe0\".")
                          .arg(wobjs.join(QStringLiteral(", ")));
    }
    return question;
}

QStringList UserFrameGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    // The texts follow the column order set in userFrameSpec: name, calibration state and
    // description.
    return {
        record->cmobj(QStringLiteral("name"))->getString(),
        record->cmobj(QStringLiteral("calibrated"))->getBool() ? tr("Calibrated")
                                                               : tr("Uncalibrated"),
        record->cmobj(QStringLiteral("description"))->getString(),
    };
}

BaseWizard *UserFrameGuidePage::createEditWizard()
{
    return new UserFrameEditWizard(this, stepArea());
}

} // namespace plova
