// Joint reports becoming smooth motion, on a clock the test moves by hand.

#include "converrotationangle.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/settingmanager.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using plova_3d::ConverRotationAngle;

namespace {

const QString Path = QStringLiteral("test3d.joint");

doral::ModuleObject *node()
{
    return doral::m(Path);
}

QVariantList vector(const QString &text)
{
    QVariantList list;
    for (const QString &value : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << value.toDouble();
    return list;
}

QString text(const QVariantList &list)
{
    QStringList values;
    for (const QVariant &value : list)
        values << QString::number(value.toDouble(), 'g', 6);
    return values.join(QLatin1Char(','));
}

} // namespace

class TestConverRotationAngle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void script_data();
    void script();
    void interval_data();
    void interval();
    void followingOffLetsQueuedTargetsPlayOut();
    void missingNodeFollowsNothing();
    void realTimerEndsExactlyOnTheTarget();
};

void TestConverRotationAngle::init()
{
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("test3d"));
    mestra::SettingManager::set(QStringLiteral("interval"), 18);
}

void TestConverRotationAngle::cleanup()
{
    doral::ModuleManager::rootMobj()->remove(nullptr, QStringLiteral("test3d"));
}

// A script of steps separated by spaces, run against a converter following the node:
//   start=V   the node's value before the converter is made ("-" for no node)
//   @N        the clock reads N ms
//   j=V       the node is written with V (comma-separated numbers, empty for [])
//   t         one tick
//   on, off   following switched on or off
// The expected text lists every vector emitted, ";" between vectors.
void TestConverRotationAngle::script_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("emitted");

    QTest::newRow("first target gets the full time and is emitted")
            << "start=0,0 on @0 j=10,0 @50 t @100 t @101 t"
            << "5,0;10,0";
    QTest::newRow("ticks of 18 ms, exact target where the time is reached, then a switch")
            << "start=0 on @0 j=100 @18 t @36 t @54 t @72 t @90 t @108 t @126 t @144 t"
            << "18;36;54;72;90;100";
    QTest::newRow("second target 40 ms after the first runs 40 ms")
            << "start=0 on @0 j=100 @40 j=140 @100 t @101 t @120 t @141 t @142 t"
            << "100;120;140";
    QTest::newRow("targets 250 ms apart run 100 ms")
            << "start=0 on @0 j=100 @100 t @101 t @250 j=200 @300 t @350 t @351 t"
            << "100;150;200";
    QTest::newRow("the same vector again queues nothing and keeps the clock")
            << "start=0 on @0 j=100 @100 t @101 t @130 j=100 @140 j=200 @200 t @240 t @241 t"
            << "100;160;200";
    QTest::newRow("an empty list queues nothing")
            << "start=0 on @0 j=100 @30 j= @100 t @101 t @102 t" << "100";
    QTest::newRow("a change under the threshold queues nothing")
            << "start=0 on @0 j=0.0004,0.0004 @50 t" << "";
    QTest::newRow("a longer list interpolates its extra entries from 0")
            << "start=0 on @0 j=10 @100 t @101 t @200 j=20,40 @250 t @300 t"
            << "10;15,20;20,40";
    QTest::newRow("a shorter list emits as many entries as the longer one")
            << "start=0,0,0 on @0 j=10,20,30 @100 t @101 t @200 j=30 @250 t"
            << "10,20,30;20,10,15";
    QTest::newRow("following on with all-zero joints queues nothing")
            << "start=0,0,0,0,0,0,0 @0 on @50 t" << "";
    QTest::newRow("following on with a non-zero joint queues it at once")
            << "start=0,0,0,40,0,0,0 @0 on @50 t @100 t" << "0,0,0,40,0,0,0;0,0,0,40,0,0,0";
    QTest::newRow("a change made while hidden is drawn when shown again")
            << "start=0 on @0 j=100 @100 t @101 t off @200 j=0 @300 on @350 t @400 t"
            << "100;50;0";
    QTest::newRow("showing again without change queues nothing")
            << "start=0 on @0 j=100 @100 t @101 t off @200 on @250 t" << "100";
    // Ten targets wait behind the running one; the twelfth report finds eleven queued and
    // keeps only the newest of them: the running segment still ends at its own target, in
    // the time of the kept one. The kept target has no time left and the new one is the
    // last: it is drawn on the next tick, where the arm rests, and the next motion starts
    // from it.
    QTest::newRow("a backlog past ten is cut back to the newest and the new one")
            << "start=0 on @0 j=1 @1 j=2 @2 j=3 @3 j=4 @4 j=5 @5 j=6 @6 j=7 @7 j=8 @8 j=9 "
               "@9 j=10 @10 j=11 @11 j=12 @12 t @13 t @14 t @15 t @200 j=20 @250 t"
            << "1;12;16";
    // A tick 60 ms late reaches the first target; the second had 20 ms, used up by then.
    QTest::newRow("the last target is drawn however late the ticks")
            << "start=0 on @0 j=100 @20 j=120 @160 t @161 t @180 t @181 t @200 t"
            << "100;120";
    QTest::newRow("targets a late tick used up are passed over, not the last")
            << "start=0 on @0 j=100 @20 j=120 @40 j=140 @160 t @161 t @180 t @181 t @200 t"
            << "100;140";
    QTest::newRow("a late tick within the next target's time interpolates it")
            << "start=0 on @0 j=100 @40 j=140 @110 t @111 t @125 t @160 t @161 t"
            << "100;120;140";
}

