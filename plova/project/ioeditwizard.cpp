/*
 * Runs the edit step of the IO signal wizard. It fills a form from the "_edit" node of the IO
 * records and from the controller's device list, and on Next it checks the form and writes it back
 * before chaining to "finish". The chosen board decides, through deviceKind and the device's port
 * counts, which signal types the type box offers and how high the port fields go. refreshType and
 * refreshMax redo this whenever the board or type changes. m_storedBoard marks an existing signal
 * whose board the controller does not report: its board number, the full type list and the widest
 * port range stand until the operator picks a board, and refillDevices keeps that mode across list
 * updates.
 */
#include "ioeditwizard.h"

#include "baseguidepage.h"
#include "ioguidepage.h"
#include "language/kngrammar.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/spin.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace plova {

namespace {

// Each child is one device, named by its node name, with "device_NO", "device_type" and its input
// and output port counts read below.
const QString DeviceList = QStringLiteral("plova.robot.io.device_list");
const QString SystemOutputs = QStringLiteral("plova.robot.system_io.output_system_io");
// The signal under edit; an "id" of zero or more marks one that already exists, which keeps an
// unreported board and skips the name check while its name stays.
const QString Edit = QStringLiteral("plova.project.io._edit");
// The IO signal records that checkPorts scans for ports already taken.
const QString Signals = QStringLiteral("plova.project.io._list");

// Longest signal name the name check accepts.
constexpr int MaxNameLength = 15;
// Top of both port fields' range, and the highest port allowed while a stored board is kept.
constexpr int FormMaximum = 65535;

struct DeviceKind
{
    const char *label; // null: "Unknown"
    QStringList types;
};

// The kinds of IO devices by "device_type": what the device is and which signal types it
// carries, in the order offered.
DeviceKind deviceKind(int type)
{
    switch (type) {
    case 0:
        // QT_TRANSLATE_NOOP only marks the text; refreshType translates it with tr in this class's
        // context.
        return {QT_TRANSLATE_NOOP("plova::IoEditWizard", "Digital device"),
                {"DI", "DO", "GI", "GO"}};
    case 1:
        return {QT_TRANSLATE_NOOP("plova::IoEditWizard", "Analog device"), {"AI", "AO"}};
    case 2:
        return {QT_TRANSLATE_NOOP("plova::IoEditWizard", "Modbus coil"), {"DO", "GO"}};
    case 3:
        return {QT_TRANSLATE_NOOP("plova::IoEditWizard", "Modbus input state"), {"DI", "GI"}};
    case 4:
        return {nullptr, {"GI", "GO"}};
    case 5:
        return {nullptr, {"GI"}};
    case 6:
        return {nullptr, {"DI", "DO", "GI", "GO", "AI", "AO"}};
    // Any other device type offers no signal type, so the type box empties and Next refuses for
    // want of one.
    default:
        return {nullptr, {}};
    }
}

// Every signal type, in the order the widest kind lists them: the type box starts with these, and
// a stored board offers them all.
QStringList allTypes()
{
    return deviceKind(6).types;
}

doral::ModuleObject *editNode()
{
    return doral::m(Edit);
}

// "DO<device>_<port>..." of a system output: its device and port (0 when not a number).
bool systemOutputUses(const QString &entry, int device, int port)
{
    if (entry.isEmpty())
        return false;
    // Example: "DO2_5" splits into "DO2" and "5", giving device 2 and port 5, so it uses port 5 of
    // device 2.
    const QStringList parts = entry.split(QLatin1Char('_'));
    const QString head = parts.value(0);
    const int headDevice = head.mid(head.indexOf(QLatin1String("DO")) + 2).toInt();
    return headDevice == device && parts.value(1).toInt() == port;
}

QLabel *addPortLabels(QHBoxLayout *row, QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    row->addWidget(label);
    return label;
}

} // namespace

