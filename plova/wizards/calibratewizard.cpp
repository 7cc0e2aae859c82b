/*
 * Guides the operator through teaching a tool, work object or user frame point by point, then asks
 * the controller to compute the frame. A chain of states p1 to pN then "confirm", plus a separate
 * "waiting" state, is registered with the StateManager and decides which button is enabled. Each
 * point button requests the current joint position, and its answer is copied into that point's
 * slot of the request's pos_vec before the chain moves on. Confirm fills and sends the calibration
 * request; if the operator accepts the answer, it is copied into the record's frame. m_pending
 * names the one outstanding command, and m_returnState remembers the state that Waiting was
 * entered from.
 */
#include "calibratewizard.h"

#include "project/baseguidepage.h"
#include "robot/settingform.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/thememanager.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString JointCommand = QStringLiteral("motion.move.get_joint_pos");
const QString CalibrateCommand = QStringLiteral("robot.calibrate.frame");
// Waiting stands outside the chain p1..pN, confirm. While the wizard is in it, every button is
// off, and onStateChanged keeps the state it left.
const QString Waiting = QStringLiteral("waiting");
const QString Confirm = QStringLiteral("confirm");
const QString PosVec = QStringLiteral("pos_vec");
// The number of point buttons built. refreshInfo hides those beyond 3 or 4, and a method with more
// points than this would have no button for its later points.
constexpr int MaxPoints = 6;

doral::StateManager *states()
{
    return doral::StateManager::instance();
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

doral::ModuleObject *calibrationRequest()
{
    return controller()->requestMobj(CalibrateCommand);
}

// The number after the state name's first character ("p4" gives 4), 0 when there is none.
int pointOf(const QString &stateName)
{
    // "confirm" and "waiting" give 0, so callers read 0 as "not a point state". "p10" gives 10.
    bool ok = false;
    const int point = stateName.mid(1).toInt(&ok);
    return ok ? point : 0;
}

// The rows of the system user frames, then the project's.
QVector<doral::ModuleObject *> userFrames()
{
    // A frame's index in this joined list is the number sent as related_frame, so system frames
    // are counted first: with two system frames, the first project frame is number 2.
    QVector<doral::ModuleObject *> frames =
        doral::m(QStringLiteral("plova.project.user_frame.system_list"))->cmobjs();
    frames += doral::m(QStringLiteral("plova.project.user_frame._list"))->cmobjs();
    return frames;
}

bool isNumber(const QVariant &value)
{
    // Only integer and double types count, so a string that holds digits is still looked up as a
    // uuid.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

CalibrateWizard::CalibrateWizard(doral::ModuleObject *record, BaseGuidePage *owner,
                                 QWidget *parent)
    : BaseWizard(owner, parent)
    , m_record(record)
{
    buildForm();
    // Records other than tools are always taught with three points, and that method is written
    // into the record. A tool keeps its own method.
    if (kind() != QLatin1String("tool") && method() != 3)
        m_record->set(this, QStringLiteral("method"), 3);
    const int points = method();

    // Room for one joint position per point; the points fill it in.
    doral::ModuleObject *posVec = calibrationRequest()->cmobj(PosVec);
    // The request node is shared, so joint positions left from an earlier run are cleared before
    // empty slots 0 to points-1 are inserted.
    posVec->clear(this, true, false);
    for (int i = 0; i < points; ++i)
        posVec->insert(this, doral::mIndex(i));

    // For method 3, for example, the chain is p1, p2, p3, confirm.
    QStringList chain;
    for (int i = 1; i <= points; ++i)
        chain.append(QStringLiteral("p%1").arg(i));
    chain.append(Confirm);
    states()->regist(this, chain, true, doral::StateManager::LinkBoth);
    states()->regist(this, Waiting);

    for (QPushButton *button : qAsConst(m_pointButtons))
        connect(button, &QPushButton::clicked, this, &CalibrateWizard::confirmPoint);
    connect(m_btnConfirm, &QPushButton::clicked, this, &CalibrateWizard::requestCalibration);
    // The command nodes belong to the controller manager; the m_pending check keeps this wizard
    // from acting on changes it did not request.
    connect(controller()->cmdMobj(JointCommand), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) {
                if (m_pending == JointCommand)
                    onJointsDone(value.toBool());
            });
    connect(controller()->cmdMobj(CalibrateCommand), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) {
                if (m_pending == CalibrateCommand)
                    onCalibrationDone(value.toBool());
            });
    connect(states()->watcher(this), &doral::StateWatcher::changed, this,
            &CalibrateWizard::onStateChanged);
    refreshInfo();
    refreshPixmap();
    refreshState();
}

