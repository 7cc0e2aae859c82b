#include "engineering.h"

#include "productsection.h"

#include <os/hotkey.h>
#include <terminal/server.h>
#include <terminal/terminal.h>

#include <QKeySequence>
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
    // Created on first use; it goes when the event loop ends.
    return Terminal::instance();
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
    // The server reads "server" the same way as consolePort(), and "server_address"
    // (loopback unless named); a port it cannot open is logged and the station goes on.
    Server::instance().start();
}

} // namespace engineering
