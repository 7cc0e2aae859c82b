/*
 * Implements the point editing step. buildForm lays out one labelled DoubleSpin per entry of the
 * Fields table, so a field's index is the same in Fields, m_spins, m_stored and m_changed. load
 * fills the spins from "_edit" with m_filling set, so that no fill counts as an edit, and keeps
 * the record's own numbers apart from them. Typed values, converted orientations and a refreshed
 * robot position collect in m_changed. next checks the name, converts a typed orientation, and
 * writeRecord then sets only changed values; a robot position request is accepted only while a
 * single-shot timer runs.
 */
#include "pointeditwizard.h"

#include "baseguidepage.h"
#include "language/knhelper.h"
#include "robot/settingform.h"
#include "wizards/orientationconversion.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <senk/doublespin.h>

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace plova {

namespace {

// Every load and write of this step goes through this record.
const QString Edit = QStringLiteral("plova.project.point._edit");
const QString PositionGroup = QStringLiteral("project.kn_program");
const QString PositionCommand = QStringLiteral("get_rob_pos");
// Group and command joined by a dot; the constructor looks up the response and command objects by
// this path.
const QString PositionRequest = QStringLiteral("project.kn_program.get_rob_pos");

// Passed to KNHelper::checkName as the limit on the name's length.
constexpr int MaxNameLength = 20;
// Label and field pairs per row of a group.
constexpr int PairsPerRow = 4;

// These values index the containers in buildForm and the titles in sectionTitle, so their order
// has to match both.
enum Section { Joints, Position, Euler, Quaternion, Conf, External };

// One value field: where it sits, and the path of its number below a part of the point
// ("cartesian" or "joint", which the robot's position answers with the same shapes).
struct Field
{
    Section section;
    const char *label;
    const char *object;
    const char *part;
    const char *path;
};

// A field's position in this table is its index throughout the step. The order within a section
// gives its order in the grid and in the lists written; for example, the Joints entries give
// "joint.inner_pos" elements #0 to #6 in that order. Counting from 0, the Euler fields are 11 to
// 13 and the quaternion fields 14 to 17.
const Field Fields[] = {
    {Joints, "J1", "dspnJ1", "joint", "inner_pos.#0"},
    {Joints, "J2", "dspnJ2", "joint", "inner_pos.#1"},
    {Joints, "J3", "dspnJ3", "joint", "inner_pos.#2"},
    {Joints, "J4", "dspnJ4", "joint", "inner_pos.#3"},
    {Joints, "J5", "dspnJ5", "joint", "inner_pos.#4"},
    {Joints, "J6", "dspnJ6", "joint", "inner_pos.#5"},
    {Joints, "J7", "dspnJ7", "joint", "inner_pos.#6"},
    {Position, "X", "dspnX", "cartesian", "pose.frame.pos.x"},
    {Position, "Y", "dspnY", "cartesian", "pose.frame.pos.y"},
    {Position, "Z", "dspnZ", "cartesian", "pose.frame.pos.z"},
    {Position, QT_TRANSLATE_NOOP("plova::PointEditWizard", "Elbow(°)"), "dspnElb", "cartesian",
     "pose.elb"},
    {Euler, "A", "dspnA", "cartesian", "pose.frame.ori.euler.a"},
    {Euler, "B", "dspnB", "cartesian", "pose.frame.ori.euler.b"},
    {Euler, "C", "dspnC", "cartesian", "pose.frame.ori.euler.c"},
    {Quaternion, "Q1", "dspnQ1", "cartesian", "pose.frame.ori.quaternion.q1"},
    {Quaternion, "Q2", "dspnQ2", "cartesian", "pose.frame.ori.quaternion.q2"},
    {Quaternion, "Q3", "dspnQ3", "cartesian", "pose.frame.ori.quaternion.q3"},
    {Quaternion, "Q4", "dspnQ4", "cartesian", "pose.frame.ori.quaternion.q4"},
    {Conf, "cf1", "dspnCf1", "cartesian", "conf.cf1"},
    {Conf, "cf2", "dspnCf2", "cartesian", "conf.cf2"},
    {Conf, "cf3", "dspnCf3", "cartesian", "conf.cf3"},
    {Conf, "cf4", "dspnCf4", "cartesian", "conf.cf4"},
    {Conf, "cf5", "dspnCf5", "cartesian", "conf.cf5"},
    {Conf, "cf6", "dspnCf6", "cartesian", "conf.cf6"},
    {Conf, "cf7", "dspnCf7", "cartesian", "conf.cf7"},
    {Conf, "cfx", "dspnCfx", "cartesian", "conf.cfx"},
    // The external axes load from the joint part and are stored in both parts.
    {External, "J1", "dspnEJ1", "joint", "extern_pos.#0"},
    {External, "J2", "dspnEJ2", "joint", "extern_pos.#1"},
    {External, "J3", "dspnEJ3", "joint", "extern_pos.#2"},
    {External, "J4", "dspnEJ4", "joint", "extern_pos.#3"},
    {External, "J5", "dspnEJ5", "joint", "extern_pos.#4"},
    {External, "J6", "dspnEJ6", "joint", "extern_pos.#5"},
};
constexpr int FieldCount = int(std::size(Fields));

// The lists of a point, written whole when one of their elements changed: a list path and
// the sections whose fields are its elements, in order.
struct ListTarget
{
    const char *path;
    Section section;
};
// External appears twice: the six external fields load only from "joint.extern_pos", but they are
// written both there and to "cartesian.external_joint".
const ListTarget Lists[] = {
    {"joint.inner_pos", Joints},
    {"cartesian.external_joint", External},
    {"joint.extern_pos", External},
};

bool isAngleForm(Section section)
{
    return section == Euler || section == Quaternion;
}

// Euler and quaternion fields get a range of ±1000000 with 6 decimals; all other fields get
// ±100000 with 11 decimals.
double limitOf(Section section)
{
    return isAngleForm(section) ? 1000000.0 : 100000.0;
}

int decimalsOf(Section section)
{
    return isAngleForm(section) ? 6 : 11;
}

// The title of the group or row a field sits in, as the form shows it.
QString sectionTitle(Section section)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "Joint(°)"),
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "Position(mm)"),
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "Euler"),
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "Quaternion"),
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "Conf"),
        QT_TRANSLATE_NOOP("plova::PointEditWizard", "External Joint(°)"),
    };
    // Indexed by section. QT_TRANSLATE_NOOP only marks the texts, so the translation happens here
    // at call time.
    return QCoreApplication::translate("plova::PointEditWizard", titles[section]);
}

