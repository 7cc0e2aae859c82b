/*
 * Builds a form for typing a frame's position and orientation, fills it from the record and, on
 * Next, writes it back. Ten spin boxes hold three position values, three Euler angles and four
 * quaternion values, and a pair of radio buttons shows either the angle row or the quaternion row.
 * Switching the radio button recomputes the newly shown form from the one shown before, through
 * OrientationConversion. Next converts again and writes to the record only when every conversion
 * succeeded. The constructor's order matters: buildForm creates the widgets that load fills and
 * that connect refers to.
 */
#include "calibratemanualinputwizard.h"

#include "orientationconversion.h"
#include "project/baseguidepage.h"
#include "spinrow.h"

#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// Handed to spinRow for all ten spin boxes, so position and orientation share one range and one
// precision.
constexpr double Limit = 9999999.0;
constexpr int Decimals = 9;

// Each list runs in the same order as its spin box row: m_pos[i] reads and writes PosFields[i],
// and so on for the other two. Reordering one list without the other would swap values in the
// record.
const char *const PosFields[] = {"frame.pos.x", "frame.pos.y", "frame.pos.z"};
const char *const EulerFields[] = {"frame.ori.euler.a", "frame.ori.euler.b",
                                   "frame.ori.euler.c"};
const char *const QuaternionFields[] = {"frame.ori.quaternion.q1", "frame.ori.quaternion.q2",
                                        "frame.ori.quaternion.q3", "frame.ori.quaternion.q4"};

} // namespace

