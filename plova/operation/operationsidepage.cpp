/*
 * Builds the side page that runs the project's checked tasks and jogs the arm axis by axis. The
 * constructor lays out the back, run, stop and forward buttons above an empty jog grid. init wires
 * those buttons, adds one jog row per joint of "mestra.r.joint", and relabels the rows whenever
 * the jog space changes. Robot-state changes enable or disable Run and Stop, and
 * updateAvailability gates the jog grid and the step buttons by login level and state. Every
 * program request goes through sendWithTasks, which fills in the checked tasks before the request
 * is sent.
 */
#include "operationsidepage.h"

#include "frame/touchbutton.h"
#include "language/knhelper.h"
#include "robot/robot.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/widgethelpers.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

const QString OperationSidePage::RunRequest = QStringLiteral("project.kn_task.run");
const QString OperationSidePage::StopRequest = QStringLiteral("project.kn_task.stop");
const QString OperationSidePage::BackRequest = QStringLiteral("project.kn_task.back");
const QString OperationSidePage::ForwardRequest = QStringLiteral("project.kn_task.forward");

namespace {

const QString StatePath = QStringLiteral("mestra.r.state");
// The jog-space value whose chooser entry is "Joint Space", the last of values 0 to 5.
const int JointSpace = 5;

QPushButton *programButton(QWidget *parent, const char *objectName, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setProperty("bkg", QStringLiteral("no"));
    mestra::setThemeIcon(button, QStringLiteral("project"), QLatin1String(icon));
    return button;
}

QString robotState()
{
    // A robot state of "idle" is passed as the default to getString.
    return doral::m(StatePath)->getString(QStringLiteral("idle"));
}

} // namespace

