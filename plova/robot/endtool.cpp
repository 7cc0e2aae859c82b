/*
 * Builds the end tool settings page and moves its values between the widgets and the settings
 * node. The constructor builds the form once and starts in the IO view. After that, the interface
 * combo shows either the IO trip group or the RS485 group. init binds the page to its node and
 * wires the Open and Close buttons to immediate gripper commands. loadFromMobj and saveToMobj both
 * walk TripFields against the m_trip spin boxes, so three orders must stay the same: the rows of
 * that table, m_trip's second index and the row labels in buildRs485.
 */
#include "endtool.h"

#include "frame/touchbutton.h"
#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// The request loadFromRC sends to ask the controller for the gripper parameters.
const QString kGetParams = QStringLiteral("endtool.gripper.get_params");

// The members of a trip in the node, in the order of EndTool::m_trip, with their ranges.
const struct {
    // The node name of the value inside a trip, as in "trip1.open_position".
    const char *key;
    // The object name prefix of the field's spin box, followed by the trip number, as in
    // "spnOpen2".
    const char *spin;
    // The spin box's lower bound and its starting value; the upper bound is 100 for every field. A
    // minimum above zero also puts a "%" label after the spin box.
    int minimum;
} TripFields[] = {
    {"open_position", "spnMax", 0},
    {"close_position", "spnMin", 0},
    {"open_force", "spnOpen", 20},
    {"close_force", "spnClose", 20},
};
// Indexes into TripFields and m_trip's second dimension, used by the position check in saveToMobj.
constexpr int OpenPosition = 0;
constexpr int ClosePosition = 1;

// Builds the trip selector that both the RS485 group and the IO group use. The page stores the
// item index: saveToMobj writes it plus one as trip_index.
QComboBox *tripCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The shown names are the ones the trip columns carry; the data is the trip's key.
    combo->addItem(QCoreApplication::translate("plova::EndTool", "trip 1"),
                   QStringLiteral("trip1"));
    combo->addItem(QCoreApplication::translate("plova::EndTool", "trip 2"),
                   QStringLiteral("trip2"));
    return combo;
}

} // namespace

// m_grpbRS485 is hidden by hand because the interface combo starts on IO and emits no
// currentIndexChanged for that first item, so switchInterface would not run until the user changes
// it.
EndTool::EndTool(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("end_tool"), tr("End Tool"), centre, module)
{
    buildForm();
    setTitle(label());
    m_grpbRS485->hide();
    connect(m_cmbInterface, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EndTool::switchInterface);
    enableAutoSave(true, nullptr);
}

void EndTool::buildForm()
{
    const QString note =
        QStringLiteral("<p><b>%1</b></p><p>%2</p><p><b>%3</b></p><p>%4</p>")
            .arg(tr("Interface"),
                 tr("The robot can control the end tool through digital IO signals or through "
                    "RS485: with IO the tool is driven simply by the voltage of its signals, "
                    "with RS485 by one of the protocols offered."),
                 tr("Functional Testing"),
                 tr("Testing the function of robot, including run-time quota of robot. Status "
                    "will show the state of robot."));
    const SettingColumns columns = settingColumns(contentWgt(), note);
    columns.left->addWidget(buildInterface());
    columns.left->addWidget(buildRs485());
    columns.left->addWidget(buildIoTrip());
    columns.left->addWidget(buildTesting());
    columns.left->addStretch(1);
}

QWidget *EndTool::buildInterface()
{
    QGroupBox *box = settingGroup(QStringLiteral("groupBox_3"), tr("Interface"), contentWgt());
    m_cmbInterface = new QComboBox(box);
    m_cmbInterface->setObjectName(QStringLiteral("cmbInterface"));
    // The texts are the protocol names the controller speaks, in upper case.
    // The controller reads the interface as the lower-case word of the item's data.
    m_cmbInterface->addItem(QStringLiteral("IO"), QStringLiteral("io"));
    // The item order matters: switchInterface and activeTrip take index 0 as IO and any other
    // index as RS485.
    m_cmbInterface->addItem(QStringLiteral("RS485"), QStringLiteral("rs485"));
    leadingRow({m_cmbInterface}, box);
    return box;
}

QWidget *EndTool::buildRs485()
{
    m_grpbRS485 = settingGroup(QStringLiteral("grpbRS485"), tr("RS485"), contentWgt());
    auto *manufacturer = new QComboBox(m_grpbRS485);
    manufacturer->setObjectName(QStringLiteral("cmbManuFactory"));
    manufacturer->addItem(tr("Default"));
    m_cmbTrip = tripCombo(QStringLiteral("cmbTrip"), m_grpbRS485);
    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(tr("Manufactor"), m_grpbRS485), 0, 0);
    choices->addWidget(manufacturer, 0, 1);
    choices->addWidget(new QLabel(tr("Trip"), m_grpbRS485), 1, 0);
    choices->addWidget(m_cmbTrip, 1, 1);
    choices->setColumnStretch(2, 1);
    auto *range = new QLabel(tr("Range of open force is [20-100],range of close force is "
                                "20-100]"),
                             m_grpbRS485);
    range->setWordWrap(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("trip 1"), m_grpbRS485), 0, 1);
    grid->addWidget(new QLabel(tr("trip 2"), m_grpbRS485), 0, 3);
    const char *const rows[] = {QT_TR_NOOP("Max position"), QT_TR_NOOP("Min position"),
                                QT_TR_NOOP("Open force"), QT_TR_NOOP("Close force")};
    // Four fields for each of two trips fill m_trip. Trip t's spin box sits in grid column 1 + 2t,
    // and its "%" label, for the forces only, sits in column 2 + 2t. So trip 1 uses columns 1 and
    // 2 and trip 2 uses columns 3 and 4, under the headers in columns 1 and 3.
    for (int field = 0; field < 4; ++field) {
        grid->addWidget(new QLabel(tr(rows[field]), m_grpbRS485), field + 1, 0);
        for (int trip = 0; trip < 2; ++trip) {
            auto *spin = new senk::Spin(m_grpbRS485);
            spin->setObjectName(QLatin1String(TripFields[field].spin) + QString::number(trip + 1));
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
            spin->setRange(TripFields[field].minimum, 100);
            spin->setValue(TripFields[field].minimum);
            m_trip[trip][field] = spin;
            grid->addWidget(spin, field + 1, 1 + 2 * trip);
            if (TripFields[field].minimum > 0)
                grid->addWidget(new QLabel(QStringLiteral("%"), m_grpbRS485), field + 1,
                                2 + 2 * trip);
        }
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    auto *layout = new QVBoxLayout(m_grpbRS485);
    layout->addLayout(choices);
    layout->addWidget(range);
    layout->addLayout(grid);
    return m_grpbRS485;
}