CalibrateManualInputWizard::CalibrateManualInputWizard(doral::ModuleObject *record,
                                                       BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_record(record)
{
    // Must come first, because load writes into the spin boxes and the connect below needs
    // m_rdbEuler, all of which buildForm creates.
    buildForm();
    load();
    // Connected after buildForm has already checked Euler, so that initial check runs no
    // conversion.
    connect(m_rdbEuler, &QRadioButton::toggled, this,
            &CalibrateManualInputWizard::onEulerToggled);
    // Euler is checked at start, so only the angle row is shown until the first toggle.
    m_wgtQuaternion->hide();
}

void CalibrateManualInputWizard::buildForm()
{
    setObjectName(QStringLiteral("CalibrateManualInputWizard"));
    setWindowTitle(tr("Form"));
    auto *layout = new QVBoxLayout(this);

    auto *position = new QGroupBox(tr("Position"), this);
    position->setObjectName(QStringLiteral("groupBox_2"));
    auto *positionLayout = new QVBoxLayout(position);
    static const char *const posLabels[] = {"X", "Y", "Z"};
    static const char *const posNames[] = {"dspnPosX", "dspnPosY", "dspnPosZ"};
    positionLayout->addWidget(
        spinRow(position, "wgtPos", posLabels, posNames, m_pos, Decimals, Limit));
    layout->addWidget(position);

    auto *orientation = new QGroupBox(tr("Orientation"), this);
    orientation->setObjectName(QStringLiteral("groupBox"));
    auto *orientationLayout = new QVBoxLayout(orientation);
    auto *choice = new QHBoxLayout;
    m_rdbEuler = new QRadioButton(tr("Euler"), orientation);
    m_rdbEuler->setObjectName(QStringLiteral("rdbEuler"));
    // Both buttons share the orientation box as parent, so Qt's auto-exclusivity makes them a
    // single choice.
    m_rdbEuler->setChecked(true);
    m_rdbQuaternion = new QRadioButton(tr("Quaternion"), orientation);
    m_rdbQuaternion->setObjectName(QStringLiteral("rdbQuaternion"));
    choice->addWidget(m_rdbEuler);
    choice->addWidget(m_rdbQuaternion);
    choice->addStretch(1);
    orientationLayout->addLayout(choice);
    static const char *const eulerLabels[] = {"a", "b", "c"};
    static const char *const eulerNames[] = {"dspnEulerA", "dspnEulerB", "dspnEulerC"};
    m_wgtEuler =
        spinRow(orientation, "wgtEuler", eulerLabels, eulerNames, m_euler, Decimals, Limit);
    orientationLayout->addWidget(m_wgtEuler);
    static const char *const quaternionLabels[] = {"q1", "q2", "q3", "q4"};
    static const char *const quaternionNames[] = {"dspnQuaternionQ1", "dspnQuaternionQ2",
                                                  "dspnQuaternionQ3", "dspnQuaternionQ4"};
    m_wgtQuaternion =
        spinRow(orientation, "wgtQuaternion", quaternionLabels, quaternionNames, m_quaternion,
                Decimals, Limit);
    orientationLayout->addWidget(m_wgtQuaternion);
    layout->addWidget(orientation);
    layout->addStretch(1);
}

void CalibrateManualInputWizard::load()
{
    // Both orientation forms are loaded as stored, without any conversion, so the two rows show
    // what the record holds even if the two forms disagree.
    for (int i = 0; i < 3; ++i)
        m_pos[i]->setValue(m_record->rmobj(QLatin1String(PosFields[i]))->getDouble(0.0));
    for (int i = 0; i < 3; ++i)
        m_euler[i]->setValue(m_record->rmobj(QLatin1String(EulerFields[i]))->getDouble(0.0));
    for (int i = 0; i < 4; ++i) {
        m_quaternion[i]->setValue(
            m_record->rmobj(QLatin1String(QuaternionFields[i]))->getDouble(0.0));
    }
}

void CalibrateManualInputWizard::report(const QString &level, const QString &text)
{
    mestra::ManagerHelper::throwLog(this, level, text);
}

// Reads all four quaternion boxes and writes the three angle boxes only on success. On failure it
// returns false and the angle boxes keep their values.
bool CalibrateManualInputWizard::eulerFromQuaternion()
{
    OrientationConversion::Quaternion quaternion;
    for (int i = 0; i < 4; ++i)
        quaternion[i] = m_quaternion[i]->value();
    OrientationConversion::Euler euler;
    if (!OrientationConversion::toEuler(quaternion, &euler))
        return false;
    for (int i = 0; i < 3; ++i)
        m_euler[i]->setValue(euler[i]);
    return true;
}

// The reverse of eulerFromQuaternion: the four quaternion boxes change only if toQuaternion
// succeeds.
bool CalibrateManualInputWizard::quaternionFromEuler()
{
    OrientationConversion::Euler euler;
    for (int i = 0; i < 3; ++i)
        euler[i] = m_euler[i]->value();
    OrientationConversion::Quaternion quaternion;
    if (!OrientationConversion::toQuaternion(euler, &quaternion))
        return false;
    for (int i = 0; i < 4; ++i)
        m_quaternion[i]->setValue(quaternion[i]);
    return true;
}

// Only m_rdbEuler is connected, so this runs once per switch. Choosing Quaternion gives on =
// false, and quaternionFromEuler then fills q1 to q4 from the angles still in their boxes.
void CalibrateManualInputWizard::onEulerToggled(bool on)
{
    m_wgtEuler->setVisible(on);
    m_wgtQuaternion->setVisible(!on);
    // The form just chosen is recomputed from the one shown before.
    const bool converted = on ? eulerFromQuaternion() : quaternionFromEuler();
    // A failure only warns: the rows have already switched, so the newly shown row keeps its
    // earlier values.
    if (!converted) {
        report(QStringLiteral("warning"),
               tr("The controller did not convert the orientation: the values are unchanged."));
    }
}

bool CalibrateManualInputWizard::next()
{
    // A typed quaternion goes through the angles and back, so that the record keeps the
    // unit quaternion of the angles it stores.
    const bool converted = m_rdbEuler->isChecked()
                               ? quaternionFromEuler()
                               : eulerFromQuaternion() && quaternionFromEuler();
    // Every conversion runs before the first set, so a failure leaves the record untouched.
    // Returning false keeps the step. With && a failed eulerFromQuaternion skips
    // quaternionFromEuler.
    if (!converted) {
        report(QStringLiteral("error"),
               tr("The controller did not convert the orientation: nothing was stored."));
        return false;
    }
    for (int i = 0; i < 3; ++i)
        m_record->set(this, QLatin1String(PosFields[i]), m_pos[i]->value());
    for (int i = 0; i < 3; ++i)
        m_record->set(this, QLatin1String(EulerFields[i]), m_euler[i]->value());
    for (int i = 0; i < 4; ++i)
        m_record->set(this, QLatin1String(QuaternionFields[i]), m_quaternion[i]->value());
    // Set only after all ten values have been written.
    m_record->set(this, QStringLiteral("calibrated"), true);
    return true;
}

} // namespace plova
