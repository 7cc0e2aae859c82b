// The rcsim program: started as a child process with free ports, it reports them and
// serves a station; it refuses to listen off this host, and a disk folder it cannot make.
// Its main is its own: the library that tests link leaves it out.

#include "stationclient.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

class TestRcsimProgram : public QObject
{
    Q_OBJECT

private slots:
    void reportsItsPortsAndServesAStation();
    void refusesAnAddressOffThisHost();
    void folderIsTheControllersDisk();
    void libraryLeavesMainToTheProgram();
};

void TestRcsimProgram::reportsItsPortsAndServesAStation()
{
    QProcess program;
    program.start(RCSIM_PROGRAM, {"--port", "0", "--detect-port", "0", "--upgrade-port", "0",
                                   "--id", "RC-CLI"});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY(program.canReadLine());
    const QString line = QString::fromUtf8(program.readLine());
    const QRegularExpressionMatch match = QRegularExpression(
        R"(^rcsim listening address=127\.0\.0\.1 tcp_port=(\d+) detect_port=(\d+) )"
        R"(upgrade_port=([1-9]\d*)$)")
        .match(line.trimmed());
    QVERIFY2(match.hasMatch(), qPrintable(line));

    StationClient station;
    const QJsonObject welcome = station.connectAndGreet(quint16(match.captured(1).toUInt()));
    QCOMPARE(welcome.value("id").toString(), QString("RC-CLI"));
    QCOMPARE(station.exec("system.controller.heart").value("error_code").toInt(), 0);

    program.terminate();
    QVERIFY(program.waitForFinished());
}

void TestRcsimProgram::refusesAnAddressOffThisHost()
{
    QProcess program;
    program.start(RCSIM_PROGRAM, {"--address", "0.0.0.0", "--port", "0", "--detect-port", "0"});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("loopback"));
}

void TestRcsimProgram::folderIsTheControllersDisk()
{
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    QProcess program;
    program.start(RCSIM_PROGRAM, {"--port", "0", "--detect-port", "0", "--no-upgrade",
                                   "--folder", disk});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY(program.canReadLine());
    QVERIFY(QFileInfo(disk + "/hmi").isDir());
    program.terminate();
    QVERIFY(program.waitForFinished());

    // A file where the disk should be: nothing to serve, so the controller does not start.
    QFile file(dir.filePath("taken"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    program.start(RCSIM_PROGRAM, {"--port", "0", "--detect-port", "0", "--no-upgrade",
                                  "--folder", file.fileName()});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("cannot create the folder"));
}

// A library that defined main would start the simulator in whatever linked it without a
// main of its own, and hand the dynamic linker two entry points to choose from.
void TestRcsimProgram::libraryLeavesMainToTheProgram()
{
    QProcess nm;
    nm.start(RCSIM_NM, {"--dynamic", "--defined-only", RCSIM_LIBRARY});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    const QString symbols = QString::fromUtf8(nm.readAllStandardOutput());
    // The reading itself works: the library's own classes are there.
    QVERIFY(symbols.contains("Simulator"));
    const QRegularExpression definesMain(R"(^\S*\s+[A-Za-z]\s+main$)",
                                         QRegularExpression::MultilineOption);
    QVERIFY2(!definesMain.match(symbols).hasMatch(), RCSIM_LIBRARY);
}

QTEST_GUILESS_MAIN(TestRcsimProgram)
#include "tst_rcsimprogram.moc"
