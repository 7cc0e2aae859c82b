// The icon menu that the move setting page and the 3-D view module use as a chooser: a click
// writes the button's value into a node and closes the menu; the menu opens below its anchor.

#include "operation/iconmenu.h"

#include <core/doral.h>
#include <mestra/thememanager.h>

#include <QPushButton>
#include <QtTest>

namespace {
// Node that every menu in this file writes to. The first test resets it to 0, so a later 2 can
// only come from the click.
const QString NodePath = QStringLiteral("test.monitor.ref_coordinate");

// Direct children only, so nothing nested inside a button is taken for an entry. The tests use the
// list index as the entry index, following the order in which the menu created its buttons.
QList<QPushButton *> buttonsOf(const IconMenu &menu)
{
    return menu.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

class TestIconMenu : public QObject
{
    Q_OBJECT

private slots:
    void clickWritesTheValueAsOwnerAndCloses();
    void buttonsFollowTheIcons();
    void opensBelowItsAnchor_data();
    void opensBelowItsAnchor();
    void nullAnchorLeavesTheMenuHidden();
};

void TestIconMenu::clickWritesTheValueAsOwnerAndCloses()
{
    // The owner is a separate object from the menu, so the check on the changer shows that the
    // menu writes in the owner's name and not its own.
    QObject owner;
    // Starting from 0 makes the later write of 2 a real change, so the changed signal fires.
    doral::m()->rootMobj()->set(nullptr, NodePath, 0);
    QObject *sender = nullptr;
    QVariant written;
    // The lambda captures locals by reference. They outlive the menu and the connection, and it
    // only runs while the test body is on the stack.
    connect(doral::m(NodePath), &doral::ModuleObject::changed, this,
            [&](const QVariant &value, const QVariant &, QObject *changer) {
                written = value;
                sender = changer;
            });
    // Values pair with icons by position: the third button carries 2, the value the click must
    // write.
    IconMenu menu(&owner, QStringLiteral("move"), NodePath, {"base", "world", "wobj"},
                  {"Base", "World", "Work Object"}, {0, 1, 2});
    menu.show();
    // The click is sent only once the menu is mapped on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(buttonsOf(menu).at(2), Qt::LeftButton);
    QCOMPARE(written.toInt(), 2);
    QCOMPARE(sender, &owner);
    QCOMPARE(doral::m(NodePath)->getInt(), 2);
    QVERIFY(!menu.isVisible());
}

void TestIconMenu::buttonsFollowTheIcons()
{
    QObject owner;
    // Three icons but only two texts. The button count follows the icons, and the third button
    // gets no text but still shows its icon.
    IconMenu menu(&owner, QStringLiteral("move"), NodePath, {"a", "b", "c"}, {"A", "B"},
                  {0, 1, 2});
    QCOMPARE(menu.objectName(), QStringLiteral("IconMenu"));
    const QList<QPushButton *> buttons = buttonsOf(menu);
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("A"));
    QCOMPARE(buttons.at(2)->text(), QString());
    QVERIFY(!buttons.at(2)->icon().isNull());

    // Empty lists build a menu with no buttons.
    IconMenu empty(&owner, QStringLiteral("move"), NodePath, {}, {}, {});
    QVERIFY(buttonsOf(empty).isEmpty());
}

void TestIconMenu::opensBelowItsAnchor_data()
{
    // Each row opens the same menu once: centred under the anchor or with the right edges aligned.
    QTest::addColumn<bool>("centred");
    QTest::newRow("centred below the anchor") << true;
    QTest::newRow("right edges aligned") << false;
}

void TestIconMenu::opensBelowItsAnchor()
{
    QFETCH(bool, centred);
    QWidget window;
    auto *anchor = new QPushButton(QStringLiteral("frame"), &window);
    // A fixed 200 by 40 anchor at a known spot in a shown window gives it a stable global
    // position.
    anchor->setGeometry(40, 30, 200, 40);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QObject owner;
    IconMenu menu(&owner, QStringLiteral("move"), NodePath, {"a"}, {"A"}, {0}, anchor);

    // The position is read after showBesideWidget, so the menu's own width is already known.
    menu.showBesideWidget(anchor, centred);
    QVERIFY(menu.isVisible());
    const QPoint anchorTopLeft = anchor->mapToGlobal(QPoint(0, 0));
    // Example with a 200 wide anchor and a 120 wide menu: centred gives dx = 100 - 60 = 40, and
    // right-aligned gives dx = 200 - 120 = 80.
    const int dx = centred ? anchor->width() / 2 - menu.width() / 2
                           : anchor->width() - menu.width();
    // The top edge is the anchor's bottom (its global top plus 40) plus the theme size getSize(1)
    // as a gap.
    QCOMPARE(menu.pos(), QPoint(anchorTopLeft.x() + dx, anchorTopLeft.y() + anchor->height()
                                                          + mestra::ThemeManager::getSize(1)));
}

void TestIconMenu::nullAnchorLeavesTheMenuHidden()
{
    QObject owner;
    IconMenu menu(&owner, QStringLiteral("move"), NodePath, {"a"}, {"A"}, {0});
    // With a null anchor showBesideWidget returns without showing the menu.
    menu.showBesideWidget(nullptr, true);
    QVERIFY(!menu.isVisible());
}

QTEST_MAIN(TestIconMenu)
#include "tst_iconmenu.moc"
