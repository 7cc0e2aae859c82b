/*
 * Runs whole updates through UpdateRun and UpdateWizard against one StaticServer shared by all
 * cases, or a RawServer set to a broken mode. Each case gets a fresh program folder holding one
 * file. runUpdate drives one run, collects its message lines and any confirmation questions, and
 * returns once finished fires. The checks compare the last message line, how many questions were
 * asked, and the program folder's digest, which must be unchanged after any failure. Keys and
 * signatures come from the openssl command, and the last case starts a copy of the program as a
 * separate process.
 */
#include "updatefixture.h"
#include "updaterun.h"
#include "updatewizard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace doral_update;

// Whole runs against servers on 127.0.0.1: what is downloaded, what is trusted, what is left.
class TestUpdateRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void verification_data();
    void verification();
    void brokenTransfers_data();
    void brokenTransfers();
    void damagedPackageIsNotInstalled();
    void slowTransferLongerThanTheStallLimitPasses();
    void browsingShowsOurListAndChoosesPackages();
    void oneArgumentShowsSuccessAndStays();
    void messagesShowTheAddressAsWritten();
    void programRestartsWithTheCommand();

private:
    struct Result {
        // Stays false when finished never fires, so a hung run reads as a failed one with the
        // lines seen so far.
        bool success = false;
        QStringList lines;
    };
    // timeout is passed to the run as its transfer timeout in milliseconds. The wait for the whole
    // run is bounded separately.
    Result runUpdate(const QUrl &url, bool answer = false, int timeout = 30000);
    void serve(const QString &kind);

    QNetworkAccessManager m_network;
    QTemporaryDir m_root;
    QScopedPointer<StaticServer> m_server; // one for all cases: Python starts slowly
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_program;
    QString m_served;
    // The program folder's digest before the run. verification takes it again after writing a key
    // into the folder.
    QByteArray m_before;
    QStringList m_questions;
};

void TestUpdateRun::initTestCase()
{
    // The server starts once over this folder, and init empties and recreates the folder, so one
    // server serves every case's files.
    m_served = m_root.filePath(QStringLiteral("served"));
    QVERIFY(QDir().mkpath(m_served));
    m_server.reset(new StaticServer(m_served));
    QVERIFY(m_server->port() > 0);
}

void TestUpdateRun::init()
{
    // Resetting deletes the previous case's temporary dir, and with it that case's program folder.
    m_dir.reset(new QTemporaryDir);
    m_program = m_dir->filePath(QStringLiteral("program"));
    QVERIFY(QDir(m_served).removeRecursively());
    QVERIFY(QDir().mkpath(m_served));
    QVERIFY(writeFile(m_program + QStringLiteral("/a.txt"), "old a\n"));
    m_before = treeDigest(m_program);
    m_questions.clear();
}

void TestUpdateRun::serve(const QString &kind)
{
    QVERIFY(makeZip(m_served + QStringLiteral("/p.zip"), kind));
}

TestUpdateRun::Result TestUpdateRun::runUpdate(const QUrl &url, bool answer, int timeout)
{
    UpdateRun run(&m_network, m_program);
    run.setTransferTimeout(timeout);
    // The run calls this with each question it asks. The test records the question and answers
    // with the row's flag.
    run.setConfirm([this, answer](const QString &question) {
        m_questions << question;
        return answer;
    });
    Result result;
    // The connection ends with run when this function returns, before result is returned by value.
    connect(&run, &UpdateRun::message, this, [&result](const QString &l) { result.lines << l; });
    QSignalSpy finished(&run, &UpdateRun::finished);
    run.start(url, QString());
    // On a timeout the partial result goes back with success false.
    if (!finished.wait(20000))
        return result;
    result.success = finished.first().first().toBool();
    return result;
}

static bool openssl(const QStringList &arguments)
{
    // execute returns the exit code, or a negative value when openssl cannot be started, so a
    // missing openssl fails the check.
    return QProcess::execute(QStringLiteral("openssl"), arguments) == 0;
}