OperationSidePage::OperationSidePage(QWidget *parentWidget, QObject *parent)
    : BaseSidePage(QStringLiteral("move_operation"), parentWidget, parent)
{
    QWidget *content = contentWgt();
    auto *layout = new QVBoxLayout(content);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // Only the top margin is kept, so the buttons and the jog grid reach the page's sides and
    // bottom.
    layout->setContentsMargins(0, layout->contentsMargins().top(), 0, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_btnRunPrevious = programButton(content, "btnRunPrevious", "exec_previous");
    m_btnRun = programButton(content, "btnRun", "exec_start");
    m_btnStop = programButton(content, "btnStop", "exec_pause");
    m_btnRunNext = programButton(content, "btnRunNext", "exec_next");
    m_btnRun->setProperty("feature", QStringLiteral("big"));
    m_btnStop->setProperty("feature", QStringLiteral("big"));
    buttons->addStretch();
    for (QPushButton *button : {m_btnRunPrevious, m_btnRun, m_btnStop, m_btnRunNext})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_wgtJogBtns = new QWidget(content);
    m_wgtJogBtns->setObjectName(QStringLiteral("wgtJogBtns"));
    m_wgtJogBtns->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_jogLayout = new QGridLayout(m_wgtJogBtns);
    m_jogLayout->setContentsMargins(18, 0, 18, 0);
    // Stretch 2:1:2 gives each jog button twice the width of the axis label between them.
    m_jogLayout->setColumnStretch(0, 2);
    m_jogLayout->setColumnStretch(1, 1);
    m_jogLayout->setColumnStretch(2, 2);
    layout->addWidget(m_wgtJogBtns);

    setTitle(tr("Operation Panel"));
}

void OperationSidePage::init()
{
    autoUpdate(true, true, true, false);
    // The axis count is read once, so rows are built only here; a later change in the joint list
    // adds or removes no rows.
    m_axisCount = doral::m(QStringLiteral("mestra.r.joint"))->size();

    connect(m_btnRunPrevious, &QPushButton::clicked, this, [this] { step(BackRequest); });
    connect(m_btnRunNext, &QPushButton::clicked, this, [this] { step(ForwardRequest); });
    connect(m_btnRun, &QPushButton::clicked, this, &OperationSidePage::run);
    connect(m_btnStop, &QPushButton::clicked, this, &OperationSidePage::stop);
    connect(doral::m(StatePath), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { followState(value.toString()); });

    for (int row = 0; row < m_axisCount; ++row)
        addAxisRow(row);
    connect(doral::m(QStringLiteral("plova.sidemove.jog.space")), &doral::ModuleObject::changed,
            this, [this](const QVariant &value) { relabel(value.toInt()); });
}

void OperationSidePage::addAxisRow(int row)
{
    auto *minus = new TouchButton(m_wgtJogBtns);
    minus->setObjectName(QStringLiteral("btnMinus"));
    // The axis label is 1-based: row 0 is labelled "J1".
    auto *label = new QLabel(tr("J%1").arg(row + 1), m_wgtJogBtns);
    label->setAlignment(Qt::AlignCenter);
    auto *plus = new TouchButton(m_wgtJogBtns);
    plus->setObjectName(QStringLiteral("btnPlus"));
    m_jogLayout->addWidget(minus, row, 0);
    m_jogLayout->addWidget(label, row, 1);
    m_jogLayout->addWidget(plus, row, 2);
    m_labels.append(label);

    // jog makes one request closure per direction. It sends the 0-based row as "index" and true
    // for plus as "direction".
    const auto jog = [row](bool plus) {
        return [row, plus] {
            mestra::ControllerManager::instance()->request(
                QStringLiteral("motion"), QStringLiteral("jog.start"),
                QJsonObject{{QStringLiteral("index"), row}, {QStringLiteral("direction"), plus}});
        };
    };
    bindHold(minus, QStringLiteral("jog_minus"), QStringLiteral("jog_minus_pressed"), jog(false));
    bindHold(plus, QStringLiteral("jog_plus"), QStringLiteral("jog_plus_pressed"), jog(true));
}

// Joint space names the joints; every other space moves the three positions, the three
// angles and the elbow of the seven-axis arm. Rows past those seven keep their joint name.
void OperationSidePage::relabel(int space)
{
    const QStringList cartesian{tr("X"), tr("Y"), tr("Z"), tr("A"), tr("B"), tr("C"), tr("Elb")};
    for (int k = 0; k < m_labels.size(); ++k) {
        // With space 0, row 2 reads "Z" and row 7 reads "J8"; with space 5 every row reads as a
        // joint.
        const bool joint = space == JointSpace || k >= cartesian.size();
        m_labels.at(k)->setText(joint ? tr("J%1").arg(k + 1) : cartesian.at(k));
    }
}

void OperationSidePage::followState(const QString &state)
{
    // Run and Stop are enabled together, and only in these three states; any other state disables
    // both.
    const bool en = state == QLatin1String("idle") || state == QLatin1String("program_running")
                    || state == QLatin1String("collabration_state");
    m_btnRun->setEnabled(en);
    m_btnStop->setEnabled(en);
}

void OperationSidePage::updateAvailability()
{
    m_wgtJogBtns->setEnabled(holdAvailable());
    const int level = doral::m(QStringLiteral("mestra.r.level"))->getInt();
    // Level 0 enables the step buttons whatever the state. Level 1 always disables them, and level
    // 2 or higher enables them only while the robot is idle.
    const bool steps = level == 0 || (level >= 2 && robotState() == QLatin1String("idle"));
    m_btnRunPrevious->setEnabled(steps);
    m_btnRunNext->setEnabled(steps);
}

void OperationSidePage::run()
{
    // The soft limit is checked before the state, so the error is reported even when the robot is
    // busy.
    if (!Robot::softLimitOn()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Please enable soft limit!"));
        return;
    }
    if (robotState() != QLatin1String("idle"))
        return;
    KNHelper *helper = KNHelper::instance();
    // A missing helper or a failed precompile ends the run here without a request.
    if (!helper || !helper->precompile(true))
        return;
    sendWithTasks(RunRequest);
}

// A running program can always be stopped from here: the soft limit gates starting only.
void OperationSidePage::stop()
{
    if (robotState() == QLatin1String("idle"))
        return;
    sendWithTasks(StopRequest);
}

void OperationSidePage::step(const QString &requestName)
{
    // Stepping is refused in auto mode only; unlike run, this does not check the soft limit or the
    // robot state.
    if (doral::m(QStringLiteral("mestra.r.mode"))->getString() == QLatin1String("auto")) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Auto mode disables operation!"));
        return;
    }
    KNHelper *helper = KNHelper::instance();
    if (!helper || !helper->precompile(true))
        return;
    sendWithTasks(requestName);
}

void OperationSidePage::sendWithTasks(const QString &requestName)
{
    // The checked tasks are filled in before the request goes out; without a helper the request is
    // still sent.
    if (KNHelper *helper = KNHelper::instance())
        helper->fillCheckedTasks(requestName);
    mestra::ControllerManager::instance()->request(requestName);
}

} // namespace plova
