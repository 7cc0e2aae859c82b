#pragma once

#include <csignal>
#include <cstring>

namespace crash {

// Puts back the system's own action for signal. Async-signal-safe (sigaction only), so a
// handler may call it before it raises the signal again.
inline void restoreDefaultAction(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace crash
