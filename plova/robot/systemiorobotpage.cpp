/*
 * Offers the controller's default digital signals as choices for seven system inputs and six
 * system outputs, and saves the assignment in the node bound at init. The constructor builds the
 * combo boxes. init binds the node and calls refreshChoices on every change of the signal details.
 * refreshChoices rebuilds both choice lists, refills every combo box and reloads. loadFromMobj
 * selects each combo box by name and clears the edit flags; a change made outside loading sets the
 * flag of its position. saveToMobj then writes a picked name for each flagged position and the
 * node's own entry for every other one.
 */
#include "systemiorobotpage.h"

#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/widgethelpers.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString kInputs = QStringLiteral("input_system_io");
const QString kOutputs = QStringLiteral("output_system_io");
const QString kDetails = QStringLiteral("plova.robot.io.signal_detail");
// Index into m_inputs, not a signal number: the fifth entry of InputPositions, whose label is
// "label_6", which init hides along with it.
constexpr int EmergencyReset = 4;
// Values of a signal's "signal_type" that put it in the input or the output choices; a default
// signal of any other type is in neither list.
constexpr int DigitalInput = 1;
constexpr int DigitalOutput = 2;

// Object names of one row's label and combo box, and its function text, marked for translation in
// the class context so that tr() in buildForm finds it.
struct Position {
    const char *label;
    const char *combo;
    const char *function;
};

