#pragma once

#include "os/osglobal.h"

#include <QKeySequence>
#include <QObject>

namespace platform {

// A system-wide key combination: while registered, pressing it in any application emits
// activated(). Registration needs an X11 display; elsewhere (Wayland, offscreen) and for
// combinations the display refuses (taken by another program, or Ctrl+Alt+F1..F12, which
// switch consoles) the hot key stays unregistered and the program goes on without it.
// Destroying the object releases the combination.
class DORAL_OS_EXPORT HotKey : public QObject
{
    Q_OBJECT

public:
    explicit HotKey(QObject *parent = nullptr);
    // With autoRegister the combination is registered at once.
    HotKey(const QKeySequence &shortcut, bool autoRegister = false, QObject *parent = nullptr);
    ~HotKey() override;

    QKeySequence shortcut() const { return m_shortcut; }
    // Replaces the combination (releasing the old one); with autoRegister the new one is
    // registered at once. Returns whether the hot key is registered afterwards when asked
    // to register, and true otherwise.
    bool setShortcut(const QKeySequence &shortcut, bool autoRegister = false);

    bool isRegistered() const { return m_registered; }
    // Returns whether the hot key ends up in the requested state.
    bool setRegistered(bool registered);

signals:
    void activated();

private:
    friend class HotKeyFilter;

    QKeySequence m_shortcut;
    bool m_registered = false;
};

} // namespace platform
