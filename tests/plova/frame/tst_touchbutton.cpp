// The hold-to-move button: touchBegun() and touchEnded() in strict pairs, for every way a hold
// can end, through real widgets, mouse and touch events.

#include "frame/touchbutton.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTouchDevice>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Logs each signal with the step during which it came ("hide -> ended") and counts every
// break of the pairing: a begin while a hold is open, an end without one.
class PairLog : public QObject
{
public:
    // Each signal is checked against the open flag before it is set. A begin while open, or an end
    // while closed, counts as broken, and the log still gets the entry.
    explicit PairLog(TouchButton *button)
    {
        connect(button, &TouchButton::touchBegun, this, [this] {
            if (m_open)
                ++m_broken;
            m_open = true;
            m_log << m_step + QStringLiteral(" -> begun");
        });
        connect(button, &TouchButton::touchEnded, this, [this] {
            if (!m_open)
                ++m_broken;
            m_open = false;
            m_log << m_step + QStringLiteral(" -> ended");
        });
    }
    // Must be called before each step. With no step set, entries start with " -> ", as
    // clickStillWorks expects.
    void setStep(const QString &step) { m_step = step; }
    QStringList log() const { return m_log; }
    int broken() const { return m_broken; }

private:
    QString m_step;
    QStringList m_log;
    bool m_open = false;
    int m_broken = 0;
};

// Takes every touch that reaches the widget it watches, as a page that scrolls by touch does.
class TouchTaker : public QObject
{
public:
    using QObject::QObject;
    // Accepting and returning true for the three touch types keeps them away from the watched
    // widget's own handling. Every other event passes on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return false;
        }
    }
};

// A page whose own slot takes the end of the hold, as a side page would, and which notes in
// a log that outlives it when its destructor ran.
class Page : public QWidget
{
public:
    // The button is made in the initializer as the page's child, so it is destroyed while the page
    // is being destroyed.
    Page(QStringList *journal, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_journal(journal)
        , button(new TouchButton(this))
    {
        button->setText(QStringLiteral("jog"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(button);
        // The page's own slot takes the end of the hold. destroyingThePageWhileHeldIsSafe checks
        // that this slot is not called while the page goes.
        connect(button, &TouchButton::touchEnded, this, &Page::stopMotion);
    }
    ~Page() override { m_journal->append(QStringLiteral("page destroyed")); }

    void stopMotion() { m_journal->append(QStringLiteral("page stopped motion")); }

    // Public, so that the test can reach the button and the journal directly.
    QStringList *m_journal;
    TouchButton *button;
};

} // namespace

class TestTouchButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void holdsComeInStrictPairs_data();
    void holdsComeInStrictPairs();
    void clickStillWorks();
    void tapClicksAndCancelDoesNot();
    void destroyingThePageWhileHeldIsSafe_data();
    void destroyingThePageWhileHeldIsSafe();

private:
    void run(const QString &step);
    void touch(bool press, int finger = 0);
    void touchBoth(int lifted);
    QPoint windowPoint() const;

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_otherWindow;
    QWidget *m_panel = nullptr;
    // QPointer because the "destroy" step deletes the button. It then reads null, which
    // holdsComeInStrictPairs checks before asking isHeld().
    QPointer<TouchButton> m_button;
    QPushButton *m_other = nullptr;
    // The dialog and popup are children of the window, and QPointer turns null when they are
    // deleted with it.
    QPointer<QDialog> m_dialog;
    QPointer<QMenu> m_popup;
    // Made once and kept for every test, since init only creates it while it is null.
    QTouchDevice *m_touchScreen = nullptr;
};

void TestTouchButton::init()
{
    // The touch device is registered on the first init only.
    if (!m_touchScreen)
        m_touchScreen = QTest::createTouchDevice();
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // The button sits on a panel, as on a side page.
    m_panel = new QWidget(m_window.get());
    // The button's parent is the panel, not the window, so "disable parent" and "hide parent" act
    // on it through the panel.
    m_button = new TouchButton(m_panel);
    (new QVBoxLayout(m_panel))->addWidget(m_button);
    m_button->setText(QStringLiteral("jog"));
    // Touch panel buttons take no focus; the focus rows give it back, so that each row checks
    // one way a hold ends.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_other = new QPushButton(QStringLiteral("other"), m_window.get());
    layout->addWidget(m_panel);
    layout->addWidget(m_other);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The second window exists so that "deactivate window" has somewhere to move activation.
    // Activating the main window again afterwards undoes the activation the show may have taken.
    m_otherWindow = std::make_unique<QWidget>();
    m_otherWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_otherWindow.get()));
    QApplication::setActiveWindow(m_window.get());
}

