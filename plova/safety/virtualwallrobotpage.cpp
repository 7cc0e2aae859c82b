/*
 * Builds the virtual wall form and moves its values through node keys nested under the chosen
 * type's name. The form has a switch and a wall type, a centre point, and a border that is either
 * three cuboid extents or a sphere radius. The constructor builds the form at once, tags the two
 * type entries "sphere" and "cuboid", and sends every type change to refreshBorder. refreshBorder
 * reloads the centre and border stored for that type and shows the matching border row. onSwitch
 * refuses to turn the switch on unless drag is enabled as the page requires, and onStateReported
 * mirrors the controller's reports. While the switch is on, the type, centre and border are
 * locked.
 */
#include "virtualwallrobotpage.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

// The form's texts translate in the context of its description, "VirtualWallRobotPage".

namespace {

const char *const Form = "VirtualWallRobotPage";
// The notify name of the controller's wall state reports; init connects to it and onStateReported
// reads its data.
const char *const StateChange = "safety.virtual_wall.state_change";
// Used for both object names and node keys: "x" gives "dspnCenterX" and "center.x".
const char *const Axes[3] = {"x", "y", "z"};

// A row without margins: the widgets in order, the number fields stretching.
QHBoxLayout *fieldRow(QWidget *row, const QList<QWidget *> &widgets)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget, qobject_cast<QDoubleSpinBox *>(widget) ? 1 : 0);
    return layout;
}

} // namespace

VirtualWallRobotPage::VirtualWallRobotPage(QWidget *centre, QObject *module)
    : SafetyRobotPage(QStringLiteral("virtuall_wall"), tr("Virtual Wall"),
                      QStringLiteral("virtual_wall"), centre, module)
{
    // The form is built here rather than on first show, because the lines below need m_type and
    // m_cuboidRow.
    buildForm();
    setTitle(label());
    // The tags follow the addItems order, Sphere then Cuboid. They, not the translated texts, are
    // what currentType returns and what loadForm matches.
    m_type->setItemData(0, QStringLiteral("sphere"), Qt::UserRole);
    m_type->setItemData(1, QStringLiteral("cuboid"), Qt::UserRole);
    // Each index change reloads the centre and border for the new type from the node.
    connect(m_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VirtualWallRobotPage::refreshBorder);
    // Index 0, the sphere, is current at start, so the cuboid row starts hidden.
    m_cuboidRow->hide();
    enableAutoSave(true, nullptr);
}

VirtualWallRobotPage::~VirtualWallRobotPage() = default;

void VirtualWallRobotPage::buildForm()
{
    QWidget *form = newForm(QLatin1String(Form));
    auto *left = new QVBoxLayout;
    left->addWidget(buildWall(form));
    left->addWidget(buildCentre(form));
    left->addWidget(buildBorder(form));
    left->addStretch(1);

    // Each operation step becomes an italic label paragraph followed by a text paragraph.
    auto step = [](const QString &label, const QString &text) {
        return QStringLiteral("<p><i>%1</i></p><p>%2</p>").arg(label, text);
    };
    twoColumns(
        form, left,
        QStringLiteral("<p><b>%1</b></p><p>%2</p><p><b>%3</b></p>")
                .arg(QCoreApplication::translate("VirtualWallRobotPage", "Virtual Wall"),
                     QCoreApplication::translate(
                         "VirtualWallRobotPage",
                         "The user can drag to operate and set the virtual wall to limit the "
                         "operating space of the end flange."),
                     QCoreApplication::translate("VirtualWallRobotPage", "Operation steps"))
            + step(QCoreApplication::translate("VirtualWallRobotPage", "Step1:"),
                   QCoreApplication::translate("VirtualWallRobotPage", "Turn on the drag mode."))
            + step(QCoreApplication::translate("VirtualWallRobotPage", "Step2:"),
                   QCoreApplication::translate("VirtualWallRobotPage",
                                               "Select the type of virtual wall."))
            + step(QCoreApplication::translate("VirtualWallRobotPage", "Step3："),
                   QCoreApplication::translate("VirtualWallRobotPage",
                                               "Set the center point of the virtual wall."))
            + step(QCoreApplication::translate("VirtualWallRobotPage", "Step4:"),
                   QCoreApplication::translate("VirtualWallRobotPage",
                                               "Set the range of the virtual wall."))
            + step(QCoreApplication::translate("VirtualWallRobotPage", "Step5:"),
                   QCoreApplication::translate("VirtualWallRobotPage", "Open the virtual wall.")));
}

