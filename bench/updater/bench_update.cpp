// Measures one whole update: a package of 2 000 files (about 300 MB, incompressible) served
// from 127.0.0.1 by Python's file server. Prints the time of each phase and the peak resident
// memory against the idle figure (the package is streamed, never held whole).
//
//   bench_update [files] [kilobytes per file]

#include "../residentmemory.h"
#include "updaterun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Has python3 write a stored (uncompressed) zip of random-byte entries, kilobytes KB each, spread
// over 20 directories under doral/; returns true only when the interpreter exits with 0, so a
// missing python3 makes the bench return 1.
bool makePackage(const QString &zip, int files, int kilobytes)
{
    const QString script = QStringLiteral(
        "import os, sys, zipfile\n"
        "out, n, kb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])\n"
        "with zipfile.ZipFile(out, 'w', zipfile.ZIP_STORED) as z:\n"
        "    for i in range(n):\n"
        "        z.writestr('doral/d%d/f%d.bin' % (i % 20, i), os.urandom(kb * 1024))\n");
    return QProcess::execute(QStringLiteral("python3"),
                             {QStringLiteral("-c"), script, zip, QString::number(files),
                              QString::number(kilobytes)})
        == 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Both arguments go through atoi, so a non-numeric one gives 0.
    const int files = argc > 1 ? atoi(argv[1]) : 2000;
    const int kilobytes = argc > 2 ? atoi(argv[2]) : 150;
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served"));
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(served);
    QDir().mkpath(program);
    const QString zip = served + QStringLiteral("/p.zip");
    std::printf("making a package of %d files of %d KB...\n", files, kilobytes);
    if (!makePackage(zip, files, kilobytes))
        return 1;
    {
        QFile package(zip);
        package.open(QIODevice::ReadOnly);
        // The checksum file sits beside the package in the "hash  name" form of sha256sum and is
        // served from the same folder.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&package);
        QFile sum(zip + QStringLiteral(".sha256"));
        sum.open(QIODevice::WriteOnly);
        sum.write(hash.result().toHex() + "  p.zip\n");
        std::printf("package: %.1f MB\n", package.size() / 1048576.0);
    }

    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system pick a free port; -u unbuffers the server's output so the line naming
    // the port arrives at once.
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                  QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                  QStringLiteral("--directory"), served});
    QByteArray first;
    // Reads until the first whole line arrives or ten seconds pass without output; if no "port N"
    // is found, the capture is empty and port comes out 0.
    while (!first.contains('\n') && server.waitForReadyRead(10000))
        first += server.readAll();
    const int port = QRegularExpression(QStringLiteral("port (\\d+)"))
                         .match(QString::fromUtf8(first))
                         .captured(1)
                         .toInt();

    QNetworkAccessManager network;
    doral_update::UpdateRun run(&network, program);
    // The idle figure is taken with the run built but not yet started, so peak minus idle is
    // roughly what the update itself adds.
    const long idle = residentKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QString phase = QStringLiteral("start");
    // Each message closes the current phase: the time since the previous message is printed under
    // the old phase name, and the first 12 characters of the new message name the next phase.
    QObject::connect(&run, &doral_update::UpdateRun::message, [&](const QString &line) {
        const qint64 now = clock.elapsed();
        std::printf("%-12s %8lld ms  (peak so far %ld KB)\n", qPrintable(phase),
                    static_cast<long long>(now - last), residentKb("VmHWM:"));
        last = now;
        phase = line.left(12);
    });
    QObject::connect(&run, &doral_update::UpdateRun::finished, &app, [&](bool ok, bool) {
        std::printf("result: %s in %lld ms\n", ok ? "installed" : "failed",
                    static_cast<long long>(clock.elapsed()));
        // VmHWM is the process's high-water mark, so this peak covers the whole run, including the
        // package hashing done before it.
        const long peak = residentKb("VmHWM:");
        std::printf("resident: idle %ld KB, peak %ld KB, peak - idle %.1f MB (goal: under 64 MB)\n",
                    idle, peak, (peak - idle) / 1024.0);
        app.quit();
    });
    run.start(QUrl(QStringLiteral("http://127.0.0.1:%1/p.zip").arg(port)), QString());
    const int code = app.exec();
    // The server outlives the event loop, so it is killed and waited for here, leaving no python
    // process behind.
    server.kill();
    server.waitForFinished();
    return code;
}
