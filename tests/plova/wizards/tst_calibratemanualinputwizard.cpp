// The typed frame step against rcsim's conversions: what the form shows, the Euler angles
// and quaternion that reach the record for typed angles and a typed quaternion, and a
// record left alone when the controller gives no conversion.

#include "wizardfixture.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"
#include "wizards/calibratemanualinputwizard.h"

#include <senk/doublespin.h>

#include <QJsonArray>
#include <QRadioButton>
#include <QtTest>

#include <cmath>

using plova::CalibrateManualInputWizard;
using namespace wizardfixture;

namespace {

// Tests the typed frame step by opening CalibrateManualInputWizard on a tool record made by
// editRecord. Each test sets the spin boxes found by object name, switches between the Euler and
// quaternion forms with the radio buttons, calls next() and reads what reached
// plova.project.tool._edit. init builds a connected Session and a Page before every test, and
// cleanup drops both. Expected rotations come from rcsim::quaternionOf and are compared with
// sameRotation, because q and -q are the same rotation.
const char *const QuaternionBoxes[] = {"dspnQuaternionQ1", "dspnQuaternionQ2",
                                       "dspnQuaternionQ3", "dspnQuaternionQ4"};
// In a, b, c order, so index i matches typed[i] in the angle test and the arguments of
// rcsim::quaternionOf.
const char *const EulerBoxes[] = {"dspnEulerA", "dspnEulerB", "dspnEulerC"};

// The same rotation: unit quaternions equal up to their sign.
bool sameRotation(const QJsonArray &p, const QJsonArray &q)
{
    // The dot product of two unit quaternions is +1 or -1 exactly when they are the same rotation.
    // For example, (1,0,0,0) against (-1,0,0,0) gives a dot of -1, whose absolute value is 1, so
    // it passes. Both arrays need at least four entries.
    double dot = 0;
    for (int i = 0; i < 4; ++i)
        dot += p.at(i).toDouble() * q.at(i).toDouble();
    return std::abs(std::abs(dot) - 1.0) < 1e-6;
}

} // namespace

class TestCalibrateManualInputWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheRecordsFrameAsAngles();
    void typedAnglesReachTheRecordWithTheirQuaternion_data();
    void typedAnglesReachTheRecordWithTheirQuaternion();
    void typedQuaternionIsStoredAsAUnitRotation();
    void withoutConversionNothingIsStored_data();
    void withoutConversionNothingIsStored();

private:
    void open(const QJsonObject &record = {});
    senk::DoubleSpin *box(const char *name) const
    {
        return m_wizard->findChild<senk::DoubleSpin *>(QLatin1String(name));
    }
    QJsonArray recordQuaternion() const
    {
        QJsonArray q;
        // Reads q1 to q4 in the same order as QuaternionBoxes, so the array compares index by
        // index with what the form shows.
        for (const char *name : {"q1", "q2", "q3", "q4"}) {
            q.append(node(QStringLiteral("plova.project.tool._edit.frame.ori.quaternion.")
                          + QLatin1String(name))
                         ->getDouble());
        }
        return q;
    }

    std::unique_ptr<Page> m_page;
    std::unique_ptr<Session> m_session;
    Questions *m_questions = nullptr;
    CalibrateManualInputWizard *m_wizard = nullptr;
    rcsim::Simulator *m_sim = nullptr;
};

void TestCalibrateManualInputWizard::initTestCase()
{
    prepare();
}

void TestCalibrateManualInputWizard::init()
{
    m_session.reset(new Session);
    m_questions = &m_session->questions;
    m_sim = m_session->sim;
    m_page.reset(new Page(QStringLiteral("input_calibration")));
    QVERIFY(m_session->connect());
}

void TestCalibrateManualInputWizard::cleanup()
{
    m_wizard = nullptr;
    m_page.reset();
    m_session.reset();
    m_questions = nullptr;
    m_sim = nullptr;
}

void TestCalibrateManualInputWizard::open(const QJsonObject &record)
{
    // Keys of record replace the defaults one at a time, so open({{"calibrated", true}}) would
    // change only that key. The default frame is position 5, 6, 7, Euler angles 10, 20, 30 and
    // quaternion 0.5 on every part.
    QJsonObject full{{"name", "t"}, {"calibrated", false},
                     {"frame", frame(5, 6, 7, 10, 20, 30, {0.5, 0.5, 0.5, 0.5})}};
    for (auto it = record.begin(); it != record.end(); ++it)
        full.insert(it.key(), it.value());
    m_wizard = new CalibrateManualInputWizard(editRecord("tool", full), m_page->page,
                                              m_page->page->stepArea());
    m_page->page->showWizard(m_wizard);
}