QString recordPath(const Field &field)
{
    // For example, J1 gives "joint.inner_pos.#0" and A gives "cartesian.pose.frame.ori.euler.a".
    return QLatin1String(field.part) + QLatin1Char('.') + QLatin1String(field.path);
}

bool inList(const Field &field)
{
    // True only for the elements addressed as ".#n" (joints and external axes); writeRecord writes
    // these only through Lists.
    return QByteArray(field.path).contains(".#");
}

doral::ModuleObject *editNode()
{
    return doral::m(Edit);
}

} // namespace

// m_stored starts as FieldCount zeros and m_changed as FieldCount empty optionals; buildForm then
// fills m_spins in the same order.
PointEditWizard::PointEditWizard(BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_stored(FieldCount, 0.0)
    , m_changed(FieldCount)
    , m_positionTimer(new QTimer(this))
{
    buildForm();
    // buildForm checks Euler, so only the Euler fields start visible.
    m_wgtQuaternion->hide();
    m_positionTimer->setSingleShot(true);
    // A timeout means no answer arrived inside the window.
    connect(m_positionTimer, &QTimer::timeout, this, [this] { positionFailed(false); });
    // Only Euler's toggled is connected; checking Quaternion unchecks Euler, so this lambda also
    // runs with false. Without a typed orientation or without a connection, both forms stay as
    // they are.
    connect(m_rdbEuler, &QRadioButton::toggled, this, [this](bool euler) {
        m_wgtEuler->setVisible(euler);
        m_wgtQuaternion->setVisible(!euler);
        // The form shown now follows the one typed into, when the controller can say how.
        if (m_typed != Orientation::None
            && mestra::ControllerManager::instance()->isConnected()) {
            convertOrientation();
        }
    });
    connect(m_rdbJoint, &QRadioButton::toggled, this, [this](bool joint) {
        m_grbJoint->setVisible(joint);
        m_grbPos->setVisible(!joint);
        m_grbConf->setVisible(!joint);
    });
    connect(m_btnRefresh, &QPushButton::clicked, this, &PointEditWizard::requestPosition);
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    // takePosition itself drops answers that arrive outside this step's window.
    connect(rc->responseMobj(PositionRequest), &doral::ModuleObject::changed, this,
            &PointEditWizard::takePosition);
    // A false value means the controller did not take the request; positionFailed(true) reports
    // that only while the window is open.
    connect(rc->cmdMobj(PositionRequest), &doral::ModuleObject::changed, this,
            [this](const QVariant &answered) {
                if (!answered.toBool())
                    positionFailed(true);
            });
    for (int i = 0; i < FieldCount; ++i) {
        // Each lambda captures its own index, so any valueChanged names the field that sent it.
        connect(m_spins[i], QOverload<double>::of(&senk::DoubleSpin::valueChanged), this,
                [this, i] { onEdited(i); });
    }
    // load runs after the connections, so its setValue calls reach onEdited and only m_filling
    // keeps them from counting as edits.
    load();
}

PointEditWizard::~PointEditWizard() = default;

void PointEditWizard::buildForm()
{
    setObjectName(QStringLiteral("PointEditWizard"));
    auto *layout = new QVBoxLayout(this);

    auto *basic = new QGroupBox(tr("Basic Info"), this);
    auto *basicForm = new QFormLayout(basic);
    m_edtName = newNameEdit(basic);
    m_edtDescription = newDescriptionEdit(basic);
    m_btnRefresh = operationButton(QStringLiteral("btnRefresh"), tr("Refresh Pos"), basic);
    basicForm->addRow(tr("Name"), m_edtName);
    basicForm->addRow(tr("Description"), m_edtDescription);
    basicForm->addRow(QString(), leadingRow({m_btnRefresh}));
    layout->addWidget(basic);

    auto *property = new QGroupBox(tr("Property"), this);
    m_rdbCart = new QRadioButton(tr("Cart"), property);
    m_rdbCart->setObjectName(QStringLiteral("rdbCart"));
    m_rdbJoint = new QRadioButton(tr("Joint"), property);
    m_rdbJoint->setObjectName(QStringLiteral("rdbJoint"));
    auto *propertyLayout = new QHBoxLayout(property);
    propertyLayout->addWidget(m_rdbCart);
    propertyLayout->addWidget(m_rdbJoint);
    propertyLayout->addStretch(1);
    layout->addWidget(property);

    // Each group gets an empty QVBoxLayout in the step's layout; the section grids are appended
    // into it later.
    const auto group = [this, layout](const char *object, const QString &title) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(object));
        new QVBoxLayout(box);
        layout->addWidget(box);
        return box;
    };
    m_grbJoint = group("grbJoint", sectionTitle(Joints));
    m_grbPos = group("grbPos", tr("Posture"));
    m_grbConf = group("grbConf", sectionTitle(Conf));
    QGroupBox *external = group("grbExternal", sectionTitle(External));
    layout->addStretch(1);

    // m_grbPos received a QVBoxLayout from group, and the cast relies on that.
    auto *posture = static_cast<QVBoxLayout *>(m_grbPos->layout());
    auto *positionLabel = new QLabel(sectionTitle(Position), m_grbPos);
    posture->addWidget(positionLabel);
    auto *positionRow = new QWidget(m_grbPos);
    posture->addWidget(positionRow);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(new QLabel(tr("Orientation"), m_grbPos));
    m_rdbEuler = new QRadioButton(sectionTitle(Euler), m_grbPos);
    m_rdbEuler->setObjectName(QStringLiteral("rdbEuler"));
    m_rdbEuler->setChecked(true);
    m_rdbQuaternion = new QRadioButton(sectionTitle(Quaternion), m_grbPos);
    m_rdbQuaternion->setObjectName(QStringLiteral("rdbQuaternion"));
    orientation->addWidget(m_rdbEuler);
    orientation->addWidget(m_rdbQuaternion);
    orientation->addStretch(1);
    posture->addLayout(orientation);
    m_wgtEuler = new QWidget(m_grbPos);
    m_wgtEuler->setObjectName(QStringLiteral("wgtEuler"));
    posture->addWidget(m_wgtEuler);
    m_wgtQuaternion = new QWidget(m_grbPos);
    m_wgtQuaternion->setObjectName(QStringLiteral("wgtQuaternion"));
    posture->addWidget(m_wgtQuaternion);

    // Indexed by Section. positionRow has no layout, so its grid becomes its layout; the group
    // boxes have a QVBoxLayout, so their grid is appended to it.
    QWidget *containers[] = {m_grbJoint, positionRow, m_wgtEuler, m_wgtQuaternion, m_grbConf,
                             external};
    // A grid is created when the first field of its section is placed.
    QGridLayout *grids[std::size(containers)] = {};
    int placed[std::size(containers)] = {};
    for (const Field &field : Fields) {
        QWidget *container = containers[field.section];
        QGridLayout *&grid = grids[field.section];
        if (!grid) {
            grid = new QGridLayout;
            grid->setContentsMargins(0, 0, 0, 0);
            // Every grid has the same columns, so that short rows line up with long ones.
            for (int pair = 0; pair < PairsPerRow; ++pair)
                grid->setColumnStretch(2 * pair + 1, 1);
            if (auto *box = qobject_cast<QVBoxLayout *>(container->layout()))
                box->addLayout(grid);
            else
                container->setLayout(grid);
        }
        // For example, cf6 is the sixth Conf field, slot 5: row 5 / 4 = 1, column 2 × (5 % 4) = 2,
        // with its spin in column 3.
        const int slot = placed[field.section]++;
        const int row = slot / PairsPerRow;
        const int column = 2 * (slot % PairsPerRow);
        grid->addWidget(new QLabel(tr(field.label), container), row, column);
        const double limit = limitOf(field.section);
        senk::DoubleSpin *spin = numberField(QLatin1String(field.object), -limit, limit,
                                             decimalsOf(field.section), container);
        grid->addWidget(spin, row, column + 1);
        // Appended in Fields order, so m_spins[i] belongs to Fields[i].
        m_spins.append(spin);
    }
}

