/*
 * Calibrates the robot's base frame with the controller, in two ways: six taken points plus an
 * auxiliary vector, or a pose typed by hand. The constructor builds the form, and init() connects
 * the buttons and the controller's answer nodes. In the point sequence, button k asks for the
 * joint position. The answer is kept under k, and the step, which is held only in which buttons
 * are enabled, moves on. Confirm then sends all six points. Each point request and calibration
 * request is tracked by its id and dropped by its own timer if unanswered. The dynamics switch
 * controls the first point button. The orientation choice converts the typed values between Euler
 * angles and a quaternion through the controller.
 */
#include "baseframecalibrationrobotpage.h"

#include "language/knhelper.h"
#include "settingform.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>
#include <senk/doublespin.h>
#include <senk/enablebutton.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace plova {

namespace {

// Each name selects both the request node and the answer node of one controller command.
const QString kJointPos = QStringLiteral("motion.move.get_joint_pos");
const QString kCalibrate = QStringLiteral("robot.calibrate.frame");
const QString kGetBase = QStringLiteral("robot.frame.get_base_frame");
const QString kSetBase = QStringLiteral("robot.frame.set_base_frame");
const QString kGetDynamics = QStringLiteral("dynamic.control.get_dynamics_enable_state");
const QString kSetDynamics = QStringLiteral("dynamic.control.set_dynamics_enable_state");
const QString kToQuaternion = QStringLiteral("robot.frame.get_quaternion");
const QString kToEuler = QStringLiteral("robot.frame.get_rpy");
const QString kDynamicsState = QStringLiteral("dynamics_enable_state");
// The step past the last point: with it, Confirm is enabled as well as all six point buttons.
constexpr int Confirmable = 7;

// The children of a pose and of the conversion requests, in field order.
const char *const PositionKeys[] = {"x", "y", "z"};
const char *const EulerKeys[] = {"a", "b", "c"};
const char *const QuaternionKeys[] = {"q1", "q2", "q3", "q4"};

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

// A row of labelled number fields: "X" field "mm, Y" field ... with a stretch at the end.
template <size_t N>
QVector<senk::DoubleSpin *> fieldRow(QHBoxLayout *row, QWidget *parent,
                                     const char *const (&names)[N], const QStringList &labels,
                                     const QString &tail)
{
    // `labels` needs at least N entries, since each field takes the label at its own index.
    QVector<senk::DoubleSpin *> fields;
    for (size_t i = 0; i < N; ++i) {
        row->addWidget(new QLabel(labels.at(int(i)), parent));
        fields << numberField(QLatin1String(names[i]), -10000, 10000, 6, parent);
        row->addWidget(fields.last());
    }
    if (!tail.isEmpty())
        row->addWidget(new QLabel(tail, parent));
    row->addStretch(1);
    return fields;
}

// Field i takes child keys[i] of node, so fields must hold at least N spins in key order.
template <size_t N>
void fillFields(const QVector<senk::DoubleSpin *> &fields, doral::ModuleObject *node,
                const char *const (&keys)[N])
{
    for (size_t i = 0; i < N; ++i)
        fields.at(int(i))->setValue(node->cmobj(QLatin1String(keys[i]))->getDouble());
}

// The reverse of fillFields: a JSON object of the fields' current values under the same keys.
template <size_t N>
QJsonObject fieldObject(const QVector<senk::DoubleSpin *> &fields, const char *const (&keys)[N])
{
    QJsonObject object;
    for (size_t i = 0; i < N; ++i)
        object.insert(QLatin1String(keys[i]), fields.at(int(i))->value());
    return object;
}

// Like fieldObject, but reads the values from a node's children instead of from spins.
template <size_t N>
QJsonObject nodeObject(doral::ModuleObject *node, const char *const (&keys)[N])
{
    QJsonObject object;
    for (size_t i = 0; i < N; ++i)
        object.insert(QLatin1String(keys[i]), node->cmobj(QLatin1String(keys[i]))->getDouble());
    return object;
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

BaseFrameCalibrationRobotPage::BaseFrameCalibrationRobotPage(QWidget *centre, QObject *module)
    : mestra::BaseSettingPage(QStringLiteral("base_calibration"), tr("Base Calibration"), centre,
                              module)
{
    // setStep(1) enables only the first point button. Its picture refresh does nothing yet,
    // because m_looked is still false before the first render.
    buildForm();
    setTitle(label());
    // Only the Euler row is shown at first, matching the checked Euler button.
    m_wgtQuaternion->hide();
    setStep(1);
}

void BaseFrameCalibrationRobotPage::buildForm()
{
    auto *layout = new QHBoxLayout(contentWgt());
    auto *column = new QVBoxLayout;
    layout->addLayout(column);
    QLabel *lead = wrapped(tr("Modifying the base frame will take effect after the controller "
                              "is restarted."),
                           contentWgt());
    QFont italic = lead->font();
    italic.setItalic(true);
    lead->setFont(italic);
    column->addWidget(lead);
    column->addWidget(buildDynamics());
    column->addWidget(buildAuxiliary());
    column->addWidget(buildPoints());
    column->addWidget(buildManual());
    column->addStretch(1);
}

QWidget *BaseFrameCalibrationRobotPage::buildDynamics()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbDynamics"), tr("Dynamics"), contentWgt());
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(wrapped(tr("You have to turn off the dynamics to calibrate the base "
                                 "system by 6 points mathod ,and open after calibration."),
                              box));
    m_btnEnable = new senk::EnableButton(box);
    m_btnEnable->setObjectName(QStringLiteral("btnEnable"));
    layout->addLayout(leadingRow({m_btnEnable, new QLabel(tr("Open"), box)}));
    return box;
}

QWidget *BaseFrameCalibrationRobotPage::buildAuxiliary()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbAuxiliary"), tr("Auxiliary"), contentWgt());
    auto *row = new QHBoxLayout(box);
    const char *const names[] = {"dspnAx", "dspnAy", "dspnAz"};
    const QVector<senk::DoubleSpin *> fields = fieldRow(
        row, box, names, {QStringLiteral("X"), tr("mm, Y"), tr("mm, Z")}, tr("mm"));
    m_dspnAx = fields.at(0);
    m_dspnAy = fields.at(1);
    m_dspnAz = fields.at(2);
    return box;
}

