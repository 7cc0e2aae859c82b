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
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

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
    void textsAreShownAsTheyAre_data();
    void textsAreShownAsTheyAre();
    void alarmsAreListedEntryByEntry_data();
    void alarmsAreListedEntryByEntry();
    void consoleKeepsTheNewestLines();
    void clearEmptiesOneTabOnly();

private:
    void setAlarms(const QJsonArray &alarms);
    static QStringList lines(QTextBrowser *view);

    std::unique_ptr<QWidget> m_page;
    OutputWidget *m_output = nullptr;
};

void TestOutputWidget::initTestCase()
{
    mestra::SettingManager::setFile(QDir::current().absoluteFilePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    QVERIFY(mestra::ControllerManager::instance()->loadSchema());
}

void TestOutputWidget::init()
{
    m_page.reset(new QWidget);
    m_page->resize(800, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_output = new OutputWidget(m_page.get());
    m_output->close();
}

void TestOutputWidget::cleanup()
{
    m_page.reset();
}

QStringList TestOutputWidget::lines(QTextBrowser *view)
{
    return view->toPlainText().split('\n');
}

void TestOutputWidget::setAlarms(const QJsonArray &alarms)
{
    doral::ModuleObject *node = mestra::ControllerManager::instance()->notifyMobj(
        QStringLiteral("project.kn_program.alarm"));
    node->cmobj(QStringLiteral("kn_alarm"))->clear(this);
    node->importFromJson(this, QJsonObject{{QStringLiteral("kn_alarm"), alarms}});
}

void TestOutputWidget::aBurstIsWrittenInOneStep()
{
    m_output->show();
    QSignalSpy writes(m_output->printView()->document(), &QTextDocument::contentsChanged);
    m_output->appendItem("one");
    m_output->appendItem("two");
    m_output->appendItem("three");
    QVERIFY(m_output->printView()->toPlainText().isEmpty());
    QTRY_COMPARE(lines(m_output->printView()), QStringList({"one", "two", "three"}));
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
    QVERIFY(m_output->windowFlags() & Qt::Dialog);
    QTRY_COMPARE(m_output->printView()->toPlainText(), QString("first"));

    m_output->close();
    m_output->appendItem("dropped");
    QVERIFY(!m_output->isVisible());
    // Shown by the page again, the panel takes lines; the dropped one never comes.
    m_output->show();
    m_output->appendItem("second");
    QTRY_COMPARE(lines(m_output->printView()), QStringList({"first", "second"}));
}

void TestOutputWidget::panelOpenedAndClosedByTheUserStillFloats()
{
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
    QTRY_VERIFY(!m_output->printView()->toPlainText().isEmpty());
    const QStringList shown = lines(m_output->printView());
    QCOMPARE(shown.size(), 500);
    QCOMPARE(shown.first(), QString("line 2"));
    QCOMPARE(shown.last(), QString("line 501"));
}

void TestOutputWidget::textsAreShownAsTheyAre_data()
{
    QTest::addColumn<QStringList>("printed");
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
    QTRY_VERIFY(m_output->printView()->document()->blockCount() == printed.size()
                && lines(m_output->printView()) == printed);
}

void TestOutputWidget::alarmsAreListedEntryByEntry_data()
{
    QTest::addColumn<QJsonArray>("alarms");
    QTest::addColumn<QStringList>("expected");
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
    m_output->close();
    m_output->consoleView()->clear();
    setAlarms(alarms);
    m_output->appendKnAlarm();
    QCOMPARE(lines(m_output->consoleView()), expected);
    QVERIFY(!m_output->isVisible());
    m_output->appendKnAlarm();
    QCOMPARE(lines(m_output->consoleView()), expected + expected);
}

void TestOutputWidget::consoleKeepsTheNewestLines()
{
    setAlarms(QJsonArray{QJsonObject{{"e", QJsonArray{"x"}}}});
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

    QTest::mouseClick(m_output->findChild<QPushButton *>("btnClear"), Qt::LeftButton);
    QVERIFY(m_output->printView()->toPlainText().isEmpty());
    QVERIFY(!m_output->consoleView()->toPlainText().isEmpty());

    m_output->appendItem("again");
    QTRY_COMPARE(m_output->printView()->toPlainText(), QString("again"));
    m_output->findChild<QPushButton *>("btnClearConsole")->click();
    QVERIFY(m_output->consoleView()->toPlainText().isEmpty());
    QCOMPARE(m_output->printView()->toPlainText(), QString("again"));
}

QTEST_MAIN(TestOutputWidget)
#include "tst_outputwidget.moc"