void TestCalibrateManualInputWizard::opensWithTheRecordsFrameAsAngles()
{
    open();
    // Y is the second position value (6), C the third angle (30) and Q3 the third quaternion part
    // (0.5) of the default frame that open() sets.
    QCOMPARE(box("dspnPosY")->value(), 6.0);
    QCOMPARE(box("dspnEulerC")->value(), 30.0);
    QCOMPARE(box("dspnQuaternionQ3")->value(), 0.5);
    QVERIFY(m_wizard->findChild<QWidget *>("wgtEuler")->isVisible());
    QVERIFY(!m_wizard->findChild<QWidget *>("wgtQuaternion")->isVisible());
    QCOMPARE(box("dspnPosX")->decimals(), 9);
    QCOMPARE(box("dspnPosX")->maximum(), 9999999.0);
}

void TestCalibrateManualInputWizard::typedAnglesReachTheRecordWithTheirQuaternion_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    // The rows cover zero, a general case, one close to b = 90, and b exactly +90 and -90. At ±90
    // more than one angle triple gives the same rotation, so the test compares rotations and not
    // the angles themselves.
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
    QTest::newRow("10 20 30") << 10.0 << 20.0 << 30.0;
    QTest::newRow("-170 89.9 45") << -170.0 << 89.9 << 45.0;
    QTest::newRow("b +90") << 30.0 << 90.0 << 10.0;
    QTest::newRow("b -90") << 30.0 << -90.0 << 10.0;
}

void TestCalibrateManualInputWizard::typedAnglesReachTheRecordWithTheirQuaternion()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    open();
    const double typed[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        box(EulerBoxes[i])->setValue(typed[i]);
    const QJsonArray expected = rcsim::quaternionOf(a, b, c);

    // Through the quaternion form and back: the same rotation.
    m_wizard->findChild<QRadioButton *>("rdbQuaternion")->setChecked(true);
    QJsonArray shown;
    for (const char *name : QuaternionBoxes)
        shown.append(box(name)->value());
    QVERIFY(sameRotation(shown, expected));
    // At b = ±90 the angles shown after the round trip may differ from the typed ones, so they are
    // turned into a quaternion before the comparison.
    m_wizard->findChild<QRadioButton *>("rdbEuler")->setChecked(true);
    const QJsonArray back = rcsim::quaternionOf(box("dspnEulerA")->value(),
                                                box("dspnEulerB")->value(),
                                                box("dspnEulerC")->value());
    QVERIFY(sameRotation(back, expected));

    // Position z stays at 7 from the default frame: only the orientation was typed.
    QVERIFY(m_wizard->next());
    QVERIFY(sameRotation(recordQuaternion(), expected));
    QVERIFY(node("plova.project.tool._edit.calibrated")->getBool());
    QCOMPARE(node("plova.project.tool._edit.frame.pos.z")->getDouble(), 7.0);
}

void TestCalibrateManualInputWizard::typedQuaternionIsStoredAsAUnitRotation()
{
    open();
    m_wizard->findChild<QRadioButton *>("rdbQuaternion")->setChecked(true);
    // A quaternion that is not of unit length. It must be stored scaled to (1, 0, 0, 0), the
    // identity rotation, whose Euler angles are all 0.
    const double typed[] = {2, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        box(QuaternionBoxes[i])->setValue(typed[i]);
    QVERIFY(m_wizard->next());
    QCOMPARE(recordQuaternion(), (QJsonArray{1.0, 0.0, 0.0, 0.0}));
    for (const char *angle : {"a", "b", "c"}) {
        QCOMPARE(node(QStringLiteral("plova.project.tool._edit.frame.ori.euler.")
                      + QLatin1String(angle))
                     ->getDouble(),
                 0.0);
    }
}

void TestCalibrateManualInputWizard::withoutConversionNothingIsStored_data()
{
    // Three ways to have no conversion: the connection is gone, the controller refuses
    // get_quaternion, or an all-zero quaternion is typed into the quaternion form.
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("quaternionForm");
    QTest::newRow("offline") << true << false;
    QTest::newRow("refused") << false << false;
    QTest::newRow("zero quaternion") << false << true;
}

void TestCalibrateManualInputWizard::withoutConversionNothingIsStored()
{
    QFETCH(bool, offline);
    QFETCH(bool, quaternionForm);
    open();
    // Snapshot of the whole record. After the failed next() it must be equal again, including the
    // X position of 99 typed below, so a partial store would show.
    const QJsonValue before = node("plova.project.tool._edit")->exportToJson();
    fixture::LogCapture log;
    if (quaternionForm) {
        m_wizard->findChild<QRadioButton *>("rdbQuaternion")->setChecked(true);
        for (const char *name : QuaternionBoxes)
            box(name)->setValue(0);
    } else if (offline) {
        fixture::disconnect();
    } else {
        m_sim->setErrorCode(QStringLiteral("robot.frame.get_quaternion"), 20000);
    }
    box("dspnPosX")->setValue(99);
    QVERIFY(!m_wizard->next());
    QCOMPARE(node("plova.project.tool._edit")->exportToJson(), before);
    QCOMPARE(log.titles("error"),
             QStringList{"The controller did not convert the orientation: nothing was stored."});
}

QTEST_MAIN(TestCalibrateManualInputWizard)
#include "tst_calibratemanualinputwizard.moc"