// The connections come before load, so the board and type boxes already refresh while load selects
// the stored values.
IoEditWizard::IoEditWizard(BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
{
    buildForm();
    fillDevices();
    connect(doral::m(DeviceList), &doral::ModuleObject::changed, this,
            &IoEditWizard::refillDevices);
    // Also runs for selections made in code, such as load's; an empty selection (index -1) leaves
    // the stored-board mode as it is.
    connect(m_cmbBoard, &QComboBox::currentTextChanged, this, [this] {
        // The operator chose a device: from now on it is the device's rules.
        if (m_cmbBoard->currentIndex() >= 0)
            m_storedBoard = false;
        refreshType();
    });
    connect(m_cmbType, &QComboBox::currentTextChanged, this, &IoEditWizard::refreshMax);
    load();
    // The name check consults the controller's signal list: have it current.
    mestra::ControllerManager::instance()->request(
        QStringLiteral("io.io_signal"), QStringLiteral("get_signal_detail"), QJsonObject());
}

void IoEditWizard::buildForm()
{
    setObjectName(QStringLiteral("IoEditWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *basic = new QGroupBox(tr("Basic Info"), this);
    auto *basicForm = new QFormLayout(basic);
    m_edtName = newNameEdit(basic);
    m_edtDescription = newDescriptionEdit(basic);
    basicForm->addRow(tr("Name"), m_edtName);
    basicForm->addRow(tr("Description"), m_edtDescription);
    layout->addWidget(basic);

    auto *board = new QGroupBox(tr("IO Board"), this);
    auto *boardForm = new QFormLayout(board);
    m_cmbBoard = new QComboBox(board);
    m_cmbBoard->setObjectName(QStringLiteral("cmbBoard"));
    m_cmbBoard->setView(new QListView(m_cmbBoard));
    m_lblBoardType = new QLabel(tr("Unknown"), board);
    m_lblBoardType->setObjectName(QStringLiteral("lblBoardType"));
    auto *ports = new QHBoxLayout;
    addPortLabels(ports, board, tr("Input:"));
    m_lblBoardInputPort = addPortLabels(ports, board, QStringLiteral("0"));
    m_lblBoardInputPort->setObjectName(QStringLiteral("lblBoardInputPort"));
    addPortLabels(ports, board, tr(", Output:"));
    m_lblBoardOutputPort = addPortLabels(ports, board, QStringLiteral("0"));
    m_lblBoardOutputPort->setObjectName(QStringLiteral("lblBoardOutputPort"));
    ports->addStretch(1);
    boardForm->addRow(m_cmbBoard);
    boardForm->addRow(tr("Type"), m_lblBoardType);
    boardForm->addRow(tr("Max Port"), ports);
    layout->addWidget(board);

    auto *type = new QGroupBox(tr("Signal Type"), this);
    auto *typeLayout = new QVBoxLayout(type);
    m_cmbType = new QComboBox(type);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->setView(new QListView(m_cmbType));
    m_cmbType->addItems(allTypes());
    typeLayout->addWidget(m_cmbType);
    layout->addWidget(type);

    auto *port = new QGroupBox(tr("Port"), this);
    auto *portLayout = new QHBoxLayout(port);
    m_lblStart = new QLabel(tr("Start"), port);
    m_spnStart = new senk::Spin(port);
    m_spnStart->setObjectName(QStringLiteral("spnStart"));
    m_lblEnd = new QLabel(tr("End"), port);
    m_spnEnd = new senk::Spin(port);
    m_spnEnd->setObjectName(QStringLiteral("spnEnd"));
    for (senk::Spin *spin : {m_spnStart, m_spnEnd}) {
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setRange(0, FormMaximum);
    }
    portLayout->addWidget(m_lblStart);
    portLayout->addWidget(m_spnStart, 1);
    portLayout->addWidget(m_lblEnd);
    portLayout->addWidget(m_spnEnd, 1);
    layout->addWidget(port);
    layout->addStretch(1);
}

// Item text is the device's node name, which device() looks up again; item data is its
// "device_NO", which deviceNumber returns and load matches.
void IoEditWizard::fillDevices()
{
    for (const doral::ModuleObject *device : doral::m(DeviceList)->cmobjs()) {
        m_cmbBoard->addItem(device->name(),
                            device->cmobj(QStringLiteral("device_NO"))->getInt(0));
    }
}

void IoEditWizard::refillDevices()
{
    const QString current = m_cmbBoard->currentText();
    const bool stored = m_storedBoard;
    // Signals are held while the list is rebuilt, so the passing empty and first selections
    // neither end the stored-board mode nor refresh the form; one refreshType follows at the end.
    QSignalBlocker block(m_cmbBoard);
    m_cmbBoard->clear();
    fillDevices();
    // A stored board is matched by number, so a device that now reports it ends the mode;
    // otherwise the device shown before is kept by name, else the first. A stored board still
    // missing leaves index -1 and the mode on.
    int index = stored ? m_cmbBoard->findData(m_board) : m_cmbBoard->findText(current);
    if (index < 0 && !stored && m_cmbBoard->count() > 0)
        index = 0;
    m_cmbBoard->setCurrentIndex(index);
    block.unblock();
    if (index >= 0)
        m_storedBoard = false;
    refreshType();
}

void IoEditWizard::load()
{
    const doral::ModuleObject *edit = editNode();
    m_edtName->setText(edit->cmobj(QStringLiteral("name"))->getString());
    m_edtDescription->setText(edit->cmobj(QStringLiteral("description"))->getString());
    m_board = edit->cmobj(QStringLiteral("board"))->getInt(0);
    const int boardIndex = m_cmbBoard->findData(m_board);
    // An existing signal on a device the controller does not report keeps its values.
    m_storedBoard =
        boardIndex < 0 && edit->cmobj(QStringLiteral("id"))->getInt(0) >= 0;
    m_cmbBoard->setCurrentIndex(boardIndex);
    // The type box is refilled for the board first, so the stored type is looked up among the
    // board's types; a type the board lacks falls back to the first.
    refreshType();
    const QString type = IoGuidePage::typeName(edit->cmobj(QStringLiteral("type"))->getInt(0));
    const int typeIndex = m_cmbType->findText(type);
    m_cmbType->setCurrentIndex(typeIndex >= 0 ? typeIndex : 0);
    m_spnStart->setValue(edit->cmobj(QStringLiteral("start"))->getInt(0));
    m_spnEnd->setValue(edit->cmobj(QStringLiteral("end"))->getInt(0));
    if (m_storedBoard) {
        report(tr("The IO board %1 of this signal is not reported by the controller: its "
                  "board, type and ports are kept unless you choose a board.")
                   .arg(m_board));
    }
}

// Looked up by the shown name on each call; every port and type read below goes through it.
doral::ModuleObject *IoEditWizard::device() const
{
    return doral::m(DeviceList)->cmobj(m_cmbBoard->currentText());
}

int IoEditWizard::deviceNumber() const
{
    // A stored board gives its kept number; no selection gives 0.
    if (m_storedBoard)
        return m_board;
    return m_cmbBoard->currentIndex() < 0 ? 0 : m_cmbBoard->currentData().toInt();
}

// Types holding "O" are outputs (DO, GO, AO); only DI and DO hold "D", so only they count as
// digital, and group and analog signals keep an end port.
bool IoEditWizard::isOutput() const
{
    return m_cmbType->currentText().contains(QLatin1Char('O'));
}

bool IoEditWizard::isDigital() const
{
    return m_cmbType->currentText().contains(QLatin1Char('D'));
}

int IoEditWizard::portCount(bool output) const
{
    return device()
        ->cmobj(output ? QStringLiteral("max_output_port") : QStringLiteral("max_input_port"))
        ->getInt(1);
}

void IoEditWizard::refreshType()
{
    // This runs for the old type; clearing and refilling the type box below fires
    // currentTextChanged, which runs refreshMax again for the type finally shown.
    refreshMax();
    const DeviceKind kind =
        m_storedBoard ? DeviceKind{nullptr, allTypes()}
                      : deviceKind(device()->cmobj(QStringLiteral("device_type"))->getInt(0));
    m_lblBoardType->setText(kind.label ? tr(kind.label) : tr("Unknown"));
    const QString type = m_cmbType->currentText();
    m_cmbType->clear();
    m_cmbType->addItems(kind.types);
    // Only a stored board restores the previous type; otherwise the refill leaves the board's
    // first type selected.
    if (m_storedBoard)
        m_cmbType->setCurrentIndex(qMax(0, m_cmbType->findText(type)));
    m_lblBoardInputPort->setText(
        QString::number(device()->cmobj(QStringLiteral("max_input_port"))->getInt(0)));
    m_lblBoardOutputPort->setText(
        QString::number(device()->cmobj(QStringLiteral("max_output_port"))->getInt(0)));
}

void IoEditWizard::refreshMax()
{
    // A device that reports no port of a direction would make the highest port -1; the
    // fields stay at 0 and Next refuses such a signal.
    const int highest = m_storedBoard ? FormMaximum : qMax(0, portCount(isOutput()) - 1);
    // Example: a device reporting 8 output ports with type DO gives a highest port of 7, so both
    // fields accept 0 to 7.
    m_spnStart->setMaximum(highest);
    m_spnEnd->setMaximum(highest);
    const bool digital = isDigital();
    // A digital signal takes a single port, so only the start field shows; next() then uses start
    // as end.
    m_lblStart->setVisible(!digital);
    m_lblEnd->setVisible(!digital);
    m_spnEnd->setVisible(!digital);
}

void IoEditWizard::report(const QString &text)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), text);
}

