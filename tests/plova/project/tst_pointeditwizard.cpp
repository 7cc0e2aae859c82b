// The point step: what it loads, the name rules of Next, that Next writes only what changed
// (stored numbers beyond a field's range or finer than it survive), the orientation that the
// controller converts before anything is stored, and the robot's position asked from rcsim
// for the body's tool and work object within its window.

#include "controllerfixture.h"
#include "iorecords.h"
#include "pointrecords.h"

#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "project/pointeditwizard.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <mestra/controllermanager.h>
#include <senk/doublespin.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

using plova::BaseGuidePage;
using plova::PointEditWizard;

using iorecords::node;
using pointrecords::numbers;
using pointrecords::point;

namespace {

// The record the step edits; open() fills it and the tests read back what Next wrote.
const QString Edit = QStringLiteral("plova.project.point._edit");
// The command that asks the controller for the robot's position; the refresh tests count it and
// wait on its objects.
const QString Position = QStringLiteral("project.kn_program.get_rob_pos");

// Reads one number under the edited record by dotted path.
double stored(const QString &path)
{
    // A default far from any test value makes a missing entry fail its comparison instead of
    // passing as 0.
    return doral::m(Edit)->rmobj(path)->getDouble(-12345.0);
}

} // namespace

class TestPointEditWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each _data slot feeds the test slot of the same name, one run per row.
    void opensWithTheStoredProperty_data();
    void opensWithTheStoredProperty();
    void nextChecksOnlyAChangedName_data();
    void nextChecksOnlyAChangedName();
    void nextWritesTheFormAndLinksFinish();
    void untouchedValuesKeepTheirStoredNumbers();
    void textsThatAreNoFiniteNumbersGiveNoValue_data();
    void textsThatAreNoFiniteNumbersGiveNoValue();
    void typedOrientationIsConvertedBeforeStoring_data();
    void typedOrientationIsConvertedBeforeStoring();
    void orientationWithoutConversionStoresNothing();
    void choosingTheOtherFormShowsTheTypedOneConverted();
    void refreshAsksForTheBodysFramesAndFillsTheFields();
    void twoClicksInTheWindowSendOneRequest();
    void positionThatCannotComeLeavesTheFields_data();
    void positionThatCannotComeLeavesTheFields();

private:
    // The step on a record: "_edit" filled, the page in "add" (id -1) or "edit".
    void open(const QJsonObject &record, int id = 0);
    // Finds a child of the current step by object name; a number field unless another type is
    // given, and null if no such child exists.
    template <typename T = senk::DoubleSpin>
    T *field(const char *name) const
    {
        return m_wizard->findChild<T *>(QLatin1String(name));
    }
    // Types text into a value field as a person would.
    void type(const char *name, const QString &text)
    {
        senk::DoubleSpin *spin = field(name);
        // Selecting all first makes the typed text replace the old value instead of adding to it.
        spin->selectAll();
        // Real key presses, so the field's validator and edit signals run as they would for a
        // person.
        QTest::keyClicks(spin, text);
    }
    QJsonObject editRecord() const
    {
        return doral::m(Edit)->exportToJson().toObject();
    }

    // Created once in initTestCase and kept for the whole run.
    std::unique_ptr<KNHelper> m_helper;
    // The page's parent; cleanup deletes the page before resetting the window.
    std::unique_ptr<QWidget> m_window;
    BaseGuidePage *m_page = nullptr;
    // Parented to the page's step area in open(), so cleanup only forgets the pointer.
    PointEditWizard *m_wizard = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestPointEditWizard::initTestCase()
{
    // A conversion that does not come ends the wait soon.
    fixture::prepareSettings(QJsonObject{{"rc_timeout", 600}});
    m_helper.reset(new KNHelper);
}

void TestPointEditWizard::init()
{
    // The body's tool and work object, which the position request is expected to send.
    node("plova.body.tool")->set(this, QStringLiteral("tool1"));
    node("plova.body.wobj")->set(this, QStringLiteral("wobj2"));
    // "pick" is the existing point that the name checks compare against.
    node("plova.project.point._list")->importFromJson(this, QJsonArray{point("pick", "joint")});
    m_window.reset(new QWidget);
    m_page = new BaseGuidePage(QStringLiteral("point"), QStringLiteral("Point"), m_window.get(),
                               m_window.get());
    m_sim = fixture::startSimulator(this);
    QVERIFY(m_sim);
    QVERIFY(fixture::connectTo(m_sim));
}

