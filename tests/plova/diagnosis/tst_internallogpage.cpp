// The internal log page and its highlighter: the log files listed in name order, each line
// coloured by its level prefix, the first showing loading the current file, the page
// reserved for user level 3, and a large file shown from its tail.

#include "diagnosis/highlighter.h"
#include "diagnosis/internallogpage.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using plova::Highlighter;
using plova::InternalLogPage;

namespace {

// Creates or truncates path and writes content; the file closes when it goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Sets the user level on the root object; onlyLevelThreeReadsTheFiles shows the page enabled only
// at level 3.
void setLevel(int level)
{
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.level"), level);
}

// The colour the highlighter gave the whole first line, invalid when none.
QColor lineColour(const QString &line)
{
    QTextDocument document;
    Highlighter highlighter(&document);
    document.setPlainText(line);
    // rehighlight runs the pass now, so the first block's formats can be read at once.
    highlighter.rehighlight();
    const QVector<QTextLayout::FormatRange> formats = document.firstBlock().layout()->formats();
    if (formats.isEmpty())
        return {};
    // A format that does not cover the whole line as one range yields transparent, so a partly
    // coloured line fails the comparison rather than passing.
    if (formats.size() != 1 || formats.first().start != 0
        || formats.first().length != line.size())
        return Qt::transparent;
    return formats.first().format.foreground().color();
}

} // namespace

// Each test gets a fresh temporary log folder, and the page lives in a shown parent widget.
class TestInternalLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsLogFilesInNameOrderIgnoringCase();
    void linesAreColouredByTheirPrefix_data();
    void linesAreColouredByTheirPrefix();
    void firstShowingLoadsTheCurrentFileAndChoosingReplacesIt();
    void onlyLevelThreeReadsTheFiles();
    void largeFileShowsItsTail();

private:
    void makePage();

    // Replacing it in the next init deletes the previous folder together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_parent;
    std::unique_ptr<InternalLogPage> m_page;
};

void TestInternalLogPage::initTestCase()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

void TestInternalLogPage::init()
{
    // The log folder holds two .log files whose names differ in case, a .txt file, a directory
    // named d.log and a hidden .log file; only A.log and b.log are listed.
    m_dir = std::make_unique<QTemporaryDir>();
    InternalLogPage::setLogFolder(m_dir->path());
    writeFile(m_dir->filePath(QStringLiteral("b.log")), "[W|01/01 10:00:00.000] b\n");
    writeFile(m_dir->filePath(QStringLiteral("A.log")),
              "[I|01/01 10:00:00.000] started\n[E|01/01 10:00:01.000] failed\nsecond line\n");
    writeFile(m_dir->filePath(QStringLiteral("c.txt")), "not a log\n");
    QDir(m_dir->path()).mkdir(QStringLiteral("d.log"));
    writeFile(m_dir->filePath(QStringLiteral(".hidden.log")), "hidden\n");
    // Level 3 is the only level at which the page reads files.
    setLevel(3);
}

void TestInternalLogPage::cleanup()
{
    // The page goes before its parent widget, and the folder setting is cleared for the next test.
    m_page.reset();
    m_parent.reset();
    InternalLogPage::setLogFolder(QString());
}

void TestInternalLogPage::makePage()
{
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(800, 600);
    m_parent->show();
    // The page is built into the already shown 800 by 600 parent and driven to Render.
    m_page = std::make_unique<InternalLogPage>(m_parent.get(), nullptr);
    m_page->runToState(senk::BModule::Render);
}

void TestInternalLogPage::listsLogFilesInNameOrderIgnoringCase()
{
    makePage();
    auto *files = m_page->wgt()->findChild<QComboBox *>(QStringLiteral("cmbLogFiles"));
    QStringList names;
    for (int i = 0; i < files->count(); ++i)
        names << files->itemText(i);
    QCOMPARE(names, QStringList({"A.log", "b.log"}));
    // Names sort ignoring case, so A.log comes before b.log and is chosen first.
    QCOMPARE(files->currentText(), QStringLiteral("A.log"));
    QCOMPARE(m_page->title(), QStringLiteral("Internal Log"));
    QVERIFY(m_page->wgt()->findChild<QWidget *>(QStringLiteral("btnSync"))->isHidden());
}

void TestInternalLogPage::linesAreColouredByTheirPrefix_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("info") << "[I|01/01 10:00:00.000] ok" << QColor(0, 128, 128);
    QTest::newRow("warning") << "[W|01/01 10:00:00.000] hm" << QColor(128, 128, 0);
    QTest::newRow("error") << "[E|01/01 10:00:00.000] no" << QColor(128, 0, 0);
    QTest::newRow("start") << "[S|01/01 10:00:00.000] go" << QColor(128, 0, 128);
    QTest::newRow("debug") << "[d|01/01 10:00:00.000] x" << QColor(0, 128, 0);
    QTest::newRow("lower-case e") << "[e|01/01 10:00:00.000] no" << QColor();
    QTest::newRow("blank before") << " [E|01/01 10:00:00.000] no" << QColor();
    QTest::newRow("continuation line") << "second line of a message" << QColor();
}