// Every port from first to last is checked against every signal and every system output, stopping
// at the first conflict; next() calls it only for outputs.
bool IoEditWizard::checkPorts(int first, int last)
{
    const int board = deviceNumber();
    const QString name = m_edtName->text();
    const QString oldName = editNode()->cmobj(QStringLiteral("name"))->getString();
    const QVariantList systemOutputs = doral::m(SystemOutputs)->get().toList();
    for (int port = first; port <= last; ++port) {
        for (const doral::ModuleObject *signal : doral::m(Signals)->cmobjs()) {
            const auto field = [signal](const char *key) {
                return signal->cmobj(QLatin1String(key));
            };
            const int type = field("type")->getInt(0);
            const QString other = field("name")->getString();
            // A signal clashes when it sits on the same board, has type code 2 or 4 and covers the
            // port; both the new and old name are skipped so the signal under edit never clashes
            // with itself.
            if (field("board")->getInt(0) == board && (type == 2 || type == 4)
                && other != name && other != oldName && field("start")->getInt(0) <= port
                && field("end")->getInt(0) >= port) {
                report(tr("The port %1 is being used by %2!").arg(port).arg(other));
                return false;
            }
        }
        for (const QVariant &entry : systemOutputs) {
            if (systemOutputUses(entry.toString(), board, port)) {
                report(tr("The port %1 is being used by system io!").arg(port));
                return false;
            }
        }
    }
    return true;
}

