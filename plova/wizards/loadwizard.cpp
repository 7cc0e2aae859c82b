/*
 * A wizard step for a tool's load: mass, centre of gravity, inertia axis as Euler angles or a
 * quaternion, and three moments of inertia. The values come from the "load" part of the tool
 * record being edited. The step follows the robot state: while it is the identifying state, Start
 * becomes Stop and cancel, previous and next are disabled. A controller result fills the fields
 * after the user confirms it and marks the record identified. next() writes every field back under
 * "load.", while previous() and cancel() only ask for confirmation.
 */
#include "loadwizard.h"

#include "project/baseguidepage.h"
#include "robot/settingform.h"
#include "spinrow.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/textutils.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// The edited tool record: fill reads its "load" object, next writes it back, and takeResult and
// next set its "identified" flag.
const QString Edit = QStringLiteral("plova.project.tool._edit");
const QString RobotState = QStringLiteral("mestra.r.state");
// The robot state value while an identification runs; followState and startOrStop both compare
// against it.
const QString Identifying = QStringLiteral("load_identing");
const QString Result = QStringLiteral("motion.load_identify.result");

// Range and precision given to every spin row the form builds.
constexpr double Limit = 1000000.0;
constexpr int Decimals = 6;

// Dotted paths shared by fill, takeResult and next, so reading and writing use the same keys; next
// prefixes them with "load.".
const char *const CentreFields[] = {"pose.pos.x", "pose.pos.y", "pose.pos.z"};
const char *const EulerFields[] = {"pose.ori.euler.a", "pose.ori.euler.b", "pose.ori.euler.c"};
const char *const QuaternionFields[] = {"pose.ori.quaternion.q1", "pose.ori.quaternion.q2",
                                        "pose.ori.quaternion.q3", "pose.ori.quaternion.q4"};

// Looked up on every call rather than kept in a member.
doral::ModuleObject *record()
{
    return doral::m(Edit);
}

// A number at a dotted path of a JSON object; 0 when it is missing.
double numberAt(const QJsonObject &object, const char *path)
{
    // Each key steps one object deeper. A missing key gives an undefined value whose toObject() is
    // empty, so the walk goes on and ends at 0: "pose.pos.x" on {"pose":{"pos":{"x":2}}} gives 2,
    // and on {"pose":{}} it gives 0.
    const QStringList keys = QString::fromLatin1(path).split(QLatin1Char('.'));
    QJsonValue value = object;
    for (const QString &key : keys)
        value = value.toObject().value(key);
    return value.toDouble(0.0);
}

} // namespace

