#include "runfolder.h"

#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QSettings>

#include <sys/stat.h>

namespace {

// Runs the station in the run folder until it has saved its screenshot and quit.
int runStation(const RunFolder &run, const QStringList &arguments = QStringList(),
               const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcess station;
    station.setWorkingDirectory(run.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOSTTEST_JOURNAL"),
                       run.path(QStringLiteral("journal.txt")));
    environment.remove(QStringLiteral("DORAL_PRODUCT"));
    environment.insert(extra);
    station.setProcessEnvironment(environment);
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList screenshot{QStringLiteral("--screenshot"), QStringLiteral("shot.png")};
    station.start(QStringLiteral(HOST_PROGRAM), arguments + screenshot);
    if (!station.waitForFinished(60000)) {
        station.kill();
        station.waitForFinished();
        return -1;
    }
    return station.exitStatus() == QProcess::NormalExit ? station.exitCode() : -2;
}

QStringList journalOf(const RunFolder &run)
{
    return QString::fromUtf8(run.readFile(QStringLiteral("journal.txt")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray productLoading(const QString &library)
{
    const QJsonObject product{
        {"ui", QJsonObject{{"topmenu", "0,0,1,2"}, {"centerwidget", "1,0,1,1"},
                           {"statusbar", "2,0,1,2"}}},
        {"module", QJsonArray{QJsonObject{{"path", library}}, QJsonObject{{"path", "libgone"}}}},
    };
    return QJsonDocument(product).toJson();
}

// Runs the station with the journal library putting three pages in the centre unit (the
// first one shown); its journal, empty when the run failed.
QStringList journalWithPages(const RunFolder &run)
{
    QProcessEnvironment pages;
    pages.insert(QStringLiteral("HOSTTEST_PAGES"), QStringLiteral("3"));
    if (!run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libjournal.so"))
        || !run.writeFile(QStringLiteral("product.json"), productLoading("libjournal"))
        || runStation(run, QStringList(), pages) != 0)
        return QStringList();
    return journalOf(run);
}

} // namespace

class TestHostRun : public QObject
{
    Q_OBJECT
private slots:
    void startsToIdleAndDetachesAtTheEnd();
    void closingShowsNoFurtherPage();
    void startPolishesNoHiddenPage();
    void productOptionNamesTheDescription();
    void descriptionThatIsNoJsonStartsWithDefaults();
    void settingsThatAreNoFileStartWithDefaults_data();
    void settingsThatAreNoFileStartWithDefaults();
    void rootDigestPrintsTheProductEntry_data();
    void rootDigestPrintsTheProductEntry();
};

void TestHostRun::startsToIdleAndDetachesAtTheEnd()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libjournal.so")));
    QVERIFY(run.writeFile(QStringLiteral("product.json"), productLoading("libjournal")));

    QCOMPARE(runStation(run), 0);

    QCOMPARE(journalOf(run), QStringList({"libjournal#0:setup", "libjournal#0:init",
                                          "libjournal#0:render", "libjournal#0:idle",
                                          "libjournal#0:detach"}));
    const QImage shot(run.path(QStringLiteral("shot.png")));
    QVERIFY(!shot.isNull());
    const QString log = QString::fromUtf8(run.readFile(QStringLiteral("log/global.log")));
    QVERIFY2(log.contains(QRegularExpression(
                 QStringLiteral("^\\[S\\|\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] "
                                "\\[doral version: 4\\.7\\.20\\.37, min api: 4\\]$"),
                 QRegularExpression::MultilineOption)),
             qPrintable(log));
    QCOMPARE(run.errorLines(), QStringList({"module file: libgone load failed!"}));
    // No config.ini: no catalogue for the empty language, so the next start is in Chinese.
    QSettings config(run.path(QStringLiteral("config.ini")), QSettings::IniFormat);
    QCOMPARE(config.value(QStringLiteral("common/language")).toString(), QStringLiteral("cn"));
}

// Each page goes while it is the centre's current page; the stack would then show the next
// one (polished, laid out and drawn only to be deleted a moment later).
void TestHostRun::closingShowsNoFurtherPage()
{
    RunFolder run;
    const QStringList journal = journalWithPages(run);
    const int detach = journal.indexOf(QStringLiteral("libjournal#0:detach"));
    QVERIFY2(detach > 0, qPrintable(journal.join(QLatin1Char(' '))));
    // The pages were in the stack: the first one was shown.
    QVERIFY(journal.mid(0, detach).contains(QStringLiteral("libjournal#0.page0:shown")));
    QCOMPARE(journal.mid(detach + 1).filter(QStringLiteral(":freed")).join(QLatin1Char(' ')),
             QStringLiteral("libjournal#0.page0:freed libjournal#0.page1:freed "
                            "libjournal#0.page2:freed"));
    QCOMPARE(journal.mid(detach + 1).filter(QStringLiteral(":shown")), QStringList());
}

// The pages the start does not show are not polished during it (in the plain style, with
// their looks still to come): the window's show polishes them, once.
void TestHostRun::startPolishesNoHiddenPage()
{
    RunFolder run;
    const QStringList journal = journalWithPages(run);
    const int idle = journal.indexOf(QStringLiteral("libjournal#0:idle"));
    QVERIFY2(idle > 0, qPrintable(journal.join(QLatin1Char(' '))));
    for (const QString &page : {QStringLiteral("page1"), QStringLiteral("page2")}) {
        const QString polished = QStringLiteral("libjournal#0.%1:polished").arg(page);
        QVERIFY2(journal.indexOf(polished) > idle, qPrintable(journal.join(QLatin1Char(' '))));
        QCOMPARE(journal.count(polished), 1);
    }
}

void TestHostRun::productOptionNamesTheDescription()
{
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libjournal.so")));
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"));
    QVERIFY(run.writeFile(QStringLiteral("other.json"), productLoading("libjournal")));

    QCOMPARE(runStation(run, {QStringLiteral("--product=other.json")}), 0);

    QVERIFY(journalOf(run).contains(QStringLiteral("libjournal#0:idle")));
    QCOMPARE(run.readFile(QStringLiteral("config.ini")), QByteArray("[common]\nlanguage=en\n"));
}

void TestHostRun::descriptionThatIsNoJsonStartsWithDefaults()
{
    RunFolder run;
    QVERIFY(run.writeFile(QStringLiteral("config.ini"), "[common]\nlanguage=en\n"));
    QVERIFY(run.writeFile(QStringLiteral("product.json"), "{\"module\": [ oops"));

    QCOMPARE(runStation(run), 0);

    QCOMPARE(run.errorLines(),
             QStringList({"product description \"./product.json\" is not a JSON object; "
                          "the station starts with the defaults"}));
    QVERIFY(!QImage(run.path(QStringLiteral("shot.png"))).isNull());
}

void TestHostRun::settingsThatAreNoFileStartWithDefaults_data()
{
    QTest::addColumn<bool>("fifo");
    // Nothing writes to it: an open to read it would wait for ever.
    QTest::newRow("a FIFO") << true;
    QTest::newRow("a folder") << false;
}

// The station reaches its window with the default settings, says once in its log why it
// took none from config.ini, and leaves what stands there as it was.
void TestHostRun::settingsThatAreNoFileStartWithDefaults()
{
    QFETCH(bool, fifo);
    RunFolder run;
    QVERIFY(run.copyLibrary(QStringLiteral(MODULE_LIBRARY), QStringLiteral("libjournal.so")));
    QVERIFY(run.writeFile(QStringLiteral("product.json"), productLoading("libjournal")));
    const QByteArray config = QFile::encodeName(run.path(QStringLiteral("config.ini")));
    QVERIFY(fifo ? ::mkfifo(config.constData(), 0600) == 0
                 : ::mkdir(config.constData(), 0700) == 0);

    QCOMPARE(runStation(run), 0);

    QVERIFY(journalOf(run).contains(QStringLiteral("libjournal#0:idle")));
    QVERIFY(!QImage(run.path(QStringLiteral("shot.png"))).isNull());
    QCOMPARE(run.errorLines(),
             QStringList({"settings file \"config.ini\" cannot be read: not a regular file; "
                          "the station starts with the default settings and leaves it as it "
                          "is",
                          "module file: libgone load failed!"}));
    struct stat info;
    QVERIFY(::lstat(config.constData(), &info) == 0);
    QVERIFY(fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
}

void TestHostRun::rootDigestPrintsTheProductEntry_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    const QByteArray admin = "\"root\": [\"de53497839a97c756da0eb0ac9d7483d\"]\n";
    QTest::newRow("password argument") << QStringList{"admin", "secret"} << QByteArray()
                                       << 0 << admin;
    QTest::newRow("password on standard input") << QStringList{"admin"}
                                                << QByteArray("secret\n") << 0 << admin;
    QTest::newRow("empty password") << QStringList{"admin"} << QByteArray("\n") << 2
                                    << QByteArray();
    QTest::newRow("no user") << QStringList() << QByteArray() << 2 << QByteArray();
}

// The digest a "root" entry needs is made by the program itself, without starting the
// station (no window, no log, no run folder files).
void TestHostRun::rootDigestPrintsTheProductEntry()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    RunFolder run;
    QProcess program;
    program.setWorkingDirectory(run.path());
    program.start(QStringLiteral(HOST_PROGRAM), QStringList{"--root-digest"} + arguments);
    QVERIFY(program.waitForStarted());
    program.write(input);
    program.closeWriteChannel();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardOutput(), output);
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("log"))));
}

QTEST_GUILESS_MAIN(TestHostRun)
#include "tst_hostrun.moc"
