// The output panel: print lines gathered and written together, the first print line that
// opens the hidden panel once, bounded views, program alarms on the console tab, and texts
// shown as they are.

#include "editor/outputwidget.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

// Each test gets a fresh 800x600 page holding a closed OutputWidget. The helpers read a view as
// lines, test whether its last line is on screen, print numbered lines in bursts, and load alarm
// entries into the controller's alarm node for appendKnAlarm to read.
class TestOutputWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aBurstIsWrittenInOneStep();
    void firstPrintOpensTheHiddenPanelOnce();
    void panelOpenedAndClosedByTheUserStillFloats();
    void printViewKeepsTheNewest500Lines();
    void viewFollowsTheNewestLine_data();
    void viewFollowsTheNewestLine();
    void viewScrolledUpStaysWhereItIs();
    void viewAtTheEndStaysThereWhenItsLinesMove_data();
    void viewAtTheEndStaysThereWhenItsLinesMove();
    void textsAreShownAsTheyAre_data();
    void textsAreShownAsTheyAre();
    void alarmsAreListedEntryByEntry_data();
    void alarmsAreListedEntryByEntry();
    void consoleKeepsTheNewestLines();
    void clearEmptiesOneTabOnly();

private:
    void setAlarms(const QJsonArray &alarms);
    static QStringList lines(QTextBrowser *view);
    static bool lastLineIsVisible(QTextBrowser *view);
    void print(int first, int last, int burst);

    std::unique_ptr<QWidget> m_page;
    OutputWidget *m_output = nullptr;
};

