/*
 * Checks the switch and spin box widgets. EnableButton keeps state changes made by code apart from
 * user clicks and keys, while DoubleSpin and Spin print numbers in a fixed form, with no group
 * separators, whatever the default locale. cleanup restores the C locale after each test, because
 * several tests change the process-wide default.
 */
#include <senk/doublespin.h>
#include <senk/enablebutton.h>
#include <senk/spin.h>

#include <QLineEdit>
#include <QtTest>

using namespace senk;

class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void switchShownByCodeStaysSilent();
    void userClickReportsTheChangeAfterTheEditSignal();
    void spaceKeyFlipsTheSwitch();
    void disabledSwitchIgnoresClicks();
    void doubleSpinTextIsStatementReady_data();
    void doubleSpinTextIsStatementReady();
    void doubleSpinReadsWhatItWrites();
    void spinTextHasNoGroupSeparators();
};

void TestWidgets::switchShownByCodeStaysSilent()
{
    EnableButton button;
    QSignalSpy enabled(&button, &EnableButton::enabled);
    QSignalSpy user(&button, &EnableButton::userToggled);
    // The second argument decides whether enabled is emitted; the call with one argument emits
    // nothing either.
    button.setIsEnabled(true, false);
    QVERIFY(button.getIsEnabled());
    button.setIsEnabled(false);
    QVERIFY(!button.getIsEnabled());
    QCOMPARE(enabled.count(), 0);
    // Asked to, it announces the state but it is still no edit by the user.
    button.setIsEnabled(true, true);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(user.count(), 0);
}

void TestWidgets::userClickReportsTheChangeAfterTheEditSignal()
{
    EnableButton button;
    button.show();
    QStringList order;
    // arg formats the bool as an integer, so the entries read "user 1" or "enabled 0". Each click
    // must emit userToggled before enabled, both carrying the new state.
    connect(&button, &EnableButton::userToggled, this,
            [&](bool on) { order << QStringLiteral("user %1").arg(on); });
    connect(&button, &EnableButton::enabled, this,
            [&](bool on) { order << QStringLiteral("enabled %1").arg(on); });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(order, QStringList({"user 1", "enabled 1", "user 0", "enabled 0"}));
    // The switch is expected at a fixed size of 50 by 24.
    QCOMPARE(button.size(), QSize(50, 24));
}

void TestWidgets::spaceKeyFlipsTheSwitch()
{
    EnableButton button;
    QSignalSpy enabled(&button, &EnableButton::enabled);
    QTest::keyClick(&button, Qt::Key_Space);
    QVERIFY(button.getIsEnabled());
    QCOMPARE(enabled.count(), 1);
}

// A disabled widget drops the click, so the state and the enabled signal stay untouched.
void TestWidgets::disabledSwitchIgnoresClicks()
{
    EnableButton button;
    button.show();
    button.setEnabled(false);
    QSignalSpy enabled(&button, &EnableButton::enabled);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.getIsEnabled());
    QCOMPARE(enabled.count(), 0);
}

void TestWidgets::doubleSpinTextIsStatementReady_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenth") << 6 << 0.1 << "0.1";
    QTest::newRow("whole") << 6 << 2.0 << "2";
    QTest::newRow("negative") << 6 << -0.25 << "-0.25";
    // The rows cover rounding to the decimals, dropped trailing zeros, -0.001 with 2 decimals
    // printing "0" without a sign, and large values printed without group separators.
    QTest::newRow("large, no group separator") << 3 << 1234567.5 << "1234567.5";
    QTest::newRow("negative zero") << 2 << -0.001 << "0";
    QTest::newRow("rounded to the decimals") << 2 << 1.005001 << "1.01";
    QTest::newRow("no decimals") << 0 << 41.6 << "42";
}

void TestWidgets::doubleSpinTextIsStatementReady()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The user's locale must not leak into robot program text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DoubleSpin spin;
    spin.setDecimals(decimals);
    spin.setRange(-1e7, 1e7);
    spin.setValue(value);
    QCOMPARE(spin.text(), text);
    // formatValue must give the same text as the widget, so code can produce the text without
    // creating a spin box.
    QCOMPARE(DoubleSpin::formatValue(value, decimals), text);
}

void TestWidgets::doubleSpinReadsWhatItWrites()
{
    DoubleSpin spin;
    spin.setDecimals(6);
    spin.setRange(-10000, 10000);
    spin.selectAll();
    // Typed text with a point and a sign parses back to -12.5, and the widget then prints it
    // unchanged.
    QTest::keyClicks(&spin, QStringLiteral("-12.5"));
    QTest::keyClick(&spin, Qt::Key_Enter);
    QCOMPARE(spin.value(), -12.5);
    QCOMPARE(spin.text(), QStringLiteral("-12.5"));
}

void TestWidgets::spinTextHasNoGroupSeparators()
{
    // The US English locale groups thousands with commas, yet the spin box must print 12345
    // without them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Spin spin;
    spin.setRange(-100000, 100000);
    spin.setValue(12345);
    QCOMPARE(spin.text(), QStringLiteral("12345"));
    spin.setValue(-7);
    QCOMPARE(spin.text(), QStringLiteral("-7"));
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