QGroupBox *VirtualWallRobotPage::buildWall(QWidget *form)
{
    auto *box =
        new QGroupBox(QCoreApplication::translate("VirtualWallRobotPage", "Virtual Wall"), form);
    box->setObjectName(QStringLiteral("groupBox"));
    auto *note = namedLabel(
        QStringLiteral("label_8"),
        QStringLiteral("<i>%1</i>")
            .arg(QCoreApplication::translate("VirtualWallRobotPage",
                                             "Virtual wall can only be activated with Drag "
                                             "Operation in cartesian space.")
                     .toHtmlEscaped()),
        box);
    note->setWordWrap(true);
    m_btnEnable = new senk::EnableButton(box);
    m_btnEnable->setObjectName(QStringLiteral("btnEnable"));
    m_type = new QComboBox(box);
    m_type->setObjectName(QStringLiteral("cmbWall"));
    m_type->addItems({QCoreApplication::translate("VirtualWallRobotPage", "Sphere"),
                      QCoreApplication::translate("VirtualWallRobotPage", "Cuboid")});
    auto *row = new QHBoxLayout;
    row->addWidget(m_btnEnable);
    row->addWidget(namedLabel(QStringLiteral("label_7"),
                              QCoreApplication::translate("VirtualWallRobotPage", "Open"), box));
    row->addStretch(1);
    auto *column = new QVBoxLayout(box);
    column->addWidget(note);
    column->addLayout(row);
    column->addWidget(m_type);
    return box;
}

QGroupBox *VirtualWallRobotPage::buildCentre(QWidget *form)
{
    m_centreBox =
        new QGroupBox(QCoreApplication::translate("VirtualWallRobotPage", "Center Point"), form);
    m_centreBox->setObjectName(QStringLiteral("groupBox_2"));
    // Three centre fields, "dspnCenterX" to "dspnCenterZ", each ranging from -10000 to 10000.
    for (const char *axis : Axes)
        m_centre << numberField(QStringLiteral("dspnCenter") + QString::fromLatin1(axis).toUpper(),
                                -10000, 10000, m_centreBox);
    auto *fields = new QWidget(m_centreBox);
    fieldRow(fields,
             {new QLabel(QCoreApplication::translate("VirtualWallRobotPage", "X"), fields),
              m_centre.at(0),
              new QLabel(QCoreApplication::translate("VirtualWallRobotPage", "mm, Y"), fields),
              m_centre.at(1),
              new QLabel(QCoreApplication::translate("VirtualWallRobotPage", "mm, Z"), fields),
              m_centre.at(2),
              new QLabel(QCoreApplication::translate("VirtualWallRobotPage", "mm"), fields)});
    // The button fills the centre fields from the arm's current position.
    auto *current = new QPushButton(
        QCoreApplication::translate("VirtualWallRobotPage", "Current Position"), m_centreBox);
    current->setObjectName(QStringLiteral("btnCurPos"));
    connect(current, &QPushButton::clicked, this, &VirtualWallRobotPage::takeCurrentPosition);
    auto *rows = new QVBoxLayout(m_centreBox);
    rows->addWidget(fields);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(current);
    buttonRow->addStretch(1);
    rows->addLayout(buttonRow);
    return m_centreBox;
}

