// The program editor's popup menus: the index chooser, the task and module menus that are
// rebuilt whenever they show, the program-pointer menu, and where each is placed under the
// button that opened it.

#include "editor/dmenu.h"
#include "editor/modmenu.h"
#include "editor/ppmenu.h"
#include "editor/programmenu.h"
#include "frame/showmenubelow.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using mestra::ThemeManager;

// Each test starts from a fresh 600x400 window with an anchor button at (200,50) sized 120x40,
// built by init; cleanup destroys the window and empties the task list, so no menu or task
// outlives a test.
class TestEditorMenus : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: points the settings at config.ini in the working directory, fixes the language to
    // English, registers the qrc alias, and registers QPushButton* as a metatype so QSignalSpy can
    // record the button argument that DMenu::selected carries.
    void initTestCase();
    void init();
    void cleanup();

    void dMenuOffersIndicesAndReportsANewOne();
    void dMenuWithNothingToOffer();
    void dMenuPlacement_data();
    void dMenuPlacement();
    void nameMenusCloseSilentlyOnTheCurrentName();
    void programMenuReadsTheTasksWhenShown();
    void ppMenuScrollsBeyondItsRowsAndChoosesAnyEntry();
    void ppMenuPlacement_data();
    void ppMenuPlacement();
    void showMenuBelowPlacesUnderTheAnchor();

private:
    void setTasks(const QStringList &names);
    QPushButton *buttonOf(QWidget *menu, const QString &text) const;
    static void clickRow(QListWidget *list, int row);

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window and replaced by every init, so it must not be used after cleanup.
    QPushButton *m_anchor = nullptr;
};