QWidget *EndTool::buildIoTrip()
{
    m_grpbIO = settingGroup(QStringLiteral("grpbIO"), tr("Trip"), contentWgt());
    m_cmbIOTrip = tripCombo(QStringLiteral("cmbIOTrip"), m_grpbIO);
    leadingRow({m_cmbIOTrip}, m_grpbIO);
    return m_grpbIO;
}

QWidget *EndTool::buildTesting()
{
    QGroupBox *box = settingGroup(QStringLiteral("groupBox_4"), tr("Functional Testing"),
                                  contentWgt());
    m_btnOpen = new QPushButton(tr("Open"), box);
    m_btnOpen->setObjectName(QStringLiteral("btnOpen"));
    // Only its click is used: opening and closing are single commands, not held motions.
    m_btnClose = new TouchButton(box);
    m_btnClose->setText(tr("Close"));
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    leadingRow({m_btnOpen, m_btnClose}, box);
    return box;
}

void EndTool::init()
{
    autoBind(this, QStringLiteral("plova.robot.end_tool"));
    autoUpdate(true, true, true, false);
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // The controller manager is fetched once and captured; each click sends a single command with
    // an empty payload.
    connect(m_btnOpen, &QPushButton::clicked, this, [rc] {
        rc->request(QStringLiteral("endtool"), QStringLiteral("gripper.open"), QJsonValue());
    });
    connect(m_btnClose, &QPushButton::clicked, this, [rc] {
        rc->request(QStringLiteral("endtool"), QStringLiteral("gripper.close"), QJsonValue());
    });
}

void EndTool::loadFromRC()
{
    mestra::ControllerManager::instance()->request(kGetParams);
}

void EndTool::switchInterface(int index)
{
    // Index 0 (IO) shows the IO trip group; any other index shows the RS485 group.
    m_grpbIO->setVisible(index == 0);
    m_grpbRS485->setVisible(index != 0);
}

QComboBox *EndTool::activeTrip() const
{
    // Picks the trip combo of the group switchInterface shows, so trip_index is always read and
    // written through the visible selector.
    return m_cmbInterface->currentIndex() != 0 ? m_cmbTrip : m_cmbIOTrip;
}

bool EndTool::loadFromMobj()
{
    // The protocol defaults to "rs485" when absent and is lower-cased before it is matched against
    // the item data, so "RS485" or "Io" are found too. An unknown value leaves the current
    // interface unchanged.
    const int interface = m_cmbInterface->findData(
        mobj()->cmobj(QStringLiteral("protocol"))->getString(QStringLiteral("rs485")).toLower());
    // The interface must be set before the trip. A change of index runs switchInterface, and
    // activeTrip then picks the combo of the group now shown.
    if (interface >= 0)
        m_cmbInterface->setCurrentIndex(interface);
    // trip_index is stored one-based and defaults to 1, so a missing value selects "trip 1" and 2
    // selects "trip 2".
    activeTrip()->setCurrentIndex(mobj()->cmobj(QStringLiteral("trip_index"))->getInt(1) - 1);
    for (int trip = 0; trip < 2; ++trip) {
        for (int field = 0; field < 4; ++field) {
            const QString path = QStringLiteral("trip%1.%2").arg(trip + 1).arg(
                QLatin1String(TripFields[field].key));
            // The spin box clamps the stored value to its range, so an open force of 10 shows as
            // 20.
            m_trip[trip][field]->setValue(mobj()->rmobj(path)->getInt());
        }
    }
    return true;
}

bool EndTool::saveToMobj()
{
    for (int trip = 0; trip < 2; ++trip) {
        // A trip's open position must not be below its close position. For example, open 30 with
        // close 40 logs the error and returns false before anything is written, so the node keeps
        // its old values.
        if (m_trip[trip][OpenPosition]->value() < m_trip[trip][ClosePosition]->value()) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("error"),
                tr("Min trip position cannot greater than max trip position!"));
            return false;
        }
    }
    doral::ModuleObject *node = mobj();
    node->set(this, QStringLiteral("protocol"), m_cmbInterface->currentData().toString());
    node->set(this, QStringLiteral("trip_index"), activeTrip()->currentIndex() + 1);
    for (int trip = 0; trip < 2; ++trip) {
        for (int field = 0; field < 4; ++field) {
            node->set(this,
                      QStringLiteral("trip%1.%2").arg(trip + 1).arg(
                          QLatin1String(TripFields[field].key)),
                      m_trip[trip][field]->value());
        }
    }
    return true;
}

} // namespace plova