LoadWizard::LoadWizard(BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
{
    buildForm();
    // Euler is checked when built, so the quaternion row starts hidden; the running label is shown
    // only by followState.
    m_wgtQuaternion->hide();
    m_lblStart->hide();
    m_lblStartDuration->hide();
    // Both radio buttons share one parent and are exclusive, so watching Euler alone is enough to
    // swap the two rows.
    connect(m_rdbEuler, &QRadioButton::toggled, this, [this](bool on) {
        m_wgtEuler->setVisible(on);
        m_wgtQuaternion->setVisible(!on);
    });
    connect(m_btnStart, &QPushButton::clicked, this, &LoadWizard::startOrStop);
    doral::ModuleObject *state = doral::m(RobotState);
    // Every state change re-runs followState, so the button text and the locked wizard buttons
    // track the robot while the step is open.
    connect(state, &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { followState(value.toString()); });
    connect(mestra::ControllerManager::instance()->notifyMobj(Result),
            &doral::ModuleObject::changed, this, &LoadWizard::takeResult);
    // Initial values from the record; any field missing there shows as 0.
    fill(record()->cmobj(QStringLiteral("load"))->exportToJson().toObject());
    // A step opened while an identification already runs starts locked.
    followState(state->getString());
}

// Leaving the step while it is locked would otherwise leave cancel, previous and next disabled for
// the rest of the wizard.
LoadWizard::~LoadWizard()
{
    emit enableCancel(true);
    emit enablePrevois(true);
    emit enableNext(true);
}

void LoadWizard::buildForm()
{
    setObjectName(QStringLiteral("LoadWizard"));
    resize(893, 398);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;

    auto *tool = new QGroupBox(tr("Tool Parameters"), this);
    tool->setObjectName(QStringLiteral("groupBox_2"));
    auto *toolLayout = new QFormLayout(tool);
    // A label goes above its fields where the page is too narrow for both in a row.
    toolLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    static const char *const massLabel[] = {""};
    static const char *const massName[] = {"dspnMass"};
    // spinRow fills this array with the spins it makes; a single empty label gives mass one
    // unlabelled field.
    senk::DoubleSpin *mass[1] = {};
    toolLayout->addRow(tr("Mass(kg)"),
                       spinRow(tool, "wgtMass", massLabel, massName, mass, Decimals, Limit));
    m_mass = mass[0];
    static const char *const centreLabels[] = {"X", "Y", "Z"};
    static const char *const centreNames[] = {"dspnLx", "dspnLy", "dspnLz"};
    // spinRow writes the three spins into m_centre in X, Y, Z order, matching the order of
    // CentreFields that fill and next use.
    toolLayout->addRow(tr("Center of Gravity(mm)"),
                       spinRow(tool, "wgtCenter", centreLabels, centreNames, m_centre, Decimals,
                               Limit));
    left->addWidget(tool);

    auto *inertia = new QGroupBox(tr("Inertia Parameters"), this);
    inertia->setObjectName(QStringLiteral("groupBox_3"));
    auto *inertiaLayout = new QFormLayout(inertia);
    inertiaLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *axes = new QWidget(inertia);
    auto *axesLayout = new QHBoxLayout(axes);
    axesLayout->setContentsMargins(0, 0, 0, 0);
    m_rdbEuler = new QRadioButton(tr("Euler"), axes);
    m_rdbEuler->setObjectName(QStringLiteral("rdbEuler"));
    m_rdbEuler->setChecked(true);
    auto *rdbQuaternion = new QRadioButton(tr("Quaternion"), axes);
    rdbQuaternion->setObjectName(QStringLiteral("rdbQuaternion"));
    axesLayout->addWidget(m_rdbEuler);
    axesLayout->addWidget(rdbQuaternion);
    axesLayout->addStretch(1);
    inertiaLayout->addRow(tr("Inertia Axis"), axes);
    static const char *const eulerLabels[] = {"A", "B", "C"};
    static const char *const eulerNames[] = {"dspnA", "dspnB", "dspnC"};
    // Kept in members so the Euler toggle can show one row and hide the other in the same form
    // place.
    m_wgtEuler =
        spinRow(inertia, "wgtEuler", eulerLabels, eulerNames, m_euler, Decimals, Limit);
    inertiaLayout->addRow(QString(), m_wgtEuler);
    static const char *const quaternionLabels[] = {"Q1", "Q2", "Q3", "Q4"};
    static const char *const quaternionNames[] = {"dspnQ1", "dspnQ2", "dspnQ3", "dspnQ4"};
    m_wgtQuaternion = spinRow(inertia, "wgtQuaternion", quaternionLabels, quaternionNames,
                              m_quaternion, Decimals, Limit);
    inertiaLayout->addRow(QString(), m_wgtQuaternion);
    static const char *const momentLabels[] = {"ix", "iy", "iz"};
    static const char *const momentNames[] = {"dspnIx", "dspnIy", "dspnIz"};
    inertiaLayout->addRow(tr("Inertia(kgm²)"), spinRow(inertia, "wgtMoment", momentLabels,
                                                        momentNames, m_moment, Decimals, Limit));
    left->addWidget(inertia);

    auto *run = new QGroupBox(tr("Run Identification Program"), this);
    run->setObjectName(QStringLiteral("groupBox"));
    auto *runLayout = new QHBoxLayout(run);
    m_btnStart = new QPushButton(tr("Start Running"), run);
    m_btnStart->setObjectName(QStringLiteral("btnStart"));
    m_lblStart = new QLabel(tr("Load identification is now running.Do not disconnect "
                               "HMI,otherwise the results will not be saved..."),
                            run);
    m_lblStart->setObjectName(QStringLiteral("lblStart"));
    m_lblStart->setStyleSheet(QStringLiteral("color:red;"));
    m_lblStart->setTextFormat(Qt::RichText);
    m_lblStartDuration = new QLabel(QStringLiteral("00:00"), run);
    m_lblStartDuration->setObjectName(QStringLiteral("lblStartDuration"));
    runLayout->addWidget(m_btnStart);
    runLayout->addWidget(m_lblStart);
    runLayout->addStretch(1);
    runLayout->addWidget(m_lblStartDuration);
    left->addWidget(run);
    left->addStretch(1);
    // The form takes seven parts of the width and the operation steps take three.
    layout->addLayout(left, 7);

    auto *steps = new QLabel(
        QStringLiteral("<b>%1</b><br><br><i>%2</i><br>%3<br><br><i>%4</i><br>%5<br><br>"
                       "<i>%6</i><br>%7<br><br><i>%8</i><br>%9")
            .arg(tr("Operation steps"), tr("Step1:"),
                 tr("Please make sure the tool is installed correctly."), tr("Step2:"),
                 tr("Please make the robot run in the safe distance."), tr("Step3:"),
                 tr("Turn tu automatic mode and motor on."), tr("Step4:"),
                 tr("Run identification program.")),
        this);
    steps->setObjectName(QStringLiteral("label"));
    steps->setTextFormat(Qt::RichText);
    steps->setWordWrap(true);
    steps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(steps, 3);
    stackWhenNarrow(layout, 12);
}

QString LoadWizard::pageState() const
{
    // Without an owner page the state is empty, so showEvent changes nothing and next never takes
    // the "input" branch.
    return owner() ? owner()->currentState() : QString();
}

void LoadWizard::showEvent(QShowEvent *event)
{
    BaseWizard::showEvent(event);
    // The page ties the step to its buttons only after construction: a step opened while
    // an identification runs locks them now.
    followState(doral::m(RobotState)->getString());
    // "load" enables Start, "input_load" disables it, and any other page state leaves the button
    // as it was.
    const QString state = pageState();
    if (state == QLatin1String("load"))
        m_btnStart->setEnabled(true);
    else if (state == QLatin1String("input_load"))
        m_btnStart->setEnabled(false);
}

void LoadWizard::startOrStop()
{
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // The button's action follows the live robot state, not its label text.
    if (doral::m(RobotState)->getString() == Identifying)
        rc->request(QStringLiteral("motion.move.stop"));
    else
        rc->request(QStringLiteral("motion.load_identify.start"));
}

void LoadWizard::followState(const QString &state)
{
    // Any other state, empty included, counts as not running and unlocks the wizard buttons.
    const bool running = state == Identifying;
    m_lblStart->setVisible(running);
    m_btnStart->setText(running ? tr("Stop Running") : tr("Start Running"));
    emit enableCancel(!running);
    emit enablePrevois(!running);
    emit enableNext(!running);
}

void LoadWizard::takeResult()
{
    const QJsonObject result = mestra::ControllerManager::instance()->lastNotifyData(Result);
    const QString text =
        tr("load identify result : \nmass : %1\nx : %2,y : %3,z : %4\nsave it or not?")
            .arg(mestra::varDoubleToString(numberAt(result, "mass")),
                 mestra::varDoubleToString(numberAt(result, CentreFields[0])),
                 mestra::varDoubleToString(numberAt(result, CentreFields[1])),
                 mestra::varDoubleToString(numberAt(result, CentreFields[2])));
    // self becomes null if the wizard is deleted while the question waits for an answer.
    QPointer<LoadWizard> self(this);
    const auto answer = mestra::ManagerHelper::showMsg(
        QStringLiteral("q"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // The step may have been left while the question was open.
    if (!self || answer != QMessageBox::Yes)
        return;
    // Only a confirmed result fills the spins and marks the record identified; the numbers reach
    // the record only when next() runs.
    fill(result);
    record()->set(this, QStringLiteral("identified"), true);
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("info"),
        tr("Load identify success for tool %1 !")
            .arg(record()->cmobj(QStringLiteral("name"))->getString()));
}

void LoadWizard::fill(const QJsonObject &load)
{
    m_mass->setValue(numberAt(load, "mass"));
    for (int i = 0; i < 3; ++i)
        m_centre[i]->setValue(numberAt(load, CentreFields[i]));
    for (int i = 0; i < 3; ++i)
        m_euler[i]->setValue(numberAt(load, EulerFields[i]));
    for (int i = 0; i < 4; ++i)
        m_quaternion[i]->setValue(numberAt(load, QuaternionFields[i]));
    // Moments are read as an array, not a dotted path; missing entries give 0, so [1.5] sets ix to
    // 1.5 and iy and iz to 0.
    const QJsonArray moment = load.value(QLatin1String("moment")).toArray();
    for (int i = 0; i < 3; ++i)
        m_moment[i]->setValue(moment.at(i).toDouble(0.0));
}

bool LoadWizard::next()
{
    doral::ModuleObject *edit = record();
    // A page state starting with "input" counts as identified without a run; otherwise an
    // unidentified record asks before moving on, and Cancel keeps the step.
    if (pageState().startsWith(QLatin1String("input"))) {
        edit->set(this, QStringLiteral("identified"), true);
    } else if (!edit->cmobj(QStringLiteral("identified"))->getBool()) {
        const auto answer = mestra::ManagerHelper::showMsg(
            QStringLiteral("warning"),
            tr("Load identification is not yet finished, do you want to skip this progress?"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        if (answer != QMessageBox::Ok)
            return false;
    }
    const QString load = QStringLiteral("load.");
    // Each value is written at "load." plus its field path, for example "load.pose.pos.x".
    edit->set(this, load + QStringLiteral("mass"), m_mass->value());
    for (int i = 0; i < 3; ++i)
        edit->set(this, load + QLatin1String(CentreFields[i]), m_centre[i]->value());
    for (int i = 0; i < 3; ++i)
        edit->set(this, load + QLatin1String(EulerFields[i]), m_euler[i]->value());
    for (int i = 0; i < 4; ++i)
        edit->set(this, load + QLatin1String(QuaternionFields[i]), m_quaternion[i]->value());
    // Exactly three moments, whatever the list held before.
    doral::ModuleObject *moment = edit->rmobj(QStringLiteral("load.moment"));
    // Only a list that already holds entries is cleared, so the three indexed writes below leave
    // exactly ix, iy and iz.
    if (!moment->isEmptyMobj())
        moment->clear(this, true, true);
    for (int i = 0; i < 3; ++i)
        edit->set(this, load + QStringLiteral("moment.#%1").arg(i), m_moment[i]->value());
    return true;
}

bool LoadWizard::previous()
{
    // Going back asks the same question as cancel, so leaving the step either way needs a yes.
    return cancel();
}

bool LoadWizard::cancel()
{
    return mestra::ManagerHelper::askOk(QStringLiteral("q"),
                                        tr("Are you sure to cancel load identification?"));
}

} // namespace plova
