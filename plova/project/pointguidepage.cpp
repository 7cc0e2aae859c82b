/*
 * Describes point records to the generic record list page. pointSpec() supplies the kind, table
 * name, four column headings, dialog texts and save mode that RecordListPage works from. The page
 * sets how each column resizes, turns each record into its four cell texts, and opens
 * PointEditWizard for editing. The position text depends on whether the record's "property.joint"
 * equals "joint": seven joint values in that case, otherwise x, y, z and elbow, each with two
 * decimals.
 */
#include "pointguidepage.h"

#include "pointeditwizard.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QHeaderView>
#include <QTableWidget>

namespace plova {

namespace {

// Appended after the numbers of every position text.
const QChar Degree(0x00B0);

RecordListSpec pointSpec()
{
    RecordListSpec listDef;
    listDef.kind = "point";
    listDef.logWord = "point";
    listDef.listName = "tblWgtPoints";
    listDef.namePrefix = "";
    listDef.storing = RecordListSpec::SaveRecordFile;
    listDef.columns = QStringList{
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Name"),
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Property"),
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Position"),
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Description"),
    };
    listDef.newTitle = QT_TRANSLATE_NOOP("plova::PointGuidePage", "New Point");
    listDef.editTitle = QT_TRANSLATE_NOOP("plova::PointGuidePage", "Edit Point: %1");
    listDef.exportTitle = QT_TRANSLATE_NOOP("plova::PointGuidePage", "Export Point");
    listDef.importTitle = QT_TRANSLATE_NOOP("plova::PointGuidePage", "Import Point");
    listDef.noSelection = QT_TRANSLATE_NOOP("plova::PointGuidePage", "Please select a point!");
    listDef.removeQuestion =
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Are you sure to remove point %1 ?");
    listDef.addError = "add wrong point:";
    listDef.changeError =
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Change invalid point index: %1");
    listDef.removeError =
        QT_TRANSLATE_NOOP("plova::PointGuidePage", "Remove invalid point index: %1");
    return listDef;
}

// Two decimals in fixed notation, e.g. 1.5 gives "1.50".
QString fixed(const doral::ModuleObject *node)
{
    return QString::number(node->getDouble(0.0), 'f', 2);
}

} // namespace

PointGuidePage::PointGuidePage(QWidget *parentWidget, QObject *parent)
    : RecordListPage(pointSpec(), tr("Point List"), parentWidget, parent)
{
    QHeaderView *header = table()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    // This column only ever holds "Joint" or "Cart", so it needs no resizing.
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
}

bool PointGuidePage::isJointTarget(const doral::ModuleObject *record)
{
    // Only the exact string "joint" counts; any other value, including an empty one, makes the
    // record a Cartesian target.
    return record->cmobj(QStringLiteral("property"))->getString(QStringLiteral("joint"))
           == QLatin1String("joint");
}

QString PointGuidePage::positionText(const doral::ModuleObject *record)
{
    if (isJointTarget(record)) {
        const doral::ModuleObject *joints = record->rmobj(QStringLiteral("joint.inner_pos"));
        // Each arg() call fills the lowest remaining placeholder, so the loop fills %1 to %7 in
        // joint order and leaves %8 for the last call.
        QString text = tr("[%1, %2, %3, %4, %5, %6, %7]%8");
        for (int i = 0; i < 7; ++i)
            text = text.arg(fixed(joints->cmobj(doral::mIndex(i))));
        return text.arg(Degree);
    }
    const doral::ModuleObject *pose = record->rmobj(QStringLiteral("cartesian.pose"));
    // x, y and z fill %1 to %3, the elbow fills %4 and %5 gets the same suffix as the joint text.
    return tr("(x: %1, y: %2, z: %3)mm, elbow: %4%5")
        .arg(fixed(pose->rmobj(QStringLiteral("frame.pos.x"))),
             fixed(pose->rmobj(QStringLiteral("frame.pos.y"))),
             fixed(pose->rmobj(QStringLiteral("frame.pos.z"))),
             fixed(pose->cmobj(QStringLiteral("elb"))), Degree);
}

QStringList PointGuidePage::cellTexts(const doral::ModuleObject *record) const
{
    // The order must match the four column headings in pointSpec().
    return {
        record->cmobj(QStringLiteral("name"))->getString(),
        isJointTarget(record) ? tr("Joint") : tr("Cart"),
        positionText(record),
        record->cmobj(QStringLiteral("description"))->getString(),
    };
}

BaseWizard *PointGuidePage::createEditWizard()
{
    return new PointEditWizard(this, stepArea());
}

} // namespace plova
