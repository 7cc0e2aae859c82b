// The update page against a small package server (Python's http.server on 127.0.0.1): what
// of a listing it shows, browsing folders and picking a package, loads that take too long
// or overlap, and starting the update program (a recorder) only on Ok.

#include "operation/option.h"
#include "operation/updateoptionpage.h"

#include <core/doral.h>
#include <mestra/sidetree.h>
#include <senk/centerwidget.h>

#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using mestra::ManagerHelper;

namespace {

// Makes the parent folder first; a failed open records a test failure and returns from this helper
// only, so the caller goes on.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// init() builds a fresh page before each test and cleanup() removes it, clears PLOVA_UPDATER and
// update_host; the server and the message-box and log hooks live for the whole run.
class TestUpdateOptionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void onlyEngineeringModeHasThePage_data();
    void onlyEngineeringModeHasThePage();
    void startsAtTheConfiguredServer();
    void showsOnlyLinksBelowTheFolder();
    void browsesFoldersAndPicksAPackage();
    void upperCaseZipIsAFolder();
    void slowListingShowsWhatArrivedInTime();
    void listingThatCannotBeReadSaysWhy_data();
    void listingThatCannotBeReadSaysWhy();
    void onlyTheLatestLoadShows();
    void pageGoesDuringALoad();
    void updaterStartsOnlyOnOk_data();
    void updaterStartsOnlyOnOk();
    void updaterThatCannotStartIsReported();

private:
    // The lblContent label holds the page's status ("Waiting", an error text) or the filtered
    // listing with its links.
    QString label() const { return m_page->wgt()->findChild<QLabel *>("lblContent")->text(); }
    QLineEdit *url() const { return m_page->wgt()->findChild<QLineEdit *>("edtUrl"); }
    QPushButton *button(const char *name) const
    {
        return m_page->wgt()->findChild<QPushButton *>(name);
    }
    // Sets the address, presses Load and checks the label says "Waiting" at once: the listing
    // itself arrives later.
    void load(const QString &path);
    int clickUpdateInTheStationLoop();
    // Emits the label's linkActivated as a click on that href would, with the href text as given.
    void click(const QString &link)
    {
        emit m_page->wgt()->findChild<QLabel *>("lblContent")->linkActivated(link);
    }

    // The temporary folder the server serves; it holds root/, with Quillo one level down, and the
    // port file.
    QTemporaryDir m_served;
    QProcess m_server;
    // The served Quillo folder's address, with the port the server chose; every load path is
    // appended to it.
    QString m_base;
    QWidget m_window;
    std::unique_ptr<plova::UpdateOptionPage> m_page;
    // What the auto answer returns for an Ok/Cancel question; init() sets it back to Ok.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
    // Every question asked, as "kind: text", and the titles of error records logged, both cleared
    // in init().
    QStringList m_questions;
    QStringList m_errors;
};