void PointEditWizard::load()
{
    const doral::ModuleObject *edit = editNode();
    m_edtName->setText(edit->cmobj(QStringLiteral("name"))->getString());
    m_edtDescription->setText(edit->cmobj(QStringLiteral("description"))->getString());
    // "joint" is passed as the fallback for a missing property; any other text selects Cart.
    const bool joint = edit->cmobj(QStringLiteral("property"))->getString(QStringLiteral("joint"))
                       == QLatin1String("joint");
    (joint ? m_rdbJoint : m_rdbCart)->setChecked(true);
    // Visibility is set here as well because checking Cart from the unchecked start emits no
    // toggled from m_rdbJoint, so the joint lambda would not run.
    m_grbJoint->setVisible(joint);
    m_grbPos->setVisible(!joint);
    m_grbConf->setVisible(!joint);
    // With refreshed false, these calls fill the spins only and leave m_changed empty.
    loadCartesian(edit->cmobj(QStringLiteral("cartesian")));
    loadJoint(edit->cmobj(QStringLiteral("joint")));
    // The record's own numbers are read by full path. valueOf falls back to them instead of the
    // spins' values, so an unchanged value is written back exactly.
    for (int i = 0; i < FieldCount; ++i)
        m_stored[i] = edit->rmobj(recordPath(Fields[i]))->getDouble(0.0);
    warnBeyondRange();
}

