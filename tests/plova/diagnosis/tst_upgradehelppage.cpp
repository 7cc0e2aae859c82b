// The controller upgrade page against rcsim's upgrade service over 127.0.0.1: availability
// by level, mode and power; uploads of zip and zkt packages (what the service got, the copy
// gone afterwards) and the uploads refused before anything is sent; replies taken only
// while their command waits; the questions; exports (received names kept inside the export
// folder, a second copy refused); each operation's own timer.

#include "controllerfixture.h"

#include "diagnosis/upgradehelppage.h"
#include "diagnosis/upgradepackage.h"
#include "rcsim/simulator.h"
#include "rcsim/disk/upgradeservice.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/networkhandle.h>
#include <core/networkobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

using plova::UpgradeHelpPage;
using rcsim::UpgradeService;

namespace {

// The exact text of the reboot question; the auto-answer returns m_rebootAnswer for this text
// only.
const QString Reboot = QStringLiteral("Are you sure to reboot the controller?");

// Package layout: a little-endian 16-bit length, then four fixed bytes, a byte 2, the JSON header,
// then the payload; the length counts those five bytes plus the JSON, so a 100-byte JSON gives 105
// and the payload starts at offset 107.
QByteArray zkt(const QJsonArray &userData, const QByteArray &payload)
{
    const QByteArray json = QJsonDocument(QJsonObject{
        {"cfg_file", QJsonObject{{"user_data", userData}, {"name", "ctrl"}}}}).toJson();
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(json.size() + 5), bytes.data());
    return bytes + QByteArray("\x01\x02\x03\x04", 4) + char(2) + json + payload;
}

// Creates the parent folder first. With size ≥ 0 the file is resized, so it reports for example
// 524288001 bytes while holding only the bytes written; returns false on a failed open, a short
// write or a failed resize.
bool writeFile(const QString &path, const QByteArray &bytes, qint64 size = -1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return size < 0 || file.resize(size); // sparse: nothing is written beyond the bytes
}

// Returns an empty array when the file cannot be opened, which fails any comparison with real
// content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One simulator with its upgrade service and one upgrade_tcp channel serve the whole run; the
// page, the log capture, the answers and the service records are renewed for each test.
class TestUpgradeHelpPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void availabilityByLevelModeAndPower_data();
    void availabilityByLevelModeAndPower();
    void doingIsKeptUntilTheReply();
    void uploadSendsTheChosenCategories_data();
    void uploadSendsTheChosenCategories();
    void uploadRefusedBeforeSending_data();
    void uploadRefusedBeforeSending();
    void lateTransferReplyAfterTheTimeout();
    void repliesTakenOnlyWhileAwaited_data();
    void repliesTakenOnlyWhileAwaited();
    void exportKeepsFilesInsideItsFolder_data();
    void exportKeepsFilesInsideItsFolder();
    void exportAsksForPowerDown();
    void exportThatIsNoArchiveIsNotKept();
    void eachStartHasItsOwnTimer_data();
    void eachStartHasItsOwnTimer();
    void onlyOkSends_data();
    void onlyOkSends();
    void nothingGoesOutWithoutTheChannel_data();
    void nothingGoesOutWithoutTheChannel();

private:
    // Points the upgrade_server setting at the simulator and connects, reporting whether both ends
    // see the connection.
    bool connectChannel();
    void setRobot(int level, const QString &mode, const QString &power);
    template <typename T>
    T *part(const char *name) const
    {
        return m_page->wgt()->findChild<T *>(QLatin1String(name));
    }
    // A package from the page that the service answers last: once it has it, everything
    // the page sent before has arrived.
    bool roundTrip();
    // Each captured log record as "level: title", in the order logged.
    QStringList messages() const;

    // The test's own folder, made the working folder so that received files land there and can be
    // counted.
    QTemporaryDir m_work;
    QString m_startFolder;
    std::unique_ptr<rcsim::Simulator> m_sim;
    UpgradeService *m_service = nullptr;
    std::unique_ptr<UpgradeHelpPage> m_page;
    std::unique_ptr<fixture::LogCapture> m_log;
    // Each question the page asked, as "kind: text", in order.
    QStringList m_asked;
    // Defaults to Cancel so that no test reboots the controller unless it sets Ok.
    QMessageBox::StandardButton m_rebootAnswer = QMessageBox::Cancel;
    QMessageBox::StandardButton m_answer = QMessageBox::Ok; // every other question
    // Numbers the probe commands so that each roundTrip waits for a command name no earlier probe
    // used.
    int m_probes = 0;
};

// The working folder is switched before anything starts, because received files are written
// relative to it; the original is restored in cleanupTestCase.
void TestUpgradeHelpPage::initTestCase()
{
    // Received files land in the working folder: a folder of the test's own.
    QVERIFY(m_work.isValid());
    m_startFolder = QDir::currentPath();
    QDir::setCurrent(m_work.path());
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    fixture::manager();
    // Port 0 for the upgrade service lets it pick any free port, which connectChannel then reads
    // back through upgradePort.
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    options.upgradeService = true;
    options.upgradePort = 0;
    m_sim = std::make_unique<rcsim::Simulator>();
    QVERIFY2(m_sim->listen(options), qPrintable(m_sim->errorString()));
    m_service = m_sim->upgradeService();
    QVERIFY(connectChannel());
    // Replaces the message boxes for the whole run: every question is recorded and answered at
    // once, with no dialog shown.
    mestra::ManagerHelper::setAutoAnswer(
        [this](const QString &kind, const QString &text, QMessageBox::StandardButtons,
               QMessageBox::StandardButton) {
            m_asked << kind + ": " + text;
            return text == Reboot ? m_rebootAnswer : m_answer;
        });
}