void TestUpdateOptionPage::initTestCase()
{
    mestra::SettingManager::set("language", "en");
    QVERIFY(m_served.isValid());
    // The listing sits one folder down, so "../" can leave it.
    const QString root = m_served.filePath("root/Quillo");
    // The listing mixes links the page must keep (a folder, a package, an upper-case .ZIP folder,
    // an escaped name) with ones it must drop (../, another host, javascript) and with an image,
    // bold text and a heading.
    writeText(root + "/index.html",
              "<html><body><h1>Packages</h1><b>bold text</b>"
              "<img src=\"file:///etc/passwd\">"
              "<a href=\"sub/\">sub/</a> <a href=\"pkg.zip\">pkg.zip</a> "
              "<a href=\"pkg.ZIP\">pkg.ZIP</a> "
              "<a href=\"we%3Cird.zip\">we&lt;ird.zip</a> "
              "<a href=\"../up.zip\">up.zip</a> "
              "<a href=\"http://elsewhere.invalid/x.zip\">x.zip</a> "
              "<a href=\"javascript:alert(1)\">js</a></body></html>");
    writeText(root + "/sub/inner.zip", "PK");
    writeText(root + "/pkg.zip", "PK");
    // pkg.ZIP is a folder holding inside.zip, so the page must not take the upper-case name for a
    // package.
    writeText(root + "/pkg.ZIP/inside.zip", "PK");
    const QString portFile = m_served.filePath("port");
    // up.zip sits beside Quillo, reachable from the listing only through "../".
    writeText(m_served.filePath("root/up.zip"), "PK");
    // The script gets the served root and the port file; the test waits up to 10 s for that file
    // and reads the port from it.
    m_server.start("python3",
                   {QStringLiteral(LISTING_SERVER_SCRIPT), m_served.filePath("root"), portFile});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile), 10000);
    QFile port(portFile);
    QVERIFY(port.open(QIODevice::ReadOnly));
    m_base = QString("http://127.0.0.1:%1/Quillo/").arg(QString::fromLatin1(port.readAll()));

    // Records every question; only a question offering exactly Ok and Cancel with Ok as default
    // gets m_answer, any other gets NoButton, as a closed box would.
    ManagerHelper::setAutoAnswer([this](const QString &kind, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
        m_questions << kind + ": " + text;
        if (buttons != (QMessageBox::Ok | QMessageBox::Cancel) || defaultButton != QMessageBox::Ok)
            return QMessageBox::NoButton;
        return m_answer;
    });
    // Keeps only records whose level is "error", by title, for updaterThatCannotStartIsReported.
    ManagerHelper::setLogRecorder([this](const QJsonObject &record) {
        if (record.value("level").toString() == "error")
            m_errors << record.value("title").toString();
    });
    m_window.resize(800, 600);
}

void TestUpdateOptionPage::cleanupTestCase()
{
    // Unhooks both callbacks before the test object that their lambdas capture goes away, then
    // stops the server.
    ManagerHelper::setAutoAnswer(nullptr);
    ManagerHelper::setLogRecorder(nullptr);
    m_server.kill();
    m_server.waitForFinished();
}

void TestUpdateOptionPage::init()
{
    // A fresh page for each test, run to Idle, so no load or selection survives from the test
    // before.
    m_page.reset(new plova::UpdateOptionPage(&m_window));
    m_page->runToState(senk::BModule::Idle);
    m_questions.clear();
    m_errors.clear();
    m_answer = QMessageBox::Ok;
}

void TestUpdateOptionPage::cleanup()
{
    m_page.reset();
    // Clears what single tests set, so the updater path and update_host apply to that test alone.
    qunsetenv("PLOVA_UPDATER");
    mestra::SettingManager::set("update_host", QJsonValue());
}

void TestUpdateOptionPage::load(const QString &path)
{
    url()->setText(m_base + path);
    QTest::mouseClick(button("btnLoad"), Qt::LeftButton);
    QCOMPARE(label(), QString("Waiting"));
}

void TestUpdateOptionPage::onlyEngineeringModeHasThePage_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<bool>("listed");
    QTest::newRow("debug true") << QByteArray("{\"debug\": true}") << true;
    QTest::newRow("debug false") << QByteArray("{\"debug\": false}") << false;
    QTest::newRow("no debug") << QByteArray("{}") << false;
}

void TestUpdateOptionPage::onlyEngineeringModeHasThePage()
{
    QFETCH(QByteArray, product);
    QFETCH(bool, listed);
    // Each row writes its own product.json; a missing "debug" key counts as false, as the "no
    // debug" row expects.
    QTemporaryDir dir;
    writeText(dir.filePath("product.json"), product);
    QVERIFY(doral::loadProduct(dir.filePath("product.json")));
    QWidget window;
    senk::CenterWidget centre(&window);
    plova::Option option;
    // Running the option module to Init fills the side tree; the update page is listed last and
    // only when debug is true.
    option.runToState(senk::BModule::Init);
    QStringList pages{"option.connection", "option.base", "option.appearance", "option.file_ctrl"};
    if (listed)
        pages << "option.update";
    QCOMPARE(mestra::SideTree::instance()->pageKeys("option"), pages);
    option.runToState(senk::BModule::Detached);
    // Points the product at a path never written in dir; the result is not checked.
    doral::loadProduct(dir.filePath("none.json"));
}