void TestTouchButton::cleanup()
{
    // The attribute is application-wide, and the "no mouse from touch" step turns it off. It is
    // restored here so later tests get mouse events made from touch.
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);
    // Releases a grab left by the "other widget grabs the mouse" step, which would otherwise take
    // the mouse in the next test.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Deleted before the window. Each QPointer is already null if its object went with the window.
    delete m_dialog;
    delete m_popup;
    m_window.reset();
    m_otherWindow.reset();
}

void TestTouchButton::touch(bool press, int finger)
{
    // The point is in the button's own coordinates: passing the button as the widget maps it for
    // the event sent to the window.
    const QPoint centre = m_button->rect().center();
    if (press)
        QTest::touchEvent(m_window.get(), m_touchScreen).press(finger, centre, m_button.data());
    else
        QTest::touchEvent(m_window.get(), m_touchScreen).release(finger, centre, m_button.data());
}

// The centre of the button in the window.
QPoint TestTouchButton::windowPoint() const
{
    // Used by the steps that go through the window handle, so that Qt routes the event to
    // whichever widget would take it, such as the mouse grabber, rather than straight to the
    // button.
    return m_button->mapTo(m_window.get(), m_button->rect().center());
}

// Both fingers on the button; the one given is lifted, the other stays.
void TestTouchButton::touchBoth(int lifted)
{
    const QPoint centre = m_button->rect().center();
    // Fingers are 0 and 1. Lifting 0 keeps 1, and its move in the same event keeps it in the
    // event's touch points.
    const int staying = 1 - lifted;
    QTest::touchEvent(m_window.get(), m_touchScreen)
        .release(lifted, centre, m_button.data())
        .move(staying, centre, m_button.data());
}