void TestUpgradeHelpPage::cleanupTestCase()
{
    // The auto-answer is removed and the channel dropped before the simulator is destroyed; the
    // working folder is restored last.
    mestra::ManagerHelper::setAutoAnswer(nullptr);
    doral::net(QStringLiteral("upgrade_tcp"))->tryDisconnectFromHost();
    m_sim.reset();
    QDir::setCurrent(m_startFolder);
}

bool TestUpgradeHelpPage::connectChannel()
{
    // The setting must hold the simulator's port before connectToRC, which uses it to open the
    // upgrade channel.
    mestra::SettingManager::set(QStringLiteral("upgrade_server"),
                                QJsonObject{{"ip", "127.0.0.1"},
                                            {"port", m_sim->upgradePort()}});
    QSignalSpy held(m_service, &UpgradeService::stationConnected);
    mestra::ControllerManager::instance()->connectToRC(QString(), QStringLiteral("127.0.0.1"));
    // Waits up to 5 s for the service to see the station, then for the client channel to report
    // that it is connected; both sides must agree before any test sends.
    return held.wait(5000)
           && QTest::qWaitFor([] { return doral::net(QStringLiteral("upgrade_tcp"))->isConnected(); });
}

void TestUpgradeHelpPage::init()
{
    // Level 3, manual, power off is the row of the availability table with every action enabled,
    // so tests start from all buttons usable.
    setRobot(3, QStringLiteral("manual"), QStringLiteral("off"));
    m_page = std::make_unique<UpgradeHelpPage>(nullptr, nullptr);
    m_page->runToState(senk::BModule::Init);
    // The log capture is created after the page reaches Init, so messages logged during start-up
    // are not among those a test compares.
    m_log = std::make_unique<fixture::LogCapture>();
    m_asked.clear();
    m_rebootAnswer = QMessageBox::Cancel;
    m_answer = QMessageBox::Ok;
    m_service->clearOverrides();
    // Cleared overrides and records make commandCount, commands and packages count only this
    // test's traffic.
    m_service->clearRecords();
}

void TestUpgradeHelpPage::cleanup()
{
    // The page goes before the log capture; a test that dropped the channel gets it back here, so
    // the next test starts connected.
    m_page.reset();
    m_log.reset();
    if (!doral::net(QStringLiteral("upgrade_tcp"))->isConnected())
        QVERIFY(connectChannel());
}

void TestUpgradeHelpPage::setRobot(int level, const QString &mode, const QString &power)
{
    doral::m(QStringLiteral("mestra.r.level"))->set(nullptr, level);
    doral::m(QStringLiteral("mestra.r.mode"))->set(nullptr, mode);
    doral::m(QStringLiteral("mestra.r.power"))->set(nullptr, power);
}

// The probe is made silent so the service never answers it. Commands travel in order on one
// channel, so once the probe is counted, every earlier package from the page has arrived.
bool TestUpgradeHelpPage::roundTrip()
{
    const QString probe = QStringLiteral("probe%1").arg(++m_probes);
    m_service->setSilent(probe);
    doral::net(QStringLiteral("upgrade_tcp"))->writeJsonPackage({{"cmd", probe}}, true);
    return QTest::qWaitFor([&] { return m_service->commandCount(probe) == 1; }, 5000);
}

QStringList TestUpgradeHelpPage::messages() const
{
    QStringList list;
    for (const QJsonObject &record : m_log->records())
        list << record.value("level").toString() + ": " + record.value("title").toString();
    return list;
}

// Level 0 allows only the upload group and reboot, whatever the mode and power; level 1 allows
// nothing; level 2 in manual with power off adds backup, erase and restore, and level 3 also adds
// the factory backup; auto mode or power on leaves only the backup group.
void TestUpgradeHelpPage::availabilityByLevelModeAndPower_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QStringList>("enabled");
    const QStringList upload{"groupBoxUpgrade", "btnReboot"};
    const QStringList level2{"groupBoxBackup", "btnReboot", "groupBoxUpgrade", "btnEraseConfig",
                             "btnRestoreFacSettings"};
    QTest::newRow("nobody, manual, off") << 0 << "manual" << "off" << upload;
    QTest::newRow("nobody, auto, on") << 0 << "auto" << "on" << upload;
    QTest::newRow("level 1") << 1 << "manual" << "off" << QStringList();
    QTest::newRow("level 2") << 2 << "manual" << "off" << level2;
    QTest::newRow("level 3") << 3 << "manual" << "off" << level2 + QStringList{"btnBackupFacSettings"};
    QTest::newRow("level 3, auto") << 3 << "auto" << "off" << QStringList{"groupBoxBackup"};
    QTest::newRow("level 3, power on") << 3 << "manual" << "on" << QStringList{"groupBoxBackup"};
    QTest::newRow("level 2, auto, on") << 2 << "auto" << "on" << QStringList{"groupBoxBackup"};
}