// Clicks "Update HMI" inside the application's loop: the loop ends with 0 when the page quits
// the station, else with 7 on the next turn.
int TestUpdateOptionPage::clickUpdateInTheStationLoop()
{
    // later is started only after the click, so a quit the click causes is seen by the loop before
    // later's timeout can exit with 7.
    QTimer later;
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // The click is queued until exec() runs, so it happens inside the application's loop; later
    // stays valid because exec() returns within this frame.
    QTimer::singleShot(0, this, [this, &later] {
        QTest::mouseClick(button("btnUpdate"), Qt::LeftButton);
        later.start(0);
    });
    return QCoreApplication::exec();
}

void TestUpdateOptionPage::startsAtTheConfiguredServer()
{
    QCOMPARE(url()->text(), QString("http://127.0.0.1:8000/Quillo/"));
    QVERIFY(!button("btnUpdate")->isEnabled());
    QCOMPARE(button("btnLoad")->property("func").toString(), QString("operation"));
    mestra::SettingManager::set("update_host", "localhost");
    QCOMPARE(plova::UpdateOptionPage::startUrl(), QString("http://localhost:8000/Quillo/"));
}

void TestUpdateOptionPage::showsOnlyLinksBelowTheFolder()
{
    load("");
    // Waits until the listing replaces "Waiting", then checks links kept and parts dropped one by
    // one.
    QTRY_VERIFY(label() != "Waiting");
    const QString shown = label();
    for (const char *link : {"href=\"sub/\"", "href=\"pkg.zip\"", "href=\"pkg.ZIP\"",
                             "we&lt;ird.zip"})
        QVERIFY2(shown.contains(link), link);
    for (const char *left : {"img", "passwd", "<b>", "bold", "up.zip", "elsewhere", "javascript",
                             "Packages"})
        QVERIFY2(!shown.contains(left), left);
    // A listing alone picks no package, so Update stays disabled.
    QVERIFY(!button("btnUpdate")->isEnabled());
}

void TestUpdateOptionPage::browsesFoldersAndPicksAPackage()
{
    load("");
    QTRY_VERIFY(label().contains("pkg.zip"));
    // A folder link sets the address to base + "sub/" at once and loads that folder's listing.
    click("sub/");
    QCOMPARE(url()->text(), m_base + "sub/");
    QTRY_VERIFY(label().contains("href=\"inner.zip\""));
    QVERIFY(!button("btnUpdate")->isEnabled());
    // A .zip link only sets the address and enables Update; no load follows.
    click("inner.zip");
    QCOMPARE(url()->text(), m_base + "sub/inner.zip");
    QVERIFY(button("btnUpdate")->isEnabled());
}

void TestUpdateOptionPage::upperCaseZipIsAFolder()
{
    load("");
    QTRY_VERIFY(label().contains("pkg.ZIP"));
    // "pkg.ZIP" is kept in the address as written, and Update stays disabled because only a
    // lower-case ".zip" counts as a package.
    click("pkg.ZIP");
    QCOMPARE(url()->text(), m_base + "pkg.ZIP");
    QVERIFY(!button("btnUpdate")->isEnabled());
    // Loaded as a folder: the server sends its listing.
    QTRY_VERIFY(label().contains("inside.zip"));
}

void TestUpdateOptionPage::slowListingShowsWhatArrivedInTime()
{
    // "slow/" is not on disk; the tests expect the server to send early.zip in time and late.zip
    // only after the page stopped waiting, within 8 s.
    load("slow/");
    QTRY_VERIFY_WITH_TIMEOUT(label() != "Waiting", 8000);
    QVERIFY(label().contains("early.zip"));
    // What the server sent after the page gave up is not there.
    QVERIFY(!label().contains("late.zip"));
}

void TestUpdateOptionPage::listingThatCannotBeReadSaysWhy_data()
{
    QTest::addColumn<bool>("listening"); // else an address where nothing answers
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing answers") << false << "Connection refused";
    QTest::newRow("no such folder") << true << "Not Found";
}