QWidget *BaseFrameCalibrationRobotPage::buildPoints()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbPoints"), tr("6 Points Method"),
                                  contentWgt());
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(wrapped(tr("Please refer to the calibration process shown as below. The "
                                 "larger the pose difference is, the more accurate the "
                                 "calibration result is. Please move tool to the next point "
                                 "and confirm."),
                              box));
    m_lblPixmap = new QLabel(box);
    m_lblPixmap->setObjectName(QStringLiteral("lblPixmap"));
    m_lblPixmap->setScaledContents(true);
    m_lblPixmap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addLayout(leadingRow({m_lblPixmap}));
    // Two rows of three: six buttons in one row do not fit a narrow window in every
    // language.
    auto *grid = new QGridLayout;
    // With six points this is 3, so point k sits at row (k-1)/3 and column (k-1)%3. For example,
    // point 5 is at row 1, column 1.
    constexpr int PerRow = Points / 2;
    for (int k = 1; k <= Points; ++k) {
        QPushButton *button = operationButton(QStringLiteral("btnP%1").arg(k),
                                              tr("Confirm Point %1").arg(k), box);
        addWhole(grid, button, (k - 1) / PerRow, (k - 1) % PerRow);
        m_pointButtons << button;
    }
    // The stretch column after the buttons keeps them packed on the left.
    grid->setColumnStretch(PerRow, 1);
    layout->addLayout(grid);
    m_btnConfirm = new QPushButton(tr("Confirm"), box);
    m_btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    layout->addLayout(leadingRow({m_btnConfirm}));
    return box;
}

