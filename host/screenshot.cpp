#include "screenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace host {

namespace {

// Time for the first paints after the window is exposed.
const int SettleMs = 300;
const int PollMs = 20;

void grabWhenExposed(QPointer<QWidget> window, const QString &file)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (handle && !handle->isExposed()) {
        QTimer::singleShot(PollMs, qApp, [window, file] { grabWhenExposed(window, file); });
        return;
    }
    QTimer::singleShot(SettleMs, qApp, [window, file] {
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        // Platforms without a screen to read back (offscreen) still draw the window.
        if (shot.isNull() && window)
            shot = window->grab();
        QCoreApplication::exit(shot.save(file) ? 0 : 1);
    });
}

} // namespace

void scheduleScreenshot(QWidget *window)
{
    const QStringList arguments = QCoreApplication::arguments();
    const int option = arguments.indexOf(QStringLiteral("--screenshot"));
    if (option < 0 || option + 1 >= arguments.size())
        return;
    const QString file = arguments.at(option + 1);
    QTimer::singleShot(0, qApp, [window = QPointer<QWidget>(window), file] {
        grabWhenExposed(window, file);
    });
}

} // namespace host