void TestPointEditWizard::cleanup()
{
    fixture::disconnect();
    delete m_sim;
    m_sim = nullptr;
    m_wizard = nullptr;
    delete m_page;
    m_page = nullptr;
    m_window.reset();
    // Removes the whole point branch, the list and the edited record included, so nothing carries
    // into the next test.
    doral::m(QStringLiteral("plova.project"))->remove(this, QStringLiteral("point"));
}

void TestPointEditWizard::open(const QJsonObject &record, int id)
{
    // The test's record plus its id: -1 opens the page in "add", any other id in "edit".
    QJsonObject edit = record;
    edit.insert(QStringLiteral("id"), id);
    // Emptied first, so a second open in one test keeps no keys of the first record.
    node(Edit)->clear(this, true, true);
    node(Edit)->importFromJson(this, edit);
    m_page->changeState(id < 0 ? QStringLiteral("add") : QStringLiteral("edit"));
    m_wizard = new PointEditWizard(m_page, m_page->stepArea());
    m_page->showWizard(m_wizard);
}

void TestPointEditWizard::opensWithTheStoredProperty_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("joint");
    // Only the exact text "joint" or a missing property opens on the joint form; other spellings,
    // letter case included, open on the Cartesian one.
    QTest::newRow("joint") << "joint" << true;
    QTest::newRow("cart") << "cart" << false;
    QTest::newRow("neither") << "tool" << false;
    QTest::newRow("letter case") << "Joint" << false;
    QTest::newRow("missing") << "" << true;
}

void TestPointEditWizard::opensWithTheStoredProperty()
{
    QFETCH(QString, property);
    QFETCH(bool, joint);
    QJsonObject record = point("p1", property);
    // The empty row stands for a record without the key, so the key is removed rather than stored
    // empty.
    if (property.isEmpty())
        record.remove(QStringLiteral("property"));
    open(record);
    QCOMPARE(field<QRadioButton>("rdbJoint")->isChecked(), joint);
    QCOMPARE(field<QRadioButton>("rdbCart")->isChecked(), !joint);
    QCOMPARE(field<QWidget>("grbJoint")->isHidden(), !joint);
    QCOMPARE(field<QWidget>("grbPos")->isHidden(), joint);
    QCOMPARE(field<QWidget>("grbConf")->isHidden(), joint);
    // The external-axes group shows on both forms.
    QVERIFY(!field<QWidget>("grbExternal")->isHidden());
    // The other choice shows the other groups.
    field<QRadioButton>(joint ? "rdbCart" : "rdbJoint")->setChecked(true);
    QCOMPARE(field<QWidget>("grbJoint")->isHidden(), joint);
    QCOMPARE(field<QWidget>("grbPos")->isHidden(), !joint);
}

void TestPointEditWizard::nextChecksOnlyAChangedName_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // A keyword stored under a point (an older project) is not checked while unchanged.
    QTest::newRow("unchanged keyword") << "MoveJ" << 0 << "MoveJ" << true;
    QTest::newRow("own name in other case") << "pick" << 0 << "Pick" << true;
    // "PICK" clashes with the listed "pick", so names are compared without letter case; a new
    // point may not take it.
    QTest::newRow("another point's name") << "p1" << -1 << "PICK" << false;
    QTest::newRow("bracketed index") << "p1" << -1 << "p[1]" << false;
    QTest::newRow("leading digit") << "p1" << -1 << "1p" << false;
    QTest::newRow("leading blank") << "p1" << -1 << " p2" << false;
    // Twenty characters is the longest name accepted; the next row, with one more, is refused.
    QTest::newRow("20 characters") << "p1" << -1 << QString(20, QLatin1Char('a')) << true;
    QTest::newRow("21 characters") << "p1" << -1 << QString(21, QLatin1Char('a')) << false;
}