void TestTouchButton::run(const QString &step)
{
    TouchButton *button = m_button.data();
    if (step == QLatin1String("press")) {
        QTest::mousePress(button, Qt::LeftButton);
    } else if (step == QLatin1String("release")) {
        QTest::mouseRelease(button, Qt::LeftButton);
    } else if (step == QLatin1String("press through the window")) {
        // Sent to the window's QWindow rather than the button, so Qt's own delivery picks the
        // receiver.
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, windowPoint());
    } else if (step == QLatin1String("release through the window")) {
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, windowPoint());
    } else if (step == QLatin1String("mouse moves")) {
        // A one-pixel move through the window. After "other widget grabs the mouse", it is
        // delivered to the grabber.
        QTest::mouseMove(m_window->windowHandle(), windowPoint() + QPoint(1, 1));
    } else if (step == QLatin1String("other widget grabs the mouse")) {
        m_other->grabMouse();
    } else if (step == QLatin1String("press right")) {
        QTest::mousePress(button, Qt::RightButton);
    } else if (step == QLatin1String("release right")) {
        QTest::mouseRelease(button, Qt::RightButton);
    } else if (step == QLatin1String("double click")) {
        // The second press of a double click reaches a widget as this event.
        const QPoint centre = button->rect().center();
        // Sent straight to the button, with the left button both the cause and the only button
        // held.
        QMouseEvent event(QEvent::MouseButtonDblClick, centre, button->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    } else if (step == QLatin1String("disable")) {
        button->setEnabled(false);
    } else if (step == QLatin1String("enable")) {
        button->setEnabled(true);
    } else if (step == QLatin1String("hide")) {
        button->hide();
    } else if (step == QLatin1String("open popup")) {
        m_popup = new QMenu(m_window.get());
        m_popup->addAction(QStringLiteral("entry"));
        m_popup->popup(m_window->mapToGlobal(QPoint(5, 5)));
        // A failed QVERIFY here only returns from run(); holdsComeInStrictPairs then stops by
        // checking currentTestFailed.
        QVERIFY(QTest::qWaitForWindowExposed(m_popup.data()));
    } else if (step == QLatin1String("disable parent")) {
        m_panel->setEnabled(false);
    } else if (step == QLatin1String("hide parent")) {
        m_panel->hide();
    } else if (step == QLatin1String("close window")) {
        m_window->close();
    } else if (step == QLatin1String("destroy")) {
        // Deleted through the raw pointer. The end must come from the destruction, and m_button
        // reads null afterwards.
        delete button;
    } else if (step == QLatin1String("deactivate window")) {
        QApplication::setActiveWindow(m_otherWindow.get());
        // The main window must really have lost activation, or the row would test nothing.
        QVERIFY(!button->isActiveWindow());
    } else if (step.startsWith(QLatin1String("open modal dialog"))) {
        m_dialog = new QDialog(m_window.get());
        m_dialog->setModal(true);
        // Shown without activation only for the step ending "inactive". The two dialog rows differ
        // only in whether the dialog takes activation.
        m_dialog->setAttribute(Qt::WA_ShowWithoutActivating,
                               step.endsWith(QLatin1String("inactive")));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.data()));
    } else if (step == QLatin1String("focusable")) {
        button->setFocusPolicy(Qt::StrongFocus);
    } else if (step == QLatin1String("focus elsewhere")) {
        // The press must have given the button focus, which needs the "focusable" step first.
        // Otherwise moving focus proves nothing.
        QVERIFY(button->hasFocus());
        m_other->setFocus();
    } else if (step == QLatin1String("touch begin")) {
        touch(true);
    } else if (step == QLatin1String("touch end")) {
        touch(false);
    } else if (step == QLatin1String("second finger")) {
        // Finger 0 stays, as a move, while finger 1 presses in the same event.
        QTest::touchEvent(m_window.get(), m_touchScreen)
            .move(0, button->rect().center(), button)
            .press(1, button->rect().center(), button);
    } else if (step == QLatin1String("lift first finger")) {
        touchBoth(0);
    } else if (step == QLatin1String("lift second finger")) {
        // Finger 1 is released alone after finger 0 has been lifted.
        touch(false, 1);
    } else if (step == QLatin1String("panel takes touch")) {
        m_panel->setAttribute(Qt::WA_AcceptTouchEvents);
        // The filter is parented to the panel, so it is deleted with it.
        m_panel->installEventFilter(new TouchTaker(m_panel));
    } else if (step == QLatin1String("no mouse from touch")) {
        QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
    } else if (step == QLatin1String("touch cancel")) {
        // Sent straight to the button, with no touch points.
        QTouchEvent cancel(QEvent::TouchCancel, m_touchScreen);
        QApplication::sendEvent(button, &cancel);
    } else {
        // A misspelt step fails the row instead of silently doing nothing.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

void TestTouchButton::holdsComeInStrictPairs_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // Used by the rows whose first step is "press". endedBy builds the entry that names the step
    // expected to end the hold.
    const QString begun = QStringLiteral("press -> begun");
    const auto endedBy = [](const char *step) {
        return QString::fromLatin1(step) + QStringLiteral(" -> ended");
    };

    QTest::newRow("press, release")
        << QStringList{"press", "release"} << QStringList{begun, endedBy("release")};
    QTest::newRow("press, disable, release")
        << QStringList{"press", "disable", "release"} << QStringList{begun, endedBy("disable")};
    // Enabling again begins nothing, and the later release logs nothing, because the hold ended at
    // "disable".
    QTest::newRow("press, disable, enable, release")
        << QStringList{"press", "disable", "enable", "release"}
        << QStringList{begun, endedBy("disable")};
    QTest::newRow("press, hide, release")
        << QStringList{"press", "hide", "release"} << QStringList{begun, endedBy("hide")};
    QTest::newRow("press, parent hidden, release")
        << QStringList{"press", "hide parent", "release"}
        << QStringList{begun, endedBy("hide parent")};
    QTest::newRow("press, window closes, release")
        << QStringList{"press", "close window", "release"}
        << QStringList{begun, endedBy("close window")};
    // Nothing is released: the end must come from the deletion itself.
    QTest::newRow("press, destroy")
        << QStringList{"press", "destroy"} << QStringList{begun, endedBy("destroy")};
    QTest::newRow("press, window deactivated, release")
        << QStringList{"press", "deactivate window", "release"}
        << QStringList{begun, endedBy("deactivate window")};
    QTest::newRow("press, modal dialog takes the grab, release")
        << QStringList{"press", "open modal dialog", "release"}
        << QStringList{begun, endedBy("open modal dialog")};
    QTest::newRow("press, modal dialog opens inactive, release")
        << QStringList{"press", "open modal dialog inactive", "release"}
        << QStringList{begun, endedBy("open modal dialog inactive")};
    QTest::newRow("press, popup menu takes the mouse, release")
        << QStringList{"press", "open popup", "release"}
        << QStringList{begun, endedBy("open popup")};
    // With a move after the grab, the hold ends at the move. Without one, as in the next row, it
    // ends at the release.
    QTest::newRow("press, another widget grabs the mouse, mouse moves, release")
        << QStringList{"press through the window", "other widget grabs the mouse", "mouse moves",
                       "release through the window"}
        << QStringList{"press through the window -> begun", endedBy("mouse moves")};
    QTest::newRow("press, another widget grabs the mouse, release")
        << QStringList{"press through the window", "other widget grabs the mouse",
                       "release through the window"}
        << QStringList{"press through the window -> begun",
                       endedBy("release through the window")};
    QTest::newRow("pressed and released through the window")
        << QStringList{"press through the window", "mouse moves", "release through the window"}
        << QStringList{"press through the window -> begun",
                       endedBy("release through the window")};
    QTest::newRow("press, parent disabled, release")
        << QStringList{"press", "disable parent", "release"}
        << QStringList{begun, endedBy("disable parent")};
    QTest::newRow("press, focus taken, release")
        << QStringList{"focusable", "press", "focus elsewhere", "release"}
        << QStringList{begun, endedBy("focus elsewhere")};
    QTest::newRow("touch begin, touch end")
        << QStringList{"touch begin", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("touch end")};
    QTest::newRow("touch begin, touch cancel, touch end")
        << QStringList{"touch begin", "touch cancel", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("touch cancel")};
    // The lift of the finger must reach the button whoever else would take the touch.
    QTest::newRow("touch begin, touch end over a panel that takes touch")
        << QStringList{"panel takes touch", "touch begin", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("touch end")};
    QTest::newRow("touch begin, touch end without mouse events made from touch")
        << QStringList{"no mouse from touch", "touch begin", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("touch end")};
    QTest::newRow("two fingers: the first lifted ends the hold")
        << QStringList{"touch begin", "second finger", "lift first finger", "lift second finger"}
        << QStringList{"touch begin -> begun", endedBy("lift first finger")};
    // The touch on the disabled button logs nothing. After enabling, a fresh touch gives exactly
    // one pair.
    QTest::newRow("touch on the disabled button over a panel that takes touch, then a hold")
        << QStringList{"panel takes touch", "disable", "touch begin", "touch end", "enable",
                       "touch begin", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("touch end")};
    // A mouse press from the same touch must not begin a second hold, and the mouse release ends
    // it.
    QTest::newRow("touch begin, mouse press of the same touch, release")
        << QStringList{"touch begin", "press", "release", "touch end"}
        << QStringList{"touch begin -> begun", endedBy("release")};
    // The first release of either button ends the hold. The last left release finds no open hold
    // and logs nothing.
    QTest::newRow("double press: second button, first release ends")
        << QStringList{"press", "press right", "release right", "release"}
        << QStringList{begun, endedBy("release right")};
    QTest::newRow("two holds")
        << QStringList{"press", "release", "press", "release"}
        << QStringList{begun, endedBy("release"), begun, endedBy("release")};
    // The double-click event begins the second hold, in place of a plain press.
    QTest::newRow("double click holds twice")
        << QStringList{"press", "release", "double click", "release"}
        << QStringList{begun, endedBy("release"), "double click -> begun", endedBy("release")};
    // A press while disabled opens nothing, so nothing is logged, even after enabling.
    QTest::newRow("press while disabled, release")
        << QStringList{"disable", "press", "release"} << QStringList();
    QTest::newRow("press while disabled, enable, release")
        << QStringList{"disable", "press", "enable", "release"} << QStringList();
    QTest::newRow("press while disabled, enable, press, release")
        << QStringList{"disable", "press", "enable", "press", "release"}
        << QStringList{begun, endedBy("release")};
    // An end with no hold open must not emit touchEnded.
    QTest::newRow("release and cancel without press")
        << QStringList{"release", "touch cancel"} << QStringList();
}