void TestUpgradeHelpPage::availabilityByLevelModeAndPower()
{
    QFETCH(int, level);
    QFETCH(QString, mode);
    QFETCH(QString, power);
    QFETCH(QStringList, enabled);
    setRobot(level, mode, power);
    // Every state widget is checked, not just the listed ones: enabled exactly when listed, with
    // stateOf "enable" or "disable" to match.
    for (QWidget *widget : m_page->stateWidgets()) {
        const bool on = enabled.contains(widget->objectName());
        QCOMPARE(widget->isEnabled(), on);
        QCOMPARE(UpgradeHelpPage::stateOf(widget), on ? QString("enable") : QString("disable"));
    }
}

void TestUpgradeHelpPage::doingIsKeptUntilTheReply()
{
    // A silent service keeps the backup waiting, so its "doing" state can be watched across
    // availability changes.
    m_service->setSilent("backup_origin");
    auto *backup = part<QPushButton>("btnBackupFacSettings");
    backup->click();
    QCOMPARE(UpgradeHelpPage::stateOf(backup), QString("doing"));
    QVERIFY(!backup->isEnabled());
    // Still available: it stays "doing"; no longer available: "disable".
    setRobot(3, QStringLiteral("reduced"), QStringLiteral("off"));
    QCOMPARE(UpgradeHelpPage::stateOf(backup), QString("doing"));
    QVERIFY(!backup->isEnabled());
    setRobot(3, QStringLiteral("reduced"), QStringLiteral("on"));
    QCOMPARE(UpgradeHelpPage::stateOf(backup), QString("disable"));
    // The late reply still speaks, and leaves the button as availability says.
    m_service->send({{"backup_origin", "ok"}});
    QTRY_COMPARE(messages(), QStringList{"info: Backup factory settings success!"});
    QCOMPARE(UpgradeHelpPage::stateOf(backup), QString("disable"));
    // The late reply only cleared "doing"; the button comes back once availability returns to
    // manual with power off.
    setRobot(3, QStringLiteral("manual"), QStringLiteral("off"));
    QVERIFY(backup->isEnabled());
}

// The zip row has no categories; zkt rows send the checked categories in the page's own category
// order, not the package's ("log","robot_cfg" goes out as "robot_cfg","log"), and unchecking the
// only category sends an empty list.
void TestUpgradeHelpPage::uploadSendsTheChosenCategories_data()
{
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("unchecked");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("zip") << true << QStringList() << QStringList() << QStringList();
    QTest::newRow("zkt, all kept") << false << QStringList{"log", "robot_cfg"} << QStringList()
                                   << QStringList{"robot_cfg", "log"};
    QTest::newRow("zkt, one unchecked")
        << false << QStringList{"project", "interactive", "log"} << QStringList{"chbUpLog"}
        << QStringList{"interactive", "project"};
    QTest::newRow("zkt, none left") << false << QStringList{"project"}
                                    << QStringList{"chbUpProject"} << QStringList();
}

void TestUpgradeHelpPage::uploadSendsTheChosenCategories()
{
    QFETCH(bool, zip);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, unchecked);
    QFETCH(QStringList, sent);
    // sizeof minus one drops only the literal's terminator, keeping the embedded NUL and control
    // bytes, so any byte the page changed in the payload would show.
    static const char bytes[] = "payload\0\x01\x02 kept as it is";
    const QByteArray payload(bytes, sizeof bytes - 1);
    const QByteArray original = zip ? QByteArray("PK\x03\x04", 4) + payload
                                    : zkt(QJsonArray::fromStringList(offered), payload);
    // The zip bytes sit under a .zkt name and the zkt has no extension, so the page must go by
    // content: the zip row expects no temporary copy and an unchanged upload.
    const QString path = m_work.filePath(zip ? "pkg/ctrl.zkt" : "pkg.d/ctrl");
    QVERIFY(writeFile(path, original));
    m_page->choosePackage(path);
    // The path field shows the package relative to the working folder.
    QCOMPARE(part<QLineEdit>("edtPath")->text(), QDir::current().relativeFilePath(path));
    const QStringList keys = plova::upgradepackage::categories();
    // Box i is checked against keys.at(i), so this array follows the order of categories().
    const char *const boxes[] = {"chbUpInteractive", "chbUpConfig", "chbUpLog", "chbUpProject"};
    for (int i = 0; i < 4; ++i) {
        auto *box = part<QCheckBox>(boxes[i]);
        QCOMPARE(box->isChecked(), offered.contains(keys.at(i)));
        QCOMPARE(box->isEnabled(), offered.contains(keys.at(i)));
        if (unchecked.contains(box->objectName()))
            box->setChecked(false);
    }

    // Ok to the reboot question is what produces the single reboot command counted below.
    m_rebootAnswer = QMessageBox::Ok;
    part<QPushButton>("btnUpload")->click();
    auto *group = part<QGroupBox>("groupBoxUpgrade");
    QCOMPARE(UpgradeHelpPage::stateOf(group), QString("doing"));
    QCOMPARE(part<QPushButton>("btnUpload")->text(), QString("Waiting for response..."));
    // The copy of a zkt package goes beside it, "_tmp" before the file name's last ".".
    QCOMPARE(m_page->tmpPackagePath(),
             zip ? QString() : QDir::current().relativeFilePath(m_work.filePath("pkg.d/ctrl_tmp")));
    QTRY_VERIFY(messages().contains("info: Upgrade successfully!"));
    // The reboot command is sent after the success message, so the probe round trip makes sure it
    // has reached the service before it is counted.
    QVERIFY(roundTrip());
    QCOMPARE(messages(), QStringList({"info: File transfer succeeded!",
                                      "info: Upgrade successfully!"}));
    QCOMPARE(m_asked, QStringList{"q: " + Reboot});
    QCOMPARE(m_service->commandCount("reboot"), 1);
    QCOMPARE(UpgradeHelpPage::stateOf(group), QString("enable"));
    QCOMPARE(part<QPushButton>("btnUpload")->text(), QString("Upload"));

    // What the service got: the zip as it is, or the zkt with only its header changed.
    QCOMPARE(m_service->packages().size(), 1);
    // The service files every upload under the same name, whatever the local file was called.
    QCOMPARE(m_service->packages().constFirst().name, QString("tamvo.zip"));
    const QByteArray got = readFile(m_service->packages().constFirst().path);
    QVERIFY(got.endsWith(payload));
    if (zip) {
        QCOMPARE(got, original);
    } else {
        // The header is read back as it was built: the length at offset 0, the five fixed bytes at
        // 2, and the JSON from offset 7 for length − 5 bytes, with the payload right after.
        const quint16 length = qFromLittleEndian<quint16>(got.constData());
        QCOMPARE(got.mid(2, 5), QByteArray("\x01\x02\x03\x04\x02", 5));
        const QJsonObject header = QJsonDocument::fromJson(got.mid(7, length - 5)).object();
        const QJsonObject config = header.value("cfg_file").toObject();
        QCOMPARE(config.value("user_data").toArray(), QJsonArray::fromStringList(sent));
        QCOMPARE(config.value("name").toString(), QString("ctrl"));
        QCOMPARE(got.size(), 2 + length + payload.size());
    }
    // The package is untouched and the copy gone.
    QCOMPARE(readFile(path), original);
    // Only the chosen package is left in its folder: the "_tmp" copy is gone and the original
    // bytes are unchanged.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"ctrl" + QString(zip ? ".zkt" : "")});
    QVERIFY(m_page->tmpPackagePath().isEmpty());
}