QWidget *BaseFrameCalibrationRobotPage::buildManual()
{
    QGroupBox *box = settingGroup(QStringLiteral("grbParams"), tr("Manual Input"), contentWgt());
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(wrapped(tr("Incorrect input may cause unexcepted collisions, please "
                                 "confirm whether the data is correct!"),
                              box));
    layout->addWidget(new QLabel(tr("Position"), box));
    auto *positionRow = new QHBoxLayout;
    const char *const positionNames[] = {"dspnX", "dspnY", "dspnZ"};
    m_position = fieldRow(positionRow, box, positionNames,
                          {QStringLiteral("X"), tr("mm, Y"), tr("mm, Z")}, tr("mm"));
    layout->addLayout(positionRow);

    m_rdbEuler = new QRadioButton(tr("Euler"), box);
    m_rdbEuler->setObjectName(QStringLiteral("rdbEuler"));
    m_rdbEuler->setChecked(true);
    m_rdbQuaternion = new QRadioButton(tr("Quaternion"), box);
    m_rdbQuaternion->setObjectName(QStringLiteral("rdbQuaternion"));
    layout->addLayout(
        leadingRow({new QLabel(tr("Orientation"), box), m_rdbEuler, m_rdbQuaternion}));

    m_wgtEuler = new QWidget(box);
    m_wgtEuler->setObjectName(QStringLiteral("wgtEuler"));
    auto *eulerRow = new QHBoxLayout(m_wgtEuler);
    eulerRow->setContentsMargins(0, 0, 0, 0);
    const char *const eulerNames[] = {"dspnA", "dspnB", "dspnC"};
    m_euler = fieldRow(eulerRow, m_wgtEuler, eulerNames,
                       {QStringLiteral("A"), QStringLiteral(", B"), QStringLiteral(", C")},
                       QString());
    layout->addWidget(m_wgtEuler);

    m_wgtQuaternion = new QWidget(box);
    m_wgtQuaternion->setObjectName(QStringLiteral("wgtQuaternion"));
    auto *quaternionRow = new QHBoxLayout(m_wgtQuaternion);
    quaternionRow->setContentsMargins(0, 0, 0, 0);
    const char *const quaternionNames[] = {"dspnQ1", "dspnQ2", "dspnQ3", "dspnQ4"};
    m_quaternion = fieldRow(quaternionRow, m_wgtQuaternion, quaternionNames,
                            {QStringLiteral("Q1"), QStringLiteral(", Q2"),
                             QStringLiteral(", Q3"), QStringLiteral(", Q4")},
                            QString());
    layout->addWidget(m_wgtQuaternion);

    m_btnManualConfirm = new QPushButton(tr("Confirm"), box);
    m_btnManualConfirm->setObjectName(QStringLiteral("btnManualConfirm"));
    layout->addLayout(leadingRow({m_btnManualConfirm}));
    return box;
}

void BaseFrameCalibrationRobotPage::init()
{
    autoUpdate(true, true, true, false);
    for (int k = 1; k <= Points; ++k) {
        // k is captured by value, so each button asks for its own point.
        connect(m_pointButtons.at(k - 1), &QPushButton::clicked, this,
                [this, k] { takePoint(k); });
    }
    connect(m_btnConfirm, &QPushButton::clicked, this,
            &BaseFrameCalibrationRobotPage::confirmPoints);
    connect(m_btnManualConfirm, &QPushButton::clicked, this,
            &BaseFrameCalibrationRobotPage::confirmManual);
    // Each radio's click runs two slots in connection order: the visibility switch, then a
    // conversion of the other form's values into the form now shown. A click on the already
    // checked button converts again.
    connect(m_rdbEuler, &QRadioButton::clicked, this,
            &BaseFrameCalibrationRobotPage::switchOrientation);
    connect(m_rdbEuler, &QRadioButton::clicked, this, [this] {
        if (m_rdbEuler->isChecked())
            convert(false);
    });
    connect(m_rdbQuaternion, &QRadioButton::clicked, this,
            &BaseFrameCalibrationRobotPage::switchOrientation);
    connect(m_rdbQuaternion, &QRadioButton::clicked, this, [this] {
        if (m_rdbQuaternion->isChecked())
            convert(true);
    });
    connect(m_btnEnable, &senk::EnableButton::enabled, this,
            &BaseFrameCalibrationRobotPage::onDynamicsSwitched);
    connectAnswers();
}