// The order fixes each combo box's index in m_inputs and m_edited. buildForm reads exactly Inputs
// (7) entries, so this table must not be shorter.
const Position InputPositions[] = {
    {"label_2", "cmbIn1", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Motor On")},
    {"label_3", "cmbIn2", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Motor Off")},
    {"label_4", "cmbIn3", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Program Start")},
    {"label_5", "cmbIn4", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Program Pause")},
    {"label_6", "cmbIn5", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Emergency Reset")},
    {"label_7", "cmbIn6", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "PP To Main")},
    {"label_8", "cmbIn7", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Enter Collaboration")},
};

// Read with a count of Outputs (6); entry i becomes m_outputs[i] and m_edited[Inputs + i].
const Position OutputPositions[] = {
    {"label_9", "cmbOut1", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Motor State")},
    {"label_10", "cmbOut2", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Running State")},
    {"label_11", "cmbOut3", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Operate Mode")},
    {"label_12", "cmbOut4", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "EStop State")},
    {"label_13", "cmbOut5", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Collision Detection")},
    {"label_14", "cmbOut6", QT_TRANSLATE_NOOP("plova::SystemIoRobotPage", "Collaboration State")},
};

} // namespace

// m_edited holds one flag per combo box, inputs first: 13 flags, all false.
SystemIoRobotPage::SystemIoRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("sys_io"), tr("System IO"), centre, module)
    , m_edited(Inputs + Outputs, false)
{
    buildForm();
    setTitle(label());
    enableAutoSave(true, nullptr);
}

void SystemIoRobotPage::buildForm()
{
    auto *layout = new QVBoxLayout(contentWgt());
    // Builds one titled group of rows and returns its grid, so that the caller can put an extra
    // row above the inputs.
    const auto group = [this, layout](const QString &name, const QString &title,
                                      const Position *positions, int count, int firstRow,
                                      QVector<QComboBox *> *combos) {
        QGroupBox *box = settingGroup(name, title, contentWgt());
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < count; ++i) {
            auto *label = new QLabel(tr(positions[i].function), box);
            label->setObjectName(QLatin1String(positions[i].label));
            auto *combo = new QComboBox(box);
            combo->setObjectName(QLatin1String(positions[i].combo));
            combo->addItem(tr("No Signal"));
            // Position in m_edited, taken before this box is appended, so size() is its index
            // within its own list. For example, the third output gives 7 + 2 = 9.
            const int index = (combos == &m_inputs ? 0 : Inputs) + combos->size();
            connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this, index] {
                        // Index changes made while loading or refilling run under a LoadGuard and
                        // do not count as edits.
                        if (!isLoading())
                            m_edited[index] = true;
                    });
            grid->addWidget(label, firstRow + i, 0);
            grid->addWidget(combo, firstRow + i, 1);
            *combos << combo;
        }
        // The empty third column takes the spare width, so labels and combo boxes keep their
        // natural width.
        grid->setColumnStretch(2, 1);
        layout->addWidget(box);
        return grid;
    };
    // Input rows start at 1 because row 0 holds the note below, which spans all three columns.
    QGridLayout *inputs = group(QStringLiteral("groupBox"), tr("System Input"), InputPositions,
                                Inputs, 1, &m_inputs);
    auto *lead = new QLabel(QStringLiteral("<i>%1</i>").arg(tr("Only take effects by auto mode")),
                            contentWgt());
    lead->setObjectName(QStringLiteral("label"));
    inputs->addWidget(lead, 0, 0, 1, 3);
    group(QStringLiteral("groupBox_2"), tr("System Output"), OutputPositions, Outputs, 0,
          &m_outputs);
    layout->addStretch(1);
}

void SystemIoRobotPage::init()
{
    autoBind(this, QStringLiteral("plova.robot.system_io"));
    autoUpdate(true, true, true, false);
    // Only the widget and its label are hidden. The box stays in m_inputs, so it is still loaded,
    // and a save returns its stored entry because it can never be flagged.
    m_inputs.at(EmergencyReset)->hide();
    wgt()->findChild<QLabel *>(QStringLiteral("label_6"))->hide();
    // Each change of the signal details rebuilds the choices and reselects from the node.
    connect(doral::m(kDetails), &doral::ModuleObject::changed, this,
            &SystemIoRobotPage::refreshChoices);
}

void SystemIoRobotPage::loadFromRC()
{
    mestra::ControllerManager::instance()->request(
        QStringLiteral("io.system_io.query_configuration"));
}

void SystemIoRobotPage::refreshChoices()
{
    // Index 0 of both lists is "No Signal", matching the item every combo box starts with, so
    // index 0 always means no assignment.
    m_inputChoices = QStringList{tr("No Signal")};
    m_outputChoices = m_inputChoices;
    for (const doral::ModuleObject *signal : doral::m(kDetails)->cmobjs(true)) {
        // Only signals marked as default IO become choices; any other signal can be stored but not
        // offered.
        if (!signal->cmobj(QStringLiteral("is_default_IO"))->getBool(false))
            continue;
        const int type = signal->cmobj(QStringLiteral("signal_type"))->getInt(0);
        if (type == DigitalInput)
            m_inputChoices << signal->name();
        else if (type == DigitalOutput)
            m_outputChoices << signal->name();
    }
    {
        // Refilling can move current indexes; the guard keeps those moves from being taken as user
        // edits.
        LoadGuard guard(this);
        for (QComboBox *combo : qAsConst(m_inputs))
            mestra::refreshComboBox(combo, m_inputChoices);
        for (QComboBox *combo : qAsConst(m_outputs))
            mestra::refreshComboBox(combo, m_outputChoices);
    }
    // Reselects every box by name against the new lists. This also clears all edit flags, so a
    // pick not yet saved stops counting as an edit.
    loadFromMobj();
}

void SystemIoRobotPage::select(const QVector<QComboBox *> &combos, const QVariant &names,
                               const QStringList &choices)
{
    const QVariantList list = names.toList();
    // A name that is missing from the choices, or a list shorter than the boxes, gives indexOf −1,
    // clamped to 0. Example: choices {"No Signal", "A"} and stored "B" select "No Signal".
    for (int i = 0; i < combos.size(); ++i)
        combos.at(i)->setCurrentIndex(qMax(0, choices.indexOf(list.value(i).toString())));
}

bool SystemIoRobotPage::loadFromMobj()
{
    LoadGuard guard(this);
    select(m_inputs, mobj()->cmobj(kInputs)->get(), m_inputChoices);
    select(m_outputs, mobj()->cmobj(kOutputs)->get(), m_outputChoices);
    // Cleared after selecting, so the next save returns every untouched position exactly as
    // stored.
    m_edited.fill(false);
    return true;
}

// The positions of one list as they go out: what the user picked, or the node's entry.
QVariantList SystemIoRobotPage::saved(const QVector<QComboBox *> &combos, const QString &key,
                                      int first) const
{
    // Entries beyond the stored list read as empty strings.
    const QVariantList stored = mobj()->cmobj(key)->get().toList();
    QVariantList names;
    for (int i = 0; i < combos.size(); ++i) {
        const QComboBox *combo = combos.at(i);
        // An untouched position keeps its stored name, even one not among the choices. An edited
        // one sends an empty string for "No Signal" and otherwise the chosen name.
        if (!m_edited.at(first + i))
            names << stored.value(i).toString();
        else
            names << (combo->currentIndex() == 0 ? QString() : combo->currentText());
    }
    return names;
}

bool SystemIoRobotPage::saveToMobj()
{
    // Both lists are always written whole; the offsets 0 and Inputs match the layout of m_edited.
    mobj()->set(this, kInputs, saved(m_inputs, kInputs, 0), true);
    mobj()->set(this, kOutputs, saved(m_outputs, kOutputs, Inputs), true);
    return true;
}

} // namespace plova
