// The log pop-up in a host window: the eleven newest entries, cut titles, level icons, the
// close wait (longer once an error was shown), the close button, and its place at the
// bottom right above the status bar.

#include "hostwindow.h"

#include "../wholetexts.h"

#include "diagnosis/logwindow.h"

#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <mestra/thememanager.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using mestra::ThemeManager;

namespace {

// Leaves the level key out only for a null QString, so a test can send a record with no level at
// all; an empty but non-null string would still be inserted as an empty level.
QJsonObject entry(const QString &level, const QString &title)
{
    QJsonObject record{{"title", title}, {"date_time", "2025-01-01/10:00:00"}, {"rcid", "RC1"}};
    if (!level.isNull())
        record.insert(QStringLiteral("level"), level);
    return record;
}

// Renders the icon at 16 x 16 so that two icons are compared by their pixels, since a QIcon cannot
// be compared with QCOMPARE.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

} // namespace

// Each test gets a freshly shown host window with a closed pop-up as a child of its widget, and
// drives the pop-up through add(), which adds an entry, places the pop-up and shows it, the same
// calls a caller makes.
class TestLogWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: the English language setting and the resource alias must be in
    // place before any window renders its texts and icons.
    void initTestCase();
    void init();
    void cleanup();

    void twelveEntriesLeaveTheNewestEleven();
    void titlesAreCutAfterAHundredCharacters_data();
    void titlesAreCutAfterAHundredCharacters();
    void entriesShowTheirLevelIcon_data();
    void entriesShowTheirLevelIcon();
    void closeWaitGrowsOnceAnErrorWasShown();
    void closingByTimerEmptiesTheList();
    void closesThreeSecondsAfterTheLastEntry();
    void closeButtonEmptiesTheList();
    void entriesAreShownWhole_data();
    void entriesAreShownWhole();
    void entriesWrapWithinTheirPadding_data();
    void entriesWrapWithinTheirPadding();
    void sitsAtTheBottomRightAboveTheStatusBar_data();
    void sitsAtTheBottomRightAboveTheStatusBar();
    void movesOffAControlShownUnderIt_data();
    void movesOffAControlShownUnderIt();

private:
    void add(const QString &level, const QString &title);

    std::unique_ptr<HostWindow> m_host;
    LogWindow *m_window = nullptr;
};

void TestLogWindow::initTestCase()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

// The host is shown and exposed before the pop-up is made, so its geometry and the status bar are
// real; render() and then closeWindow() leave every test starting closed, with an empty list and a
// close interval of 0.
void TestLogWindow::init()
{
    m_host = std::make_unique<HostWindow>();
    m_host->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window()));
    m_window = new LogWindow(m_host->wgt());
    m_window->render();
    m_window->closeWindow();
}

// Font zoom is a setting kept outside the window; the data-driven tests raise it to 2, so it is
// put back here or later tests would run enlarged.
void TestLogWindow::cleanup()
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"), 1.0);
    // The pop-up goes first: it is a child of the host's widget, so resetting the host first would
    // delete it and leave m_window dangling.
    delete m_window;
    m_host.reset();
}

// Placing the pop-up after each entry matters because its height follows its entries; show() comes
// last so it appears already in place.
void TestLogWindow::add(const QString &level, const QString &title)
{
    m_window->addLog(entry(level, title));
    m_window->updatePosition();
    m_window->show();
}

// With eleven kept, the twelfth entry pushes out the oldest: the list runs from "2" at row 0 to
// "12" at row 10.
void TestLogWindow::twelveEntriesLeaveTheNewestEleven()
{
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("info"), QString::number(i));
    QListWidget *list = m_window->list();
    QCOMPARE(list->count(), 11);
    QCOMPARE(list->item(0)->text(), QStringLiteral("2"));
    QCOMPARE(list->item(10)->text(), QStringLiteral("12"));
}