bool IoEditWizard::next()
{
    doral::ModuleObject *edit = editNode();
    const QString name = m_edtName->text();
    // An existing signal that keeps its name skips the name check; without a helper the check is
    // skipped too.
    const bool unchanged = edit->cmobj(QStringLiteral("id"))->getInt(0) >= 0
                           && name == edit->cmobj(QStringLiteral("name"))->getString();
    KNHelper *helper = KNHelper::instance();
    if (!unchanged && helper && !helper->checkName(name, tr("IO Signal"), MaxNameLength, true))
        return false;
    const QString type = m_cmbType->currentText();
    if (type.isEmpty()) {
        report(tr("Please choose a signal type!"));
        return false;
    }
    const int start = m_spnStart->value();
    // A digital signal spans one port, so its end is its start whatever the hidden end field
    // holds.
    const int end = isDigital() ? start : m_spnEnd->value();
    if (end < start) {
        report(tr("The end port %1 lies below the start port %2!").arg(end).arg(start));
        return false;
    }
    // A stored board is exempt, as no device reports its port counts.
    if (!m_storedBoard && portCount(isOutput()) <= 0) {
        report(isOutput() ? tr("The IO board %1 has no output port!").arg(m_cmbBoard->currentText())
                          : tr("The IO board %1 has no input port!").arg(m_cmbBoard->currentText()));
        return false;
    }
    if (isOutput() && !checkPorts(start, end))
        return false;

    setNextStep(QStringLiteral("finish"));
    const int code = IoGuidePage::typeCode(type);
    edit->set(this, QStringLiteral("name"), name);
    edit->set(this, QStringLiteral("description"), m_edtDescription->text());
    // A type code of 0 is written as 1.
    edit->set(this, QStringLiteral("type"), code ? code : 1);
    edit->set(this, QStringLiteral("board"), deviceNumber());
    edit->set(this, QStringLiteral("start"), start);
    edit->set(this, QStringLiteral("end"), end);
    return true;
}

bool IoEditWizard::previous()
{
    // Going back writes nothing to the edit node and returns to the idle step.
    setPreviousStep(QStringLiteral("idle"));
    return true;
}

} // namespace plova
