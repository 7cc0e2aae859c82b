// rcsim: a robot controller simulator for the station, on loopback.
//
//   rcsim [--address 127.0.0.1] [--port 5050] [--detect-port 5053] [--upgrade-port 5054]
//         [--no-upgrade] [--id ID] [--robot-type TYPE] [--alias ALIAS]
//         [--controller-version TEXT] [--serial TEXT] [--password-iv HEX] [--folder DIR]
//
// Port 0 takes any free port. Once listening, one line goes to standard output:
//   rcsim listening address=127.0.0.1 tcp_port=5050 detect_port=5053 upgrade_port=5054
// (upgrade_port=0 with --no-upgrade).

#include "rcsim/simulator.h"
#include "rcsim/model/useraccounts.h"

#include <os/aescipher.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

// Accepts only unsigned decimal values up to 65535; e.g. "70000" or "-1" fails and main exits with
// 2, while "0" asks for any free port.
bool readPort(const QCommandLineParser &parser, const QString &name, quint16 *port)
{
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rcsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Robot controller simulator for the station (loopback only)."));
    parser.addHelpOption();
    // Default-made options and detection info fill the help text, so the help shows the
    // simulator's own defaults.
    const rcsim::ListenOptions defaults;
    const rcsim::DetectInfo info;
    parser.addOptions({
        {"address", "Loopback address to listen on.", "address", defaults.address.toString()},
        {"port", "TCP port of the controller service (0: any).", "port",
         QString::number(defaults.tcpPort)},
        {"detect-port", "UDP port answering detection (0: any).", "port",
         QString::number(defaults.detectPort)},
        {"upgrade-port", "TCP port of the upgrade service (0: any).", "port",
         QString::number(defaults.upgradePort)},
        {"no-upgrade", "Run without the upgrade service."},
        {"id", "Controller id sent in the welcome.", "id", QStringLiteral("rcsim")},
        {"robot-type", "Robot type reported to detection.", "type", info.robotType},
        {"alias", "Controller alias reported to detection.", "alias", info.alias},
        {"controller-version", "Version text reported to detection.", "text", info.version},
        {"serial", "Disk serial number reported to detection.", "text", info.serial},
        {"password-iv",
         "Initialisation vector of the password cipher, 32 hexadecimal digits (the "
         "station's setting \"password_iv\"; empty or damaged: the default).",
         "hex", QString::fromLatin1(platform::AesCipher::DefaultIvHex)},
        {"alarm-history", "Alarms in the controller's log, spread over the last 30 days.",
         "count", QStringLiteral("0")},
        {"folder",
         "The controller's disk, kept across runs: DIR/hmi holds the projects its rsync "
         "service serves (module \"hmi\"), DIR/controller.json what it remembers (the current "
         "project). Without it the controller keeps nothing.",
         "dir"},
    });
    // process() handles --help and option errors itself and exits before anything is set up.
    parser.process(app);

    rcsim::ListenOptions options;
    // Any address that does not parse, or any bad port, ends the run with exit code 2 before the
    // simulator exists.
    if (!options.address.setAddress(parser.value("address"))
        || !readPort(parser, "port", &options.tcpPort)
        || !readPort(parser, "detect-port", &options.detectPort)
        || !readPort(parser, "upgrade-port", &options.upgradePort)) {
        QTextStream(stderr) << "rcsim: invalid address or port\n";
        return 2;
    }

    options.upgradeService = !parser.isSet("no-upgrade");

    rcsim::Simulator simulator;
    simulator.setId(parser.value("id"));
    rcsim::DetectInfo detect;
    detect.robotType = parser.value("robot-type");
    detect.alias = parser.value("alias");
    detect.version = parser.value("controller-version");
    detect.serial = parser.value("serial");
    simulator.setDetectInfo(detect);
    simulator.users()->setPasswordIv(parser.value("password-iv"));
    // toInt turns a count that is not a number into 0; the alarms are spread over 30 days back
    // from the current time.
    simulator.alarmHistory()->seed(parser.value("alarm-history").toInt(), 30,
                                   QDateTime::currentDateTime());
    // The folder is set before listening, so its setup is finished before any station can connect;
    // a failure ends the run with exit code 1.
    if (parser.isSet("folder") && !simulator.setFolder(parser.value("folder"))) {
        QTextStream(stderr) << "rcsim: " << simulator.errorString() << '\n';
        return 1;
    }
    if (!simulator.listen(options)) {
        QTextStream(stderr) << "rcsim: " << simulator.errorString() << '\n';
        return 1;
    }
    // The line reports the ports actually bound, so with port 0 a caller reads the chosen ports
    // here; Qt::endl flushes it at once.
    QTextStream(stdout) << "rcsim listening address=" << simulator.address().toString()
                        << " tcp_port=" << simulator.tcpPort()
                        << " detect_port=" << simulator.detectPort()
                        << " upgrade_port=" << simulator.upgradePort() << Qt::endl;
    // The simulator runs in the event loop until the application quits.
    return app.exec();
}
