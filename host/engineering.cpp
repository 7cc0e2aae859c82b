#include "engineering.h"

#include "productsection.h"

#include <os/hotkey.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace engineering {

namespace {

const int DefaultConsolePort = 5059;

void showTerminal()
{
    QWidget *window = terminal();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool enabled()
{
    return host::ProductSection().toBool(QStringLiteral("debug"), false);
}

QWidget *terminal()
{
    // Until the console lands this is an empty top-level window. It goes when the event
    // loop ends, while the application still exists.
    static QPointer<QWidget> window;
    if (!window) {
        window = new QWidget;
        window->setObjectName(QStringLiteral("terminal"));
        window->resize(800, 480);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete window; });
    }
    return window;
}

platform::HotKey *createTerminalHotKey()
{
    const QString text = host::ProductSection().toString(QStringLiteral("hot_key"),
                                                         QStringLiteral("Ctrl+Shift+t"));
    if (text.isEmpty())
        return nullptr;
    auto *hotKey = new platform::HotKey(QKeySequence(text, QKeySequence::NativeText), true);
    terminal()->close();
    QObject::connect(hotKey, &platform::HotKey::activated, hotKey, &showTerminal);
    return hotKey;
}

int consolePort()
{
    return host::ProductSection().toInt(QStringLiteral("server"), DefaultConsolePort);
}

void startConsoleServer()
{
    // The console server takes its port from consolePort() once it exists.
}

} // namespace engineering