void BaseFrameCalibrationRobotPage::connectAnswers()
{
    mestra::ControllerManager *rc = controller();
    using Node = doral::ModuleObject;
    // The answer nodes are shared with other pages' requests of these names: an answer is
    // taken when its request, completing now, is the one this page is waiting for.
    connect(rc->cmdMobj(kJointPos), &Node::changed, this, [this](const QVariant &answered) {
        // An id of 0 means no point is awaited, so answers to other pages' requests of this name
        // are ignored.
        if (m_pointRequest != 0 && controller()->completingId() == m_pointRequest)
            onPosition(answered.toBool());
    });
    connect(rc->cmdMobj(kCalibrate), &Node::changed, this, [this](const QVariant &answered) {
        if (m_calibrationRequest != 0 && controller()->completingId() == m_calibrationRequest)
            onCalibrated(answered.toBool());
    });
    // Any change of the stored base frame, whether from loadFromRC or from another request of that
    // name, refills the manual fields.
    Node *baseFrame = rc->responseMobj(kGetBase)->cmobj(QStringLiteral("base_frame"));
    connect(baseFrame, &Node::changed, this, [this, baseFrame] { showFrame(baseFrame); });
    // Only success is reported; a false answer shows no message here.
    connect(rc->cmdMobj(kSetBase), &Node::changed, this, [this](const QVariant &value) {
        if (value.toBool()) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("info"),
                tr("Base frame calibrated successfully! Please close dynamic and reboot rc."));
        }
    });
    // The controller's reported state sets the switch and, through showDynamics, the first point
    // button.
    connect(rc->responseMobj(kGetDynamics)->cmobj(kDynamicsState), &Node::changed, this,
            [this](const QVariant &value) { showDynamics(value.toBool()); });
    connect(rc->cmdMobj(kSetDynamics), &Node::changed, this,
            [this](const QVariant &value) { onDynamicsResult(value.toBool()); });
    // A conversion answer fills only the form that is shown when it arrives, so an answer that
    // comes after the user switched back is dropped.
    Node *euler = rc->responseMobj(kToEuler);
    connect(euler, &Node::changed, this, [this, euler] {
        if (m_rdbEuler->isChecked())
            fillFields(m_euler, euler, EulerKeys);
    });
    Node *quaternion = rc->responseMobj(kToQuaternion);
    connect(quaternion, &Node::changed, this, [this, quaternion] {
        if (m_rdbQuaternion->isChecked())
            fillFields(m_quaternion, quaternion, QuaternionKeys);
    });
}

void BaseFrameCalibrationRobotPage::render()
{
    BaseSettingPage::render();
    // The picture is square, with a side of 400 scaled by the theme.
    const int side = mestra::ThemeManager::getSize(400);
    m_lblPixmap->setFixedSize(side, side);
    // std::exchange returns the old flag, so only the first render loads the picture; until then
    // refreshPixmap skips the file.
    if (!std::exchange(m_looked, true))
        refreshPixmap();
}

void BaseFrameCalibrationRobotPage::loadFromRC()
{
    // Both answers come back through the connections made in connectAnswers.
    controller()->request(kGetBase);
    controller()->request(kGetDynamics);
}