void TestUpgradeHelpPage::uploadRefusedBeforeSending_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 500M is 524288000 bytes; the sparse sizes sit just past it without writing half a gigabyte.
    QTest::addColumn<qint64>("size"); // sparse size, -1: the bytes only
    QTest::addColumn<QStringList>("expected");
    const QByteArray zip("PK\x03\x04", 4);
    const QString tooBig = "warning: Uploading file size cannot exceed 500M!";
    // With nothing chosen the message has an empty name, hence the two spaces.
    QTest::newRow("no package chosen") << QByteArray() << qint64(-1)
                                       << QStringList{"error: file  can not open!"};
    QTest::newRow("zip one byte over") << zip << qint64(524288001) << QStringList{tooBig};
    // The limit holds for the copy that would be sent, checked before it is written.
    QTest::newRow("zkt copy over the limit")
        << zkt({"log"}, QByteArray()) << qint64(524288100) << QStringList{tooBig};
    // The header claims 60000 bytes, but the whole file is 2 + 4 + 1 + 93 = 100 bytes.
    QByteArray pastTheEnd(2, '\0');
    qToLittleEndian<quint16>(quint16(60000), pastTheEnd.data());
    pastTheEnd += QByteArray(4, '\0') + char(2) + QByteArray(93, ' ');
    QTest::newRow("zkt header past the end")
        << pastTheEnd << qint64(-1) << QStringList{"error: Recombine file pkg_tmp.zkt failed!"};
}

void TestUpgradeHelpPage::uploadRefusedBeforeSending()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QStringList, expected);
    if (!bytes.isEmpty()) {
        QVERIFY(writeFile(m_work.filePath("pkg.zkt"), bytes, size));
        // A header that does not fit the file fails the analysis: put it in the field as a
        // package changed after it was chosen.
        m_page->choosePackage(m_work.filePath("pkg.zkt"));
        // If choosing rejected the file and left the field empty, a valid package is chosen first
        // and then overwritten, so the bad header is met only at upload time.
        if (part<QLineEdit>("edtPath")->text().isEmpty()) {
            QVERIFY(writeFile(m_work.filePath("pkg.zkt"), zkt({"log"}, "x")));
            m_page->choosePackage(m_work.filePath("pkg.zkt"));
            QVERIFY(writeFile(m_work.filePath("pkg.zkt"), bytes, size));
        }
        // Messages from choosing are dropped, so only what the upload says is compared.
        m_log->clear();
    }
    part<QPushButton>("btnUpload")->click();
    // The probe proves that anything the click sent would already have arrived, so an empty
    // packages() means nothing was sent.
    QVERIFY(roundTrip());
    QCOMPARE(messages(), expected);
    QVERIFY(m_service->packages().isEmpty());
    QCOMPARE(UpgradeHelpPage::stateOf(part<QGroupBox>("groupBoxUpgrade")), QString("enable"));
    // Only pkg.zkt remains: the refused zkt upload left no pkg_tmp.zkt behind.
    QCOMPARE(QDir(m_work.path()).entryList({"pkg*"}, QDir::Files),
             bytes.isEmpty() ? QStringList() : QStringList{"pkg.zkt"});
    QFile::remove(m_work.filePath("pkg.zkt"));
}