void TestPointEditWizard::nextChecksOnlyAChangedName()
{
    QFETCH(QString, storedName);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    open(point(storedName, "joint"), id);
    auto *edit = field<QLineEdit>("edtName");
    edit->setText(name);
    // What the validator lets through reaches the rules.
    QCOMPARE(edit->text(), name);
    fixture::LogCapture log;
    // Next returns false on a refused name, logs one error and leaves the stored name; on success
    // the typed name is written.
    QCOMPARE(m_wizard->next(), accepted);
    QCOMPARE(log.titles(QStringLiteral("error")).size(), accepted ? 0 : 1);
    QCOMPARE(doral::m(Edit)->cmobj(QStringLiteral("name"))->getString(),
             accepted ? name : storedName);
}

void TestPointEditWizard::nextWritesTheFormAndLinksFinish()
{
    // A new point, id -1, switched to the Cartesian form before values are typed.
    open(point("p1", "joint"), -1);
    field<QLineEdit>("edtName")->setText(QStringLiteral("approach"));
    field<QLineEdit>("edtDescription")->setText(QStringLiteral("above the part"));
    field<QRadioButton>("rdbCart")->setChecked(true);
    type("dspnX", QStringLiteral("400"));
    type("dspnZ", QStringLiteral("300.5"));
    type("dspnElb", QStringLiteral("10"));
    type("dspnCf2", QStringLiteral("1"));
    // EJ3 is the third external axis, so typing 5 gives [0, 0, 5, 0, 0, 0] in both records below.
    type("dspnEJ3", QStringLiteral("5"));
    QVERIFY(m_wizard->next());
    QCOMPARE(editRecord().value("name").toString(), QStringLiteral("approach"));
    QCOMPARE(editRecord().value("description").toString(), QStringLiteral("above the part"));
    QCOMPARE(editRecord().value("property").toString(), QStringLiteral("cart"));
    QCOMPARE(stored("cartesian.pose.frame.pos.x"), 400.0);
    QCOMPARE(stored("cartesian.pose.frame.pos.z"), 300.5);
    QCOMPARE(stored("cartesian.pose.elb"), 10.0);
    QCOMPARE(stored("cartesian.conf.cf2"), 1.0);
    // The external axes go to both parts alike.
    const QJsonArray axes = numbers({0, 0, 5, 0, 0, 0});
    QCOMPARE(editRecord().value("cartesian").toObject().value("external_joint").toArray(), axes);
    QCOMPARE(editRecord().value("joint").toObject().value("extern_pos").toArray(), axes);
    // Untyped orientation: no conversion asked.
    QCOMPARE(m_sim->requestCount(QStringLiteral("robot.frame.get_quaternion")), 0);
    // Next keeps the id of a new point at -1.
    QCOMPARE(editRecord().value("id").toInt(), -1);
    auto *states = doral::StateManager::instance();
    // After Next the page's current state links forward to "finish", and after Previous back to
    // "idle".
    QCOMPARE(states->current(m_page)->nextState()->name(), QStringLiteral("finish"));
    QVERIFY(m_wizard->previous());
    QCOMPARE(states->current(m_page)->previousState()->name(), QStringLiteral("idle"));
}

void TestPointEditWizard::untouchedValuesKeepTheirStoredNumbers()
{
    QJsonObject record = point("p1", "joint");
    QJsonObject joint = record.value("joint").toObject();
    // 250000 lies beyond J1's range and 0.123456789012345 is finer than a field shows; the extern
    // list has one value where six fields read it.
    joint.insert("inner_pos", numbers({250000, 0, 0, 0, 0, 0, 0.123456789012345}));
    // A short list from an older file.
    joint.insert("extern_pos", numbers({-7e6}));
    record.insert("joint", joint);
    fixture::LogCapture log;
    open(record);
    // The fields show what they can, and the step says which numbers they cannot.
    QCOMPARE(field("dspnJ1")->value(), 100000.0);
    QCOMPARE(field("dspnEJ1")->value(), -100000.0);
    QCOMPARE(field("dspnEJ2")->value(), 0.0);
    const QStringList warnings = log.titles(QStringLiteral("warning"));
    QCOMPARE(warnings.size(), 1);
    // One warning names the two clamped fields; the finer J7 value is not among them.
    QVERIFY(warnings.first().endsWith(": Joint(\u00b0) J1, External Joint(\u00b0) J1"));

    QVERIFY(m_wizard->next());
    // Nothing was typed, so the stored lists come back exactly, short list and fine digits
    // included.
    QCOMPARE(editRecord().value("joint").toObject(), joint);
    QCOMPARE(editRecord().value("cartesian"), record.value("cartesian"));

    // One typed joint: the list is written whole, the others as stored.
    open(record);
    type("dspnJ2", QStringLiteral("90"));
    QVERIFY(m_wizard->next());
    // Typing one joint writes the whole inner list: 90 in the second place and the rest as stored,
    // not as the fields show them.
    QCOMPARE(editRecord().value("joint").toObject().value("inner_pos").toArray(),
             numbers({250000, 90, 0, 0, 0, 0, 0.123456789012345}));
    // The external list was not touched, so it keeps its single stored value.
    QCOMPARE(editRecord().value("joint").toObject().value("extern_pos").toArray(),
             numbers({-7e6}));
}