// The buttons' own state: a page made unavailable (user level, mode, robot state) disables
// them all with it, and keeps its step for when it is available again.
int BaseFrameCalibrationRobotPage::currentStep() const
{
    // Returns the number of point buttons enabled before the first disabled one. For example,
    // buttons 1 to 3 enabled gives 3, and none gives 0. isEnabledTo(page) ignores any disabling
    // from the page or its parents, so the count reads only the buttons' own state.
    const QWidget *page = contentWgt();
    for (int i = 0; i < Points; ++i) {
        if (!m_pointButtons.at(i)->isEnabledTo(page))
            return i;
    }
    return m_btnConfirm->isEnabledTo(page) ? Confirmable : Points;
}

void BaseFrameCalibrationRobotPage::setStep(int step)
{
    // Button k is enabled from step k on, so setStep(3) enables buttons 1 to 3, and setStep(7)
    // enables all six and Confirm.
    for (int k = 1; k <= Points; ++k)
        m_pointButtons.at(k - 1)->setEnabled(step >= k);
    m_btnConfirm->setEnabled(step >= Confirmable);
    // The picture is not changed when Confirm becomes available, so it keeps the last point's
    // image.
    if (step < Confirmable)
        refreshPixmap();
}

void BaseFrameCalibrationRobotPage::refreshPixmap()
{
    if (!m_looked)
        return;
    // The step is read back from the buttons, so after setStep(3) this loads "base_point6_3" from
    // the calibration images.
    const QString name = QStringLiteral("base_point6_%1").arg(currentStep());
    m_lblPixmap->setPixmap(QPixmap(mestra::ManagerHelper::getQrcPath(
        QStringLiteral("images"), QStringLiteral(".jpg"), QStringLiteral("calibration"), name,
        QString())));
}

bool BaseFrameCalibrationRobotPage::hasPendingRequest() const
{
    return m_pointRequest != 0 || m_calibrationRequest != 0;
}

void BaseFrameCalibrationRobotPage::takePoint(int point)
{
    // The id is read just after the request, because lastRequestId names the request made last.
    controller()->request(QStringLiteral("motion"), QStringLiteral("move.get_joint_pos"),
                          QJsonObject());
    // A point asked before and not answered yet is no longer waited for.
    m_pendingPoint = point;
    m_pointRequest = controller()->lastRequestId();
    armGuard(m_pointRequest);
}

void BaseFrameCalibrationRobotPage::onPosition(bool answered)
{
    // The point is taken before the pending state is cleared. A failed answer clears the wait but
    // leaves the step and the stored points unchanged.
    const int point = m_pendingPoint;
    m_pointRequest = 0;
    m_pendingPoint = -1;
    if (!answered)
        return;
    // Taking point k again replaces its earlier joint position.
    m_points.insert(point, controller()->responseMobj(kJointPos)->exportToJson(true));
    // Retaking a point never moves the step back. For example, point 2 answered at step 4 gives
    // qMax(3, 4) = 4, and point 6 gives 7.
    setStep(point == Points ? Confirmable : qMax(point + 1, currentStep()));
}

void BaseFrameCalibrationRobotPage::confirmPoints()
{
    // Nothing is sent while a point or a calibration answer is awaited.
    if (hasPendingRequest())
        return;
    QJsonArray points;
    // Points never taken go out as null in their place in the array.
    for (int k = 1; k <= Points; ++k)
        points.append(m_points.value(k, QJsonValue::Null));
    // The frame of the project's default tool: no tool bears the empty name.
    KNHelper *helper = KNHelper::instance();
    const QJsonObject calibration{
        {QStringLiteral("coordination_type"), QStringLiteral("base")},
        {QStringLiteral("point_num"), Points},
        {QStringLiteral("tip_vec"), QJsonObject{{QStringLiteral("x"), m_dspnAx->value()},
                                                {QStringLiteral("y"), m_dspnAy->value()},
                                                {QStringLiteral("z"), m_dspnAz->value()}}},
        {QStringLiteral("pos_vec"), points},
        {QStringLiteral("tool_frame"), helper ? helper->toolFrame(QString()) : QJsonObject()},
    };
    // The same id bookkeeping as for points: the answer is matched by id in connectAnswers.
    controller()->request(QStringLiteral("robot"), QStringLiteral("calibrate.frame"),
                          calibration);
    m_calibrationRequest = controller()->lastRequestId();
    armGuard(m_calibrationRequest);
}

