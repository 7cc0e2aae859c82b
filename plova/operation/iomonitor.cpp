/*
 * Lists IO signals in a table with three columns: name, raw value and a control. Rows follow the
 * values node's added and removed signals, and controls are built from each signal's signal_type
 * in the details node. Values are redrawn when the values node changes. While the page widget is
 * shown, a timer polls the controller for values, skipping polls during a pause after each resize.
 * Switch and spin edits are checked against system IO and simulation mode, then sent as
 * io_signal.set_signal_value. Rights (level and mode) decide whether the simulation switch and the
 * digital switches can be used.
 */
#include "iomonitor.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QScroller>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace plova {

namespace {

// Nodes under plova.robot.io hold what the controller reports; the io.io_signal names are the
// requests sent to it.
const QString kValues = QStringLiteral("plova.robot.io.signal_value");
const QString kDetails = QStringLiteral("plova.robot.io.signal_detail");
const QString kSimulation = QStringLiteral("plova.robot.io.input_simu_mode");
const QString kSetSimulation = QStringLiteral("io.io_signal.set_input_simu_mode");
const QString kGetSimulation = QStringLiteral("io.io_signal.get_input_simu_mode");
const QString kGetValues = QStringLiteral("io.io_signal.get_signal_value");
const QString kGetDetails = QStringLiteral("io.io_signal.get_signal_detail");
// Holds the raw value string, apart from the shown text such as "Off", so refreshValues compares
// raw values.
constexpr int ValueRole = Qt::UserRole + 1;
constexpr int SpinMaximum = 1000000;

// Compared with the signal_type read from details; makeControl's range check relies on GroupInput
// through Analog2 being consecutive.
enum SignalType { DigitalInput = 1, DigitalOutput, GroupInput, GroupOutput, Analog1, Analog2 };
// Column indexes in the order of the header labels set in buildForm.
enum Column { NameColumn, ValueColumn, ControlColumn };

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

QTableWidgetItem *centredItem(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

IoMonitor::IoMonitor(QWidget *parentWidget, QObject *parent)
    : BaseMonitorPage(QStringLiteral("io_monitor"), tr("IO Signal"), parentWidget, parent)
    , m_pollTimer(new QTimer(this))
    , m_resizeTimer(new QTimer(this))
{
    buildForm();
    // Single-shot: each resize restarts it, so it stays active until a pause with no resize.
    m_resizeTimer->setSingleShot(true);
    // The filter on the page widget starts and stops polling and restarts the resize pause.
    wgt()->installEventFilter(this);
}

IoMonitor::~IoMonitor() = default;

void IoMonitor::buildForm()
{
    auto *layout = new QVBoxLayout(contentWgt());
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_table = new QTableWidget(0, 3, contentWgt());
    m_table->setObjectName(QStringLiteral("tblIoVal"));
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Value"), tr("Change Value")});
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Dragging scrolls the table on a touch panel.
    QScroller::grabGesture(m_table->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(m_table);

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addStretch(1);
    auto *label = new QLabel(tr("IO Simulation Mode"), contentWgt());
    label->setObjectName(QStringLiteral("label_2"));
    row->addWidget(label);
    m_btnSimulationMode = new senk::EnableButton(contentWgt());
    m_btnSimulationMode->setObjectName(QStringLiteral("btnSimulationMode"));
    row->addWidget(m_btnSimulationMode);
    layout->addLayout(row);
}

void IoMonitor::init()
{
    autoUpdate(true, true, true, false);
    using Node = doral::ModuleObject;
    connect(doral::m(kDetails), &Node::changed, this, &IoMonitor::buildControls);
    Node *values = doral::m(kValues);
    connect(values, &Node::added, this, [this](const QString &name) { addRow(name); });
    connect(values, &Node::removed, this, [this](const QString &name) { removeRow(name); });
    connect(values, &Node::changed, this, &IoMonitor::refreshValues);
    connect(m_pollTimer, &QTimer::timeout, this, &IoMonitor::poll);
    // On each controller connection, devices, details and simulation mode are read again, so the
    // controls and the switch match the new controller.
    connect(controller(), &mestra::ControllerManager::rcConnected, this, [] {
        controller()->request(QStringLiteral("io.io_device.query"));
        controller()->request(kGetDetails);
        controller()->request(kGetSimulation);
    });
    connect(m_btnSimulationMode, &senk::EnableButton::enabled, this,
            &IoMonitor::onSimulationSwitched);
    connect(doral::m(kSimulation), &Node::changed, this,
            [this](const QVariant &value, const QVariant &, QObject *sender) {
                onSimulationMode(value, sender);
            });
    // A refused switch leaves the node claiming a mode the controller does not have.
    connect(controller()->cmdMobj(kSetSimulation), &Node::changed, this,
            [](const QVariant &accepted) {
                if (!accepted.toBool())
                    controller()->request(kGetSimulation);
            });
}

void IoMonitor::idle()
{
    // Adds a row for every signal already in the values node; addRow skips known names.
    BaseMonitorPage::idle();
    for (const QString &name : doral::m(kValues)->cmobjNames())
        addRow(name);
    refreshValues();
}

void IoMonitor::render()
{
    // Row height comes from the theme and is set before the base render.
    m_table->verticalHeader()->setDefaultSectionSize(mestra::ThemeManager::getSize(36));
    BaseMonitorPage::render();
}

bool IoMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wgt()) {
        switch (event->type()) {
        case QEvent::Show:
            // Polling runs only while the page widget is shown.
            m_pollTimer->start(PollMs);
            break;
        case QEvent::Hide:
            m_pollTimer->stop();
            break;
        case QEvent::Resize:
            m_resizeTimer->start(ResizePauseMs);
            break;
        default:
            break;
        }
    }
    return BaseMonitorPage::eventFilter(watched, event);
}

bool IoMonitor::isPolling() const
{
    return m_pollTimer->isActive();
}

void IoMonitor::poll()
{
    // While a resize pause is running, no values are requested.
    if (!m_resizeTimer->isActive())
        controller()->request(kGetValues);
}

int IoMonitor::findRow(const QString &name) const
{
    // -1 for a name without a row.
    return m_rows.value(name, -1);
}

void IoMonitor::addRow(const QString &name)
{
    // A duplicate name is ignored, so the added signal and refreshValues cannot make two rows for
    // one signal.
    if (m_rows.contains(name))
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, NameColumn, centredItem(name));
    m_table->setItem(row, ValueColumn, centredItem());
    // A placeholder until the signal's type is known; buildControls replaces it.
    m_table->setCellWidget(row, ControlColumn, new QWidget(m_table));
    m_rows.insert(name, row);
    ++m_counters.added;
    // When details already exist, controls are built now; otherwise one details request is
    // batched.
    if (doral::m(kDetails)->hasCmobj(name))
        buildControls();
    else
        requestDetails();
}

