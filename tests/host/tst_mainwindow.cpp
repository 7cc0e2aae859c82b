/*
 * Tests the host's main window. Each test writes a product description into a RunFolder and then
 * builds a Host, which constructs Doral with no splash screen and keeps its widget. The test then
 * checks the window, its central grid layout and the error lines the run collected. The product's
 * "title", "ui" and "size" keys are varied. Each "ui" cell is a comma-separated grid position that
 * either places a unit in the grid or leaves it as a direct child of the window with a parse
 * error. The window already reflects the product when construction returns, so the product must be
 * set before the Host exists.
 */
#include "doral.h"
#include "runfolder.h"

#include <core/resourcemanager.h>
#include <senk/centerwidget.h>
#include <senk/navbar.h>
#include <senk/sidebar.h>
#include <senk/statusbar.h>
#include <senk/toolbar.h>
#include <senk/topmenu.h>

#include <QGridLayout>
#include <QJsonArray>
#include <QMainWindow>

namespace {

// The host module with its main window, which the station keeps to the end of the process
// and a test deletes after the host.
struct Host
{
    // The window pointer is taken right after construction so the destructor can still reach it
    // once the module is gone.
    Host() : doral(new Doral(nullptr)), window(doral->wgt()) {}
    ~Host()
    {
        // The module goes first and the window after it, the order the struct comment describes.
        // The window is deleted by hand because it has no parent, as the first test checks.
        doral.reset();
        delete window;
    }
    // Relies on the child named centralWidget existing; windowHasItsFormAndDefaultTitle checks
    // that this child and its grid are there.
    QGridLayout *grid() const
    {
        return window->findChild<QWidget *>(QStringLiteral("centralWidget"))
            ->findChild<QGridLayout *>();
    }
    std::unique_ptr<Doral> doral;
    QWidget *window;
};

// Wraps the text in brackets so that any JSON value, including a bare string or number, parses as
// a one-element array. For example, the text 5 becomes [5] and yields the number 5.
QJsonValue jsonValue(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowHasItsFormAndDefaultTitle();
    void titleComesFromTheProduct();
    void unitIsPlacedFromItsCell_data();
    void unitIsPlacedFromItsCell();
    void everyUnitKeyMakesItsUnit();
    void noUiNoUnits();
    void sizeRules_data();
    void sizeRules();
    void registeredAsDoralWhileItLives();
};

// An empty product gives the defaults: title "Doral", size 1024 by 640, no parent, and a central
// grid with no margins or spacing.
void TestMainWindow::windowHasItsFormAndDefaultTitle()
{
    RunFolder run;
    run.setProduct(QJsonObject());
    Host host;
    QCOMPARE(host.doral->name(), QStringLiteral("doral"));
    QVERIFY(qobject_cast<QMainWindow *>(host.window));
    QCOMPARE(host.window->objectName(), QStringLiteral("doral"));
    QCOMPARE(host.window->windowTitle(), QStringLiteral("Doral"));
    QCOMPARE(host.window->size(), QSize(1024, 640));
    QVERIFY(!host.window->parent());
    QMainWindow *window = qobject_cast<QMainWindow *>(host.window);
    QCOMPARE(window->centralWidget()->objectName(), QStringLiteral("centralWidget"));
    QGridLayout *grid = host.grid();
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins());
    QCOMPARE(grid->spacing(), 0);
    // Construction ends in the Idle stage but does not show the window.
    QCOMPARE(host.doral->moduleState(), senk::BModule::Idle);
    QVERIFY(!host.window->isVisible());
}

void TestMainWindow::titleComesFromTheProduct()
{
    RunFolder run;
    run.setProduct(QJsonObject{{"title", "Cell 7 station"}});
    Host host;
    QCOMPARE(host.window->windowTitle(), QStringLiteral("Cell 7 station"));
}