// The cut counts QChar units: exactly 100 stays whole, and anything longer becomes its first 100
// followed by "...", so 101 and 150 characters give the same text.
void TestLogWindow::titlesAreCutAfterAHundredCharacters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    const QString hundred(100, QLatin1Char('x'));
    QTest::newRow("empty") << "" << "";
    QTest::newRow("100 characters stay whole") << hundred << hundred;
    QTest::newRow("101 characters") << hundred + "y" << hundred + "...";
    QTest::newRow("150 characters")
        << hundred + QString(50, QLatin1Char('z')) << hundred + "...";
    QTest::newRow("Chinese characters count one each")
        << QString(120, QChar(0x9519)) << QString(100, QChar(0x9519)) + "...";
}

void TestLogWindow::titlesAreCutAfterAHundredCharacters()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    add(QStringLiteral("info"), title);
    QCOMPARE(m_window->list()->item(0)->text(), shown);
}

// A record without a level falls back to the info icon, and only the error level raises the error
// flag.
void TestLogWindow::entriesShowTheirLevelIcon_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("error");
    QTest::newRow("info") << "info" << "info" << false;
    QTest::newRow("warning") << "warning" << "warning" << false;
    QTest::newRow("error") << "error" << "error" << true;
    QTest::newRow("no level shows info") << QString() << "info" << false;
}

void TestLogWindow::entriesShowTheirLevelIcon()
{
    QFETCH(QString, level);
    QFETCH(QString, icon);
    QFETCH(bool, error);
    // If the theme had no such icon, both sides would be empty images and the comparison below
    // would pass without testing anything.
    QVERIFY(!ThemeManager::iconPath(QStringLiteral("log"), icon).isEmpty());
    add(level, QStringLiteral("entry"));
    QCOMPARE(iconImage(m_window->list()->item(0)->icon()),
             iconImage(QIcon(ThemeManager::getIconPixmap(QStringLiteral("log"), icon))));
    QCOMPARE(m_window->isErrorShown(), error);
}

// Three seconds at first, thirty once an error has been shown; the longer wait is kept for later
// entries until the pop-up closes, which resets it to 0.
void TestLogWindow::closeWaitGrowsOnceAnErrorWasShown()
{
    add(QStringLiteral("info"), QStringLiteral("a"));
    QCOMPARE(m_window->closeInterval(), 3000);
    add(QStringLiteral("error"), QStringLiteral("b"));
    QCOMPARE(m_window->closeInterval(), 30000);
    // Any later entry waits as long, until the pop-up closes.
    add(QStringLiteral("info"), QStringLiteral("c"));
    QCOMPARE(m_window->closeInterval(), 30000);
    m_window->closeWindow();
    QCOMPARE(m_window->closeInterval(), 0);
    add(QStringLiteral("info"), QStringLiteral("d"));
    QCOMPARE(m_window->closeInterval(), 3000);
}

void TestLogWindow::closingByTimerEmptiesTheList()
{
    // Short waits of 20 ms and, after an error, 60 ms let QTRY_VERIFY see the timer close well
    // inside its default timeout.
    m_window->setCloseIntervals(20, 60);
    add(QStringLiteral("error"), QStringLiteral("failed"));
    add(QStringLiteral("info"), QStringLiteral("then this"));
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_window->list()->count(), 0);
    // Closing by the timer also forgets the error, so the next info entry goes back to the short
    // 20 ms wait.
    QVERIFY(!m_window->isErrorShown());
    add(QStringLiteral("info"), QStringLiteral("again"));
    QCOMPARE(m_window->closeInterval(), 20);
    QTRY_VERIFY(!m_window->isVisible());
}

// Uses the real three-second wait; the 8000 ms timeout is needed because QTRY_VERIFY gives up
// after 5000 ms by default.
void TestLogWindow::closesThreeSecondsAfterTheLastEntry()
{
    QElapsedTimer clock;
    clock.start();
    add(QStringLiteral("info"), QStringLiteral("Connection with RC established"));
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 8000);
    // A coarse timer may end up to 5 % early.
    QVERIFY2(clock.elapsed() >= 2850, qPrintable(QString::number(clock.elapsed())));
}