// Each request has its own guard, which gives up on that request only.
void BaseFrameCalibrationRobotPage::armGuard(qint64 request)
{
    // An id of 0 means no request was made, so no timer is started.
    if (request == 0)
        return;
    QTimer::singleShot(GuardMs, this, [this, request] { onGuard(request); });
}

void BaseFrameCalibrationRobotPage::onGuard(qint64 request)
{
    // An answered request has already reset its id to 0, so a late timer matches nothing. A
    // calibration that times out restarts the sequence at step 1, while a point that times out
    // only stops being awaited.
    if (request == m_calibrationRequest) {
        m_calibrationRequest = 0;
        setStep(1);
    }
    if (request == m_pointRequest) {
        m_pointRequest = 0;
        m_pendingPoint = -1;
    }
}

void BaseFrameCalibrationRobotPage::onCalibrated(bool answered)
{
    m_calibrationRequest = 0;
    if (!answered)
        return;
    // The fields this answer carried: the nodes keep those of earlier answers.
    const QJsonObject answer = controller()->lastResponseData(kCalibrate);
    // A frame and an error may each come in the same answer, and either may be missing; each is
    // handled on its own.
    if (answer.contains(QStringLiteral("frame"))) {
        showFrame(controller()->responseMobj(kCalibrate)->cmobj(QStringLiteral("frame")));
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                        tr("Base frame calibrated successfully!"));
    }
    if (answer.contains(QStringLiteral("calibrate_error")))
        onCalibrateError(answer.value(QStringLiteral("calibrate_error")).toVariant());
}

void BaseFrameCalibrationRobotPage::onCalibrateError(const QVariant &value)
{
    const QVariantList error = value.toList();
    // Missing entries count as 0; for example, [0.1] is shown as (x: 0.1, y: 0, z: 0).
    const auto item = [&error](int i) { return i < error.size() ? error.at(i).toDouble() : 0.0; };
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                    tr("Calibrate error: (x: %1, y: %2, z: %3).")
                                        .arg(item(0))
                                        .arg(item(1))
                                        .arg(item(2)));
}

void BaseFrameCalibrationRobotPage::showFrame(doral::ModuleObject *frame)
{
    // All three forms are filled, including the hidden one, so switching the orientation shows the
    // same frame.
    fillFields(m_position, frame->cmobj(QStringLiteral("pos")), PositionKeys);
    doral::ModuleObject *orientation = frame->cmobj(QStringLiteral("ori"));
    fillFields(m_euler, orientation->cmobj(QStringLiteral("euler")), EulerKeys);
    fillFields(m_quaternion, orientation->cmobj(QStringLiteral("quaternion")), QuaternionKeys);
}

void BaseFrameCalibrationRobotPage::switchOrientation()
{
    m_wgtEuler->setVisible(m_rdbEuler->isChecked());
    m_wgtQuaternion->setVisible(!m_rdbEuler->isChecked());
}

void BaseFrameCalibrationRobotPage::convert(bool toQuaternion)
{
    // A conversion to a quaternion sends the Euler fields, and a conversion to Euler sends the
    // quaternion fields.
    const QString name = toQuaternion ? kToQuaternion : kToEuler;
    const QJsonObject data = toQuaternion ? fieldObject(m_euler, EulerKeys)
                                          : fieldObject(m_quaternion, QuaternionKeys);
    doral::ModuleObject *request = controller()->requestMobj(name);
    // The values are set on the request node by key before the request by name; the answer arrives
    // through the connections at the end of connectAnswers.
    for (auto it = data.begin(); it != data.end(); ++it)
        request->set(this, it.key(), it.value().toDouble());
    controller()->request(name);
}