void TestUpdateRun::verification_data()
{
    QTest::addColumn<bool>("key");
    QTest::addColumn<QString>("signature"); // "right", "wrong", "" none
    QTest::addColumn<QString>("sum");       // "right", "wrong", "" none
    QTest::addColumn<bool>("answer");       // to the question for an unverifiable package
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("last");
    // Taken together, the rows show that with a key a signature is required: a right sum does not
    // help, and no question is asked. Without a key a right sum passes, a wrong one fails without
    // asking, and with neither the answer to the question decides.
    QTest::newRow("key, right signature") << true << "right" << "" << false << false << "升级成功";
    QTest::newRow("key, wrong signature") << true << "wrong" << "" << false << false << "校验失败";
    QTest::newRow("key, no signature") << true << "" << "right" << true << false << "校验失败";
    QTest::newRow("no key, right sum") << false << "" << "right" << false << false << "升级成功";
    QTest::newRow("no key, wrong sum") << false << "" << "wrong" << true << false << "校验失败";
    QTest::newRow("no key, no sum, Ok") << false << "" << "" << true << true << "升级成功";
    QTest::newRow("no key, no sum, Cancel") << false << "" << "" << false << true << "已取消升级";
}

void TestUpdateRun::verification()
{
    QFETCH(bool, key);
    QFETCH(QString, signature);
    QFETCH(QString, sum);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(QString, last);
    serve(QStringLiteral("good"));
    const QString package = m_served + QStringLiteral("/p.zip");
    const QString privateKey = m_dir->filePath(QStringLiteral("key.pem"));
    const QString otherKey = m_dir->filePath(QStringLiteral("other.pem"));
    // Two key pairs are made whenever a key is installed or a signature is written. The second key
    // signs the wrong-signature row.
    if (key || !signature.isEmpty()) {
        QVERIFY(openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                         "-out", privateKey}));
        QVERIFY(openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                         "-out", otherKey}));
    }
    if (key)
        QVERIFY(openssl({"pkey", "-in", privateKey, "-pubout", "-out",
                         m_program + QStringLiteral("/update-key.pem")}));
    if (!signature.isEmpty())
        QVERIFY(openssl({"dgst", "-sha256", "-sign", signature == "right" ? privateKey : otherKey,
                         "-out", package + QStringLiteral(".sig"), package}));
    if (!sum.isEmpty()) {
        const QByteArray digest = sum == "right"
            ? QCryptographicHash::hash(readFile(package), QCryptographicHash::Sha256).toHex()
            : QByteArray(64, 'a');
        // Written as the digest, two spaces, then the file name.
        QVERIFY(writeFile(package + QStringLiteral(".sha256"), digest + "  p.zip\n"));
    }
    m_before = treeDigest(m_program);

    StaticServer &server = *m_server;
    const Result result = runUpdate(QUrl(server.url(QStringLiteral("p.zip"))), answer);
    // value gives an empty string when there are no lines at all, so the comparison fails instead
    // of reading out of range.
    QCOMPARE(result.lines.value(result.lines.size() - 1), last);
    QCOMPARE(m_questions.size(), asked ? 1 : 0);
    // The run must report success exactly when the last line is the success line.
    QCOMPARE(result.success, last == QStringLiteral("升级成功"));
    if (result.success) {
        QCOMPARE(readFile(m_program + QStringLiteral("/a.txt")), QByteArray("new a\n"));
        QCOMPARE(readFile(m_program + QStringLiteral("/update-previous/a.txt")),
                 QByteArray("old a\n"));
        // No readme.txt may appear in the program folder, and the update work folder must be gone
        // after success.
        QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/readme.txt")));
        QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/update")));
        QCOMPARE(result.lines.mid(0, 3),
                 QStringList({QStringLiteral("正在下载：") + server.url(QStringLiteral("p.zip")),
                              QStringLiteral("下载成功"), QStringLiteral("正在校验")}));
    } else {
        QCOMPARE(treeDigest(m_program), m_before);
        // On failure no unpacking line appears, so verification and download failures stop the run
        // before extraction.
        QVERIFY(!result.lines.contains(QStringLiteral("正在解压")));
    }
}

