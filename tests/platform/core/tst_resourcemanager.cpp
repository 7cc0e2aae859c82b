/*
 * Tests doral::resource(), a single shared registry that maps names to QObject modules and
 * name/key pairs to values with watchers. Every test uses the same registry, so each one uses its
 * own names and either cancels its registrations or relies on destroying the object to remove
 * them. A watcher exists as soon as it is requested, and it emits valueChanged on each set while
 * it is enabled.
 */
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using doral::ResourceManager;
using doral::ResourceWatcher;

class TestResourceManager : public QObject
{
    Q_OBJECT
private slots:
    void registeredObjectIsFoundByName();
    void takenNameIsRefused();
    void destroyedObjectIsCancelled();
    void watcherExistsBeforeAnyValue();
    void watchersNotifyEveryValue_data();
    void watchersNotifyEveryValue();
    void disabledWatcherStaysQuiet();
    void reservedResourceStaysOpen();
};

void TestResourceManager::registeredObjectIsFoundByName()
{
    QObject host;
    ResourceManager *manager = doral::resource();
    // getModulePtr() reports through ok whether the name was found.
    QVERIFY(manager->regist(&host, "doral", true));
    bool ok = false;
    QCOMPARE(manager->getModulePtr(this, "doral", &ok), &host);
    QVERIFY(ok);
    // Only the object that registered a name can cancel it.
    QVERIFY(!manager->cancel(this, "doral"));
    QVERIFY(manager->cancel(&host, "doral"));
    QCOMPARE(manager->getModulePtr(this, "doral", &ok), nullptr);
    QVERIFY(!ok);
    // Passing null for ok is accepted.
    QCOMPARE(manager->getModulePtr(this, "never", nullptr), nullptr);
}

void TestResourceManager::takenNameIsRefused()
{
    QObject first;
    QObject second;
    ResourceManager *manager = doral::resource();
    QVERIFY(manager->regist(&first, "osgmonitor"));
    // A name that is taken refuses a second object, and the first object stays registered under
    // it.
    QVERIFY(!manager->regist(&second, "osgmonitor"));
    QCOMPARE(manager->getModulePtr(this, "osgmonitor"), &first);
    QVERIFY(manager->cancel(&first, "osgmonitor"));
}

void TestResourceManager::destroyedObjectIsCancelled()
{
    auto *page = new QObject;
    QVERIFY(doral::resource()->regist(page, "internal_log", true));
    // Destroying the registered object removes its name, so a new object can register under it.
    delete page;
    QCOMPARE(doral::resource()->getModulePtr(this, "internal_log"), nullptr);
    QObject next;
    QVERIFY(doral::resource()->regist(&next, "internal_log", true));
    QVERIFY(doral::resource()->cancel(&next, "internal_log"));
}

void TestResourceManager::watcherExistsBeforeAnyValue()
{
    ResourceWatcher *watcher = doral::resource()->getWatcher(this, "senk_centerwidget", "size");
    QVERIFY(watcher);
    // The same name and key give the same watcher whoever asks, even with no requester at all.
    QCOMPARE(doral::resource()->getWatcher(nullptr, "senk_centerwidget", "size"), watcher);
    QVERIFY(doral::resource()->getWatcher(this, "senk_centerwidget", "other") != watcher);
    QSignalSpy spy(watcher, &ResourceWatcher::valueChanged);
    doral::resource()->set(this, "senk_centerwidget", "size", QJsonObject{{"w", 800}});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString("size"));
    // valueChanged carries the value, the key and the object that set it.
    QCOMPARE(spy.at(0).at(2).value<QObject *>(), this);
}

void TestResourceManager::watchersNotifyEveryValue_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("one") << QVariantList{QJsonValue("a")};
    // Every set emits, even when the value equals the previous one.
    QTest::newRow("equal twice") << QVariantList{QJsonValue("a"), QJsonValue("a")};
    QTest::newRow("equal objects") << QVariantList{
        QJsonValue(QJsonObject{{"level", "info"}}), QJsonValue(QJsonObject{{"level", "info"}})};
}

void TestResourceManager::watchersNotifyEveryValue()
{
    QFETCH(QVariantList, values);
    ResourceManager *manager = doral::resource();
    manager->enableWatcher(this, "log", "cur_hmi_log", true, true);
    QSignalSpy spy(manager->getWatcher(this, "log", "cur_hmi_log"),
                   &ResourceWatcher::valueChanged);
    for (const QVariant &value : values)
        manager->set(this, "log", "cur_hmi_log", value.toJsonValue(), true);
    QCOMPARE(spy.count(), values.size());
    QCOMPARE(spy.last().at(0).toJsonValue(), values.last().toJsonValue());
    QCOMPARE(manager->value("log", "cur_hmi_log"), values.last().toJsonValue());
    // With false as the last argument, the value is still set but the watcher stays quiet.
    manager->set(this, "log", "cur_hmi_log", QJsonValue("quiet"), false);
    QCOMPARE(spy.count(), values.size());
}

void TestResourceManager::disabledWatcherStaysQuiet()
{
    ResourceManager *manager = doral::resource();
    QSignalSpy spy(manager->getWatcher(this, "hmi_log", "cur_hmi_log"),
                   &ResourceWatcher::valueChanged);
    // A watcher obtained before it is disabled emits nothing until it is enabled again.
    manager->enableWatcher(this, "hmi_log", "cur_hmi_log", false, true);
    manager->set(this, "hmi_log", "cur_hmi_log", QJsonValue(1));
    QCOMPARE(spy.count(), 0);
    manager->enableWatcher(this, "hmi_log", "cur_hmi_log", true, true);
    manager->set(this, "hmi_log", "cur_hmi_log", QJsonValue(2));
    QCOMPARE(spy.count(), 1);
}

void TestResourceManager::reservedResourceStaysOpen()
{
    // The impedance demo's start: register, reserve for the controller manager, watch.
    QObject page;
    QObject setter;
    ResourceManager *manager = doral::resource();
    QVERIFY(manager->regist(&page, "demo_impedance", true));
    // While the page holds this lock for "rc", another object can still set values and look up the
    // module.
    QVERIFY(manager->lock(&page, "demo_impedance", QString(), "rc", true, true));
    manager->enableWatcher(&page, "demo_impedance", "force", true, true);
    QSignalSpy force(manager->getWatcher(&page, "demo_impedance", "force"),
                     &ResourceWatcher::valueChanged);
    manager->set(&setter, "demo_impedance", "force", QJsonArray{1.0, 2.0, 3.0}, true);
    QCOMPARE(force.count(), 1);
    QCOMPARE(manager->value("demo_impedance", "force"), QJsonValue(QJsonArray{1.0, 2.0, 3.0}));
    QCOMPARE(manager->getModulePtr(&setter, "demo_impedance"), &page);
}

QTEST_GUILESS_MAIN(TestResourceManager)
#include "tst_resourcemanager.moc"
