#include "crash/crashreport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

// Placeholder station: a main window only, until the host program is built. It already
// answers --screenshot FILE so that scripts/run can show what a person would see.
int main(int argc, char *argv[])
{
    crash::installCrashReport(argc, argv);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Doral"));
    window.setCentralWidget(new QLabel(QStringLiteral("The station is being built."), &window));
    window.resize(1280, 800);
    window.show();

    const QStringList args = app.arguments();
    const int shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args.at(shot + 1);
        QTimer::singleShot(500, &app, [&app, file] {
            const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            app.exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