void TestUpdateRun::brokenTransfers_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("short body") << int(RawServer::Truncated);
    QTest::newRow("stall") << int(RawServer::Stall);
    QTest::newRow("redirect to file:") << int(RawServer::RedirectToFile);
}

void TestUpdateRun::brokenTransfers()
{
    QFETCH(int, mode);
    serve(QStringLiteral("good"));
    RawServer server(RawServer::Mode(mode), readFile(m_served + QStringLiteral("/p.zip")));
    // The stall limit is 500 ms, and the answer is yes, yet no question may be asked for a broken
    // transfer.
    const Result result = runUpdate(QUrl(server.url(QStringLiteral("p.zip"))), true, 500);
    QVERIFY(!result.success);
    QCOMPARE(result.lines.last(), QStringLiteral("下载失败"));
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(treeDigest(m_program), m_before);
}

void TestUpdateRun::damagedPackageIsNotInstalled()
{
    serve(QStringLiteral("crc"));
    StaticServer &server = *m_server;
    const Result result = runUpdate(QUrl(server.url(QStringLiteral("p.zip"))), true);
    // The message ends with the entry the extractor refused, as in the package tests.
    QCOMPARE(result.lines.last(), QStringLiteral("解压失败：pkg/a.txt"));
    QCOMPARE(treeDigest(m_program), m_before);
}

void TestUpdateRun::slowTransferLongerThanTheStallLimitPasses()
{
    serve(QStringLiteral("good"));
    RawServer server(RawServer::Slow, readFile(m_served + QStringLiteral("/p.zip")));
    server.slowSteps = 8;
    server.slowInterval = 150; // 1.2 s in all, never 500 ms without a byte
    // The run uses the same 500 ms limit as the stall row.
    const Result result = runUpdate(QUrl(server.url(QStringLiteral("p.zip"))), true, 500);
    QCOMPARE(result.lines.last(), QStringLiteral("升级成功"));
}

void TestUpdateRun::browsingShowsOurListAndChoosesPackages()
{
    serve(QStringLiteral("good"));
    QVERIFY(QDir().mkpath(m_served + QStringLiteral("/older")));
    QVERIFY(writeFile(m_served + QStringLiteral("/older/q.ZIP"), "x"));
    StaticServer &server = *m_server;
    UpdateWizard wizard(&m_network, m_program);
    wizard.addSelectPage();
    wizard.addExecPage();
    SelectPage *page = wizard.selectPage();
    page->edtUrl->setText(server.url(QString()));
    wizard.show(); // showing the page browses its address
    QTRY_VERIFY_WITH_TIMEOUT(page->lblWeb->text().contains(QStringLiteral("p.zip")), 20000);
    // The listing's link is shown as an absolute address on the same server.
    QVERIFY(page->lblWeb->text().contains(QStringLiteral("href=\"") + server.url("older/")));
    // Showing a listing does not choose a package, so the page stays incomplete.
    QVERIFY(!page->isComplete());

    page->followLink(server.url(QStringLiteral("older/")));
    QTRY_VERIFY_WITH_TIMEOUT(page->lblWeb->text().contains(QStringLiteral("q.ZIP")), 20000);
    page->followLink(server.url(QStringLiteral("older/q.ZIP"))); // capitals: a listing
    QVERIFY(!page->isComplete());
    // The three entries are the root listing, older/ and older/q.ZIP.
    QCOMPARE(page->history().entries().size(), 3);

    page->back(); // the listing before the newest one
    QCOMPARE(page->edtUrl->text(), server.url(QStringLiteral("older/")));
    page->followLink(server.url(QStringLiteral("p.zip")));
    // Following a link to p.zip chooses it, which completes the page and sets the default command.
    QVERIFY(page->isComplete());
    QCOMPARE(page->lblWeb->text(), QStringLiteral("选择包：p.zip"));
    QCOMPARE(page->package(), QUrl(server.url(QStringLiteral("p.zip"))));
    QCOMPARE(page->command(), QStringLiteral("\"./doral_program\""));
    page->chbCmd->setChecked(false);
    // Unchecking the box clears the command.
    QVERIFY(page->command().isEmpty());
}

