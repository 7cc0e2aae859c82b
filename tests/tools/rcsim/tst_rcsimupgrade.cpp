// The upgrade service beside the simulated controller: what discovery says of it, that it
// serves one station at a time over the framed channel the station uses, and that an export
// sends a real archive of the controller's folder.

#include "rcsim/simulator.h"
#include "rcsim/disk/upgradeservice.h"

#include <core/networkhandle.h>
#include <core/networkmanager.h>
#include <core/networkobject.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QJsonArray>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

using rcsim::Simulator;

// Each case gets a simulator made fresh in init with the upgrade service on, and cleanup deletes
// it. No station connection and no detection setting carries over from one case to the next.
class TestRcsimUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void detectionAnnouncesTheUpgradeService_data();
    void detectionAnnouncesTheUpgradeService();
    void oneStationHoldsTheService();
    void exportSendsAnArchiveOfTheControllersFolder_data();
    void exportSendsAnArchiveOfTheControllersFolder();
    void refusesAnAddressOffThisHost();

private:
    QVector<QJsonObject> detect();
    doral::NetworkObject *connectStation(const QString &name);

    // Created with this test as its Qt parent, yet deleted in cleanup, so every case runs against
    // its own instance rather than one per test run.
    Simulator *m_sim = nullptr;
};

void TestRcsimUpgrade::init()
{
    m_sim = new Simulator(this);
    // anyFreePorts lets the system choose the ports, and upgradePort 0 does the same for the
    // upgrade service. That is why the check below only asks for a port above zero.
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    options.upgradeService = true;
    options.upgradePort = 0;
    QVERIFY2(m_sim->listen(options), qPrintable(m_sim->errorString()));
    QVERIFY(m_sim->upgradePort() > 0);
}

void TestRcsimUpgrade::cleanup()
{
    delete m_sim;
}

// Every datagram that answers one detection request; the upgrade answer follows the
// controller's, so the last one is there once the count stops at what the test expects.
QVector<QJsonObject> TestRcsimUpgrade::detect()
{
    QUdpSocket udp;
    // Port 0 on loopback gives a free reply port. If binding fails, the empty result fails the
    // caller's comparisons.
    if (!udp.bind(QHostAddress::LocalHost, 0))
        return {};
    udp.writeDatagram(R"({"t":"detect"})", QHostAddress::LocalHost, m_sim->detectPort());
    QVector<QJsonObject> answers;
    // Two answers are expected when the controller answers (controller, then upgrade), otherwise
    // one. For example, answerAsController false gives 0 + 1 = 1.
    const int expected = (m_sim->detectInfo().answerAsController ? 1 : 0) + 1;
    const bool complete = QTest::qWaitFor([&] {
        // Every pending datagram is drained on each poll. Answers beyond the expected count are
        // kept, so an extra answer shows up in the caller's comparison.
        while (udp.hasPendingDatagrams())
            answers.append(QJsonDocument::fromJson(udp.receiveDatagram().data()).object());
        return answers.size() >= expected;
    }, 5000);
    // On a timeout nothing is returned, not a partial list, so a missing answer fails as an empty
    // list.
    return complete ? answers : QVector<QJsonObject>();
}

doral::NetworkObject *TestRcsimUpgrade::connectStation(const QString &name)
{
    doral::NetworkObject *channel = doral::net(name);
    // connectToHost is asynchronous, so callers wait on a signal before relying on the connection.
    channel->socket()->connectToHost(QHostAddress::LocalHost, m_sim->upgradePort());
    return channel;
}

void TestRcsimUpgrade::detectionAnnouncesTheUpgradeService_data()
{
    QTest::addColumn<bool>("controllerAnswers");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("controller and upgrade service") << true << QStringList{"rc", "upgrade"};
    // With the controller's answer switched off, discovery still announces the upgrade service on
    // its own.
    QTest::newRow("controller service down") << false << QStringList{"upgrade"};
}

void TestRcsimUpgrade::detectionAnnouncesTheUpgradeService()
{
    QFETCH(bool, controllerAnswers);
    QFETCH(QStringList, kinds);
    rcsim::DetectInfo info;
    info.serial = "SN-42";
    info.answerAsController = controllerAnswers;
    m_sim->setDetectInfo(info);

    const QVector<QJsonObject> answers = detect();
    QStringList seen;
    for (const QJsonObject &answer : answers)
        seen.append(answer.value("t").toString());
    QCOMPARE(seen, kinds);
    // In both rows the last answer is the upgrade one. Its data carries the serial set above and
    // the loopback address as the only eth entry.
    const QJsonObject upgrade = answers.constLast().value("data").toObject();
    QCOMPARE(upgrade, (QJsonObject{{"disk_serial_number", "SN-42"},
                                   {"eth", QJsonArray{QJsonObject{{"ip", "127.0.0.1"}}}}}));
}