// Rows without details that come together share one request.
void IoMonitor::requestDetails()
{
    // Example: three rows added in one pass of the event loop queue a single request, sent when
    // the zero-delay timer fires.
    if (m_detailsQueued)
        return;
    m_detailsQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before sending, so rows added later can queue another request.
        m_detailsQueued = false;
        controller()->request(kGetDetails);
    });
}

void IoMonitor::removeRow(const QString &name)
{
    const int row = findRow(name);
    if (row < 0) {
        doral::QLog(QLatin1String(doral::LogColour::Debug), doral::logPrefix(QLatin1Char('d')))
            << "remove failed: " + name;
        return;
    }
    m_table->removeRow(row);
    m_rows.remove(name);
    m_builtTypes.remove(name);
    // Names below the removed row move up by one: removing row 2 of rows 0–4 maps the names at 3
    // and 4 to 2 and 3, as the table itself renumbers.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it.value() > row)
            --it.value();
    }
    ++m_counters.removed;
}

void IoMonitor::buildControls()
{
    doral::ModuleObject *details = doral::m(kDetails);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const QString &name = it.key();
        // Type 0 matches no control kind in makeControl and gives an empty cell.
        const int type =
            details->cmobj(name)->cmobj(QStringLiteral("signal_type"))->getInt(0);
        auto built = m_builtTypes.constFind(name);
        // An unchanged type keeps the existing widget, with its state and connections; only new or
        // retyped signals get a new control.
        if (built != m_builtTypes.cend() && built.value() == type)
            continue;
        m_builtTypes.insert(name, type);
        m_table->setCellWidget(it.value(), ControlColumn, makeControl(name, type));
        ++m_counters.rebuilt;
    }
    // New switches take the current rights.
    setSwitchesEnabled(m_allowed);
}