void TestUpdateRun::oneArgumentShowsSuccessAndStays()
{
    serve(QStringLiteral("good"));
    StaticServer &server = *m_server;
    UpdateWizard wizard(&m_network, m_program);
    // The confirmation is set on the wizard's run before show starts it.
    wizard.run()->setConfirm([](const QString &) { return true; });
    wizard.setPackage(QUrl(server.url(QStringLiteral("p.zip"))), QString());
    wizard.addExecPage();
    QCOMPARE(wizard.progressBar()->value(), 24);
    wizard.show();
    // Showing the wizard with only the exec page starts the run at once, and Finish stays disabled
    // until the run ends.
    QVERIFY(wizard.run()->isRunning());
    QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
    wizard.close(); // refused while the run goes on
    QVERIFY(wizard.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(
        wizard.textBrowser()->toPlainText().endsWith(QStringLiteral("升级成功")), 20000);
    QVERIFY(wizard.isVisible());
    QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
    QCOMPARE(wizard.progressBar()->value(), 100);
}

// The address is the one given on the command line or chosen in a listing: a view that took
// a line for markup would show "<b>" where the address has "&lt;b&gt;".
void TestUpdateRun::messagesShowTheAddressAsWritten()
{
    UpdateWizard wizard(&m_network, m_program);
    const QUrl package(m_server->url(QStringLiteral("&lt;b&gt;p.zip"))); // not served
    wizard.setPackage(package, QString());
    wizard.addExecPage();
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(!wizard.run()->isRunning(), 20000);
    // The address appears as QUrl::toString gives it, with "&lt;b&gt;" intact, followed by the
    // failure line.
    QCOMPARE(wizard.textBrowser()->toPlainText(),
             QStringLiteral("正在下载：%1\n下载失败").arg(package.toString()));
}

void TestUpdateRun::programRestartsWithTheCommand()
{
    // The program itself, copied into a folder of its own: that folder is the one it updates.
    const QString program = QString::fromLocal8Bit(qgetenv("DORAL_UPDATE_PROGRAM"));
    QVERIFY(QFile::copy(program, m_program + QStringLiteral("/DoralUpdate")));
    // Permissions are set so the copied program can be started from its new folder.
    QFile::setPermissions(m_program + QStringLiteral("/DoralUpdate"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    serve(QStringLiteral("restart"));
    const QString package = m_served + QStringLiteral("/p.zip");
    // This sum file holds only the digest and a newline, with no file name.
    QVERIFY(writeFile(package + QStringLiteral(".sha256"),
                      QCryptographicHash::hash(readFile(package), QCryptographicHash::Sha256)
                              .toHex()
                          + "\n"));
    StaticServer &server = *m_server;

    QProcess process;
    process.setWorkingDirectory(m_dir->path()); // elsewhere: the program folder must still win
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program's window open without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(m_program + QStringLiteral("/DoralUpdate"),
                  {server.url(QStringLiteral("p.zip")), QStringLiteral("\"./restart.sh\"")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Polled, because restarted.txt can appear after the updater process has exited.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(m_program + QStringLiteral("/restarted.txt")),
                              QByteArray("restarted\n"), 10000);
    // At least a second must pass between the start and the check on restarted.txt.
    QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(readFile(m_program + QStringLiteral("/a.txt")), QByteArray("new a\n"));
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"
