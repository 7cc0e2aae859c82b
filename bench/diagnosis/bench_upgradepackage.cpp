// A 500 MB zkt package (a sparse file) through the controller upgrade page to rcsim's
// upgrade service over 127.0.0.1: the analysis (header only), the rewrite of the copy and
// the upload until the service answers the transfer. Prints the time of each phase and the
// peak resident memory against the idle figure (goal: under 64 MB more; the package is
// never held whole). Both ends run in this process, so the figure covers them together.
//
//   bench_upgradepackage [megabytes]   (default 500, the largest package sent)

#include "../residentmemory.h"
#include "diagnosis/upgradehelppage.h"
#include "diagnosis/upgradepackage.h"
#include "rcsim/simulator.h"
#include "rcsim/disk/upgradeservice.h"

#include <core/doral.h>
#include <core/networkobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio>

namespace {

// A zkt package offering every category, size bytes long; the payload is a hole.
bool makePackage(const QString &path, qint64 size)
{
    const QByteArray json = QJsonDocument(QJsonObject{
        {"cfg_file", QJsonObject{{"user_data", QJsonArray{"interactive", "robot_cfg", "log",
                                                          "project"}}}}})
                                .toJson(QJsonDocument::Compact);
    QByteArray header(2, '\0');
    qToLittleEndian<quint16>(quint16(json.size() + 5), header.data());
    header += QByteArray(4, '\0') + char(2) + json;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size()
           && file.resize(size);
}

void phase(const char *name, qint64 ms)
{
    std::printf("%-10s %8lld ms  (peak so far %ld KB)\n", name, static_cast<long long>(ms),
                residentKb("VmHWM:"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 500;
    // Received and rewritten files land beside the working folder's: a folder of our own.
    QTemporaryDir work(QDir::current().filePath(QStringLiteral("bench-upgrade-XXXXXX")));
    if (!work.isValid() || !QDir::setCurrent(work.path()))
        return 1;
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ControllerManager *manager = mestra::ControllerManager::instance();
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Cancel; });

    rcsim::Simulator sim;
    rcsim::ListenOptions options = rcsim::ListenOptions::anyFreePorts();
    options.upgradeService = true;
    options.upgradePort = 0;
    if (!sim.listen(options)) {
        std::fprintf(stderr, "rcsim: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    mestra::SettingManager::set(QStringLiteral("upgrade_server"),
                                QJsonObject{{"ip", "127.0.0.1"}, {"port", sim.upgradePort()}});
    manager->connectToRC(QString(), QStringLiteral("127.0.0.1"));
    if (!QTest::qWaitFor([] { return doral::net(QStringLiteral("upgrade_tcp"))->isConnected(); },
                         5000)) {
        std::fprintf(stderr, "upgrade service not reached\n");
        return 1;
    }

    // The largest package whose copy is still sent.
    const qint64 size = megabytes * 1024 * 1024 - 200;
    const QString package = QStringLiteral("package.zkt");
    if (!makePackage(package, size))
        return 1;
    plova::UpgradeHelpPage page(nullptr, nullptr);
    page.runToState(senk::BModule::Init);
    QStringList messages;
    mestra::ManagerHelper::setLogRecorder(
        [&](const QJsonObject &record) { messages << record.value("title").toString(); });

    const long idle = residentKb("VmRSS:");
    std::printf("package: %lld bytes (sparse)\n", static_cast<long long>(size));
    QElapsedTimer clock;
    clock.start();
    page.choosePackage(QDir::current().absoluteFilePath(package));
    phase("analyse", clock.restart());

    // The rewrite alone, as the upload does it.
    plova::upgradepackage::Header header;
    plova::upgradepackage::readHeader(package, &header);
    const QString copy = plova::upgradepackage::copyPathFor(package);
    plova::upgradepackage::writeCopy(
        package, header,
        plova::upgradepackage::rewrittenHeader(header, plova::upgradepackage::categories()),
        copy);
    phase("rewrite", clock.restart());
    QFile::remove(copy);
    clock.restart();

    // The whole upload: rewrite again, send, the service's answer.
    page.wgt()->findChild<QPushButton *>(QStringLiteral("btnUpload"))->click();
    const bool answered = QTest::qWaitFor(
        [&] { return messages.contains(QStringLiteral("Upgrade successfully!"))
                     || messages.contains(QStringLiteral("File transfer failed!")); },
        600000);
    phase("upload", clock.elapsed());
    const QVector<rcsim::UpgradeService::Package> got = sim.upgradeService()->packages();
    std::printf("result: %s; the service got %lld bytes\n",
                answered ? qPrintable(messages.join(QStringLiteral(" / "))) : "no answer",
                got.isEmpty() ? 0LL : static_cast<long long>(got.constFirst().size));
    const long peak = residentKb("VmHWM:");
    std::printf("resident: idle %ld KB, peak %ld KB, peak - idle %.1f MB (goal: under 64 MB)\n",
                idle, peak, (peak - idle) / 1024.0);
    mestra::ManagerHelper::setLogRecorder(nullptr);
    sim.upgradeService()->clearRecords();
    return answered ? 0 : 1;
}