QWidget *IoMonitor::makeControl(const QString &name, int type)
{
    auto *cell = new QWidget(m_table);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // Digital types get an on/off switch, group and analog types a spin, and any other type an
    // empty cell.
    if (type == DigitalInput || type == DigitalOutput) {
        auto *button = new senk::EnableButton(cell);
        const bool input = type == DigitalInput;
        connect(button, &senk::EnableButton::enabled, this, [this, button, name, input](bool on) {
            writeSwitch(button, name, input, on);
        });
        layout->addWidget(button);
    } else if (type >= GroupInput && type <= Analog2) {
        auto *spin = new senk::Spin(cell);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setMaximum(SpinMaximum);
        // One write when the user is done (Enter or focus out), not one per keystroke: a
        // group output would pass through every prefix of the typed number.
        spin->setKeyboardTracking(false);
        // Only group spins are connected to writes; analog spins send nothing.
        if (type == GroupInput || type == GroupOutput) {
            const bool input = type == GroupInput;
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), this,
                    [this, name, input](int value) { writeNumber(name, input, value); });
        }
        layout->addWidget(spin);
    }
    return cell;
}

void IoMonitor::refreshValues()
{
    ++m_counters.refreshes;
    // Font and colour are read once per refresh, not once per row.
    const QFont font = mestra::ThemeManager::getFont(QStringLiteral("default"));
    const QColor topic = mestra::ThemeManager::getColor(QStringLiteral("topic"));
    for (const doral::ModuleObject *signal : doral::m(kValues)->cmobjs(true)) {
        const QString name = signal->name();
        // Signals not yet in the table get a row here, so a value that arrives before its added
        // signal still shows.
        if (findRow(name) < 0)
            addRow(name);
        QTableWidgetItem *item = m_table->item(findRow(name), ValueColumn);
        const QString value = signal->getString();
        // Skips rows whose stored raw value is unchanged. A new item has no stored value, so it is
        // always drawn once, even when the value is an empty string.
        if (item->data(ValueRole).toString() == value && item->data(ValueRole).isValid())
            continue;
        item->setData(ValueRole, value);
        QFont shown = font;
        QBrush brush(Qt::black);
        QString text = value;
        // "true" shows as bold "<< On >>" in the topic colour, "false" as "Off"; any other value
        // shows as is, in black.
        if (value == QLatin1String("true")) {
            text = tr("<< On >>");
            shown.setWeight(75);
            brush = QBrush(topic);
        } else if (value == QLatin1String("false")) {
            text = tr("Off");
        }
        item->setFont(shown);
        item->setForeground(brush);
        item->setText(text);
        ++m_counters.redrawn;
    }
}

void IoMonitor::setSwitchesEnabled(bool enabled)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QWidget *cell = m_table->cellWidget(row, ControlColumn)) {
            // Only switches are enabled or disabled; spins stay editable.
            for (auto *button : cell->findChildren<senk::EnableButton *>())
                button->setEnabled(enabled);
        }
    }
}

