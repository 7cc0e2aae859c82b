/*
 * Checks the senk window units: top menu, toolbar, nav bar, left and right side bars, status bar
 * and centre widget. Once created under a window, each one tested is found from any module through
 * the instantiated lookups, the status bar and centre also by resource name, and each stops being
 * found when its window goes. Other tests cover the item rows the units hold: unique names,
 * positions honoured, removal only by the owner that added an item, and the centre unit's page
 * stack and the size it publishes to resource watchers.
 */
#include <core/resourcemanager.h>
#include <core/resourcewatcher.h>
#include <senk/bmodule.h>
#include <senk/centerwidget.h>
#include <senk/navbar.h>
#include <senk/sidebar.h>
#include <senk/statusbar.h>
#include <senk/toolbar.h>
#include <senk/topmenu.h>

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QtTest>

using namespace senk;

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void withoutAHostThereAreNoUnits();
    void unitsRegisterAndAreFoundByKind();
    void unitsGoAwayWithTheirWindow();
    void statusBarRowHoldsExactlyTheItemsInOrder();
    void onlyTheOwnerRemovesAnItem();
    void itemNamesAreUnique();
    void sideBarItemsCanTakeTheSpareHeight();
    void centreUnitStacksPagesAndAnnouncesItsSize();
};

// With no unit created, every lookup returns null; the bool argument selects the left or the right
// side bar, and both are checked.
void TestUnits::withoutAHostThereAreNoUnits()
{
    BModule module;
    QVERIFY(!instantiatedTopMenu(&module));
    QVERIFY(!instantiatedStatusBar(&module));
    QVERIFY(!instantiatedCenterWidget(&module));
    QVERIFY(!instantiatedSideBar(&module, true));
    QVERIFY(!instantiatedSideBar(&module, false));
    // Widgets accept the missing unit as their parent.
    QLabel label(instantiatedCenterWidget(&module));
    QVERIFY(!label.parent());
}

// Units are found by kind with a plain BModule as the asker. The status bar and centre also answer
// the resource names "senk_statusbar" and "senk_centerwidget", and units set fixed object names.
void TestUnits::unitsRegisterAndAreFoundByKind()
{
    QWidget window;
    auto *top = new TopMenu(&window);
    auto *tools = new ToolBar(&window);
    auto *nav = new NavBar(&window);
    auto *left = new SideBar(true, &window);
    auto *right = new SideBar(false, &window);
    auto *status = new StatusBar(&window);
    auto *centre = new CenterWidget(&window);
    BModule module;
    QCOMPARE(instantiatedTopMenu(&module), top);
    QCOMPARE(instantiatedToolBar(&module), tools);
    QCOMPARE(instantiatedNavBar(&module), nav);
    QCOMPARE(instantiatedSideBar(&module, true), left);
    QCOMPARE(instantiatedSideBar(&module, false), right);
    QCOMPARE(instantiatedStatusBar(&module), status);
    QCOMPARE(instantiatedCenterWidget(&module), centre);
    QCOMPARE(doral::resource()->getModulePtr(&module, QStringLiteral("senk_statusbar")), status);
    QCOMPARE(doral::resource()->getModulePtr(&module, QStringLiteral("senk_centerwidget")),
             centre);
    QCOMPARE(top->objectName(), QStringLiteral("topmenu"));
    QCOMPARE(status->objectName(), QStringLiteral("statusbar"));
    QCOMPARE(left->objectName(), QStringLiteral("leftsidebar"));
    QCOMPARE(right->objectName(), QStringLiteral("rightsidebar"));
}

// Once the window and its child status bar are destroyed, the lookup returns null again, not a
// dangling pointer.
void TestUnits::unitsGoAwayWithTheirWindow()
{
    BModule module;
    {
        QWidget window;
        new StatusBar(&window);
        QVERIFY(instantiatedStatusBar(&module));
    }
    QVERIFY(!instantiatedStatusBar(&module));
}