void BaseFrameCalibrationRobotPage::confirmManual()
{
    QJsonObject euler;
    QJsonObject quaternion;
    // The typed orientation goes out with its conversion by the controller, so that both
    // forms describe the same frame.
    if (m_rdbEuler->isChecked()) {
        euler = fieldObject(m_euler, EulerKeys);
        // execRequest returns the answer node directly, and an empty node counts as a failed
        // conversion.
        doral::ModuleObject *answer = controller()->execRequest(
            QStringLiteral("robot"), QStringLiteral("frame.get_quaternion"), euler);
        if (!answer->isEmptyMobj())
            quaternion = nodeObject(answer, QuaternionKeys);
    } else {
        quaternion = fieldObject(m_quaternion, QuaternionKeys);
        doral::ModuleObject *answer = controller()->execRequest(
            QStringLiteral("robot"), QStringLiteral("frame.get_rpy"), quaternion);
        if (!answer->isEmptyMobj())
            euler = nodeObject(answer, EulerKeys);
    }
    // Without the conversion the frame would go out with zero angles or a zero quaternion.
    if (euler.isEmpty() || quaternion.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Base frame conversion failed, nothing was sent."));
        return;
    }
    // The pose is written by dotted paths into the base_frame node of the set request, and then
    // the request is sent by name.
    doral::ModuleObject *frame =
        controller()->requestMobj(kSetBase)->cmobj(QStringLiteral("base_frame"));
    const QJsonObject position = fieldObject(m_position, PositionKeys);
    for (auto it = position.begin(); it != position.end(); ++it)
        frame->set(this, QStringLiteral("pos.") + it.key(), it.value().toDouble());
    for (auto it = euler.begin(); it != euler.end(); ++it)
        frame->set(this, QStringLiteral("ori.euler.") + it.key(), it.value().toDouble());
    for (auto it = quaternion.begin(); it != quaternion.end(); ++it)
        frame->set(this, QStringLiteral("ori.quaternion.") + it.key(), it.value().toDouble());
    // The result is reported by the connection made in connectAnswers, and only on success.
    controller()->request(kSetBase);
}

void BaseFrameCalibrationRobotPage::onDynamicsSwitched(bool on)
{
    // From the first taken point on, the dynamics stay off until the sequence restarts.
    if (on && m_pointButtons.at(1)->isEnabled()) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("info"),
            tr("Base frame is being calibrated! Please turn on dynamics after calibration."));
        // The switch is put back to off, and no request is sent to the controller.
        m_btnEnable->setIsEnabled(false, false);
        return;
    }
    controller()->requestMobj(kSetDynamics)->set(this, kDynamicsState, on);
    controller()->request(kSetDynamics);
}

void BaseFrameCalibrationRobotPage::onDynamicsResult(bool accepted)
{
    if (!accepted) {
        // A rejected change flips the switch back from the state it shows now.
        m_btnEnable->setIsEnabled(!m_btnEnable->getIsEnabled(), false);
        return;
    }
    // On acceptance the requested state is read back from the request node. Dynamics on disables
    // the first point button, and dynamics off enables it.
    const bool requested =
        controller()->requestMobj(kSetDynamics)->cmobj(kDynamicsState)->getBool(false);
    m_pointButtons.at(0)->setEnabled(!requested);
}

void BaseFrameCalibrationRobotPage::showDynamics(bool on)
{
    // The same gating as an accepted change, but driven by the state the controller reports.
    m_btnEnable->setIsEnabled(on, false);
    m_pointButtons.at(0)->setEnabled(!on);
}

} // namespace plova