void TestUpgradeHelpPage::lateTransferReplyAfterTheTimeout()
{
    // The file command gets no answer, so only the 200 ms upload timer can end the wait.
    m_service->setSilent("file");
    plova::UpgradeHelpPage::Timeouts timeouts;
    timeouts.upload = 200;
    m_page->setTimeouts(timeouts);
    const QString path = m_work.filePath("late.zkt");
    QVERIFY(writeFile(path, zkt({"log"}, "payload")));
    m_page->choosePackage(path);
    part<QPushButton>("btnUpload")->click();
    const QString copy = m_page->tmpPackagePath();
    QVERIFY(QFile::exists(copy));
    QTRY_COMPARE(messages(), QStringList{"error: Upgrade process timeout!"});
    auto *group = part<QGroupBox>("groupBoxUpgrade");
    QCOMPARE(UpgradeHelpPage::stateOf(group), QString("enable"));
    // The copy does not wait for a reply that may never come.
    QVERIFY(!QFile::exists(copy));
    QVERIFY(m_page->tmpPackagePath().isEmpty());
    // The transfer itself still reached the service, even though the page had already given up.
    QTRY_COMPARE(m_service->packages().size(), 1);

    // A transfer reply that arrives after the timeout is still reported as a success, and the
    // group stays enabled.
    m_service->send({{"s", QJsonObject{{"file_transfer", true}}}});
    QTRY_COMPARE(messages().size(), 2);
    QCOMPARE(messages().constLast(), QString("info: File transfer succeeded!"));
    QCOMPARE(UpgradeHelpPage::stateOf(group), QString("enable"));
    QFile::remove(path);
}

