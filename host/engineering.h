#pragma once

class QWidget;

namespace platform {
class HotKey;
}

// The station's engineering mode (the product description's "debug"): a terminal console
// over the module-object tree, reachable by a global hot key and over TCP. The host calls
// these entry points at the right moments of its start; the console itself lives behind
// them.
namespace engineering {

// True when the product description's "debug" is true.
bool enabled();

// The terminal console window, created hidden on first use.
QWidget *terminal();

// The hot key of "hot_key" (default "Ctrl+Shift+t", in the key sequence's native text);
// null when the text is empty. The terminal console exists, closed, from now on; each press
// shows it and raises it above other windows. The caller owns the hot key: deleting it
// releases the combination.
platform::HotKey *createTerminalHotKey();

// The console server's TCP port: "server", 5059 when absent or not a whole number.
int consolePort();

// Starts the console server on consolePort(), on the loopback address unless the product
// description's "server_address" names another one ("any": every address).
void startConsoleServer();

} // namespace engineering