void TestLogWindow::closeButtonEmptiesTheList()
{
    add(QStringLiteral("error"), QStringLiteral("one"));
    add(QStringLiteral("info"), QStringLiteral("two"));
    // A click closes the pop-up at once, the same way the timer does: the list is empty, the wait
    // is 0 and the error is forgotten, so the next entry waits 3000 ms again.
    QTest::mouseClick(m_window->closeButton(), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->list()->count(), 0);
    QCOMPARE(m_window->closeInterval(), 0);
    add(QStringLiteral("info"), QStringLiteral("three"));
    QCOMPARE(m_window->list()->count(), 1);
    QCOMPARE(m_window->list()->item(0)->text(), QStringLiteral("three"));
    QCOMPARE(m_window->closeInterval(), 3000);
}

// Each entry is as high as its wrapped title, and the pop-up as high as its newest entries
// need: none is cut at its top or bottom, the newest is in view, and what the pop-up has no
// room for is scrolled away whole.
void TestLogWindow::entriesAreShownWhole_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<double>("fontZoom");
    const QString twoLines = QStringLiteral("Upgrade Server connection is already occupied! "
                                            "Try again.");
    const QString threeLines = QStringLiteral(
        "Jogging was refused by the controller: the robot is not in manual mode (error 1)");
    // Every case runs at font zoom 1 and 2; the suffix keeps the row names unique.
    for (const double zoom : {1.0, 2.0}) {
        const QString font = zoom > 1 ? QStringLiteral(", font zoom 2") : QString();
        QTest::newRow(qPrintable("one entry of two lines" + font)) << QStringList{twoLines}
                                                                  << zoom;
        QTest::newRow(qPrintable("a short entry, then three lines" + font))
            << QStringList{"short", threeLines} << zoom;
        QTest::newRow(qPrintable("a hundred Chinese characters" + font))
            << QStringList{QString(100, QChar(0x9519))} << zoom;
        QTest::newRow(qPrintable("two entries of several lines" + font))
            << QStringList{"A log entry over the program page with a second line", threeLines}
            << zoom;
        QTest::newRow(qPrintable("more than there is room for" + font))
            << QStringList{twoLines, threeLines, twoLines, threeLines, twoLines, threeLines}
            << zoom;
    }
}

