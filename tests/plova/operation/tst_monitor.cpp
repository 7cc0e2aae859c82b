// The monitor window's tabs: the task and IO pages in this order, and a 3-D model page that
// another library registers as "osgmonitor" placed first and current.

#include "operation/basemonitorpage.h"
#include "operation/monitor.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QTabWidget>
#include <QtTest>

class TestMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English texts, so the tab labels compare with the English strings in the rows.
        mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
        mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    }
    void tabs_data();
    void tabs();
};

void TestMonitor::tabs_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("without the 3-D model") << false << QStringList{"Task", "IO Signal"};
    QTest::newRow("with the 3-D model") << true << QStringList{"3D Model", "Task", "IO Signal"};
}

void TestMonitor::tabs()
{
    QFETCH(bool, model);
    QFETCH(QStringList, labels);
    plova::Monitor monitor;
    QPointer<plova::BaseMonitorPage> page;
    if (model) {
        // Registered under "osgmonitor" before runToState, so the monitor finds it while going
        // idle. QPointer lets the checks notice if the page is deleted.
        page = new plova::BaseMonitorPage(QStringLiteral("osgmonitor"), QStringLiteral("3D Model"),
                                          nullptr, nullptr);
        QVERIFY(doral::resource()->regist(page, QStringLiteral("osgmonitor")));
    }
    // The tabs are built on the way to Idle, so they are read only afterwards.
    monitor.runToState(senk::BModule::Idle);
    auto *tabs = monitor.wgt()->findChild<QTabWidget *>(QStringLiteral("tabWgt"));
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    QCOMPARE(shown, labels);
    // The first tab is current in both rows. With the model, that is the 3-D page.
    QCOMPARE(tabs->currentIndex(), 0);
    if (model) {
        // The monitor takes the page as its child and its submodule.
        QCOMPARE(page->parent(), &monitor);
        QVERIFY(monitor.submodules().contains(page.data()));
    }
    // Detached before the monitor is destroyed, which also releases the registered page it
    // adopted.
    monitor.runToState(senk::BModule::Detached);
}

QTEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