void TestTouchButton::holdsComeInStrictPairs()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    PairLog log(m_button.data());
    for (const QString &step : qAsConst(steps)) {
        log.setStep(step);
        run(step);
        // run() can only return on a failed check, so the loop stops here instead of running later
        // steps on a broken state.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(log.log(), expected);
    QCOMPARE(log.broken(), 0);
    // Skipped after "destroy", where m_button is null.
    if (m_button)
        QVERIFY(!m_button->isHeld());
}

void TestTouchButton::clickStillWorks()
{
    PairLog log(m_button.data());
    QSignalSpy clicked(m_button.data(), &QPushButton::clicked);
    QTest::mouseClick(m_button.data(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // No step was set, so the entries have an empty prefix.
    QCOMPARE(log.log(), QStringList({" -> begun", " -> ended"}));
}

// The button itself answers a finger as it answers the mouse.
void TestTouchButton::tapClicksAndCancelDoesNot()
{
    QSignalSpy pressed(m_button.data(), &QPushButton::pressed);
    QSignalSpy released(m_button.data(), &QPushButton::released);
    QSignalSpy clicked(m_button.data(), &QPushButton::clicked);
    touch(true);
    QVERIFY(m_button->isDown());
    touch(false);
    QVERIFY(!m_button->isDown());
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 1);

    touch(true);
    // A cancel after a touch begin releases the button without a click and leaves no hold.
    QTouchEvent cancel(QEvent::TouchCancel, m_touchScreen);
    QApplication::sendEvent(m_button.data(), &cancel);
    QVERIFY(!m_button->isDown());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!m_button->isHeld());
}