void PointEditWizard::loadCartesian(const doral::ModuleObject *cartesian, bool refreshed)
{
    loadPart(cartesian, "cartesian", refreshed);
}

void PointEditWizard::loadJoint(const doral::ModuleObject *joint, bool refreshed)
{
    loadPart(joint, "joint", refreshed);
}

void PointEditWizard::loadPart(const doral::ModuleObject *node, const char *part,
                               bool refreshed)
{
    for (int i = 0; i < FieldCount; ++i) {
        // Only the fields of this part are set; the external axes therefore load from "joint"
        // alone.
        if (qstrcmp(Fields[i].part, part) == 0)
            setField(i, node->rmobj(QLatin1String(Fields[i].path))->getDouble(0.0), refreshed);
    }
}

void PointEditWizard::setField(int index, double value, bool changed)
{
    // The flag makes onEdited ignore the valueChanged that setValue emits.
    m_filling = true;
    m_spins[index]->setValue(value);
    m_filling = false;
    // A refreshed or converted value is kept as given, not as the spin shows it.
    if (changed)
        m_changed[index] = value;
}

void PointEditWizard::onEdited(int index)
{
    if (m_filling)
        return;
    m_changed[index] = m_spins[index]->value();
    const Section section = Fields[index].section;
    // Typing in either orientation form marks that form as the newest; convertOrientation later
    // starts from it.
    if (isAngleForm(section))
        m_typed = section == Euler ? Orientation::Euler : Orientation::Quaternion;
}