void TestPointEditWizard::textsThatAreNoFiniteNumbersGiveNoValue_data()
{
    QTest::addColumn<bool>("stored"); // else pasted into the field
    QTest::addColumn<QString>("text");
    // Five texts, each tried as stored and as pasted, give ten rows; "1e999" is beyond a double's
    // range.
    for (const char *text : {"nan", "NaN", "inf", "-inf", "1e999"}) {
        QTest::newRow(qPrintable(QStringLiteral("stored %1").arg(text))) << true << text;
        QTest::newRow(qPrintable(QStringLiteral("pasted %1").arg(text))) << false << text;
    }
}

// A damaged record or a pasted text must not become a field's bound, stored and built into
// the program: the stored text reads as any other non-number (0), the pasted one is refused.
void TestPointEditWizard::textsThatAreNoFiniteNumbersGiveNoValue()
{
    QFETCH(bool, stored);
    QFETCH(QString, text);
    QJsonObject record = point("p1", "joint");
    QJsonObject joint = record.value("joint").toObject();
    QJsonArray inner = numbers({0, 0, 0, 0, 0, 0, 0});
    if (stored)
        inner[0] = text;
    joint.insert("inner_pos", inner);
    record.insert("joint", joint);
    open(record);
    if (!stored) {
        // The line edit inside the spin box; inserting into it acts like a paste rather than key
        // presses.
        auto *edit = field("dspnJ1")->findChild<QLineEdit *>();
        edit->selectAll();
        edit->insert(text);
    }
    // Typing another joint makes Next write the inner list whole, so the first joint's value must
    // come out as 0.
    type("dspnJ2", QStringLiteral("90"));
    QVERIFY(m_wizard->next());
    QCOMPARE(field("dspnJ1")->value(), 0.0);
    QCOMPARE(editRecord().value("joint").toObject().value("inner_pos").toArray(),
             numbers({0, 90, 0, 0, 0, 0, 0}));
}

void TestPointEditWizard::typedOrientationIsConvertedBeforeStoring_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("command");
    // Each row's typed list holds field names and texts in pairs, with the conversion command that
    // form's values need.
    QTest::newRow("euler") << "rdbEuler" << QStringList{"dspnA", "90"}
                           << "robot.frame.get_quaternion";
    QTest::newRow("quaternion")
        << "rdbQuaternion" << QStringList{"dspnQ1", "0.70710678", "dspnQ2", "0.70710678"}
        << "robot.frame.get_rpy";
}

void TestPointEditWizard::typedOrientationIsConvertedBeforeStoring()
{
    QFETCH(QString, form);
    QFETCH(QStringList, typed);
    QFETCH(QString, command);
    open(point("p1", "cart"));
    field<QRadioButton>(form.toLatin1().constData())->setChecked(true);
    // Steps by two over the name and text pairs.
    for (int i = 0; i < typed.size(); i += 2)
        type(typed[i].toLatin1().constData(), typed[i + 1]);
    QVERIFY(m_wizard->next());
    // Next asked the controller once for the form that was not typed.
    QCOMPARE(m_sim->requestCount(command), 1);
    // Both forms stored describe the one orientation, as the controller computes it.
    const QJsonArray q = rcsim::quaternionOf(stored("cartesian.pose.frame.ori.euler.a"),
                                             stored("cartesian.pose.frame.ori.euler.b"),
                                             stored("cartesian.pose.frame.ori.euler.c"));
    const char *const names[] = {"q1", "q2", "q3", "q4"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(qAbs(stored(QStringLiteral("cartesian.pose.frame.ori.quaternion.") + names[i])
                     - q.at(i).toDouble())
                < 1e-6);
    }
    // Either a or c may carry the 90 degrees, so the test does not fix which one the answer uses.
    QVERIFY(qAbs(stored("cartesian.pose.frame.ori.euler.a") - 90.0) < 1e-4
            || qAbs(stored("cartesian.pose.frame.ori.euler.c") - 90.0) < 1e-4);
}