void TestTouchButton::destroyingThePageWhileHeldIsSafe_data()
{
    QTest::addColumn<bool>("pageIsWindow");
    QTest::newRow("page inside the window") << false;
    QTest::newRow("page is a window of its own") << true;
}

void TestTouchButton::destroyingThePageWhileHeldIsSafe()
{
    QFETCH(bool, pageIsWindow);
    QStringList journal;
    // Without a parent the page is a window of its own. Otherwise it is placed in the main
    // window's layout.
    auto *page = new Page(&journal, pageIsWindow ? nullptr : m_window.get());
    if (pageIsWindow) {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
    } else {
        m_window->layout()->addWidget(page);
    }
    PairLog log(page->button);
    log.setStep(QStringLiteral("press"));
    QTest::mousePress(page->button, Qt::LeftButton);
    QCOMPARE(log.log(), QStringList({"press -> begun"}));

    log.setStep(QStringLiteral("delete page"));
    // Deleted while the hold is still open.
    delete page;
    // Whoever else listens still hears the end of the hold; the page, already gone when its
    // button is destroyed, is not called.
    QCOMPARE(log.log(), QStringList({"press -> begun", "delete page -> ended"}));
    QCOMPARE(log.broken(), 0);
    // The journal shows only the destructor: stopMotion did not run, even though touchEnded came
    // while the page was being destroyed.
    QCOMPARE(journal, QStringList({"page destroyed"}));
}

QTEST_MAIN(TestTouchButton)
#include "tst_touchbutton.moc"