void TestOutputWidget::initTestCase()
{
    // Settings come from config.ini in the current directory with English as the language, and the
    // schema is loaded once before setAlarms asks for the alarm node.
    mestra::SettingManager::setFile(QDir::current().absoluteFilePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(mestra::ControllerManager::instance()->loadSchema());
}

void TestOutputWidget::init()
{
    m_page.reset(new QWidget);
    // The page is shown and exposed before the panel is made. The panel is its child and is closed
    // at once, so each test begins with a hidden panel on a visible page.
    m_page->resize(800, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_output = new OutputWidget(m_page.get());
    m_output->close();
}

void TestOutputWidget::cleanup()
{
    // Deleting the page also deletes m_output, which is its child.
    m_page.reset();
}

QStringList TestOutputWidget::lines(QTextBrowser *view)
{
    // toPlainText joins blocks with '\n', so an empty document gives one empty string, which the
    // empty alarm row expects.
    return view->toPlainText().split('\n');
}

// The last line lies wholly inside the view's viewport.
bool TestOutputWidget::lastLineIsVisible(QTextBrowser *view)
{
    QTextDocument *document = view->document();
    // The block rectangle is in document coordinates, and subtracting the scroll value moves it
    // into viewport coordinates. For example, with the bar at 200, a block at 480 to 496 sits at
    // 280 to 296, inside a 300 pixel viewport. The extra 1 allows for rounding.
    QRectF line = document->documentLayout()->blockBoundingRect(document->lastBlock());
    line.translate(0, -view->verticalScrollBar()->value());
    return line.top() >= 0 && line.bottom() <= view->viewport()->height() + 1;
}

// Prints "line first" to "line last", in bursts of "burst" lines, each written before the
// next burst comes, as a running program's prints arrive.
void TestOutputWidget::print(int first, int last, int burst)
{
    for (int i = first; i <= last; i += burst) {
        for (int j = i; j < i + burst && j <= last; ++j)
            m_output->appendItem(QStringLiteral("line %1").arg(j));
        const QString newest = QStringLiteral("line %1").arg(qMin(i + burst - 1, last));
        // Waits until the view shows this burst's last line, so the next burst is written only
        // after this one.
        QTRY_COMPARE(lines(m_output->printView()).last(), newest);
    }
}

void TestOutputWidget::setAlarms(const QJsonArray &alarms)
{
    doral::ModuleObject *node = mestra::ControllerManager::instance()->notifyMobj(
        QStringLiteral("project.kn_program.alarm"));
    // Cleared before the import, so no entries from an earlier call remain.
    node->cmobj(QStringLiteral("kn_alarm"))->clear(this);
    node->importFromJson(this, QJsonObject{{QStringLiteral("kn_alarm"), alarms}});
}

void TestOutputWidget::aBurstIsWrittenInOneStep()
{
    m_output->show();
    // contentsChanged fires once per write to the document, so the spy counts writes.
    QSignalSpy writes(m_output->printView()->document(), &QTextDocument::contentsChanged);
    m_output->appendItem("one");
    m_output->appendItem("two");
    m_output->appendItem("three");
    // Lines are not written at once: right after three appends the view is still empty.
    QVERIFY(m_output->printView()->toPlainText().isEmpty());
    QTRY_COMPARE(lines(m_output->printView()), QStringList({"one", "two", "three"}));
    // The three lines were written together in one step, and the later single line makes a second
    // write.
    QCOMPARE(writes.count(), 1);

    m_output->appendItem("four");
    QTRY_COMPARE(lines(m_output->printView()), QStringList({"one", "two", "three", "four"}));
    QCOMPARE(writes.count(), 2);
}

void TestOutputWidget::firstPrintOpensTheHiddenPanelOnce()
{
    QVERIFY(!m_output->isVisible());
    m_output->appendItem("first");
    QVERIFY(m_output->isVisible());
    // Opening on the first line makes the panel a Dialog window.
    QVERIFY(m_output->windowFlags() & Qt::Dialog);
    QTRY_COMPARE(m_output->printView()->toPlainText(), QString("first"));

    m_output->close();
    // After the user closes it, the panel stays shut and the line is dropped; it opens by itself
    // only for the first line.
    m_output->appendItem("dropped");
    QVERIFY(!m_output->isVisible());
    // Shown by the page again, the panel takes lines; the dropped one never comes.
    m_output->show();
    m_output->appendItem("second");
    QTRY_COMPARE(lines(m_output->printView()), QStringList({"first", "second"}));
}

void TestOutputWidget::panelOpenedAndClosedByTheUserStillFloats()
{
    // The panel is made a Dialog, then opened and closed directly, yet the next line still shows
    // it.
    m_output->setParent(m_page.get(), Qt::Dialog);
    m_output->show();
    m_output->close();
    m_output->appendItem("line");
    QVERIFY(m_output->isVisible());
}

void TestOutputWidget::printViewKeepsTheNewest500Lines()
{
    m_output->show();
    for (int i = 1; i <= 501; ++i)
        m_output->appendItem(QStringLiteral("line %1").arg(i));
    // Waits for the gathered write before reading the view.
    QTRY_VERIFY(!m_output->printView()->toPlainText().isEmpty());
    const QStringList shown = lines(m_output->printView());
    QCOMPARE(shown.size(), 500);
    QCOMPARE(shown.first(), QString("line 2"));
    QCOMPARE(shown.last(), QString("line 501"));
}

void TestOutputWidget::viewFollowsTheNewestLine_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("burst");
    // Each row says whether the panel is shown first, how many lines to print and the burst size.
    // The last row starts hidden and relies on the first line to open the panel.
    QTest::newRow("line by line") << true << 24 << 1;
    QTest::newRow("in bursts of 7") << true << 100 << 7;
    QTest::newRow("in one burst") << true << 100 << 100;
    QTest::newRow("opened by the first line") << false << 24 << 1;
}

void TestOutputWidget::viewFollowsTheNewestLine()
{
    QFETCH(bool, shown);
    QFETCH(int, count);
    QFETCH(int, burst);
    if (shown) {
        m_output->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_output));
    }
    print(1, count, burst);
    QScrollBar *bar = m_output->printView()->verticalScrollBar();
    // There are enough lines to need scrolling, so a visible last line means the view really moved
    // to the end.
    QVERIFY(bar->maximum() > 0);
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
}

void TestOutputWidget::viewScrolledUpStaysWhereItIs()
{
    m_output->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_output));
    print(1, 60, 3);
    QScrollBar *bar = m_output->printView()->verticalScrollBar();
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
    // Scrolling halfway up stands for the user reading earlier lines, and new lines must not move
    // the view.
    const int up = bar->maximum() / 2;
    bar->setValue(up);
    print(61, 90, 3);
    // Compared at once, since print() already waited for every burst to be written.
    QCOMPARE(bar->value(), up);
    QVERIFY(!lastLineIsVisible(m_output->printView()));
    // Back at the end, the view follows again.
    bar->setValue(bar->maximum());
    print(91, 99, 3);
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
}

// The panel is made smaller (placed over a smaller page area) or its text larger (a font
// zoom) while it shows the end: it keeps showing the end, and follows later lines.
void TestOutputWidget::viewAtTheEndStaysThereWhenItsLinesMove_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("panel made smaller") << "smaller";
    QTest::newRow("larger text") << "font";
}

void TestOutputWidget::viewAtTheEndStaysThereWhenItsLinesMove()
{
    QFETCH(QString, change);
    m_output->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_output));
    print(1, 60, 10);
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
    if (change == "smaller") {
        // Halving the height leaves fewer lines in view.
        m_output->resize(m_output->width(), m_output->height() / 2);
    } else {
        QFont font = m_output->printView()->font();
        // Doubling the font makes every line taller.
        font.setPointSizeF(font.pointSizeF() * 2);
        m_output->printView()->setFont(font);
    }
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
    print(61, 70, 1);
    QTRY_VERIFY(lastLineIsVisible(m_output->printView()));
}