void IoMonitor::showSwitchesOff()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QWidget *cell = m_table->cellWidget(row, ControlColumn)) {
            for (auto *button : cell->findChildren<senk::EnableButton *>())
                button->setIsEnabled(false, false);
        }
    }
}

void IoMonitor::updateAvailability()
{
    const int level = doral::m(QStringLiteral("mestra.r.level"))->getInt();
    // Allowed at level 0, or at level 2 or higher in manual mode. For example, level 1 is never
    // allowed, and level 3 in any mode other than manual is not allowed.
    m_allowed = level == 0
                || (level >= 2
                    && doral::m(QStringLiteral("mestra.r.mode"))->getString()
                           == QLatin1String("manual"));
    // When rights are lost while simulation is on, the switch is turned off and enabled(false) is
    // emitted by hand, so onSimulationSwitched sends the off request as a click would.
    if (!m_allowed && m_btnSimulationMode->getIsEnabled()) {
        m_btnSimulationMode->setIsEnabled(false, false);
        emit m_btnSimulationMode->enabled(false);
    }
    m_btnSimulationMode->setEnabled(m_allowed);
    setSwitchesEnabled(m_allowed);
}

void IoMonitor::onSimulationSwitched(bool on)
{
    // The parameter is set before the request is sent. The node is written with this page as
    // changer, so onSimulationMode does not move the button back.
    controller()->requestMobj(kSetSimulation)->set(this, QStringLiteral("input_simu_mode"), on);
    controller()->request(kSetSimulation);
    doral::ModuleManager::rootMobj()->set(this, kSimulation, on);
}

void IoMonitor::onSimulationMode(const QVariant &value, QObject *sender)
{
    // Only changes from elsewhere, such as the read at connection, move the button.
    if (sender != this)
        m_btnSimulationMode->setIsEnabled(value.toBool(), false);
    if (!value.toBool())
        showSwitchesOff();
    // A mode that comes on after the rights were lost (the read at connection) must go off
    // again, not stay on behind a locked switch.
    if (sender != this)
        updateAvailability();
}

bool IoMonitor::simulating() const
{
    // False while the mode is unknown.
    return doral::m(kSimulation)->getBool(false);
}

bool IoMonitor::isSystemIo(const QString &name) const
{
    const QString base = QStringLiteral("plova.robot.system_io.");
    // A name in either the input or the output system IO list counts as system IO.
    return doral::m(base + QStringLiteral("input_system_io"))->get().toStringList().contains(name)
           || doral::m(base + QStringLiteral("output_system_io"))
                  ->get()
                  .toStringList()
                  .contains(name);
}

void IoMonitor::writeSwitch(senk::EnableButton *button, const QString &name, bool input,
                            bool on)
{
    QString refusal;
    // System IO is refused for inputs and outputs alike; digital inputs are refused outside
    // simulation mode. On a refusal the switch is set back to !on, its state before the click.
    if (isSystemIo(name))
        refusal = tr("System IO cannot be simulated.");
    else if (input && !simulating())
        refusal = tr("DI signal can only be changed in simulation mode.");
    if (!refusal.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), refusal);
        button->setIsEnabled(!on, false);
        return;
    }
    send(name, on);
}

void IoMonitor::writeNumber(const QString &name, bool input, int value)
{
    // Group inputs need simulation mode; group outputs are always sent.
    if (input && !simulating()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("GI signal can only be changed in simulation mode."));
        return;
    }
    send(name, value);
}

void IoMonitor::send(const QString &name, const QJsonValue &value)
{
    // The payload has the shape {"signal_value": {name: value}}, one signal per request.
    const QJsonObject values{{name, value}};
    controller()->request(QStringLiteral("io"), QStringLiteral("io_signal.set_signal_value"),
                          QJsonObject{{QStringLiteral("signal_value"), values}});
}

} // namespace plova
