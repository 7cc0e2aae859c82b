// The file management page in a temporary current folder: what the walk counts (hidden
// files, a missing folder, a sparse file of 3 GiB), that the labels end with a walk begun
// after the last showing, that the page can go during a walk, and that opening a folder
// never waits for the file manager.

#include "operation/filecontroloptionpage.h"

#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

#include <memory>

namespace {

void writeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A hole, not written bytes: large sizes cost nothing on disk.
    QVERIFY(file.resize(size));
}

} // namespace

class TestFileControlOptionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsCountsAndSizes();
    void labelsEndWithAWalkBegunAfterTheLastShowing();
    void pageGoesDuringAWalk();
    void openingNeverWaitsForTheFileManager();
    void aFileManagerThatCannotStartIsReported();

private:
    QString label(const QString &name) const
    {
        return m_page->wgt()->findChild<QLabel *>(name)->text();
    }
    void show();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_before;
    QWidget m_window;
    std::unique_ptr<plova::FileControlOptionPage> m_page;
    QStringList m_warnings;
};

void TestFileControlOptionPage::initTestCase()
{
    mestra::SettingManager::set("language", "en");
    mestra::ManagerHelper::setLogRecorder([this](const QJsonObject &record) {
        m_warnings << record.value("title").toString();
    });
    m_window.resize(900, 600);
    m_window.show();
}

void TestFileControlOptionPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_before = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    m_page.reset(new plova::FileControlOptionPage(&m_window));
    m_page->runToState(senk::BModule::Idle);
    m_warnings.clear();
}

void TestFileControlOptionPage::cleanup()
{
    m_page.reset();
    QDir::setCurrent(m_before);
    m_dir.reset();
    qunsetenv("PLOVA_EXPLORER");
}

void TestFileControlOptionPage::show()
{
    m_page->wgt()->setGeometry(m_window.rect());
    m_page->wgt()->show();
}

void TestFileControlOptionPage::showsCountsAndSizes()
{
    QCOMPARE(label("lblCacheSize"), QString("0.0 Kb"));
    writeFile("cache/a.bin", 1024);
    writeFile("cache/.hidden", 2048);
    writeFile("cache/deeper/b.bin", 512);
    writeFile("log/huge.log", qint64(3) << 30);
    show();
    QTRY_COMPARE(label("lblCacheSize"), QString("3.5 Kb"));
    QCOMPARE(label("lblCacheNum"), QString("3"));
    QCOMPARE(label("lblLogNum"), QString("1"));
    QCOMPARE(label("lblLogSize"), QString("3145728.0 Kb"));
    // No workspace folder at all.
    QCOMPARE(label("lblWorkspaceNum"), QString("0"));
    QCOMPARE(label("lblWorkspaceSize"), QString("0.0 Kb"));
}

void TestFileControlOptionPage::labelsEndWithAWalkBegunAfterTheLastShowing()
{
    for (int i = 0; i < 2000; ++i)
        writeFile(QString("workspace/p/%1.mod").arg(i), 10);
    show();
    m_page->wgt()->hide();
    writeFile("workspace/later.mod", 10);
    show();
    QTRY_COMPARE(label("lblWorkspaceNum"), QString("2001"));
}

// The page goes while its counter is inside a walk: the walk gives up at the next file, the
// counter and its thread go with the page, and no count arrives afterwards.
void TestFileControlOptionPage::pageGoesDuringAWalk()
{
    for (int i = 0; i < 200; ++i)
        writeFile(QString("workspace/%1/%2.mod").arg(i % 5).arg(i), 0);
    plova::FileCounter *counter = m_page->counter();
    // Holds the walk at its start, on the counter's thread, until the page asks it to stop.
    std::atomic<bool> held{false};
    connect(counter, &plova::FileCounter::walkBegun, counter, [&held] {
        held = true;
        QThread *thread = QThread::currentThread();
        QDeadlineTimer limit(60000);
        while (!thread->isInterruptionRequested() && !limit.hasExpired())
            QThread::msleep(1);
    }, Qt::DirectConnection);
    QSignalSpy counted(counter, &plova::FileCounter::counted);
    QSignalSpy gone(counter, &QObject::destroyed);
    show();
    QTRY_VERIFY(held);
    m_page.reset();
    QCOMPARE(gone.count(), 1);
    QCOMPARE(counted.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(counted.count(), 0);
}

void TestFileControlOptionPage::openingNeverWaitsForTheFileManager()
{
    // The file manager records its arguments and stays until the test releases it.
    const QString recorder = m_dir->filePath("explorer.sh");
    QFile script(recorder);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args.tmp\"\n"
                 "mv \"$d/args.tmp\" \"$d/args\"\n"
                 "i=0; while [ ! -e \"$d/release\" ] && [ $i -lt 300 ]; do sleep 0.1; "
                 "i=$((i+1)); done\ntouch \"$d/ended\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PLOVA_EXPLORER", QFile::encodeName(recorder));
    show();
    QTest::mouseClick(m_page->wgt()->findChild<QPushButton *>("btnOpenLog"), Qt::LeftButton);
    // Back before the file manager ended.
    QVERIFY(!QFile::exists(m_dir->filePath("ended")));
    QTRY_VERIFY(QFile::exists(m_dir->filePath("args")));
    QFile args(m_dir->filePath("args"));
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(args.readAll()), QDir(m_dir->path()).filePath("log") + "\n");
    QFile(m_dir->filePath("release")).open(QIODevice::WriteOnly);
    QTRY_VERIFY(QFile::exists(m_dir->filePath("ended")));
    QVERIFY(m_warnings.isEmpty());
}

void TestFileControlOptionPage::aFileManagerThatCannotStartIsReported()
{
    qputenv("PLOVA_EXPLORER", QFile::encodeName(m_dir->filePath("no such program")));
    show();
    QTest::mouseClick(m_page->wgt()->findChild<QPushButton *>("btnOpenCache"), Qt::LeftButton);
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY(m_warnings.first().startsWith("Cannot open the folder " + m_dir->filePath("cache")));
}

QTEST_MAIN(TestFileControlOptionPage)
#include "tst_filecontroloptionpage.moc"