void TestOutputWidget::textsAreShownAsTheyAre_data()
{
    QTest::addColumn<QStringList>("printed");
    // Markup must appear literally, and repeated lines, empty lines and non-ASCII text must all be
    // kept.
    QTest::newRow("markup") << QStringList{"<b>bold</b>", "a & b < c"};
    QTest::newRow("a repeated line") << QStringList{"same", "same"};
    QTest::newRow("empty lines") << QStringList{"", "x", ""};
    QTest::newRow("Chinese") << QStringList{"机器人 就绪"};
}

void TestOutputWidget::textsAreShownAsTheyAre()
{
    QFETCH(QStringList, printed);
    m_output->show();
    for (const QString &line : printed)
        m_output->appendItem(line);
    // Both the block count and the text must match, so empty lines count as blocks of their own.
    QTRY_VERIFY(m_output->printView()->document()->blockCount() == printed.size()
                && lines(m_output->printView()) == printed);
}

void TestOutputWidget::alarmsAreListedEntryByEntry_data()
{
    QTest::addColumn<QJsonArray>("alarms");
    QTest::addColumn<QStringList>("expected");
    // Each entry lists its keys, each followed by its values indented two spaces, with a dashed
    // line after each entry and a final empty line. An empty list gives only that empty line.
    QTest::newRow("empty list: one empty line") << QJsonArray() << QStringList{""};
    QTest::newRow("two entries")
        << QJsonArray{QJsonObject{{"error", QJsonArray{"E101", "line 5"}}},
                      QJsonObject{{"warning", QJsonArray{"W7"}}, {"zone", QJsonArray{"<b>"}}}}
        << QStringList{"error", "  E101", "  line 5", "----------", "warning", "  W7", "zone",
                       "  <b>", "----------", ""};
}

void TestOutputWidget::alarmsAreListedEntryByEntry()
{
    QFETCH(QJsonArray, alarms);
    QFETCH(QStringList, expected);
    // Alarms are written whether or not the panel shows, and do not open it.
    m_output->appendItem("print");
    // The panel is closed and the console emptied, so only the alarm text is compared and any
    // reopening would show.
    m_output->close();
    m_output->consoleView()->clear();
    setAlarms(alarms);
    m_output->appendKnAlarm();
    QCOMPARE(lines(m_output->consoleView()), expected);
    QVERIFY(!m_output->isVisible());
    // A second call appends the same report again rather than replacing it.
    m_output->appendKnAlarm();
    QCOMPARE(lines(m_output->consoleView()), expected + expected);
}

void TestOutputWidget::consoleKeepsTheNewestLines()
{
    setAlarms(QJsonArray{QJsonObject{{"e", QJsonArray{"x"}}}});
    // Ten reports beyond the limit push about forty lines past it, and the console must hold
    // exactly ConsoleBlocks blocks.
    const int reports = OutputWidget::ConsoleBlocks / 4 + 10; // four lines per report
    for (int i = 0; i < reports; ++i)
        m_output->appendKnAlarm();
    QCOMPARE(m_output->consoleView()->document()->blockCount(), OutputWidget::ConsoleBlocks);
}

void TestOutputWidget::clearEmptiesOneTabOnly()
{
    m_output->show();
    m_output->appendItem("printed");
    setAlarms(QJsonArray{QJsonObject{{"e", QJsonArray{"x"}}}});
    m_output->appendKnAlarm();
    QTRY_VERIFY(!m_output->printView()->toPlainText().isEmpty());

    // btnClear empties only the print view; the console keeps its alarm text.
    QTest::mouseClick(m_output->findChild<QPushButton *>("btnClear"), Qt::LeftButton);
    QVERIFY(m_output->printView()->toPlainText().isEmpty());
    QVERIFY(!m_output->consoleView()->toPlainText().isEmpty());

    m_output->appendItem("again");
    // Prints are still gathered and written after a clear.
    QTRY_COMPARE(m_output->printView()->toPlainText(), QString("again"));
    // btnClearConsole empties only the console, and the print view keeps its line.
    m_output->findChild<QPushButton *>("btnClearConsole")->click();
    QVERIFY(m_output->consoleView()->toPlainText().isEmpty());
    QCOMPARE(m_output->printView()->toPlainText(), QString("again"));
}

QTEST_MAIN(TestOutputWidget)
#include "tst_outputwidget.moc"