void TestMainWindow::unitIsPlacedFromItsCell_data()
{
    // Each row gives a unit key, its cell as raw JSON, and the expected row, column, row span and
    // column span. It also gives the error line expected when the unit is not placed, which is
    // signalled by an empty place list.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QList<int>>("place");
    QTest::addColumn<QString>("error");

    const QList<int> notPlaced;
    QTest::newRow("top menu across three columns")
        << "topmenu" << QByteArray(R"("0,0,1,3")") << QList<int>{0, 0, 1, 3} << QString();
    // Only the first four numbers count: "2,0,1,3,9" places the unit at row 2, column 0, spanning
    // 1 row and 3 columns.
    QTest::newRow("fifth number ignored")
        << "statusbar" << QByteArray(R"("2,0,1,3,9")") << QList<int>{2, 0, 1, 3} << QString();
    QTest::newRow("two numbers only")
        << "toolbar" << QByteArray(R"("1,2")") << notPlaced
        << "parse error for senk param: 1,2";
    // A part that is not a number reads as zero, and so does an empty part. A part that is missing
    // altogether, as in "1,2", rejects the whole cell.
    QTest::newRow("word counts as zero")
        << "navbar" << QByteArray(R"("x,1,1,1")") << QList<int>{0, 1, 1, 1} << QString();
    QTest::newRow("empty part counts as zero")
        << "centerwidget" << QByteArray(R"("1,,1,2")") << QList<int>{1, 0, 1, 2} << QString();
    QTest::newRow("blanks around numbers")
        << "leftsidebar" << QByteArray(R"(" 1, 0 ,2,1")") << QList<int>{1, 0, 2, 1} << QString();
    // A cell that is not JSON text, and an empty text, are both reported with an empty parameter
    // after the colon.
    QTest::newRow("cell that is no text")
        << "rightsidebar" << QByteArray("5") << notPlaced << "parse error for senk param: ";
    QTest::newRow("empty cell")
        << "topmenu" << QByteArray(R"("")") << notPlaced << "parse error for senk param: ";
    // A row far out of range and a negative column are rejected, with the cell text quoted in
    // full.
    QTest::newRow("row far off the grid")
        << "statusbar" << QByteArray(R"("100000000,0,1,1")") << notPlaced
        << "parse error for senk param: 100000000,0,1,1";
    QTest::newRow("negative column")
        << "toolbar" << QByteArray(R"("0,-1,1,1")") << notPlaced
        << "parse error for senk param: 0,-1,1,1";
}

void TestMainWindow::unitIsPlacedFromItsCell()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, cell);
    QFETCH(QList<int>, place);
    QFETCH(QString, error);
    RunFolder run;
    // The cell goes through jsonValue so that rows can also give non-string values such as 5.
    run.setProduct(QJsonObject{{"ui", QJsonObject{{key, jsonValue(cell)}}}});
    Host host;

    // The unit is made even when its cell is rejected. findChild finds it by its key, which serves
    // as the object name.
    auto *unit = host.window->findChild<senk::BUnit *>(key);
    QVERIFY(unit);
    const int index = host.grid()->indexOf(unit);
    if (place.isEmpty()) {
        // A rejected unit stays out of the grid but is still parented to the window.
        QCOMPARE(index, -1);
        QCOMPARE(unit->parent(), host.window);
        // On failure, all collected error lines are printed so the actual report can be seen.
        QVERIFY2(run.errorLines().contains(error), qPrintable(run.errorLines().join('\n')));
        return;
    }
    QVERIFY(index >= 0);
    // Starts at -1 so that a position getItemPosition failed to fill would show up in the
    // comparison.
    QList<int> found{-1, -1, -1, -1};
    host.grid()->getItemPosition(index, &found[0], &found[1], &found[2], &found[3]);
    QCOMPARE(found, place);
    QVERIFY(run.errorLines().isEmpty());
}