void TestRcsimUpgrade::oneStationHoldsTheService()
{
    rcsim::UpgradeService *service = m_sim->upgradeService();
    // The spy exists before the first connect so its signal cannot be missed. It is reused at the
    // end to count the second hold.
    QSignalSpy held(service, &rcsim::UpgradeService::stationConnected);
    doral::NetworkObject *first = connectStation("station_a");
    QVERIFY(held.wait());
    QVERIFY(service->isHeld());
    QCOMPARE(service->holderAddress(), QString("127.0.0.1"));

    // A second station hears that the service is taken, and the service closes it.
    doral::NetworkObject *second = connectStation("station_b");
    // Both spies are attached before the event loop runs again, so neither the refusal package nor
    // the close can arrive unseen.
    QSignalSpy told(second->handle(), &doral::NetworkHandle::jsonObtained);
    QSignalSpy closed(second->socket(), &QAbstractSocket::disconnected);
    QVERIFY(told.wait());
    QCOMPARE(told.constFirst().constFirst().toJsonObject(),
             (QJsonObject{{"connect", "fail"}}));
    // Polled, because the close can come after the refusal package has been read.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(first->isConnected());

    // The holder's packages reach the service; once it leaves, the next station holds it.
    QSignalSpy received(service, &rcsim::UpgradeService::jsonReceived);
    QVERIFY(first->writeJsonPackage({{"cmd", "hello"}}, true));
    QVERIFY(received.wait());
    QSignalSpy left(service, &rcsim::UpgradeService::stationDisconnected);
    // isHeld is read only after stationDisconnected fires, since the service lets go when it sees
    // the disconnect.
    first->tryDisconnectFromHost();
    QVERIFY(left.wait());
    QVERIFY(!service->isHeld());
    connectStation("station_b");
    QVERIFY(held.wait());
    // A count of two shows that a later connection took the service the first station released.
    QCOMPARE(held.count(), 2);
}

void TestRcsimUpgrade::exportSendsAnArchiveOfTheControllersFolder_data()
{
    QTest::addColumn<bool>("disk");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("controller with a disk")
        << true
        << QStringList{"controller.json", "export.json", "hmi/demo1/_build/demo1.prj",
                       "hmi/demo1/_build/t1/.knprog"};
    // With a disk, the archive holds the simulator folder's controller.json, the manifest and the
    // two files under hmi. Without one, it holds only the manifest. The names are sorted before
    // they are compared.
    QTest::newRow("controller without a disk") << false << QStringList{"export.json"};
}

void TestRcsimUpgrade::exportSendsAnArchiveOfTheControllersFolder()
{
    QFETCH(bool, disk);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    if (disk) {
        // The folder is a subfolder of the temporary dir that does not exist yet.
        QVERIFY(m_sim->setFolder(dir.filePath("disk")));
        const QString hmi = m_sim->controllerFolder();
        QVERIFY(QDir().mkpath(hmi + "/demo1/_build/t1"));
        for (const QString &name : {QString("demo1/_build/demo1.prj"),
                                    QString("demo1/_build/t1/.knprog")}) {
            QFile file(hmi + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"program":{"t1":{"path":"t1"}}})");
        }
        QFile state(m_sim->folder() + "/controller.json");
        QVERIFY(state.open(QIODevice::WriteOnly));
        state.write("{}");
    }
    doral::NetworkObject *station =
        connectStation(QStringLiteral("station_export_%1").arg(disk));
    QSignalSpy held(m_sim->upgradeService(), &rcsim::UpgradeService::stationConnected);
    QVERIFY(held.wait());
    QSignalSpy arrived(station->handle(), &doral::NetworkHandle::fileObtained);
    // The manifest in the archive must echo this request object exactly.
    QVERIFY(station->writeJsonPackage({{"export", QJsonArray{"project", "robot_cfg"}}}, true));
    QVERIFY(arrived.wait());
    // Stored under the name the service gave, made unique in the working folder.
    const QString path = arrived.constFirst().constFirst().toString();
    QVERIFY2(QFileInfo(path).fileName().startsWith("rc_export"), qPrintable(path));

    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdUnzip));
    QStringList names = zip.getFileNameList();
    names.sort();
    QCOMPARE(names, entries);
    QVERIFY(zip.setCurrentFile("export.json"));
    QuaZipFile manifest(&zip);
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(manifest.readAll()).object(),
             (QJsonObject{{"export", QJsonArray{"project", "robot_cfg"}}}));
    manifest.close();
    zip.close();
    QFile::remove(path);
    station->tryDisconnectFromHost();
}

void TestRcsimUpgrade::refusesAnAddressOffThisHost()
{
    rcsim::UpgradeService service;
    // Listening on every IPv4 address is refused with an error that mentions loopback, and the
    // service is left not listening.
    QVERIFY(!service.listen(QHostAddress::AnyIPv4, 0));
    QVERIFY(service.errorString().contains("loopback"));
    QVERIFY(!service.isListening());
}

QTEST_GUILESS_MAIN(TestRcsimUpgrade)
#include "tst_rcsimupgrade.moc"
