#include "os/hotkey.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPair>
#include <QX11Info>

// After Qt: the X headers define names such as None and KeyPress.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

struct KeyMap
{
    int qtKey;
    KeySym sym;
};

// Keys outside Latin-1 and the function-key range that a hot key may use.
const KeyMap SpecialKeys[] = {
    {Qt::Key_Escape, XK_Escape},     {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_ISO_Left_Tab}, {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},     {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},     {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},       {Qt::Key_Print, XK_Print},
    {Qt::Key_Home, XK_Home},         {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},         {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},       {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Prior},      {Qt::Key_PageDown, XK_Next},
    {Qt::Key_Menu, XK_Menu},         {Qt::Key_ScrollLock, XK_Scroll_Lock},
};

struct ModifierMap
{
    Qt::KeyboardModifier qt;
    unsigned int x;
};

const ModifierMap Modifiers[] = {
    {Qt::ShiftModifier, ShiftMask},
    {Qt::ControlModifier, ControlMask},
    {Qt::AltModifier, Mod1Mask},
    {Qt::MetaModifier, Mod4Mask},
};

// Caps Lock and Num Lock must not stop the hot key: each combination is also grabbed with
// them on.
const unsigned int LockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
const unsigned int RelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

KeySym keySymFor(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return XK_a + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_Space && qtKey <= 0xff)
        return static_cast<KeySym>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return XK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyMap &entry : SpecialKeys) {
        if (entry.qtKey == qtKey)
            return entry.sym;
    }
    return NoSymbol;
}

unsigned int modifierMaskFor(int qtModifiers)
{
    unsigned int mask = 0;
    for (const ModifierMap &entry : Modifiers) {
        if (qtModifiers & entry.qt)
            mask |= entry.x;
    }
    return mask;
}

// The X server keeps Ctrl+Alt+F1..F12 for switching to the text consoles.
bool isReservedBySystem(int qtKey, unsigned int mask)
{
    const unsigned int ctrlAlt = ControlMask | Mod1Mask;
    return (mask & ctrlAlt) == ctrlAlt && qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12;
}

int g_grabError = 0;

int recordGrabError(Display *, XErrorEvent *event)
{
    g_grabError = event->error_code;
    return 0;
}

} // namespace

using Combination = QPair<unsigned int, unsigned int>; // key code, modifier mask

// The one filter of the process: owns the X grabs and hands key presses to the hot keys
// that share a combination.
class HotKeyFilter : public QAbstractNativeEventFilter
{
public:
    // Created with the first registration; the application keeps it to its end.
    static HotKeyFilter *instance(bool create)
    {
        static HotKeyFilter *filter = nullptr;
        if (!filter && create && QCoreApplication::instance()) {
            filter = new HotKeyFilter;
            QCoreApplication::instance()->installNativeEventFilter(filter);
        }
        return filter;
    }

    bool add(HotKey *hotKey)
    {
        Combination combination;
        if (!combinationFor(hotKey->shortcut(), &combination))
            return false;
        QList<HotKey *> &users = m_users[combination];
        if (users.isEmpty() && !grab(combination)) {
            m_users.remove(combination);
            return false;
        }
        users.append(hotKey);
        m_combinations.insert(hotKey, combination);
        return true;
    }

    void remove(HotKey *hotKey)
    {
        if (!m_combinations.contains(hotKey))
            return;
        const Combination combination = m_combinations.take(hotKey);
        QList<HotKey *> &users = m_users[combination];
        users.removeAll(hotKey);
        if (users.isEmpty()) {
            m_users.remove(combination);
            // Once the application is gone, so is its display connection and every grab.
            if (QX11Info::display())
                ungrab(combination);
        }
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        const Combination combination(press->detail, press->state & RelevantModifiers);
        const auto found = m_users.constFind(combination);
        if (found == m_users.constEnd())
            return false;
        // A copy: a slot may delete a hot key of this combination.
        const QList<HotKey *> users = found.value();
        for (HotKey *hotKey : users) {
            if (m_combinations.contains(hotKey))
                emit hotKey->activated();
        }
        return true;
    }

private:
    static bool combinationFor(const QKeySequence &shortcut, Combination *combination)
    {
        if (shortcut.count() != 1)
            return false;
        const int qtKey = shortcut[0] & ~Qt::KeyboardModifierMask;
        const unsigned int mask = modifierMaskFor(shortcut[0] & Qt::KeyboardModifierMask);
        const KeySym sym = keySymFor(qtKey);
        if (sym == NoSymbol || isReservedBySystem(qtKey, mask))
            return false;
        const KeyCode code = XKeysymToKeycode(QX11Info::display(), sym);
        if (code == 0)
            return false;
        *combination = Combination(code, mask);
        return true;
    }

    static bool grab(const Combination &combination)
    {
        Display *display = QX11Info::display();
        // Grabs fail asynchronously (BadAccess when another program holds the combination):
        // catch the errors with a handler of our own and a round trip, since the default
        // handler would end the process.
        XSync(display, False);
        g_grabError = 0;
        XErrorHandler previous = XSetErrorHandler(recordGrabError);
        for (unsigned int lock : LockVariants) {
            XGrabKey(display, static_cast<int>(combination.first), combination.second | lock,
                     QX11Info::appRootWindow(), True, GrabModeAsync, GrabModeAsync);
        }
        XSync(display, False);
        const bool failed = g_grabError != 0;
        if (failed)
            ungrabLocked(display, combination);
        XSetErrorHandler(previous);
        return !failed;
    }

    static void ungrab(const Combination &combination)
    {
        Display *display = QX11Info::display();
        XErrorHandler previous = XSetErrorHandler(recordGrabError);
        ungrabLocked(display, combination);
        XSetErrorHandler(previous);
    }

    static void ungrabLocked(Display *display, const Combination &combination)
    {
        for (unsigned int lock : LockVariants) {
            XUngrabKey(display, static_cast<int>(combination.first), combination.second | lock,
                       QX11Info::appRootWindow());
        }
        XSync(display, False);
    }

    QHash<Combination, QList<HotKey *>> m_users;
    QHash<HotKey *, Combination> m_combinations;
};

HotKey::HotKey(QObject *parent)
    : QObject(parent)
{
}

HotKey::HotKey(const QKeySequence &shortcut, bool autoRegister, QObject *parent)
    : QObject(parent)
    , m_shortcut(shortcut)
{
    if (autoRegister)
        setRegistered(true);
}

HotKey::~HotKey()
{
    setRegistered(false);
}

bool HotKey::setShortcut(const QKeySequence &shortcut, bool autoRegister)
{
    setRegistered(false);
    m_shortcut = shortcut;
    return autoRegister ? setRegistered(true) : true;
}

bool HotKey::setRegistered(bool registered)
{
    if (registered == m_registered)
        return true;
    if (!registered) {
        if (HotKeyFilter *filter = HotKeyFilter::instance(false))
            filter->remove(this);
        m_registered = false;
        return true;
    }
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return false;
    HotKeyFilter *filter = HotKeyFilter::instance(true);
    m_registered = filter && filter->add(this);
    return m_registered;
}

} // namespace platform