// addLeft with position -1 appends and reparents the widget to the unit. The unit's layout is the
// item row itself, so layout order matches itemNames order.
void TestUnits::statusBarRowHoldsExactlyTheItemsInOrder()
{
    StatusBar status;
    QObject owner;
    const QStringList names{"btnConnection", "lblSpeedTitle", "wgtSpace", "btnState"};
    for (const QString &name : names) {
        auto *w = new QPushButton(name);
        w->setObjectName(name);
        QVERIFY(status.addLeft(&owner, name, w, -1));
        QCOMPARE(w->parent(), &status);
    }
    QCOMPARE(status.layout(), status.itemLayout());
    QCOMPARE(status.layout()->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(status.layout()->itemAt(i)->widget()->objectName(), names.at(i));
    QCOMPARE(status.itemNames(), names);
    // The unit's own status bar lies outside the row.
    QVERIFY(status.getStatusbar());
    QCOMPARE(status.layout()->indexOf(status.getStatusbar()), -1);
    // An item inserted at a position lands there.
    status.addLeft(&owner, QStringLiteral("first"), new QLabel, 0);
    QCOMPARE(status.itemNames().first(), QStringLiteral("first"));
    QCOMPARE(qobject_cast<QLabel *>(status.layout()->itemAt(0)->widget()), status.item("first"));
}

// removeItem with true deletes the widget, so the QPointer goes null; with false it only hides the
// widget and takes it out of the layout. A stranger is refused, and removing a name that is
// already gone fails.
void TestUnits::onlyTheOwnerRemovesAnItem()
{
    TopMenu top;
    QObject owner;
    QObject stranger;
    QPointer<QPushButton> home = new QPushButton;
    QPointer<QPushButton> log = new QPushButton;
    top.addLeft(&owner, QStringLiteral("btnHome"), home, -1);
    top.addLeft(&owner, QStringLiteral("btnLog"), log, -1);
    QVERIFY(!top.removeItem(&stranger, QStringLiteral("btnHome"), true));
    QVERIFY(home);
    QVERIFY(top.removeItem(&owner, QStringLiteral("btnHome"), true));
    QVERIFY(!home);
    QVERIFY(top.removeItem(&owner, QStringLiteral("btnLog"), false));
    QVERIFY(log);
    QVERIFY(log->isHidden());
    QCOMPARE(top.layout()->count(), 0);
    QVERIFY(!top.removeItem(&owner, QStringLiteral("btnLog"), true));
    // An item deleted by its owner leaves the row by itself.
    auto *gone = new QPushButton;
    top.addLeft(&owner, QStringLiteral("gone"), gone, -1);
    delete gone;
    QVERIFY(top.itemNames().isEmpty());
    QVERIFY(top.addLeft(&owner, QStringLiteral("gone"), new QPushButton, -1));
}

// A duplicate name or a null widget is refused, so only the first "a" is laid out. The test
// deletes the refused button itself.
void TestUnits::itemNamesAreUnique()
{
    ToolBar tools;
    QObject owner;
    QVERIFY(tools.insertItem(&owner, QStringLiteral("a"), new QPushButton));
    auto *second = new QPushButton;
    QVERIFY(!tools.insertItem(&owner, QStringLiteral("a"), second));
    QVERIFY(!tools.insertItem(&owner, QStringLiteral("b"), nullptr));
    QCOMPARE(tools.layout()->count(), 1);
    delete second;
}

// addItem's bool sets the item's stretch: true gives 1, so the item takes the spare height; false
// gives 0. Items are stacked top to bottom.
void TestUnits::sideBarItemsCanTakeTheSpareHeight()
{
    SideBar bar(false);
    QObject owner;
    auto *page = new QWidget;
    auto *fixed = new QWidget;
    QVERIFY(bar.addItem(&owner, QStringLiteral("sidemove"), page, true, -1));
    QVERIFY(bar.addItem(&owner, QStringLiteral("fixed"), fixed, false, -1));
    auto *box = qobject_cast<QBoxLayout *>(bar.layout());
    QVERIFY(box);
    QCOMPARE(box->stretch(0), 1);
    QCOMPARE(box->stretch(1), 0);
    QCOMPARE(box->direction(), QBoxLayout::TopToBottom);
}

// Adding the same page twice keeps a single entry, and showPage adds a page that is not there yet,
// so the stack holds two. The size reaches watchers only after the window is shown, hence
// QTRY_VERIFY; the last emission carries width and height as a JSON object.
void TestUnits::centreUnitStacksPagesAndAnnouncesItsSize()
{
    QWidget window;
    auto *centre = new CenterWidget(&window);
    QSignalSpy sizes(doral::resource()->getWatcher(this, QStringLiteral("senk_centerwidget"),
                                                   QStringLiteral("size")),
                     &doral::ResourceWatcher::valueChanged);
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLabel(QStringLiteral("b"));
    centre->addPage(a);
    centre->addPage(a);
    centre->showPage(b);
    QCOMPARE(centre->stack()->count(), 2);
    QCOMPARE(centre->currentPage(), b);
    QCOMPARE(a->parentWidget(), centre);
    window.resize(400, 300);
    centre->resize(320, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!sizes.isEmpty());
    const QJsonObject size = sizes.last().at(0).toJsonValue().toObject();
    QCOMPARE(size.value(QStringLiteral("width")).toInt(), centre->width());
    QCOMPARE(size.value(QStringLiteral("height")).toInt(), centre->height());
}

QTEST_MAIN(TestUnits)
#include "tst_units.moc"