void TestInternalLogPage::linesAreColouredByTheirPrefix()
{
    QFETCH(QString, line);
    QFETCH(QColor, colour);
    QCOMPARE(lineColour(line), colour);
}

void TestInternalLogPage::firstShowingLoadsTheCurrentFileAndChoosingReplacesIt()
{
    makePage();
    auto *view = m_page->wgt()->findChild<QTextBrowser *>(QStringLiteral("txtLogContent"));
    // Building the page reads no file.
    QVERIFY(view->toPlainText().isEmpty());
    m_page->wgt()->show();
    // The first show loads the chosen file, A.log, in full.
    QCOMPARE(view->toPlainText(),
             QStringLiteral("[I|01/01 10:00:00.000] started\n[E|01/01 10:00:01.000] failed\n"
                            "second line\n"));
    // The highlighter works on the view's document.
    const QTextBlock error = view->document()->findBlockByNumber(1);
    // Block 1, the [E| line, is coloured dark red, the same 128, 0, 0 as in the colour table.
    QCOMPARE(error.layout()->formats().value(0).format.foreground().color(), QColor(Qt::darkRed));

    auto *files = m_page->wgt()->findChild<QComboBox *>(QStringLiteral("cmbLogFiles"));
    // Choosing another file replaces the view's text.
    files->setCurrentIndex(1);
    QCOMPARE(view->toPlainText(), QStringLiteral("[W|01/01 10:00:00.000] b\n"));
    // A later showing loads nothing.
    writeFile(m_dir->filePath(QStringLiteral("b.log")), "changed\n");
    m_page->wgt()->hide();
    m_page->wgt()->show();
    QCOMPARE(view->toPlainText(), QStringLiteral("[W|01/01 10:00:00.000] b\n"));
}

void TestInternalLogPage::onlyLevelThreeReadsTheFiles()
{
    // Below level 3 the page's widget is disabled, and showing it loads nothing.
    setLevel(2);
    makePage();
    auto *view = m_page->wgt()->findChild<QTextBrowser *>(QStringLiteral("txtLogContent"));
    m_page->wgt()->show();
    QVERIFY(!m_page->wgt()->isEnabled());
    QVERIFY(view->toPlainText().isEmpty());

    // Raising the level enables the widget without another show; dropping it below 3 disables it
    // and clears the view.
    setLevel(3);
    QVERIFY(m_page->wgt()->isEnabled());
    auto *files = m_page->wgt()->findChild<QComboBox *>(QStringLiteral("cmbLogFiles"));
    files->setCurrentIndex(1);
    QCOMPARE(view->toPlainText(), QStringLiteral("[W|01/01 10:00:00.000] b\n"));
    setLevel(1);
    QVERIFY(!m_page->wgt()->isEnabled());
    QVERIFY(view->toPlainText().isEmpty());
}

void TestInternalLogPage::largeFileShowsItsTail()
{
    // Each line "[I|line NNN]" plus its newline is 13 bytes, so 100 lines make 1300 bytes.
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content += QStringLiteral("[I|line %1]\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    const QString path = m_dir->filePath(QStringLiteral("big.log"));
    writeFile(path, content);
    // 13 bytes a line: the last 60 bytes start inside line 95, so lines 96 to 99 are shown
    // and 1248 bytes are left out.
    const QString tail = InternalLogPage::readTail(path, 60);
    const QStringList lines = tail.split(QLatin1Char('\n'));
    // The tail's first line is a marker starting with "..." and naming "2 KB" for the 1248 bytes
    // left out.
    QVERIFY2(lines.first().startsWith(QLatin1String("...")), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QLatin1String("2 KB")));
    // The final newline leaves an empty last element after the split.
    QCOMPARE(lines.mid(1), QStringList({"[I|line 096]", "[I|line 097]", "[I|line 098]",
                                        "[I|line 099]", ""}));
    // When the limit is the file's size, the whole file comes back with no marker; a missing file
    // gives a null string.
    QCOMPARE(InternalLogPage::readTail(path, content.size()), QString::fromUtf8(content));
    QVERIFY(InternalLogPage::readTail(m_dir->filePath(QStringLiteral("none.log"))).isNull());
}

QTEST_MAIN(TestInternalLogPage)
#include "tst_internallogpage.moc"