// Rows cover: only the exact string "ok" counts as success; replies for commands not waiting are
// ignored; restore reboots on any answer; the reboot question follows only an upgrade success and
// only Ok sends it; one reply object can finish two commands; an "s" without file_transfer ends
// the reading, so its upgrade member is never seen; "connect" is not a page reply.
void TestUpgradeHelpPage::repliesTakenOnlyWhileAwaited_data()
{
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("rebootAnswer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("reboots");
    QTest::addColumn<QString>("finished"); // the widget back to "enable", or none
    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    const int none = QMessageBox::NoButton;
    QTest::newRow("backup ok") << QStringList{"backup"} << QJsonObject{{"backup_origin", "ok"}}
                               << ok << QStringList{"info: Backup factory settings success!"}
                               << 0 << "btnBackupFacSettings";
    QTest::newRow("backup not a string")
        << QStringList{"backup"} << QJsonObject{{"backup_origin", 1}} << ok
        << QStringList{"error: Backup factory settings failed!"} << 0 << "btnBackupFacSettings";
    QTest::newRow("backup \"OK\"") << QStringList{"backup"} << QJsonObject{{"backup_origin", "OK"}}
                                   << ok << QStringList{"error: Backup factory settings failed!"}
                                   << 0 << "btnBackupFacSettings";
    QTest::newRow("backup unasked") << QStringList() << QJsonObject{{"backup_origin", "ok"}}
                                    << ok << QStringList() << 0 << "";
    QTest::newRow("restore error still reboots")
        << QStringList{"restore"} << QJsonObject{{"recover", "error"}} << ok
        << QStringList{"error: Recover factory settings failed!"} << 1 << "btnRestoreFacSettings";
    QTest::newRow("restore ok reboots")
        << QStringList{"restore"} << QJsonObject{{"recover", "ok"}} << ok
        << QStringList{"info: Recover factory settings success!"} << 1 << "btnRestoreFacSettings";
    QTest::newRow("restore unasked: no reboot")
        << QStringList() << QJsonObject{{"recover", "ok"}} << ok << QStringList() << 0 << "";
    QTest::newRow("one reply, two commands")
        << QStringList{"backup", "erase"} << QJsonObject{{"backup_origin", "ok"}, {"erase", "ok"}}
        << ok
        << QStringList{"info: Backup factory settings success!", "info: Erase configuration success!"}
        << 0 << "btnBackupFacSettings";
    QTest::newRow("one reply, one of them asked")
        << QStringList{"erase"} << QJsonObject{{"backup_origin", "ok"}, {"erase", "no"}} << ok
        << QStringList{"error: Erase configuration failed!"} << 0 << "btnEraseConfig";
    QTest::newRow("upgrade ok, reboot Ok")
        << QStringList{"upload"} << QJsonObject{{"upgrade", "ok"}} << ok
        << QStringList{"info: Upgrade successfully!"} << 1 << "groupBoxUpgrade";
    QTest::newRow("upgrade ok, reboot Cancel")
        << QStringList{"upload"} << QJsonObject{{"upgrade", "ok"}} << cancel
        << QStringList{"info: Upgrade successfully!"} << 0 << "groupBoxUpgrade";
    QTest::newRow("upgrade ok, no button")
        << QStringList{"upload"} << QJsonObject{{"upgrade", "ok"}} << none
        << QStringList{"info: Upgrade successfully!"} << 0 << "groupBoxUpgrade";
    QTest::newRow("upgrade failed") << QStringList{"upload"} << QJsonObject{{"upgrade", "fail"}}
                                    << ok << QStringList{"error: Upgrade failed!"} << 0
                                    << "groupBoxUpgrade";
    QTest::newRow("upgrade unasked") << QStringList() << QJsonObject{{"upgrade", "ok"}} << ok
                                     << QStringList() << 0 << "";
    QTest::newRow("transfer not a bool")
        << QStringList{"upload"} << QJsonObject{{"s", QJsonObject{{"file_transfer", "yes"}}}}
        << ok << QStringList{"error: File transfer failed!"} << 0 << "groupBoxUpgrade";
    QTest::newRow("s without file_transfer, other members not read")
        << QStringList{"upload"} << QJsonObject{{"s", QJsonObject{}}, {"upgrade", "ok"}} << ok
        << QStringList() << 0 << "";
    QTest::newRow("connect fail is not the page's")
        << QStringList{"backup"} << QJsonObject{{"connect", "fail"}} << ok << QStringList() << 0
        << "";
}

void TestUpgradeHelpPage::repliesTakenOnlyWhileAwaited()
{
    QFETCH(QStringList, started);
    QFETCH(QJsonObject, reply);
    QFETCH(int, rebootAnswer);
    QFETCH(QStringList, expected);
    QFETCH(int, reboots);
    QFETCH(QString, finished);
    // Silencing every command means the only reply the page gets is the row's own.
    for (const char *key : {"backup_origin", "recover", "erase", "file", "reboot"})
        m_service->setSilent(key);
    m_rebootAnswer = QMessageBox::StandardButton(rebootAnswer);
    if (started.contains("upload")) {
        QVERIFY(writeFile(m_work.filePath("reply.zip"), QByteArray("PK\x03\x04", 4)));
        m_page->choosePackage(m_work.filePath("reply.zip"));
        part<QPushButton>("btnUpload")->click();
    }
    if (started.contains("backup"))
        part<QPushButton>("btnBackupFacSettings")->click();
    if (started.contains("restore"))
        part<QPushButton>("btnRestoreFacSettings")->click();
    if (started.contains("erase"))
        part<QPushButton>("btnEraseConfig")->click();
    // After the starts have arrived, their messages and questions (erase and restore ask first)
    // are cleared, so only the reply's effects are compared.
    QVERIFY(roundTrip());
    m_log->clear();
    m_asked.clear();

    // Waits until the reply has reached the client, then a round trip so that a reboot sent in
    // response has arrived before it is counted.
    QSignalSpy got(doral::net(QStringLiteral("upgrade_tcp"))->handle(),
                   &doral::NetworkHandle::jsonObtained);
    QVERIFY(m_service->send(reply));
    QVERIFY(got.wait());
    QVERIFY(roundTrip());
    QCOMPARE(messages(), expected);
    QCOMPARE(m_service->commandCount("reboot"), reboots);
    QCOMPARE(m_asked.contains("q: " + Reboot), expected.contains("info: Upgrade successfully!"));
    // A widget stays "doing" only if its command was started and is one that waits for a reply,
    // and this reply did not finish it; erase never shows "doing", so it is left out.
    for (QWidget *widget : m_page->stateWidgets()) {
        const bool waiting = (widget->objectName() == "groupBoxUpgrade" && started.contains("upload"))
                             || (widget->objectName() == "btnBackupFacSettings"
                                 && started.contains("backup"))
                             || (widget->objectName() == "btnRestoreFacSettings"
                                 && started.contains("restore"));
        const bool done = widget->objectName() == finished;
        QCOMPARE(UpgradeHelpPage::stateOf(widget),
                 waiting && !done ? QString("doing") : QString("enable"));
    }
    QFile::remove(m_work.filePath("reply.zip"));
}

void TestUpgradeHelpPage::exportKeepsFilesInsideItsFolder_data()
{
    // Names with "..", absolute paths and sub folders are cut to their last part inside the export
    // folder, "." is refused, and files that were not asked for stay in the working folder under
    // their own name.
    QTest::addColumn<QString>("name");      // the name the service sends the file under
    QTest::addColumn<bool>("asked");        // an export was sent
    QTest::addColumn<QString>("folder");    // export folder, "" for none chosen
    QTest::addColumn<QString>("arrived");   // the file in the export folder, "" none
    QTest::addColumn<QString>("left");      // the file left in the working folder, "" none
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("up the tree") << "../../x" << true << "out/deep" << "x" << "" << QStringList();
    QTest::newRow("absolute") << "/etc/x" << true << "out" << "x" << "" << QStringList();
    QTest::newRow("sub folder") << "a/b" << true << "out" << "b" << "" << QStringList();
    QTest::newRow("dot") << "." << true << "out" << "" << ""
                         << QStringList{"error: file name refused: ."};
    QTest::newRow("no export asked") << "y" << false << "out" << "" << "y" << QStringList();
    QTest::newRow("no folder chosen") << "y" << false << "" << "" << "y" << QStringList();
}

void TestUpgradeHelpPage::exportKeepsFilesInsideItsFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, asked);
    QFETCH(QString, folder);
    QFETCH(QString, arrived);
    QFETCH(QString, left);
    QFETCH(QStringList, expected);
    const QString out = m_work.filePath("out");
    // What earlier rows may have left.
    QDir(out).removeRecursively();
    for (const char *file : {"x", "b", "y"})
        QFile::remove(m_work.filePath(file));
    if (!folder.isEmpty())
        m_page->chooseExportFolder(m_work.filePath(folder));
    // With the log box unchecked, the export command lists only interactive, robot_cfg and
    // project.
    part<QCheckBox>("chbLog")->setChecked(false);
    const QStringList before = QDir(m_work.path()).entryList(QDir::Files);
    m_service->setExportFileName(name);
    QSignalSpy stored(doral::net(QStringLiteral("upgrade_tcp"))->handle(),
                      &doral::NetworkHandle::fileObtained);
    QSignalSpy refused(doral::net(QStringLiteral("upgrade_tcp"))->handle(),
                       &doral::NetworkHandle::packetError);
    auto *label = part<QLabel>("lblExportStatus");
    if (asked) {
        part<QPushButton>("btnExport")->click();
        QCOMPARE(UpgradeHelpPage::stateOf(part<QGroupBox>("groupBoxBackup")), QString("doing"));
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QString("Exporting..."));
    } else {
        QVERIFY(writeFile(m_work.filePath("source/y"), "unasked"));
        QVERIFY(m_service->sendFile(m_work.filePath("source/y"), name));
    }
    // A file is either stored or refused, never both, so exactly one signal is expected.
    QTRY_VERIFY(stored.count() + refused.count() == 1);
    QVERIFY(roundTrip());
    QCOMPARE(messages(), expected);
    if (asked)
        QCOMPARE(m_service->commands().constFirst(),
                 (QJsonObject{{"export", QJsonArray{"interactive", "robot_cfg", "project"}}}));
    // Every file below "out", wherever the name led.
    QStringList below;
    QDirIterator files(out, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        below << QDir(out).relativeFilePath(files.next());
    // For example, folder "out/deep" and arrived "x" give "deep/x", which is where the received
    // file must be.
    const QString inOut = QDir(out).relativeFilePath(m_work.filePath(folder + "/" + arrived));
    QCOMPARE(below, arrived.isEmpty() ? QStringList() : QStringList{inOut});
    QStringList added = QDir(m_work.path()).entryList(QDir::Files);
    for (const QString &file : before)
        added.removeAll(file);
    QCOMPARE(added, left.isEmpty() ? QStringList() : QStringList{left});
    if (!arrived.isEmpty()) {
        QCOMPARE(label->text(), QString("Export sucessfully to \"%1\"!").arg(folder));
        QCOMPARE(UpgradeHelpPage::stateOf(part<QGroupBox>("groupBoxBackup")), QString("enable"));
        // A second export of the same file: the copy is refused and said so, the first one
        // stays, and nothing of the second is left behind.
        part<QPushButton>("btnExport")->click();
        QTRY_VERIFY(stored.count() == 2);
        QTRY_COMPARE(messages().size(), 1);
        QCOMPARE(messages(),
                 QStringList{QString("error: The export was not saved: %1/%2 already exists.")
                                 .arg(part<QLineEdit>("edtExportPath")->text(),
                                      arrived)});
        QVERIFY(label->isHidden());
        QCOMPARE(QDir(m_work.filePath(folder)).entryList(QDir::Files), QStringList{arrived});
        // The refused copy was not left in the working folder either.
        QVERIFY(QDir(m_work.path()).entryList({arrived}, QDir::Files).isEmpty());
    }
    if (!left.isEmpty())
        QFile::remove(m_work.filePath(left));
    QDir(out).removeRecursively();
    QDir(m_work.filePath("source")).removeRecursively();
}