double PointEditWizard::valueOf(int index) const
{
    return m_changed[index].value_or(m_stored[index]);
}

void PointEditWizard::warnBeyondRange()
{
    QStringList beyond;
    for (int i = 0; i < FieldCount; ++i) {
        const double limit = limitOf(Fields[i].section);
        // The stored numbers are checked, not the spins, which can only show values inside their
        // range.
        if (m_stored[i] < -limit || m_stored[i] > limit)
            beyond.append(sectionTitle(Fields[i].section) + QLatin1Char(' ') + tr(Fields[i].label));
    }
    if (!beyond.isEmpty()) {
        report(QStringLiteral("warning"),
               tr("These stored values lie beyond what their fields can show and are kept "
                  "unless you change them: %1")
                   .arg(beyond.join(QStringLiteral(", "))));
    }
}

void PointEditWizard::report(const QString &level, const QString &text)
{
    mestra::ManagerHelper::throwLog(this, level, text);
}

// The form typed into last is sent to the controller, which gives the other one; the
// converted fields count as changed. False (nothing changed) without its answer.
bool PointEditWizard::convertOrientation()
{
    // For typed Euler, from holds indices 11 to 13 (A, B, C) and to holds 14 to 17 (Q1 to Q4); a
    // typed quaternion swaps the two.
    QVector<int> from;
    QVector<int> to;
    for (int i = 0; i < FieldCount; ++i) {
        const Section section = Fields[i].section;
        if (!isAngleForm(section))
            continue;
        ((section == Euler) == (m_typed == Orientation::Euler) ? from : to).append(i);
    }
    QPointer<PointEditWizard> self(this);
    // Receives the converted numbers in the order of to.
    QVector<double> result(to.size());
    bool converted = false;
    if (m_typed == Orientation::Euler) {
        OrientationConversion::Quaternion quaternion;
        converted = OrientationConversion::toQuaternion(
            {valueOf(from[0]), valueOf(from[1]), valueOf(from[2])}, &quaternion);
        std::copy(quaternion.begin(), quaternion.end(), result.begin());
    } else {
        OrientationConversion::Euler euler;
        converted = OrientationConversion::toEuler(
            {valueOf(from[0]), valueOf(from[1]), valueOf(from[2]), valueOf(from[3])}, &euler);
        std::copy(euler.begin(), euler.end(), result.begin());
    }
    // The wait lets the event loop turn: the page may have closed the step meanwhile.
    if (!self || !converted)
        return false;
    // The converted form is marked changed, so writeRecord stores it.
    for (int i = 0; i < to.size(); ++i)
        setField(to[i], result[i], true);
    // The typed form is marked changed in full, even fields not touched, so both forms are written
    // together.
    for (int i : qAsConst(from))
        m_changed[i] = valueOf(i);
    // No further conversion runs until the operator types into an orientation field again.
    m_typed = Orientation::None;
    return true;
}

bool PointEditWizard::next()
{
    doral::ModuleObject *edit = editNode();
    const QString name = m_edtName->text();
    // The name is checked only when it differs from the record's, so Next with the unchanged name
    // skips the check.
    if (name != edit->cmobj(QStringLiteral("name"))->getString()) {
        KNHelper *helper = KNHelper::instance();
        // -1 is passed as the fallback for a missing id; in that case no own record is given to
        // checkName.
        const int id = edit->cmobj(QStringLiteral("id"))->getInt(-1);
        // The point's own old name is no clash: a change of letter case is a rename.
        const doral::ModuleObject *own =
            id < 0 ? nullptr
                   : doral::m(QStringLiteral("plova.project.point._list"))
                         ->cmobj(doral::mIndex(id));
        // Without a KNHelper instance, the name passes unchecked.
        if (helper && !helper->checkName(name, tr("point"), MaxNameLength, true, own))
            return false;
    }
    // The conversion runs before anything is written, so a failed one leaves the record untouched.
    if (m_typed != Orientation::None) {
        QPointer<PointEditWizard> self(this);
        const bool converted = convertOrientation();
        // The step was destroyed during the wait, so no member may be touched.
        if (!self)
            return false;
        if (!converted) {
            report(QStringLiteral("error"),
                   tr("The controller did not convert the orientation, so the Euler angles "
                      "and the quaternion would disagree: nothing was stored."));
            return false;
        }
    }
    setNextStep(QStringLiteral("finish"));
    writeRecord();
    return true;
}