void TestPointEditWizard::orientationWithoutConversionStoresNothing()
{
    open(point("p1", "cart"));
    const QJsonObject before = editRecord();
    // The simulator leaves this conversion unanswered; with rc_timeout set to 600 in initTestCase
    // the wait ends soon.
    m_sim->setDropped(QStringLiteral("robot.frame.get_quaternion"));
    type("dspnB", QStringLiteral("30"));
    type("dspnX", QStringLiteral("12"));
    fixture::LogCapture log;
    QVERIFY(!m_wizard->next());
    QCOMPARE(log.titles(QStringLiteral("error")).size(), 1);
    // The typed X was not written either: a refused Next leaves the record as it was.
    QCOMPARE(editRecord(), before);
    // Once the controller answers, the same Next goes through.
    m_sim->clearOverrides();
    // Same fields, same Next: once the conversion is answered, the values are written.
    QVERIFY(m_wizard->next());
    QCOMPARE(stored("cartesian.pose.frame.ori.euler.b"), 30.0);
    // The quaternion is checked too, so B is not stored alone.
    QVERIFY(stored("cartesian.pose.frame.ori.quaternion.q1") < 0.99);
}

void TestPointEditWizard::choosingTheOtherFormShowsTheTypedOneConverted()
{
    open(point("p1", "cart"));
    type("dspnA", QStringLiteral("90"));
    // Switching form converts the typed Euler angles at once.
    field<QRadioButton>("rdbQuaternion")->setChecked(true);
    QVERIFY(!field<QWidget>("wgtQuaternion")->isHidden());
    QVERIFY(field<QWidget>("wgtEuler")->isHidden());
    const QJsonArray q = rcsim::quaternionOf(90, 0, 0);
    // The field shows the converted value rounded to six decimals, for example 0.70710678 shows as
    // 0.707107.
    QCOMPARE(field("dspnQ1")->value(), std::round(q.at(0).toDouble() * 1e6) / 1e6);
    QCOMPARE(field("dspnQ4")->value(), std::round(q.at(3).toDouble() * 1e6) / 1e6);
    // Converted once: Next stores without asking again.
    QVERIFY(m_wizard->next());
    QCOMPARE(m_sim->requestCount(QStringLiteral("robot.frame.get_quaternion")), 1);
    // The stored value keeps full precision, not the rounded text in the field.
    QCOMPARE(stored("cartesian.pose.frame.ori.quaternion.q4"), q.at(3).toDouble());
}

void TestPointEditWizard::refreshAsksForTheBodysFramesAndFillsTheFields()
{
    // Seven joint values, so each field can be matched to its own number.
    m_sim->model()->setJoints({10, 20, 30, 40, 50, 60, 70});
    m_sim->model()->setCartesian(0, 412.25);
    // A turn about z alone, in place of the joints' own orientation.
    for (int i = 3; i < 6; ++i)
        m_sim->model()->setCartesian(i, i == 3 ? 90 : 0);
    open(point("p1", "cart"));
    field<QLineEdit>("edtDescription")->setText(QStringLiteral("kept"));
    // Waits on the response object, which changes when the controller's answer arrives.
    QSignalSpy answered(mestra::ControllerManager::instance()->responseMobj(Position),
                        &doral::ModuleObject::changed);
    field<QPushButton>("btnRefresh")->click();
    QVERIFY(answered.wait());
    const QVector<rcsim::ReceivedRequest> log = m_sim->requestLog();
    QCOMPARE(log.last().cmd, Position);
    // The request carries the body's tool and work object set in init.
    QCOMPARE(log.last().data, (QJsonObject{{"tool", "tool1"}, {"wobj", "wobj2"}}));
    QCOMPARE(field("dspnJ7")->value(), 70.0);
    QCOMPARE(field("dspnX")->value(), 412.25);
    QCOMPARE(field("dspnA")->value(), 90.0);
    // The answer's external axes are null: they read 0.
    QCOMPARE(field("dspnEJ1")->value(), 0.0);
    // Refresh fills the values only; the chosen form and the description stay as they were.
    QVERIFY(field<QRadioButton>("rdbCart")->isChecked());
    QCOMPARE(field<QLineEdit>("edtDescription")->text(), QStringLiteral("kept"));

    QVERIFY(m_wizard->next());
    // The position's own orientation: no conversion.
    QCOMPARE(m_sim->requestCount(QStringLiteral("robot.frame.get_quaternion")), 0);
    // The joints are stored exactly as they came from the model.
    QCOMPARE(editRecord().value("joint").toObject().value("inner_pos").toArray(),
             numbers({10, 20, 30, 40, 50, 60, 70}));
    const QJsonArray q = rcsim::quaternionOf(90, 0, 0);
    QCOMPARE(stored("cartesian.pose.frame.ori.quaternion.q1"), q.at(0).toDouble());
    QCOMPARE(stored("cartesian.pose.frame.ori.quaternion.q4"), q.at(3).toDouble());
}