// The controller's export is an archive; anything else is not kept, and the page says so.
void TestUpgradeHelpPage::exportThatIsNoArchiveIsNotKept()
{
    m_page->chooseExportFolder(m_work.filePath("plain"));
    m_service->setSilent("export");
    part<QPushButton>("btnExport")->click();
    QTRY_COMPARE(m_service->commandCount("export"), 1);
    // A file named data.zip whose content is plain text, sent as if it were the export.
    QVERIFY(writeFile(m_work.filePath("source/data.zip"), "no archive at all"));
    QSignalSpy stored(doral::net(QStringLiteral("upgrade_tcp"))->handle(),
                      &doral::NetworkHandle::fileObtained);
    QVERIFY(m_service->sendFile(m_work.filePath("source/data.zip"), "data.zip"));
    // The transfer may take longer than QSignalSpy's default wait, so up to 10 s is allowed.
    QVERIFY(stored.wait(10000));
    QVERIFY(roundTrip());
    QCOMPARE(messages(),
             QStringList{"error: The controller's export data.zip is no archive: nothing was "
                         "saved."});
    QVERIFY(part<QLabel>("lblExportStatus")->isHidden());
    QVERIFY(!QFileInfo::exists(m_work.filePath("plain/data.zip")));
    QVERIFY(!QFileInfo::exists(m_work.filePath("data.zip")));
    QCOMPARE(UpgradeHelpPage::stateOf(part<QGroupBox>("groupBoxBackup")), QString("enable"));
    QDir(m_work.filePath("source")).removeRecursively();
}

void TestUpgradeHelpPage::exportAsksForPowerDown()
{
    // Level 2 in manual with power on still leaves the backup group enabled, so the click reaches
    // the page's own power check.
    setRobot(2, QStringLiteral("manual"), QStringLiteral("on"));
    m_page->chooseExportFolder(m_work.filePath("out"));
    part<QPushButton>("btnExport")->click();
    // The warning is the only question, the export command is never sent, and the group is left
    // enabled.
    QCOMPARE(m_asked, QStringList{"w: Backup data requires the robot to power down first!"});
    QVERIFY(roundTrip());
    QCOMPARE(m_service->commandCount("export"), 0);
    QCOMPARE(UpgradeHelpPage::stateOf(part<QGroupBox>("groupBoxBackup")), QString("enable"));
}

void TestUpgradeHelpPage::eachStartHasItsOwnTimer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("timeout");
    QTest::newRow("export") << "btnExport" << "export" << "warning: Export exec time out!";
    QTest::newRow("factory backup") << "btnBackupFacSettings" << "backup_origin"
                                    << "warning: Backup Factory Settings exec time out!";
    QTest::newRow("factory restore") << "btnRestoreFacSettings" << "recover"
                                     << "warning: Restore Factory Settings exec time out!";
}

