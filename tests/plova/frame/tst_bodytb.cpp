// The body's robot state icons: the controller's state texts, spellings included, and the
// icon shown for a state the station does not know.

#include "frame/bodytb.h"

#include <QtTest>

class TestBodyTB : public QObject
{
    Q_OBJECT

private slots:
    void stateIcons_data();
    void stateIcons();
};

void TestBodyTB::stateIcons_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("idle") << "idle" << "idle";
    QTest::newRow("jogging") << "jogging" << "jog_move";
    QTest::newRow("load identification shares the dynamic icon")
        << "load_identing" << "dynamic_ident";
    QTest::newRow("collaboration as the controller spells it")
        << "collabration_state" << "collaboration";
    QTest::newRow("demo running") << "demo_running" << "demo_stop";
    QTest::newRow("program running") << "program_running" << "start";
    QTest::newRow("unknown state") << "warming_up" << "start";
    QTest::newRow("no state yet") << "" << "start";
}

void TestBodyTB::stateIcons()
{
    QFETCH(QString, state);
    QFETCH(QString, suffix);
    QCOMPARE(plova::BodyTB::stateIconSuffix(state), suffix);
}

QTEST_GUILESS_MAIN(TestBodyTB)
#include "tst_bodytb.moc"