void TestPointEditWizard::twoClicksInTheWindowSendOneRequest()
{
    open(point("p1", "joint"));
    QSignalSpy answered(mestra::ControllerManager::instance()->responseMobj(Position),
                        &doral::ModuleObject::changed);
    // The second click comes while the first request is still open and sends nothing more.
    field<QPushButton>("btnRefresh")->click();
    field<QPushButton>("btnRefresh")->click();
    QVERIFY(answered.wait());
    QCOMPARE(m_sim->requestCount(Position), 1);
    // Answered, the button asks again.
    field<QPushButton>("btnRefresh")->click();
    QVERIFY(answered.wait());
    QCOMPARE(m_sim->requestCount(Position), 2);
}

void TestPointEditWizard::positionThatCannotComeLeavesTheFields_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("requests");
    // Offline sends nothing; an error code or an answer later than the window each cost one
    // request that fills nothing.
    QTest::newRow("offline") << "offline" << 0;
    QTest::newRow("error code") << "error" << 1;
    QTest::newRow("answer after the window") << "late" << 1;
}

void TestPointEditWizard::positionThatCannotComeLeavesTheFields()
{
    QFETCH(QString, how);
    QFETCH(int, requests);
    // The model holds joints, so a J1 still at 0 shows nothing from an answer reached the fields.
    m_sim->model()->setJoints({10, 20, 30, 40, 50, 60, 70});
    if (how == QLatin1String("offline"))
        fixture::disconnect();
    if (how == QLatin1String("error"))
        m_sim->setErrorCode(Position, 20000);
    if (how == QLatin1String("late"))
        m_sim->setDelay(Position, PointEditWizard::PositionWindowMs + 300);
    open(point("p1", "joint"));
    fixture::LogCapture log;
    auto *cmd = mestra::ControllerManager::instance()->cmdMobj(Position);
    // The spy watches the command object here, the response object in the tests above.
    QSignalSpy completed(cmd, &doral::ModuleObject::changed);
    field<QPushButton>("btnRefresh")->click();
    // Offline sends no request, so there is nothing to wait for.
    if (requests > 0)
        QVERIFY(completed.wait());
    QCOMPARE(m_sim->requestCount(Position), requests);
    QCOMPARE(field("dspnJ1")->value(), 0.0);
    // The step says why once (beside the manager's own sentence for a refusal).
    QStringList said = log.titles(QStringLiteral("warning")).filter(QStringLiteral("robot position"));
    // The negative lookahead drops titles that contain the refusal sentence and keeps the step's
    // own.
    said = said.filter(QRegularExpression(QStringLiteral("^(?!.*refused by the controller)")));
    QCOMPARE(said.size(), 1);
    // Next still goes through, storing the zeros the fields kept.
    QVERIFY(m_wizard->next());
    QCOMPARE(editRecord().value("joint").toObject().value("inner_pos").toArray(),
             numbers({0, 0, 0, 0, 0, 0, 0}));
}

QTEST_MAIN(TestPointEditWizard)
#include "tst_pointeditwizard.moc"