void PointEditWizard::writeRecord()
{
    doral::ModuleObject *edit = editNode();
    edit->set(this, QStringLiteral("name"), m_edtName->text());
    edit->set(this, QStringLiteral("description"), m_edtDescription->text());
    edit->set(this, QStringLiteral("property"),
              m_rdbJoint->isChecked() ? QStringLiteral("joint") : QStringLiteral("cart"));
    for (int i = 0; i < FieldCount; ++i) {
        // Fields that are not list elements are set one by one, only when changed.
        if (m_changed[i] && !inList(Fields[i]))
            edit->set(this, recordPath(Fields[i]), *m_changed[i]);
    }
    // A list is written whole, from the changed and the stored numbers, so that a record
    // with a short list still gets every element.
    for (const ListTarget &list : Lists) {
        QVariantList values;
        bool changed = false;
        for (int i = 0; i < FieldCount; ++i) {
            if (Fields[i].section != list.section)
                continue;
            // One changed element makes the whole list written; the other elements take their
            // stored numbers. For example, changing only J3 writes all seven "joint.inner_pos"
            // values.
            changed = changed || m_changed[i].has_value();
            values.append(valueOf(i));
        }
        if (changed)
            edit->set(this, QLatin1String(list.path), values);
    }
}

bool PointEditWizard::previous()
{
    setPreviousStep(QStringLiteral("idle"));
    return true;
}

void PointEditWizard::requestPosition()
{
    // While a request's window is open, further clicks do nothing.
    if (m_positionTimer->isActive())
        return;
    mestra::ControllerManager *rc = mestra::ControllerManager::instance();
    if (!rc->isConnected()) {
        report(QStringLiteral("warning"),
               tr("The controller is not connected: the robot position was not read."));
        return;
    }
    // The position is asked in the frames the robot works in now.
    const QJsonObject data{
        {QStringLiteral("tool"), doral::m(QStringLiteral("plova.body.tool"))->getString()},
        {QStringLiteral("wobj"), doral::m(QStringLiteral("plova.body.wobj"))->getString()}};
    // A failed request gets the same message as a missing connection.
    if (!rc->request(PositionGroup, PositionCommand, data)) {
        report(QStringLiteral("warning"),
               tr("The controller is not connected: the robot position was not read."));
        return;
    }
    // The window is PositionWindowMs (500 ms); its timeout reports the failure.
    m_positionTimer->start(PositionWindowMs);
}

void PointEditWizard::takePosition()
{
    // Only the answer to this step's request, inside its window.
    if (!m_positionTimer->isActive())
        return;
    m_positionTimer->stop();
    const doral::ModuleObject *answer =
        mestra::ControllerManager::instance()->responseMobj(PositionRequest);
    // With refreshed true, every loaded cartesian and joint field is marked changed, so Next
    // stores the whole position.
    loadCartesian(answer->cmobj(QStringLiteral("cartesian")), true);
    loadJoint(answer->cmobj(QStringLiteral("joint")), true);
    // Both orientation forms came from the robot and agree.
    m_typed = Orientation::None;
}

void PointEditWizard::positionFailed(bool answered)
{
    // A refusal arriving after the window closed is ignored; a timeout only fires while the window
    // is open.
    if (answered && !m_positionTimer->isActive())
        return;
    m_positionTimer->stop();
    report(QStringLiteral("warning"),
           answered ? tr("The controller could not give the robot position: the fields are "
                         "unchanged.")
                    : tr("The controller did not give the robot position in time: the fields "
                         "are unchanged."));
}

} // namespace plova