void TestLogWindow::entriesAreShownWhole()
{
    QFETCH(QStringList, titles);
    QFETCH(double, fontZoom);
    // The zoom is set before render() so that the pop-up's style is built with it before any entry
    // arrives.
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"),
                                          fontZoom);
    m_window->render();
    for (const QString &title : qAsConst(titles))
        add(QStringLiteral("warning"), title);
    QListWidget *list = m_window->list();
    QVERIFY(m_window->isVisible());
    // cutEntries gives one line per entry drawn cut inside the named widget; the lines become the
    // failure message.
    const QStringList cut = cutEntries(m_window, QStringLiteral("pop-up"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The newest entry must lie wholly inside the viewport: top at 0 or below and bottom above the
    // viewport's height.
    const QRect newest = list->visualItemRect(list->item(list->count() - 1));
    QVERIFY(newest.top() >= 0 && newest.bottom() < list->viewport()->height());
}

// The style draws a title inside its entry's padding: one that fits the row's width but not
// the room within the padding wraps there rather than being cut ("User level changed to
// Operator" at font zoom 2 in Chinese lost its end). The shipped padding is a pixel; a wider
// one here finds the same fault with titles of any font's widths.
void TestLogWindow::entriesWrapWithinTheirPadding_data()
{
    QTest::addColumn<double>("fontZoom");
    QTest::addColumn<int>("padding");
    for (const double zoom : {1.0, 2.0}) {
        for (const int padding : {1, 40}) {
            QTest::newRow(qPrintable(QStringLiteral("font zoom %1, padding %2 px")
                                         .arg(zoom)
                                         .arg(padding)))
                << zoom << padding;
        }
    }
}

void TestLogWindow::entriesWrapWithinTheirPadding()
{
    QFETCH(double, fontZoom);
    QFETCH(int, padding);
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mttheme.font_zoom"),
                                          fontZoom);
    m_window->render();
    // Appended after render() so that the test padding comes later in the sheet than the style's
    // own item rule.
    m_window->setStyleSheet(m_window->styleSheet()
                            + QStringLiteral("QListView::item{padding-left:%1px;"
                                             "padding-right:%1px;}")
                                  .arg(padding));
    const QStringList titles{QString::fromUtf8("用户已切换为 操作员"),
                             QString::fromUtf8("用户已切换为 管理员"),
                             QStringLiteral("User level changed to Operator"),
                             QStringLiteral("Connection with RC established"),
                             QStringLiteral("Synchronization failed")};
    for (const QString &title : titles)
        add(QStringLiteral("info"), title);
    const QStringList cut = cutEntries(m_window, QStringLiteral("pop-up"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestLogWindow::sitsAtTheBottomRightAboveTheStatusBar_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024 x 640") << QSize(1024, 640);
    QTest::newRow("1600 x 900") << QSize(1600, 900);
    QTest::newRow("800 x 480") << QSize(800, 480);
}

void TestLogWindow::sitsAtTheBottomRightAboveTheStatusBar()
{
    QFETCH(QSize, size);
    add(QStringLiteral("info"), QStringLiteral("placed"));
    m_host->window()->resize(size);
    // Resizing lays the window out again; waiting until the status bar reaches the new bottom edge
    // keeps updatePosition() from reading the old layout.
    QTRY_COMPARE(m_host->statusBar->geometry().bottom(), size.height() - 1);
    m_window->updatePosition();
    // The theme's gap is the margin to the window's right edge and to the top of the status bar.
    // For example, at 1024 wide a gap of 8 puts the right edge at x 1015, so right() + 1 is 1016.
    const int gap = ThemeManager::getSize(2);
    const QRect placed = m_window->geometry();
    QCOMPARE(placed.width(), 350);
    // One entry: a pop-up as high as the entry needs, within the style's bounds.
    QVERIFY2(placed.height() >= 40 && placed.height() < 150, qPrintable(QString::number(placed.height())));
    QCOMPARE(placed.right() + 1, size.width() - gap);
    QCOMPARE(placed.bottom() + 1, size.height() - m_host->statusBar->height() - gap);
}

// A control shown later where the pop-up stands (a step of the page): the pop-up moves to a
// free place; one shown elsewhere leaves it where it is.
void TestLogWindow::movesOffAControlShownUnderIt_data()
{
    QTest::addColumn<bool>("underIt");
    QTest::newRow("under the pop-up") << true;
    QTest::newRow("elsewhere") << false;
}

void TestLogWindow::movesOffAControlShownUnderIt()
{
    QFETCH(bool, underIt);
    add(QStringLiteral("info"), QStringLiteral("placed"));
    QWidget *area = m_host->window()->centralWidget();
    const QRect before = m_window->geometry();
    auto *control = new QPushButton(QStringLiteral("Next"), area);
    // Under the pop-up, the button is placed at the pop-up's centre mapped into the central
    // widget; elsewhere, it goes 10 px into the centre widget.
    const QRect place = underIt ? QRect(area->mapFrom(m_host->window(), before.center()),
                                        QSize(80, 30))
                                : QRect(m_host->centre->mapTo(area, QPoint(10, 10)),
                                        QSize(80, 30));
    control->setGeometry(place);
    control->show();
    const QRect shown(control->mapTo(m_host->window(), QPoint(0, 0)), control->size());
    // Moving away may follow an event, so the check waits until the pop-up no longer overlaps the
    // button.
    if (underIt)
        QTRY_VERIFY(!m_window->geometry().intersects(shown));
    else {
        // One round of events gives any reaction its chance, after which the pop-up must not have
        // moved.
        QCoreApplication::processEvents();
        QCOMPARE(m_window->geometry(), before);
    }
    QVERIFY(m_window->isVisible());
}

// QTEST_MAIN rather than the GUI-less main used for the store test, because these tests create and
// show widgets.
QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"