void TestEditorMenus::initTestCase()
{
    mestra::SettingManager::setFile(QDir::current().absoluteFilePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    qRegisterMetaType<QPushButton *>();
}

void TestEditorMenus::init()
{
    m_window.reset(new QWidget);
    m_window->resize(600, 400);
    m_anchor = new QPushButton(QStringLiteral("anchor"), m_window.get());
    m_anchor->setGeometry(200, 50, 120, 40);
    m_window->show();
    // Waiting for exposure lets mapToGlobal give final screen positions before the placement tests
    // compare menu coordinates against the anchor.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestEditorMenus::cleanup()
{
    m_window.reset();
    // Runs after the window is gone, so ProgramMenu in the next test reads an empty task list
    // unless that test calls setTasks.
    setTasks({});
}

// Rewrites the task list at plova.project.task._list as entries 0..n-1, each with a .name, then
// checks that ProgramMenu::taskNames reads back the same names in the same order.
void TestEditorMenus::setTasks(const QStringList &names)
{
    doral::ModuleObject *list = doral::m(QStringLiteral("plova.project.task._list"));
    // When the path yields an empty module object, an empty list is stored there first and looked
    // up again, so clear and insert act on a real node.
    if (list->isEmptyMobj()) {
        doral::ModuleManager::rootMobj()->set(this, QStringLiteral("plova.project.task._list"),
                                              QVariantList());
        list = doral::m(QStringLiteral("plova.project.task._list"));
    }
    list->clear(this);
    for (int i = 0; i < names.size(); ++i) {
        list->insert(this, doral::mIndex(i));
        list->set(this, doral::mIndex(i) + QStringLiteral(".name"), names.at(i));
    }
    QCOMPARE(ProgramMenu::taskNames(), names);
}

// Returns the first button whose text matches exactly, or nullptr when none does.
QPushButton *TestEditorMenus::buttonOf(QWidget *menu, const QString &text) const
{
    for (QPushButton *button : menu->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Scrolling first is needed because a row below the visible part has no clickable rect in the
// viewport; row 15 of 20 in a nine-row menu is such a case.
void TestEditorMenus::clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// setRange(12, 3, anchor) is expected to list one-based labels [1]..[12] with row 2 current. The
// height stops at nine rows although there are twelve entries. Clicking the current row emits
// nothing and leaves the menu open. Any other row emits its one-based number plus the anchor and
// hides the menu.
void TestEditorMenus::dMenuOffersIndicesAndReportsANewOne()
{
    DMenu menu(m_window.get());
    QSignalSpy chosen(&menu, &DMenu::selected);
    menu.setRange(12, 3, m_anchor);
    menu.showBelow(m_anchor, false);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *list = menu.findChild<QListWidget *>("lstWgt");
    QCOMPARE(list->count(), 12);
    QCOMPARE(list->item(0)->text(), QString("[1]"));
    QCOMPARE(list->item(11)->text(), QString("[12]"));
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(menu.height(), ThemeManager::getSize(36) * 9);
    QCOMPARE(menu.width(), ThemeManager::getSize(108));

    clickRow(list, 2);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(menu.isVisible());

    clickRow(list, 6);
    QCOMPARE(chosen.count(), 1);
    // Row 6 is reported as 7 because the labels and the emitted number are both one-based.
    QCOMPARE(chosen.at(0).at(0).toInt(), 7);
    QCOMPARE(chosen.at(0).at(1).value<QPushButton *>(), m_anchor);
    QTRY_VERIFY(!menu.isVisible());
}

// A count of zero leaves the list empty with zero height, and a menu shown with a null anchor is
// expected to stay hidden.
void TestEditorMenus::dMenuWithNothingToOffer()
{
    DMenu menu(m_window.get());
    menu.setRange(0, 0, nullptr);
    menu.showBelow(m_anchor, false);
    QCOMPARE(menu.findChild<QListWidget *>("lstWgt")->count(), 0);
    QCOMPARE(menu.height(), 0);
    DMenu orphan(m_window.get());
    orphan.showBelow(nullptr, false);
    QVERIFY(!orphan.isVisible());
}

void TestEditorMenus::dMenuPlacement_data()
{
    QTest::addColumn<bool>("alignRight");
    QTest::newRow("centred") << false;
    QTest::newRow("right edges lined up") << true;
}

// Worked numbers: the anchor is 120 wide and half is getSize(108)/2. Centred gives x = anchor.x +
// 60 - half. Right-aligned moves a further 60 - half, which gives anchor.x + 120 - 2*half, so the
// right edges meet. In both cases y sits one unit below the anchor's bottom edge.
void TestEditorMenus::dMenuPlacement()
{
    QFETCH(bool, alignRight);
    DMenu menu(m_window.get());
    menu.setRange(3, 1, nullptr);
    menu.showBelow(m_anchor, alignRight);
    const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    const int half = ThemeManager::getSize(108) / 2;
    const int centred = anchor.x() + anchor.width() / 2 - half;
    QCOMPARE(menu.pos().x(), alignRight ? centred + anchor.width() / 2 - half : centred);
    QCOMPARE(menu.pos().y(), anchor.y() + ThemeManager::getSize(1) + anchor.height());
}

// Both ModMenu and ProgramMenu treat a click on the current name as a silent close. With three
// names the module menu is three 36-unit rows high and 200 units wide. A different name is emitted
// once, and the menu then hides.
void TestEditorMenus::nameMenusCloseSilentlyOnTheCurrentName()
{
    ModMenu modules(m_window.get());
    QSignalSpy moduleChosen(&modules, &ModMenu::selected);
    modules.setItems({"main", "motion", "io"}, "motion");
    showMenuBelow(&modules, m_anchor);
    QVERIFY(QTest::qWaitForWindowExposed(&modules));
    QCOMPARE(modules.height(), ThemeManager::getSize(36) * 3);
    QCOMPARE(modules.width(), ThemeManager::getSize(200));
    QTest::mouseClick(buttonOf(&modules, "motion"), Qt::LeftButton);
    QTRY_VERIFY(!modules.isVisible());
    QCOMPARE(moduleChosen.count(), 0);

    // The same ModMenu is shown again after closing, so a menu can be reused once it has hidden.
    showMenuBelow(&modules, m_anchor);
    QTest::mouseClick(buttonOf(&modules, "io"), Qt::LeftButton);
    QCOMPARE(moduleChosen.count(), 1);
    QCOMPARE(moduleChosen.at(0).at(0).toString(), QString("io"));
    QTRY_VERIFY(!modules.isVisible());

    // The tasks must be stored before ProgramMenu is shown, because it builds its buttons from the
    // task list.
    setTasks({"task0", "task1"});
    ProgramMenu tasks(m_window.get());
    QSignalSpy taskChosen(&tasks, &ProgramMenu::selected);
    tasks.setCurrent("task0");
    showMenuBelow(&tasks, m_anchor);
    QTest::mouseClick(buttonOf(&tasks, "task0"), Qt::LeftButton);
    QTRY_VERIFY(!tasks.isVisible());
    QCOMPARE(taskChosen.count(), 0);
}

// The second show, after task1 is added, must hold exactly two buttons and be two rows high. This
// proves the buttons are rebuilt from the current list each time the menu shows, not appended to
// the old ones.
void TestEditorMenus::programMenuReadsTheTasksWhenShown()
{
    setTasks({"task0"});
    ProgramMenu tasks(m_window.get());
    showMenuBelow(&tasks, m_anchor);
    QVERIFY(buttonOf(&tasks, "task0"));
    QVERIFY(!buttonOf(&tasks, "task1"));
    tasks.close();

    setTasks({"task0", "task1"});
    showMenuBelow(&tasks, m_anchor);
    QVERIFY(buttonOf(&tasks, "task1"));
    QVERIFY(buttonOf(&tasks, "task1")->isVisible());
    QCOMPARE(tasks.findChildren<QPushButton *>().size(), 2);
    QCOMPARE(tasks.height(), ThemeManager::getSize(36) * 2);
}

// setItems takes the width in units, the row height in units and the maximum number of visible
// rows, so 20 items give a height of 9 rows. Unlike DMenu, PPMenu starts with no current row, and
// re-picking the entry chosen last still emits.
void TestEditorMenus::ppMenuScrollsBeyondItsRowsAndChoosesAnyEntry()
{
    PPMenu menu(m_window.get());
    QSignalSpy chosen(&menu, &PPMenu::selected);
    QStringList items;
    for (int i = 0; i < 20; ++i)
        items.append(QStringLiteral("r%1").arg(i));
    menu.setItems(items, 108, 36, 9);
    QCOMPARE(menu.height(), ThemeManager::getSize(36) * 9);
    QCOMPARE(menu.width(), ThemeManager::getSize(108));
    // An align value of 1 puts the left edges together, as the placement table below shows; the
    // third argument is 1 in every call.
    menu.showAt(m_anchor, 1, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *list = menu.findChild<QListWidget *>("lstWgt");
    QCOMPARE(list->count(), 20);
    QCOMPARE(list->currentRow(), -1);

    clickRow(list, 15);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QString("r15"));
    QTRY_VERIFY(!menu.isVisible());

    // Shown again, the entry chosen last is a choice too.
    menu.showAt(m_anchor, 1, 1);
    clickRow(list, 15);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toString(), QString("r15"));
}

// Only 1 (left edges) and 2 (right edges) align; 0, and an unlisted value such as 7, both fall
// back to centring.
void TestEditorMenus::ppMenuPlacement_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("edge"); // 0 centred, 1 left edges, 2 right edges
    QTest::newRow("left") << 1 << 1;
    QTest::newRow("right") << 2 << 2;
    QTest::newRow("0 centres") << 0 << 0;
    QTest::newRow("7 centres") << 7 << 0;
}

void TestEditorMenus::ppMenuPlacement()
{
    QFETCH(int, align);
    QFETCH(int, edge);
    PPMenu menu(m_window.get());
    menu.setItems({"main", "Cursor"}, 108, 36, 9);
    menu.showAt(m_anchor, align, 1);
    const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    // Worked numbers for the centred case: with the anchor 120 wide, x = anchor.x + 60 -
    // menu.width()/2.
    const int x = edge == 1 ? anchor.x()
                  : edge == 2 ? anchor.x() + anchor.width() - menu.width()
                              : anchor.x() + anchor.width() / 2 - menu.width() / 2;
    QCOMPARE(menu.pos(), QPoint(x, anchor.y() + ThemeManager::getSize(1) + anchor.height()));
}

// showMenuBelow is expected to offset the menu one unit right of the anchor's left edge and one
// unit below its bottom edge, without centring it.
void TestEditorMenus::showMenuBelowPlacesUnderTheAnchor()
{
    ModMenu menu(m_window.get());
    menu.setItems({"main"}, QString());
    showMenuBelow(&menu, m_anchor);
    const QPoint anchor = m_anchor->mapToGlobal(QPoint(0, 0));
    const int unit = ThemeManager::getSize(1);
    QCOMPARE(menu.pos(), QPoint(anchor.x() + unit, anchor.y() + unit + m_anchor->height()));
}

QTEST_MAIN(TestEditorMenus)
#include "tst_editormenus.moc"