CalibrateWizard::~CalibrateWizard()
{
    // Pairs with the two regist calls in the constructor.
    states()->cancel(this);
}

void CalibrateWizard::buildForm()
{
    setObjectName(QStringLiteral("CalibrateWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *group = new QGroupBox(tr("Calibration Operation Diagram"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    m_lblPixmap = new QLabel(group);
    m_lblPixmap->setObjectName(QStringLiteral("lblPixmap"));
    m_lblPixmap->setScaledContents(true);
    groupLayout->addWidget(m_lblPixmap);
    top->addWidget(group, 7);
    auto *notes = new QVBoxLayout;
    auto *lblNote = new QLabel(tr("<b>Operation Info</b>"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setTextFormat(Qt::RichText);
    m_lblInfo = new QLabel(tr("No Method"), this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notes->addWidget(lblNote);
    notes->addWidget(m_lblInfo, 1);
    top->addLayout(notes, 3);
    layout->addLayout(top);
    // The note below the diagram where the page is too narrow for both in a row.
    stackWhenNarrow(top, 12);

    auto *points = new QHBoxLayout;
    for (int i = 1; i <= MaxPoints; ++i) {
        auto *button = new QPushButton(tr("Confirm Point %1").arg(i), this);
        button->setObjectName(QStringLiteral("btnCP%1").arg(i));
        button->setProperty("func", QStringLiteral("operation"));
        addWhole(points, button);
        m_pointButtons.append(button);
    }
    points->addStretch(1);
    layout->addLayout(points);
    // Whole, the buttons may be wider together than a page beside the side panel at a large
    // font: one below the other then, rather than the step's own bar pushed out of view.
    stackWhenNarrow(points);

    auto *confirm = new QHBoxLayout;
    m_btnConfirm = new QPushButton(tr("Confirm"), this);
    m_btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    confirm->addWidget(m_btnConfirm);
    confirm->addStretch(1);
    layout->addLayout(confirm);
    layout->addStretch(1);
}

QString CalibrateWizard::kind() const
{
    return m_record->pmobj()->name();
}

int CalibrateWizard::method() const
{
    // The number of points to teach; callers compare it with 3, 4 and 6.
    return m_record->cmobj(QStringLiteral("method"))->getInt(3);
}

QString CalibrateWizard::currentStateName() const
{
    // current takes a non-const owner, hence the cast; the state is only read.
    return states()->current(const_cast<CalibrateWizard *>(this))->name();
}

int CalibrateWizard::currentPoint() const
{
    const int point = pointOf(currentStateName());
    // Outside the point states, the last point stands in. In confirm with method 4 the fourth
    // picture stays shown, and previous() sees 4 rather than 1, so it steps back to p4 instead of
    // asking to cancel.
    return point > 0 ? point : method();
}

void CalibrateWizard::changeTo(const QString &name)
{
    states()->change(this, name);
}

void CalibrateWizard::changeTo(doral::StateObject *state)
{
    states()->change(this, state);
}

void CalibrateWizard::render()
{
    const int side = mestra::ThemeManager::getSize(400);
    m_lblPixmap->setFixedSize(side, side);
}

bool CalibrateWizard::next()
{
    // Once a result has been stored, Next leaves without asking.
    if (m_record->cmobj(QStringLiteral("calibrated"))->getBool())
        return true;
    return mestra::ManagerHelper::showMsg(
               QStringLiteral("warning"),
               tr("Calibration is not yet finished, do you want to skip this progress?"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

bool CalibrateWizard::previous()
{
    if (currentStateName() == Waiting) {
        // The outstanding request still ends (and keeps the buttons off until then), but
        // its answer no longer moves the wizard.
        if (m_returnState)
            changeTo(m_returnState);
        return false;
    }
    // Only at the first point does the answer to the cancel question pass up; the other branches
    // handle the step inside the wizard and return false.
    if (currentPoint() == 1)
        return cancel();
    states()->toPrevious(this);
    return false;
}

bool CalibrateWizard::cancel()
{
    return mestra::ManagerHelper::askOk(QStringLiteral("q"),
                                        tr("Are you sure to cancel calibration?"));
}

void CalibrateWizard::confirmPoint()
{
    // Ignores repeated clicks, so only one joint request is outstanding at a time.
    if (currentStateName() == Waiting || !m_pending.isEmpty())
        return;
    // Set before the request is sent, so an answer that arrives during request() is still matched.
    m_pending = JointCommand;
    controller()->request(JointCommand);
    changeTo(Waiting);
}

void CalibrateWizard::onJointsDone(bool ok)
{
    m_pending.clear();
    // If Previous has already left Waiting, the answer only re-enables buttons and the joint
    // position is dropped.
    if (currentStateName() != Waiting || !m_returnState) {
        refreshState();
        return;
    }
    doral::StateObject *from = m_returnState;
    if (!ok) {
        // A failed read returns to the same point, so the operator can retry it.
        changeTo(from);
        return;
    }
    // For example, m_returnState p2 writes slot mIndex(1).
    const int point = pointOf(from->name());
    doral::ModuleObject *posVec = calibrationRequest()->cmobj(PosVec);
    const QString entry = doral::mIndex(point - 1);
    // Missing slots are added up to the point: with two entries and point 4, indices 2 and 3 are
    // inserted.
    if (!posVec->hasCmobj(entry)) {
        while (posVec->size() < point)
            posVec->insert(this, doral::mIndex(posVec->size()));
    }
    posVec->cmobj(entry)->copyFrom(this, controller()->responseMobj(JointCommand), true, false);
    // From the last point this enters confirm; from p3 with method 3, for example.
    changeTo(from->nextState());
}

bool CalibrateWizard::relatedFrameNumber(int *number)
{
    // The record's related_frame is either a number or a uuid; only a uuid is looked up.
    const QVariant related = m_record->cmobj(QStringLiteral("related_frame"))->get();
    // Older records name the frame by its number: the controller knows it so.
    if (isNumber(related)) {
        *number = related.toInt();
        return true;
    }
    const QString uuid = related.toString();
    const QVector<doral::ModuleObject *> frames = userFrames();
    // The first frame whose uuid matches gives the number.
    for (int i = 0; i < frames.size(); ++i) {
        if (frames.at(i)->cmobj(QStringLiteral("uuid"))->getString() == uuid) {
            *number = i;
            return true;
        }
    }
    // With no match nothing is sent, because requestCalibration returns on false.
    mestra::ManagerHelper::throwLog(
        this, QStringLiteral("error"),
        tr("The related user frame of %1 does not exist")
            .arg(m_record->cmobj(QStringLiteral("name"))->getString()));
    return false;
}

void CalibrateWizard::requestCalibration()
{
    if (currentStateName() == Waiting || !m_pending.isEmpty())
        return;
    const QString recordKind = kind();
    const int points = method();
    doral::ModuleObject *request = calibrationRequest();
    // Only records that have a related_frame field send one.
    if (m_record->hasCmobj(QStringLiteral("related_frame"))) {
        int number = 0;
        if (!relatedFrameNumber(&number))
            return;
        request->set(this, QStringLiteral("related_frame"), number);
    }
    // The record kind is sent as it is, except that user_frame becomes user_wobj.
    request->set(this, QStringLiteral("coordination_type"),
                 recordKind == QLatin1String("user_frame") ? QStringLiteral("user_wobj")
                                                           : recordKind);
    // A user frame has no holder: it is never held by the robot.
    request->set(this, QStringLiteral("rob_hold"),
                 m_record->cmobj(QStringLiteral("robhold"))->getBool(false));
    request->set(this, QStringLiteral("point_num"), points);
    doral::ModuleObject *posVec = request->cmobj(PosVec);
    // Slots beyond point_num are trimmed, so pos_vec holds exactly as many joint positions as the
    // points announced.
    while (posVec->size() > points)
        posVec->remove(this, doral::mIndex(posVec->size() - 1));
    m_pending = CalibrateCommand;
    controller()->request(CalibrateCommand);
    changeTo(Waiting);
}

void CalibrateWizard::onCalibrationDone(bool ok)
{
    m_pending.clear();
    // If Previous has already left Waiting, the result is dropped and the record is not changed.
    if (currentStateName() != Waiting) {
        refreshState();
        return;
    }
    if (ok)
        takeResult();
    // Refused or not, the operator teaches the points again.
    changeTo(QStringLiteral("p1"));
}

// Only what this answer carried counts: the answer node keeps the fields of earlier
// answers, so a frame found there may be an old one.
void CalibrateWizard::takeResult()
{
    // Checked against this answer's own data, not against the response node, which may still hold
    // an older frame.
    const QJsonObject answer = controller()->lastResponseData(CalibrateCommand);
    if (!answer.value(QLatin1String("frame")).isObject()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("error"),
                                        tr("Calibration failed: no frame in the answer"));
        return;
    }
    QString message = tr("Calibration success! Do you want to save the current result?");
    const QJsonValue error = answer.value(QLatin1String("calibrate_error"));
    // Up to three error values are appended with four decimals. A missing entry reads as an
    // undefined JSON value and prints as 0.
    if (error.isArray()) {
        const QJsonArray values = error.toArray();
        message += tr("Calibrate error: (%1, %2, %3)")
                       .arg(values.at(0).toDouble(), 0, 'f', 4)
                       .arg(values.at(1).toDouble(), 0, 'f', 4)
                       .arg(values.at(2).toDouble(), 0, 'f', 4);
    }
    // Declining stores nothing; onCalibrationDone still returns to p1.
    if (!mestra::ManagerHelper::askOk(QStringLiteral("info"), message)) {
        return;
    }
    doral::ModuleObject *frame =
        controller()->responseMobj(CalibrateCommand)->cmobj(QStringLiteral("frame"));
    // Three points teach a tool's orientation only, four its tool centre point only.
    QString part;
    if (kind() == QLatin1String("tool") && method() == 3)
        part = QStringLiteral("ori");
    else if (kind() == QLatin1String("tool") && method() == 4)
        part = QStringLiteral("pos");
    doral::ModuleObject *target = m_record->cmobj(QStringLiteral("frame"));
    // Every other kind and method replaces the whole frame.
    if (part.isEmpty()) {
        target->copyFrom(this, frame, true, true);
    } else {
        // Creates the missing sub-node first, so that copyFrom has a target.
        if (!target->hasCmobj(part))
            m_record->set(this, QStringLiteral("frame.") + part, QVariant());
        target->cmobj(part)->copyFrom(this, frame->cmobj(part), true, true);
    }
    m_record->set(this, QStringLiteral("calibrated"), true);
}

void CalibrateWizard::onStateChanged(doral::StateObject *left, doral::StateObject *entered)
{
    doral::QLog(doral::logColour(QLatin1Char('d')), doral::logPrefix(QLatin1Char('d')))
            .nospace()
        << left->name() << " -> " << entered->name();
    // Waiting has no picture of its own, so the diagram of the state left stays shown.
    if (entered->name() == Waiting) {
        m_returnState = left;
        refreshState();
        return;
    }
    refreshPixmap();
    refreshState();
}

void CalibrateWizard::refreshInfo()
{
    const QString textA =
        tr("Please refer to the figure on the left to perform coordinate system "
           "calibration.\n\nMove the tool to the next point and click the button to "
           "confirm.\n\nThe greater the gap in pose at each position, the more accurate the "
           "calibration results will be.");
    const QString textB =
        tr("Please refer to the calibration process shown as left.\n\nThe larger the orient "
           "difference is, the more accurate the calibration results are.\n\nPlease move tool "
           "to the next point and confirm point.");
    const QString textC =
        tr("Please refer to the calibration process shown as left.\n\nThe larger the pose "
           "difference is, the more accurate the calibration result is.\n\nPlease move tool "
           "to the nextpoint and confirm point.");
    // A tool with method 6 shows all six buttons. A tool with any other method keeps all six
    // buttons and the "No Method" text.
    int shown = MaxPoints;
    QString text;
    if (kind() == QLatin1String("tool")) {
        switch (method()) {
        case 3:
            text = textA;
            shown = 3;
            break;
        case 4:
            text = textB;
            shown = 4;
            break;
        case 6:
            text = textC;
            break;
        default:
            break;
        }
    } else {
        text = textA;
        shown = 3;
    }
    // An empty text leaves the label as it was.
    if (!text.isEmpty())
        m_lblInfo->setText(text);
    for (int i = 0; i < m_pointButtons.size(); ++i)
        m_pointButtons.at(i)->setVisible(i < shown);
}

void CalibrateWizard::refreshPixmap()
{
    const int p = currentPoint();
    const int m = method();
    const QString recordKind = kind();
    const bool held = m_record->cmobj(QStringLiteral("robhold"))->getBool(false);
    QString name;
    if (recordKind == QLatin1String("tool")) {
        if (held) {
            name = QStringLiteral("tool_%1point_%2").arg(m).arg(p);
        } else {
            // An external tool's six points show the first four pictures of the six-point
            // set, then the second and third of the three-point set.
            const int picture = p > 4 ? p - 3 : p;
            const int set = m == 3 ? 3 : (p < 5 ? 6 : 3);
            name = QStringLiteral("external_tool_%1point_%2").arg(set).arg(picture);
        }
    } else if (recordKind == QLatin1String("wobj")) {
        // A work object shows a different set of pictures depending on whether the robot holds it.
        name = held ? QStringLiteral("hand_wobj_point3_%1").arg(p)
                    : QStringLiteral("wobj_%1").arg(p);
    } else if (recordKind == QLatin1String("user_frame")) {
        name = QStringLiteral("workbench_%1").arg(p);
    } else {
        // Other kinds leave the current picture in place.
        return;
    }
    const QString path = mestra::ManagerHelper::getQrcPath(
        QStringLiteral("images"), QStringLiteral(".jpg"), QStringLiteral("calibration"), name,
        QString());
    m_lblPixmap->setPixmap(QPixmap(path));
}

void CalibrateWizard::refreshState()
{
    const QString state = currentStateName();
    // Only the button matching the current point is enabled: in p2 only the second button; in
    // confirm only Confirm; while waiting, none.
    const bool busy = !m_pending.isEmpty() || state == Waiting;
    const int point = pointOf(state);
    for (int i = 0; i < m_pointButtons.size(); ++i)
        m_pointButtons.at(i)->setEnabled(!busy && point == i + 1);
    m_btnConfirm->setEnabled(!busy && state == Confirm);
}

} // namespace plova
