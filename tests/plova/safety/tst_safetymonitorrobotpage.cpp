// The safety monitor page against the controller simulator: the thresholds as the fields can
// hold them, the switches that lock their thresholds, and the three groups the page cannot
// edit, which go back to the controller as it sent them.

#include "safetypagefixture.h"

#include "safety/safetymonitorrobotpage.h"

#include <senk/enablebutton.h>

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>

namespace {

using Values = QList<double>;

} // namespace

class TestSafetyMonitorRobotPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fixture::prepare(); }
    // No values are passed to start, so templateValuesShowClamped checks the values the page shows
    // straight after it.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void templateValuesShowClamped();
    void lockedGroupsGoBackAsTheControllerSentThem();
    void shortListsAndNegativeValues();
    void switchLocksItsThreshold();

private:
    using Fixture = SafetyPageFixture<plova::SafetyMonitorRobotPage>;

    // Collects the fields dspnJ1<suffix> to dspnJ7<suffix> in joint order and skips names that
    // find no widget, so a group with a single field, as Tms, Tp and Tm, gives a one-element list.
    Values shown(const QString &suffix) const;
    senk::EnableButton *button(const QString &suffix) const
    {
        return f.widget<senk::EnableButton>("btnEnable" + suffix);
    }
    bool frameEnabled(const QString &suffix) const
    {
        return f.widget<QFrame>("frame" + suffix)->isEnabled();
    }

    Fixture f{QStringLiteral("monitor")};
};

Values TestSafetyMonitorRobotPage::shown(const QString &suffix) const
{
    Values values;
    for (int joint = 1; joint <= 7; ++joint) {
        if (auto *field = f.widget<QDoubleSpinBox>(QString("dspnJ%1%2").arg(joint).arg(suffix)))
            values << field->value();
    }
    return values;
}

// All seven switches are on; for the first four groups that disables the frame inside while the
// group box stays enabled, and the last three group boxes are disabled as a whole.
void TestSafetyMonitorRobotPage::templateValuesShowClamped()
{
    QCOMPARE(shown("Jms"), (Values{180, 150, 180, 180, 225, 225, 225}));
    QCOMPARE(shown("Jmt"), (Values{281.7, 338.1, 281.7, 281.7, 124.5, 124.5, 124.5}));
    QCOMPARE(shown("Tms"), Values{1000});
    QCOMPARE(shown("Tp"), Values{4476});
    QCOMPARE(shown("Tm"), Values{10000});
    QCOMPARE(shown("Dedt"), (Values{10000, 10000, 10000, 10000, 10000, 10000, 10000}));
    QCOMPARE(shown("Tsddt"), (Values{10000, 10000, 10000, 10000, 10000, 10000, 10000}));
    for (const QString &suffix : QStringList{"Jms", "Jmt", "Tms", "Tp", "Tm", "Dedt", "Tsddt"})
        QVERIFY2(button(suffix)->getIsEnabled(), qPrintable(suffix));
    for (const QString &suffix : QStringList{"Jms", "Jmt", "Tms", "Tp"}) {
        QVERIFY2(!frameEnabled(suffix), qPrintable(suffix));
        QVERIFY(f.widget<QGroupBox>("grb" + suffix)->isEnabled());
    }
    for (const QString &suffix : QStringList{"Tm", "Dedt", "Tsddt"})
        QVERIFY2(!f.widget<QGroupBox>("grb" + suffix)->isEnabled(), qPrintable(suffix));
}

void TestSafetyMonitorRobotPage::lockedGroupsGoBackAsTheControllerSentThem()
{
    // Taken before the save, so the comparison shows what the save itself changed.
    const QJsonObject sent = f.stored();
    f.save();
    const QJsonObject now = f.stored();
    // These three groups and their enable_ switches must come back unchanged though the page saved
    // over them.
    for (const char *key : {"total_momentum", "dual_encoder_deviation_threshold",
                            "torque_sensor_dual_deviation_threshold"}) {
        QCOMPARE(jsonNumbers(now.value(key)), jsonNumbers(sent.value(key)));
        QCOMPARE(now.value(QString("enable_") + key), sent.value(QString("enable_") + key));
    }
    // The editable thresholds are written as the fields show them.
    QCOMPARE(jsonNumbers(now.value("jnt_max_speed")), (Values{180, 150, 180, 180, 225, 225, 225}));
    // 4476 is the single value the Tp field showed in templateValuesShowClamped.
    QCOMPARE(now.value("total_power").toDouble(), 4476.0);
}

void TestSafetyMonitorRobotPage::shortListsAndNegativeValues()
{
    // The speed switch is off, the speed list has two entries and a negative one, the torque list
    // three, and the TCP speed is negative.
    f.load({{"enable_jnt_max_speed", false},
            {"jnt_max_speed", QJsonArray{10, -5}},
            {"jnt_max_torque", QJsonArray{1, 2, 3}},
            {"tcp_max_speed", -1}});
    // Missing entries and negative values both show as 0: jnt_max_speed {10, -5} gives 10, then
    // six zeros.
    QCOMPARE(shown("Jms"), (Values{10, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(shown("Jmt"), (Values{1, 2, 3, 0, 0, 0, 0}));
    QCOMPARE(shown("Tms"), Values{0});
    // With enable_jnt_max_speed false the speed frame is unlocked.
    QVERIFY(frameEnabled("Jms"));
    // The save writes the padded seven-entry lists and 0 for tcp_max_speed, and keeps the switch
    // off.
    f.save();
    QCOMPARE(jsonNumbers(f.stored().value("jnt_max_speed")), (Values{10, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(jsonNumbers(f.stored().value("jnt_max_torque")), (Values{1, 2, 3, 0, 0, 0, 0}));
    QCOMPARE(f.stored().value("tcp_max_speed").toDouble(), 0.0);
    QCOMPARE(f.stored().value("enable_jnt_max_speed").toBool(), false);
}

void TestSafetyMonitorRobotPage::switchLocksItsThreshold()
{
    // Turning the speed switch off unlocks only its own frame; the torque frame stays locked, and
    // the stored enable_jnt_max_speed is awaited because the write follows the press.
    QTest::keyClick(button("Jms"), Qt::Key_Space);
    QVERIFY(frameEnabled("Jms"));
    QVERIFY(!frameEnabled("Jmt"));
    QTRY_COMPARE(f.stored().value("enable_jnt_max_speed").toBool(), false);
    QTest::keyClick(button("Jms"), Qt::Key_Space);
    // A second press turns it on again and relocks the frame.
    QVERIFY(!frameEnabled("Jms"));
}

QTEST_MAIN(TestSafetyMonitorRobotPage)
#include "tst_safetymonitorrobotpage.moc"