// An empty label would read as an empty folder.
void TestUpdateOptionPage::listingThatCannotBeReadSaysWhy()
{
    QFETCH(bool, listening);
    QFETCH(QString, reason);
    QString address = m_base + "none/";
    if (!listening) {
        // free takes a free local port and is destroyed at the end of this block, so nothing
        // listens there and the load gets a refused connection.
        QTcpServer free;
        QVERIFY(free.listen(QHostAddress::LocalHost));
        address = QString("http://127.0.0.1:%1/Quillo/").arg(free.serverPort());
    }
    url()->setText(address);
    QTest::mouseClick(button("btnLoad"), Qt::LeftButton);
    QTRY_VERIFY(label() != "Waiting");
    // The error text names the address and then the reason, matched case-insensitively because its
    // wording comes from the network layer.
    QVERIFY2(label().startsWith(QString("The listing of %1 could not be read: ").arg(address)),
             qPrintable(label()));
    QVERIFY2(label().contains(reason, Qt::CaseInsensitive), qPrintable(label()));
    QVERIFY(!button("btnUpdate")->isEnabled());
}

void TestUpdateOptionPage::onlyTheLatestLoadShows()
{
    // The slow load is still pending when the sub/ load starts; only sub/'s listing may reach the
    // label.
    load("slow/");
    load("sub/");
    QTRY_VERIFY(label().contains("inner.zip"));
    // The abandoned load would show by its time-out; a later load of the root proves the
    // page still answers only to the load under way.
    load("");
    QTRY_VERIFY(label().contains("pkg.zip"));
    QVERIFY(!label().contains("early.zip"));
}

void TestUpdateOptionPage::pageGoesDuringALoad()
{
    load("slow/");
    // The page is destroyed while the slow load is pending; init() builds the next one in the same
    // test.
    m_page.reset();
    // Nothing is left to answer to: a later page works as before.
    init();
    load("");
    QTRY_VERIFY(label().contains("pkg.zip"));
}

void TestUpdateOptionPage::updaterStartsOnlyOnOk_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("Ok") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    QTest::newRow("box closed") << int(QMessageBox::NoButton) << false;
}

void TestUpdateOptionPage::updaterStartsOnlyOnOk()
{
    QFETCH(int, answer);
    QFETCH(bool, started);
    QTemporaryDir dir;
    const QString recorder = dir.filePath("updater.sh");
    // The recorder writes its argument count and arguments to a .tmp file and renames it, so .out
    // appears only once complete.
    writeText(recorder, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && "
                        "mv \"$0.tmp\" \"$0.out\"\n");
    QVERIFY(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ExeOwner));
    // PLOVA_UPDATER names the program the page starts for Update.
    qputenv("PLOVA_UPDATER", QFile::encodeName(recorder));
    m_answer = QMessageBox::StandardButton(answer);
    const QString package = m_base + "sub/inner.zip";
    url()->setText(package);
    // Enables Update directly, skipping the listing, so the test only covers the question and the
    // start.
    button("btnUpdate")->setEnabled(true);

    // Ok makes the page quit the loop with 0; Cancel or a closed box leaves it running until later
    // exits with 7.
    QCOMPARE(clickUpdateInTheStationLoop(), started ? 0 : 7);
    // Exactly one question, naming the package by its file name from the address.
    QCOMPARE(m_questions, QStringList{"q: Are you sure to update HMI with: inner.zip ?"});
    if (!started)
        return;
    QTRY_VERIFY(QFile::exists(recorder + ".out"));
    QFile out(recorder + ".out");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Two arguments: the package address and "./doral_program" with its quotes as literal
    // characters.
    QCOMPARE(QString::fromUtf8(out.readAll()),
             QString("2\n") + package + "\n\"./doral_program\"\n");
}

void TestUpdateOptionPage::updaterThatCannotStartIsReported()
{
    // A path that does not exist: the loop is not quit and one error record names the program.
    qputenv("PLOVA_UPDATER", "/nonexistent/DoralUpdate");
    url()->setText(m_base + "pkg.zip");
    button("btnUpdate")->setEnabled(true);
    QCOMPARE(clickUpdateInTheStationLoop(), 7);
    QCOMPARE(m_errors, QStringList{"Cannot start the update program /nonexistent/DoralUpdate."});
}

QTEST_MAIN(TestUpdateOptionPage)
#include "tst_updateoptionpage.moc"