// The first start's window ends while the second one runs: only the second one's own
// window may time it out. The second reply comes after the first window, inside its own.
void TestUpgradeHelpPage::eachStartHasItsOwnTimer()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QString, timeout);
    // Worked times: the first run ends at once; the second starts about 1000 ms later and its
    // reply is delayed 2500 ms, so it arrives about 3500 ms after the first start, past the first
    // 3000 ms window but 2500 ms into its own.
    const int window = 3000;
    plova::UpgradeHelpPage::Timeouts timeouts;
    timeouts.exportData = timeouts.factoryBackup = timeouts.factoryRestore = window;
    m_page->setTimeouts(timeouts);
    m_page->chooseExportFolder(m_work.filePath("timed"));
    m_service->setExportFileName("timed.txt");
    auto *start = part<QPushButton>(qPrintable(button));
    QWidget *widget = key == "export" ? static_cast<QWidget *>(part<QGroupBox>("groupBoxBackup"))
                                      : start;
    start->click();
    // The first run must be fully over before the second starts, so that only its timer can still
    // be running.
    QTRY_COMPARE(UpgradeHelpPage::stateOf(widget), QString("enable"));
    QTest::qWait(1000);
    // The delay is set after the first run, so only the second reply is late.
    m_service->setDelay(key, window - 500);
    start->click();
    QCOMPARE(UpgradeHelpPage::stateOf(widget), QString("doing"));
    // The 10 s limit gives room for the 2500 ms delay on top of the 3000 ms window.
    QTRY_VERIFY_WITH_TIMEOUT(UpgradeHelpPage::stateOf(widget) == "enable", 10000);
    QVERIFY(!messages().contains(timeout));
    QCOMPARE(m_service->commandCount(key), 2);
    QDir(m_work.filePath("timed")).removeRecursively();
    QFile::remove(m_work.filePath("timed.txt"));
}

// Each asking button is paired with the command it sends and tried with Ok, Cancel and no button
// at all.
void TestUpgradeHelpPage::onlyOkSends_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("answer");
    const QList<QPair<const char *, const char *>> asking = {
        {"btnRestoreFacSettings", "recover"}, {"btnReboot", "reboot"},
        {"btnEraseConfig", "erase"}};
    for (const auto &ask : asking) {
        QTest::newRow(qPrintable(QString("%1 Ok").arg(ask.first)))
            << ask.first << ask.second << int(QMessageBox::Ok);
        QTest::newRow(qPrintable(QString("%1 Cancel").arg(ask.first)))
            << ask.first << ask.second << int(QMessageBox::Cancel);
        QTest::newRow(qPrintable(QString("%1 no button").arg(ask.first)))
            << ask.first << ask.second << int(QMessageBox::NoButton);
    }
}

void TestUpgradeHelpPage::onlyOkSends()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(int, answer);
    m_service->setSilent(key);
    // m_answer answers every question whose text is not the Reboot text.
    m_answer = QMessageBox::StandardButton(answer);
    auto *pressed = part<QPushButton>(qPrintable(button));
    pressed->click();
    // Each press asks exactly one question before anything is sent.
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(roundTrip());
    const bool sent = answer == QMessageBox::Ok;
    QCOMPARE(m_service->commandCount(key), sent ? 1 : 0);
    // The restore runs until its reply; reboot and erase have no "doing".
    QCOMPARE(UpgradeHelpPage::stateOf(pressed),
             sent && key == "recover" ? QString("doing") : QString("enable"));
}

void TestUpgradeHelpPage::nothingGoesOutWithoutTheChannel_data()
{
    QTest::addColumn<QString>("button");
    for (const char *button : {"btnUpload", "btnExport", "btnBackupFacSettings",
                               "btnRestoreFacSettings", "btnReboot", "btnEraseConfig"})
        QTest::newRow(button) << button;
}

void TestUpgradeHelpPage::nothingGoesOutWithoutTheChannel()
{
    QFETCH(QString, button);
    // A package and an export folder are chosen, so upload and export get past their own checks
    // and reach the channel check.
    QVERIFY(writeFile(m_work.filePath("off.zip"), QByteArray("PK\x03\x04", 4)));
    m_page->choosePackage(m_work.filePath("off.zip"));
    m_page->chooseExportFolder(m_work.filePath("off"));
    QSignalSpy left(m_service, &UpgradeService::stationDisconnected);
    // Waits for both ends to see the disconnect, so the click meets a closed channel; cleanup
    // reconnects it for the next test.
    doral::net(QStringLiteral("upgrade_tcp"))->tryDisconnectFromHost();
    QVERIFY(left.wait());
    QTRY_VERIFY(!doral::net(QStringLiteral("upgrade_tcp"))->isConnected());
    part<QPushButton>(qPrintable(button))->click();
    // The click only warns: no widget is left "doing" and the service received no command.
    QCOMPARE(messages(),
             QStringList{"warning: Connection with upgrade server is not establised!"});
    for (QWidget *widget : m_page->stateWidgets())
        QCOMPARE(UpgradeHelpPage::stateOf(widget), QString("enable"));
    QVERIFY(m_service->commands().isEmpty());
    QFile::remove(m_work.filePath("off.zip"));
}

QTEST_MAIN(TestUpgradeHelpPage)
#include "tst_upgradehelppage.moc"