void TestConverRotationAngle::script()
{
    QFETCH(QString, script);
    QFETCH(QString, emitted);

    qint64 now = 0;
    std::unique_ptr<ConverRotationAngle> converter;
    QStringList seen;
    auto make = [&]() {
        converter = std::make_unique<ConverRotationAngle>(Path, nullptr);
        converter->setClock([&now]() { return now; });
        connect(converter.get(), &ConverRotationAngle::jointChanged,
                [&seen](const QVariantList &joints) { seen << text(joints); });
    };
    for (const QString &step : script.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1String("start="))) {
            const QString value = step.mid(6);
            if (value != QLatin1String("-"))
                doral::ModuleManager::rootMobj()->set(nullptr, Path, vector(value));
            make();
        } else if (step.startsWith(QLatin1Char('@'))) {
            now = step.mid(1).toLongLong();
        } else if (step.startsWith(QLatin1String("j="))) {
            node()->set(nullptr, vector(step.mid(2)));
        } else if (step == QLatin1String("t")) {
            converter->moveToTarget();
        } else if (step == QLatin1String("on") || step == QLatin1String("off")) {
            converter->setFollowing(step == QLatin1String("on"));
        } else {
            QFAIL(qPrintable(QStringLiteral("bad step %1").arg(step)));
        }
    }
    QCOMPARE(seen.join(QLatin1Char(';')), emitted);
}

void TestConverRotationAngle::interval_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("interval");
    QTest::newRow("default") << QVariant() << 18;
    QTest::newRow("within the range") << QVariant(40) << 40;
    QTest::newRow("0 would spin") << QVariant(0) << 5;
    QTest::newRow("negative never ticks") << QVariant(-20) << 5;
    QTest::newRow("200") << QVariant(200) << 90;
}

void TestConverRotationAngle::interval()
{
    QFETCH(QVariant, setting);
    QFETCH(int, interval);
    if (setting.isValid())
        mestra::SettingManager::set(QStringLiteral("interval"), setting.toInt());
    else
        mestra::SettingManager::set(QStringLiteral("interval"), QJsonValue());
    doral::ModuleManager::rootMobj()->set(nullptr, Path, vector(QStringLiteral("0")));
    ConverRotationAngle converter(Path, nullptr);
    QCOMPARE(converter.interval(), interval);
    converter.setFollowing(true);
    node()->set(nullptr, vector(QStringLiteral("5")));
    auto *timer = converter.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), interval);
}

void TestConverRotationAngle::followingOffLetsQueuedTargetsPlayOut()
{
    doral::ModuleManager::rootMobj()->set(nullptr, Path, vector(QStringLiteral("0")));
    ConverRotationAngle converter(Path, nullptr);
    QSignalSpy spy(&converter, &ConverRotationAngle::jointChanged);
    converter.setFollowing(true);
    node()->set(nullptr, vector(QStringLiteral("30")));
    converter.setFollowing(false);
    QVERIFY(!converter.isFollowing());
    auto *timer = converter.findChild<QTimer *>();
    QVERIFY(timer->isActive());
    // Ends on the target, then stops ticking.
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(spy.last().first().toList(), vector(QStringLiteral("30")));
    // No longer following: later writes queue nothing.
    node()->set(nullptr, vector(QStringLiteral("60")));
    QVERIFY(!timer->isActive());
}

void TestConverRotationAngle::missingNodeFollowsNothing()
{
    ConverRotationAngle converter(QStringLiteral("test3d.absent"), nullptr);
    QSignalSpy spy(&converter, &ConverRotationAngle::jointChanged);
    converter.setFollowing(true);
    converter.moveToTarget();
    QVERIFY(!converter.findChild<QTimer *>()->isActive());
    QCOMPARE(spy.count(), 0);
}

void TestConverRotationAngle::realTimerEndsExactlyOnTheTarget()
{
    doral::ModuleManager::rootMobj()->set(nullptr, Path, vector(QStringLiteral("0,0")));
    ConverRotationAngle converter(Path, nullptr);
    QSignalSpy spy(&converter, &ConverRotationAngle::jointChanged);
    converter.setFollowing(true);
    node()->set(nullptr, vector(QStringLiteral("100,-50")));
    auto *timer = converter.findChild<QTimer *>();
    QTRY_VERIFY(!timer->isActive());
    // About six vectors for 100 ms at 18 ms (a loaded machine ticks late, so fewer).
    QVERIFY2(spy.count() >= 2 && spy.count() <= 7, qPrintable(QString::number(spy.count())));
    QCOMPARE(spy.last().first().toList(), vector(QStringLiteral("100,-50")));
    double previous = 0;
    for (const QList<QVariant> &arguments : spy) {
        const double value = arguments.first().toList().first().toDouble();
        QVERIFY(value > previous);
        previous = value;
    }
}

QTEST_GUILESS_MAIN(TestConverRotationAngle)
#include "tst_converrotationangle.moc"