void TestMainWindow::everyUnitKeyMakesItsUnit()
{
    RunFolder run;
    // Seven keys end up as seven grid items. The two sidebar keys differ only in what isLeft
    // reports.
    run.setProduct(QJsonObject{{"ui", QJsonObject{
        {"topmenu", "0,0,1,3"}, {"toolbar", "1,0,1,3"}, {"navbar", "2,0,1,3"},
        {"leftsidebar", "3,0,1,1"}, {"centerwidget", "3,1,1,1"}, {"rightsidebar", "3,2,1,1"},
        {"statusbar", "4,0,1,3"}}}});
    Host host;
    QCOMPARE(host.grid()->count(), 7);
    // Each instantiated function, called with a null argument, returns the unit the host made. The
    // centre widget's window() being the host window shows that it sits inside that window.
    QVERIFY(senk::instantiatedTopMenu(nullptr));
    QVERIFY(senk::instantiatedToolBar(nullptr));
    QVERIFY(senk::instantiatedNavBar(nullptr));
    QVERIFY(senk::instantiatedStatusBar(nullptr));
    QVERIFY(senk::instantiatedCenterWidget(nullptr));
    QVERIFY(senk::instantiatedSideBar(nullptr, true)->isLeft());
    QVERIFY(!senk::instantiatedSideBar(nullptr, false)->isLeft());
    QCOMPARE(senk::instantiatedCenterWidget(nullptr)->window(), host.window);
    QVERIFY(run.errorLines().isEmpty());
}

void TestMainWindow::noUiNoUnits()
{
    RunFolder run;
    // An empty "ui" object places nothing and creates no unit children.
    run.setProduct(QJsonObject{{"ui", QJsonObject()}});
    Host host;
    QCOMPARE(host.grid()->count(), 0);
    QVERIFY(host.window->findChildren<senk::BUnit *>().isEmpty());
}

void TestMainWindow::sizeRules_data()
{
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("fullScreen");

    // Width and height default separately to 1024 and 640. Setting windowed false with maximized
    // true gives a frameless, stay-on-top, full-screen window and never the maximized state.
    QTest::newRow("absent") << QByteArray() << QSize(1024, 640) << false << false;
    QTest::newRow("width only") << QByteArray(R"({"width": 800})") << QSize(800, 640) << false
                                << false;
    QTest::newRow("width and height") << QByteArray(R"({"width": 1280, "height": 800})")
                                      << QSize(1280, 800) << false << false;
    QTest::newRow("windowed false, maximized true")
        << QByteArray(R"({"windowed": false, "maximized": true})") << QSize(1024, 640) << true
        << true;
    QTest::newRow("windowed true, maximized false")
        << QByteArray(R"({"windowed": true, "maximized": false})") << QSize(1024, 640) << false
        << false;
}

void TestMainWindow::sizeRules()
{
    QFETCH(QByteArray, size);
    QFETCH(QSize, expected);
    QFETCH(bool, frameless);
    QFETCH(bool, fullScreen);
    RunFolder run;
    // The size key is added only when the row gives one, so the "absent" row tests a product
    // without it.
    QJsonObject product;
    if (!size.isEmpty())
        product.insert(QStringLiteral("size"), QJsonDocument::fromJson(size).object());
    run.setProduct(product);
    Host host;

    // Full-screen size depends on the screen, so only the windowed rows compare the size.
    if (!fullScreen)
        QCOMPARE(host.window->size(), expected);
    const Qt::WindowFlags flags = host.window->windowFlags();
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), frameless);
    // Frameless and stay-on-top are expected to come together.
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), frameless);
    QCOMPARE(host.window->windowState().testFlag(Qt::WindowFullScreen), fullScreen);
    QCOMPARE(host.window->windowState().testFlag(Qt::WindowMaximized), false);
}

// While the Host lives, the module is registered under the name "doral" and getModulePtr sets its
// found flag. Once the Host's scope ends, the same lookup returns null.
void TestMainWindow::registeredAsDoralWhileItLives()
{
    RunFolder run;
    run.setProduct(QJsonObject());
    {
        Host host;
        bool found = false;
        QCOMPARE(doral::resource()->getModulePtr(nullptr, QStringLiteral("doral"), &found),
                 host.doral.get());
        QVERIFY(found);
        auto *module = qobject_cast<senk::BModule *>(
            doral::resource()->getModulePtr(nullptr, QStringLiteral("doral")));
        QCOMPARE(module->wgt(), host.window);
    }
    QVERIFY(!doral::resource()->getModulePtr(nullptr, QStringLiteral("doral")));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