QGroupBox *VirtualWallRobotPage::buildBorder(QWidget *form)
{
    m_borderBox =
        new QGroupBox(QCoreApplication::translate("VirtualWallRobotPage", "Border"), form);
    m_borderBox->setObjectName(QStringLiteral("groupBox_3"));
    // The cuboid row and the sphere row share one box; refreshBorder shows only the row for the
    // current type.
    m_cuboidRow = new QWidget(m_borderBox);
    m_cuboidRow->setObjectName(QStringLiteral("wgtB"));
    for (const char *axis : Axes)
        m_border << numberField(QStringLiteral("dspnBorder") + QString::fromLatin1(axis).toUpper(),
                                -10000, 10000, m_cuboidRow);
    fieldRow(
        m_cuboidRow,
        {namedLabel(QStringLiteral("lblBx"),
                    QCoreApplication::translate("VirtualWallRobotPage", "X"), m_cuboidRow),
         m_border.at(0),
         namedLabel(QStringLiteral("lblBxu"),
                    QCoreApplication::translate("VirtualWallRobotPage", "mm, Y"), m_cuboidRow),
         m_border.at(1),
         namedLabel(QStringLiteral("lblByu"),
                    QCoreApplication::translate("VirtualWallRobotPage", "mm, Z"), m_cuboidRow),
         m_border.at(2),
         namedLabel(QStringLiteral("lblBzu"),
                    QCoreApplication::translate("VirtualWallRobotPage", "mm"), m_cuboidRow)});
    m_sphereRow = new QWidget(m_borderBox);
    m_sphereRow->setObjectName(QStringLiteral("wgtR"));
    // Unlike the extents, the radius cannot be negative: its range is 0 to 10000.
    m_radius = numberField(QStringLiteral("dspnRadius"), 0, 10000, m_sphereRow);
    fieldRow(
        m_sphereRow,
        {namedLabel(QStringLiteral("lblBr"),
                    QCoreApplication::translate("VirtualWallRobotPage", "Radius"), m_sphereRow),
         m_radius,
         namedLabel(QStringLiteral("lblBru"),
                    QCoreApplication::translate("VirtualWallRobotPage", "mm"), m_sphereRow)});
    auto *column = new QVBoxLayout(m_borderBox);
    column->addWidget(m_cuboidRow);
    column->addWidget(m_sphereRow);
    return m_borderBox;
}

void VirtualWallRobotPage::init()
{
    // The base binding comes first. m_btnEnable already exists because the constructor built the
    // form.
    SafetyRobotPage::init();
    connect(m_btnEnable, &senk::EnableButton::enabled, this, &VirtualWallRobotPage::onSwitch);
    // Each change of the notify node runs onStateReported.
    connect(mestra::ControllerManager::instance()->notifyMobj(QLatin1String(StateChange)),
            &doral::ModuleObject::changed, this, &VirtualWallRobotPage::onStateReported);
}

void VirtualWallRobotPage::updateAvailability()
{
    // wgt() may be null. The page is enabled only when isAvailable accepts "idle" or "dragging".
    if (QWidget *page = wgt())
        page->setEnabled(isAvailable({QStringLiteral("idle"), QStringLiteral("dragging")}));
}

QString VirtualWallRobotPage::currentType() const
{
    // Returns the tag, so node keys do not depend on the translated item text.
    return m_type->currentData(Qt::UserRole).toString();
}

void VirtualWallRobotPage::lockGroups(bool on)
{
    // The switch itself stays usable, so the wall can be turned off and the groups unlocked.
    m_type->setEnabled(!on);
    m_centreBox->setEnabled(!on);
    m_borderBox->setEnabled(!on);
}

void VirtualWallRobotPage::onSwitch(bool on)
{
    // Both values are read from other nodes at the moment the switch is used.
    const bool cartesianDrag =
        doral::m(QStringLiteral("plova.sidemove.drag.enable"))->getBool()
        && doral::m(QStringLiteral("plova.sidemove.drag.space"))->getInt() == 1;
    // Turning the switch off always passes. Turning it on without drag puts it back off without a
    // signal and leaves the groups as they were.
    if (on && !cartesianDrag) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please enable Drag in catersian space!"));
        showSwitch(m_btnEnable, false);
        stopAutoSave();
        return;
    }
    lockGroups(on);
}

