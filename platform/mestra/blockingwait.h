#pragma once

#include "mestra_global.h"

#include <QObject>

namespace mestra {

// A wait on the GUI thread that holds user input back (a local event loop run with
// ExcludeUserInputEvents: execRequest, a workspace synchronisation) announces itself here
// just before it begins. Input made meanwhile reaches its widgets only when the wait ends,
// so whatever must not outlast a release that is held back (a hold-to-move button) ends at
// started().
class MESTRA_CORE_EXPORT BlockingWait : public QObject
{
    Q_OBJECT
public:
    static BlockingWait *instance();
    // Emits started() on the process's one instance.
    static void announce();

signals:
    void started();

private:
    BlockingWait() = default;
};

} // namespace mestra