// The controller reports the wall's state: shown as a load shows it. Running the operator's
// drag check here would show the wall off while the controller has it on, and the next save
// would switch it off.
void VirtualWallRobotPage::onStateReported()
{
    // A report without "wall_state" reads as off.
    const bool on = mestra::ControllerManager::instance()
                        ->lastNotifyData(QLatin1String(StateChange))
                        .value(QLatin1String("wall_state"))
                        .toBool(false);
    showSwitch(m_btnEnable, on);
    lockGroups(on);
}

void VirtualWallRobotPage::refreshBorder(int index)
{
    const QString type = m_type->itemData(index, Qt::UserRole).toString();
    {
        // The guard's scope covers only the field updates, not the row visibility below.
        LoadGuard guard(this);
        const doral::ModuleObject *node = mobj();
        // Keys are nested under the type, so each type keeps its own centre and border. Switching
        // the type shows that type's stored values, not what was typed for the other type.
        auto value = [node, &type](const QString &key) {
            return node->rmobj(doral::mName(type, key))->getDouble();
        };
        for (int i = 0; i < 3; ++i) {
            m_centre.at(i)->setValue(value(QStringLiteral("center.") + QLatin1String(Axes[i])));
            m_border.at(i)->setValue(value(QStringLiteral("border.") + QLatin1String(Axes[i])));
        }
        // The extents and the radius are both loaded for either type; only the visible row
        // matters.
        m_radius->setValue(value(QStringLiteral("border.radius")));
    }
    m_cuboidRow->setVisible(type == QLatin1String("cuboid"));
    m_sphereRow->setVisible(type == QLatin1String("sphere"));
}

bool VirtualWallRobotPage::loadForm()
{
    const doral::ModuleObject *node = mobj();
    const bool on = node->rmobj(QStringLiteral("enable"))->getBool();
    lockGroups(on);
    // The switch is set only when it differs, and without a signal.
    if (on != m_btnEnable->getIsEnabled())
        showSwitch(m_btnEnable, on);
    const int found = m_type->findData(node->rmobj(QStringLiteral("type"))->getString(),
                                       Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored type that matches neither tag, or no stored type, falls back to index 0, the
    // sphere.
    const int index = found < 0 ? 0 : found;
    // setCurrentIndex with the current index emits no change signal, so refreshBorder is called
    // directly. Otherwise the signal calls it.
    if (index == m_type->currentIndex())
        refreshBorder(index);
    else
        m_type->setCurrentIndex(index);
    return true;
}

bool VirtualWallRobotPage::saveForm()
{
    doral::ModuleObject *node = mobj();
    const QString type = currentType();
    // Every key is written under the current type; the centre is written for both shapes.
    node->set(this, QStringLiteral("enable"), m_btnEnable->getIsEnabled());
    node->set(this, QStringLiteral("type"), type);
    for (int i = 0; i < 3; ++i)
        node->set(this, doral::mName(type, QStringLiteral("center.") + QLatin1String(Axes[i])),
                  m_centre.at(i)->value());
    // Only the current shape's border is written. The values stored for the other type stay in the
    // node.
    if (type == QLatin1String("cuboid")) {
        for (int i = 0; i < 3; ++i)
            node->set(this, doral::mName(type, QStringLiteral("border.") + QLatin1String(Axes[i])),
                      m_border.at(i)->value());
    } else {
        node->set(this, doral::mName(type, QStringLiteral("border.radius")), m_radius->value());
    }
    return true;
}

void VirtualWallRobotPage::takeCurrentPosition()
{
    double position[3];
    // readRobotPosition has already warned on failure; the centre fields keep their values.
    if (!readRobotPosition(position))
        return;
    // Each coordinate goes into its field, which clamps it to the range -10000 to 10000.
    for (int i = 0; i < 3; ++i)
        m_centre.at(i)->setValue(position[i]);
}

} // namespace plova
