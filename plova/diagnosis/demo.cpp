/*
 * Provides the demonstration page: a title row with the enable button and the run, stop and loop
 * buttons, a column of one checkable button per demonstration from the module node's "list", and a
 * stacked widget of demonstration pages. The run state lives in the state manager (stop, start,
 * continue, pause). Each change of it reaches showState, which updates the start button and
 * mirrors the state into the node's "state" member. The choice of demonstration travels through
 * the node's "current" member: the controller's answer, a restored cache or a button click sets
 * it, and changeApp applies it. Controller requests start, pause, stop and configure the
 * demonstration. The robot's state, through updateAvailability, can force the run state.
 */
#include "demo.h"

#include "basedemopage.h"
#include "frame/modulenode.h"
#include "impedancedemo.h"
#include "robot/robot.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/resourcemanager.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>
#include <senk/enablebutton.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScroller>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plova {

namespace {
// The demonstrations the controller offers, as the template lists them.
const char *const Demonstrations[] = {
    QT_TRANSLATE_NOOP("plova::Demo", "Multiple Solution Demo"),
    QT_TRANSLATE_NOOP("plova::Demo", "Obstacle Avoidance 1"),
    QT_TRANSLATE_NOOP("plova::Demo", "Obstacle Avoidance 2"),
    QT_TRANSLATE_NOOP("plova::Demo", "Ordinary Redundant Motion"),
    QT_TRANSLATE_NOOP("plova::Demo", "Collision Detection Demo"),
    QT_TRANSLATE_NOOP("plova::Demo", "High Impedance"),
    QT_TRANSLATE_NOOP("plova::Demo", "Low Impedance"),
};

// The four run states registered with the state manager; isRunning counts start and continue as
// running.
const char *const StateStop = "stop";
const char *const StateStart = "start";
const char *const StateContinue = "continue";
const char *const StatePause = "pause";
// The speed a demonstration may start with outside automatic mode.
const double SpeedCap = 0.4;

mestra::ControllerManager *rc() { return mestra::ControllerManager::instance(); }

// Pause and stop, and any other name, count as not running.
bool isRunning(const QString &state)
{
    return state == QLatin1String(StateStart) || state == QLatin1String(StateContinue);
}
} // namespace

// The page widget has no parent; the destructor deletes it.
Demo::Demo(QObject *parent)
    : mestra::BasePage(QStringLiteral("demo"), tr("Demo"), parent)
    , m_widget(new QWidget)
{
    bindModuleNode(this);
    buildForm();
    // The buttons show translated names while their object names keep the controller's names, so
    // selectByName can still find them.
    for (const char *demo : Demonstrations)
        m_displayNames.insert(QLatin1String(demo), tr(demo));

    doral::StateManager *states = doral::StateManager::instance();
    states->regist(this, {QLatin1String(StateStop), QLatin1String(StateStart),
                          QLatin1String(StateContinue), QLatin1String(StatePause)},
                   true, doral::StateManager::NoLink);
    // Every state change, whatever caused it, goes through showState.
    connect(states->watcher(this), &doral::StateWatcher::changed, this,
            [this](doral::StateObject *, doral::StateObject *entered) { showState(entered); });
}

Demo::~Demo()
{
    // m_widget is a QPointer, so if the widget is already gone this deletes a null pointer, which
    // does nothing.
    delete m_widget.data();
}

QWidget *Demo::wgt()
{
    return m_widget;
}

void Demo::buildForm()
{
    QWidget *w = m_widget;
    w->setObjectName(QStringLiteral("Demo"));
    w->resize(911, 504);
    auto *verticalLayout3 = new QVBoxLayout(w);
    verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));

    auto *horizontalLayout2 = new QHBoxLayout;
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    lblTitle = new QLabel(w);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // The run buttons keep their place beside a title that takes two lines on a narrow page.
    lblTitle->setWordWrap(true);
    btnEnable = new senk::EnableButton(w);
    btnEnable->setObjectName(QStringLiteral("btnEnable"));
    wgtOperation = new QWidget(w);
    wgtOperation->setObjectName(QStringLiteral("wgtOperation"));
    auto *horizontalLayout4 = new QHBoxLayout(wgtOperation);
    horizontalLayout4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout4->setContentsMargins(0, 0, 0, 0);
    // Each run button has the func property "operation" and a "demo" theme icon, and is appended
    // to wgtOperation's layout, which must exist before the first call.
    const auto runButton = [this](const char *name, const char *icon) {
        auto *button = new QPushButton(wgtOperation);
        button->setObjectName(QLatin1String(name));
        button->setProperty("func", QStringLiteral("operation"));
        mestra::setThemeIcon(button, QStringLiteral("demo"), QLatin1String(icon));
        wgtOperation->layout()->addWidget(button);
        return button;
    };
    btnStart = runButton("btnStart", "start");
    btnStop = runButton("btnStop", "stop");
    // The loop button starts with the looping icon; showLoop replaces icon and text when the
    // "loop" member changes.
    btnLoop = runButton("btnLoop", "loop_enabled");
    // The title takes the room the buttons leave (a spacer would keep some of it and wrap the
    // title more than needed).
    horizontalLayout2->addWidget(lblTitle, 1);
    horizontalLayout2->addWidget(btnEnable);
    horizontalLayout2->addWidget(wgtOperation);
    verticalLayout3->addLayout(horizontalLayout2);

    auto *horizontalLayout3 = new QHBoxLayout;
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    wgtDemoNames = new QWidget(w);
    wgtDemoNames->setObjectName(QStringLiteral("wgtDemoNames"));
    auto *namesLayout = new QVBoxLayout(wgtDemoNames);
    namesLayout->setContentsMargins(0, 9, 9, 9);
    auto *column = new QWidget(w);
    column->setObjectName(QStringLiteral("widget"));
    auto *verticalLayout2 = new QVBoxLayout(column);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    // The column keeps the default left, top and right margins; only the bottom margin is zero.
    verticalLayout2->setContentsMargins(verticalLayout2->contentsMargins().left(),
                                        verticalLayout2->contentsMargins().top(),
                                        verticalLayout2->contentsMargins().right(), 0);
    auto *label = new QLabel(column);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblIntroduction = new QLabel(column);
    lblIntroduction->setObjectName(QStringLiteral("lblIntroduction"));
    lblIntroduction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblIntroduction->setWordWrap(true);
    lblIntroduction->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *label3 = new QLabel(column);
    label3->setObjectName(QStringLiteral("label_3"));
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea = new QScrollArea(column);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are hidden; the content still scrolls by the drag gesture grabbed on the
    // viewport below.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable widget follows the viewport's width, so the stacked pages never need horizontal
    // scrolling.
    scrollArea->setWidgetResizable(true);
    wgtContent = new QWidget;
    wgtContent->setObjectName(QStringLiteral("wgtContent"));
    wgtContent->setGeometry(0, 0, 867, 378);
    auto *contentLayout = new QVBoxLayout(wgtContent);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    contentLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(wgtContent);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The blank page stays current whenever no demonstration page matches the chosen name.
    pageSpace = new QWidget;
    pageSpace->setObjectName(QStringLiteral("pageSpace"));
    stackedWidget->addWidget(pageSpace);
    contentLayout->addWidget(stackedWidget);
    scrollArea->setWidget(wgtContent);
    QScroller::grabGesture(scrollArea->viewport(), QScroller::LeftMouseButtonGesture);
    verticalLayout2->addWidget(label);
    verticalLayout2->addWidget(lblIntroduction);
    verticalLayout2->addWidget(label3);
    verticalLayout2->addWidget(scrollArea, 1);
    horizontalLayout3->addWidget(wgtDemoNames);
    horizontalLayout3->addWidget(column, 1);
    verticalLayout3->addLayout(horizontalLayout3, 1);

    lblTitle->setText(tr("<h1>Plova Functional Demonstration</h1>"));
    btnStart->setText(tr("Run Demo"));
    btnStop->setText(tr("Stop Demo"));
    btnLoop->setText(tr("Loop"));
    label->setText(tr("<h3>Introduction</h3>"));
    // "Invalid" shows only until changeApp writes an introduction.
    lblIntroduction->setText(tr("Invalid"));
    label3->setText(tr("<h3>Features Illustration</h3>"));
}

QString Demo::displayName(const QString &demo) const
{
    // For example, "High Impedance" gives its translation, and a name the controller lists but
    // Demonstrations lacks is shown unchanged.
    return m_displayNames.value(demo, demo);
}

QString Demo::runState() const
{
    // current() is given a non-const pointer, hence the cast in this const method.
    return doral::StateManager::instance()->current(const_cast<Demo *>(this))->name();
}

void Demo::setRunState(const QString &state)
{
    // The state watcher's changed signal then calls showState.
    doral::StateManager::instance()->change(this, state);
}

// The impedance page is a child and submodule of this module; the stacked widget takes over its
// widget.
void Demo::setup()
{
    auto *impedance = new ImpedanceDemo(this);
    stackedWidget->addWidget(impedance->wgt());
    addSubmodule(impedance);
}

void Demo::adoptPage(BaseDemoPage *page)
{
    // The stacked widget takes over the page widget, the page becomes a submodule, and reparenting
    // makes this module the page's owner.
    stackedWidget->addWidget(page->wgt());
    addSubmodule(page);
    page->setParent(this);
}

void Demo::init()
{
    autoUpdate(false, false, true, false);
    // The 3-D view module's page, registered during its setup (it may be absent).
    if (auto *page = qobject_cast<BaseDemoPage *>(
            doral::resource()->getModulePtr(this, QStringLiteral("demo_obstacle_avoidance"))))
        adoptPage(page);
    mestra::ManagerHelper::installSideTree(this, QString());

    doral::ModuleObject *node = mobj();
    // After every connect the controller is asked for its current demonstration; the answer's name
    // reaches "current" through the connection below.
    connect(rc(), &mestra::ControllerManager::rcConnected, this,
            [] { rc()->request(QStringLiteral("app.demo.get_cur_demo")); });
    // A lost link leaves no demonstration running, so the run state returns to stop.
    connect(rc(), &mestra::ControllerManager::rcDisconnected, this,
            [this] { setRunState(QLatin1String(StateStop)); });
    connect(rc()->responseMobj(QStringLiteral("app.demo.get_cur_demo"))
                ->cmobj(QStringLiteral("name")),
            &doral::ModuleObject::changed, this, [node](const QVariant &value) {
                // The changer is the controller manager, not this module, so selectByName acts on
                // it.
                node->set(rc(), QStringLiteral("current"), value);
            });
    connect(node->cmobj(QStringLiteral("list")), &doral::ModuleObject::changed, this,
            &Demo::refreshList);
    // The changer is passed on so that selectByName can ignore the writes changeApp makes itself.
    connect(node->cmobj(QStringLiteral("current")), &doral::ModuleObject::changed, this,
            [this](const QVariant &value, const QVariant &, QObject *changer) {
                selectByName(value, changer);
            });
    connect(node->cmobj(QStringLiteral("loop")), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { showLoop(value.toBool()); });
    connect(btnLoop, &QPushButton::clicked, this, &Demo::toggleLoop);
    connect(btnEnable, &senk::EnableButton::userToggled, this, &Demo::switchMode);
    // Every change of the "plova.robot.jwd.enable" member recomputes what the page allows.
    connect(doral::m(QStringLiteral("plova.robot.jwd.enable")), &doral::ModuleObject::changed,
            this, &Demo::updateAvailability);
    connect(btnStart, &QPushButton::clicked, this, &Demo::run);
    connect(btnStop, &QPushButton::clicked, this, &Demo::stop);
}

// Without a cache, the buttons are built from the list node as it stands. Either way, the node's
// "state" is then reset to the state manager's actual run state.
void Demo::afterInit()
{
    // The run state is this run's own: a cached "start" would make the impedance page poll
    // a controller that runs nothing, and the button read "Run Demo" meanwhile.
    if (!importModuleCache(this, {QStringLiteral("state")}))
        refreshList();
    mobj()->set(this, QStringLiteral("state"), runState());
}

void Demo::render()
{
    const QString sheet = mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("demo"), QStringLiteral("content")));
    mestra::setRecursiveWidgetStyleSheet(m_widget, sheet);
}

void Demo::beforeDetach()
{
    // The cache written here is the one afterInit reads back, minus "state".
    exportModuleCache(this);
}

void Demo::refreshList()
{
    // m_current is cleared before the old buttons are deleted, so it never points at a deleted
    // button.
    m_current = nullptr;
    mestra::clearWgtContent(wgtDemoNames);
    auto *layout = qobject_cast<QVBoxLayout *>(wgtDemoNames->layout());
    doral::ModuleObject *list = mobj()->cmobj(QStringLiteral("list"));
    for (doral::ModuleObject *entry : list->cmobjs()) {
        // The entry's string is the controller's demonstration name; it becomes the button's
        // object name, which changeApp sends back as "current".
        const QString name = entry->getString();
        auto *button = new QPushButton(displayName(name), wgtDemoNames);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setProperty("func", QStringLiteral("name"));
        mestra::setThemeIcon(button, QStringLiteral("demo"), QStringLiteral("item"));
        layout->addWidget(button);
        // The first button is chosen. If a demonstration is running, changeApp refuses, m_current
        // stays null, and each later button tries again and logs again.
        if (!m_current)
            changeApp(button);
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClicked(button); });
    }
    // The stretch keeps the buttons packed at the top of the column.
    layout->addStretch();
}

void Demo::buttonClicked(QPushButton *button)
{
    if (button != m_current)
        changeApp(button);
    else
        button->setChecked(true); // a click on the chosen demonstration keeps it chosen
}

// A choice is refused unless the run state is stop; a refusal undoes the check on the clicked
// button and re-checks the current one. A null button is allowed (an unknown name from
// selectByName) and sets "current" to an empty string.
void Demo::changeApp(QPushButton *demo_btn)
{
    if (runState() != QLatin1String(StateStop)) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please stop current demo before changing"));
        if (demo_btn)
            demo_btn->setChecked(false);
        if (m_current)
            m_current->setChecked(true);
        return;
    }
    if (m_current)
        m_current->setChecked(false);
    m_current = demo_btn;
    if (demo_btn && !demo_btn->isChecked())
        demo_btn->setChecked(true);
    const QString name = demo_btn ? demo_btn->objectName() : QString();
    // Written with this module as changer, so the connection to selectByName ignores the echo.
    mobj()->set(this, QStringLiteral("current"), name);

    // The page is chosen by name: "High Impedance" contains "Imped" regardless of case and picks
    // the page ending in "impedance", while "Obstacle Avoidance 1", "Multiple Solution Demo" and
    // an empty name pick the one ending in "obstacle_avoidance".
    const QString ending = name.contains(QLatin1String("imped"), Qt::CaseInsensitive)
        ? QStringLiteral("impedance")
        : QStringLiteral("obstacle_avoidance");
    BaseDemoPage *page = nullptr;
    for (senk::BModule *module : submodules()) {
        auto *candidate = qobject_cast<BaseDemoPage *>(module);
        if (candidate && candidate->name().endsWith(ending)) {
            page = candidate;
            break;
        }
    }
    QString introduction = tr("No introduction");
    if (page) {
        // setDemo runs first because the page sets its introduction inside it.
        page->setDemo(name);
        introduction = page->introduction();
        stackedWidget->setCurrentWidget(page->wgt());
    } else {
        // Without a matching page, for example when the 3-D view module is absent, the blank page
        // and "No introduction" show.
        stackedWidget->setCurrentWidget(pageSpace);
    }
    lblIntroduction->setText(introduction);
}

void Demo::selectByName(const QVariant &value, QObject *changer)
{
    if (changer == this)
        return;
    // findChild gives null for a name with no button, which changeApp accepts.
    changeApp(wgtDemoNames->findChild<QPushButton *>(value.toString()));
}

void Demo::showState(doral::StateObject *state)
{
    const QString s = state->name();
    if (isRunning(s)) {
        mestra::setThemeIcon(btnStart, QStringLiteral("demo"), QStringLiteral("pause"));
        btnStart->setText(tr("Pause Demo"));
    } else {
        mestra::setThemeIcon(btnStart, QStringLiteral("demo"), QStringLiteral("start"));
        // The "pa" prefix matches the pause state, which offers to continue; stop offers to run.
        btnStart->setText(s.startsWith(QLatin1String("pa")) ? tr("Continue Demo")
                                                            : tr("Run Demo"));
    }
    mobj()->set(this, QStringLiteral("state"), s);
}

// Returns true when no cap is needed: in "auto" mode, or when the override is at most 0.4.
// Otherwise, for example with an override of 0.8 in manual mode, it sends 0.4 and returns whether
// that request was answered.
bool Demo::capSpeed()
{
    // Outside automatic mode a demonstration never starts faster than the cap: the cap goes
    // out, and is confirmed, before the motion does.
    const double override = mobj()->cmobj(QStringLiteral("override"))->get().toDouble();
    if (doral::m(QStringLiteral("mestra.r.mode"))->getString() == QLatin1String("auto")
        || override <= SpeedCap)
        return true;
    const QString name = QStringLiteral("project.kn_task.set_run_params");
    doral::ModuleObject *request = rc()->requestMobj(name);
    request->set(this, QStringLiteral("override"), SpeedCap);
    return doral::exists(rc()->execRequest(name, request));
}

void Demo::run()
{
    // Without the soft limit nothing is sent and the run state stays as it was.
    if (!Robot::softLimitOn()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Start failed, please turn on the soft limit!"));
        return;
    }
    const QString s = runState();
    QString next;
    // Start and continue lead to pause, while pause and stop both lead to start, not continue; any
    // other state ignores the click.
    if (isRunning(s))
        next = QLatin1String(StatePause);
    else if (s == QLatin1String(StatePause) || s == QLatin1String(StateStop))
        next = QLatin1String(StateStart);
    else
        return;
    // Only a start from stop sends the chosen demonstration and the loop mode first; resuming from
    // pause keeps what the controller already has.
    if (s == QLatin1String(StateStop)) {
        const QString select = QStringLiteral("app.demo.select_demo");
        rc()->requestMobj(select)->set(this, QStringLiteral("name"),
                                       mobj()->cmobj(QStringLiteral("current"))->get());
        rc()->request(select);
        const QString loop = QStringLiteral("app.demo.set_loop_mode");
        rc()->requestMobj(loop)->set(this, QStringLiteral("loop_mode"),
                                     mobj()->cmobj(QStringLiteral("loop"))->get());
        rc()->request(loop);
    }
    QPointer<Demo> self(this);
    // The button stays disabled until the answer, so a second click cannot send a second request
    // meanwhile.
    btnStart->setEnabled(false);
    // capSpeed runs only for a start; if it fails, "app.demo" is not sent and the state does not
    // change.
    const bool started = (next != QLatin1String(StateStart) || capSpeed())
        && doral::exists(rc()->execRequest(QStringLiteral("app.demo"), next, QJsonValue()));
    // The page may have been deleted while the request was out; then no member may be touched.
    if (!self)
        return;
    if (started)
        setRunState(next);
    btnStart->setEnabled(true);
}

void Demo::stop()
{
    QPointer<Demo> self(this);
    const bool stopped =
        doral::exists(rc()->execRequest(QStringLiteral("app.demo"), QStringLiteral("stop"),
                                        QJsonValue()));
    // The run state changes only when the controller confirmed the stop.
    if (self && stopped)
        setRunState(QLatin1String(StateStop));
}

void Demo::toggleLoop()
{
    // The loop mode goes to the controller only at a start from stop, so it may change only while
    // stopped.
    if (runState() != QLatin1String(StateStop)) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please stop current demo before changing"));
        return;
    }
    const bool loop = mobj()->cmobj(QStringLiteral("loop"))->getBool(false);
    // The node's change signal updates the button through showLoop.
    mobj()->set(this, QStringLiteral("loop"), !loop);
}

void Demo::showLoop(bool loop)
{
    mestra::setThemeIcon(btnLoop, QStringLiteral("demo"),
                         loop ? QStringLiteral("loop_enabled") : QStringLiteral("loop"));
    btnLoop->setText(loop ? tr("Loop") : tr("One time"));
}

// Sends "on" or "off" for the toggled button; if the request fails, the button is set back to the
// opposite of what the user chose.
void Demo::switchMode(bool on)
{
    const QString name = QStringLiteral("app.demo.mode");
    doral::ModuleObject *request = rc()->requestMobj(name);
    request->set(this, QStringLiteral("mode"), on ? QStringLiteral("on") : QStringLiteral("off"));
    QPointer<Demo> self(this);
    const bool ok = doral::exists(rc()->execRequest(name, request));
    if (self && !ok)
        btnEnable->setIsEnabled(!on, false);
}

void Demo::updateAvailability()
{
    // The whole page is disabled while that member is true.
    m_widget->setEnabled(!doral::m(QStringLiteral("plova.robot.jwd.enable"))->getBool());
    const QString robot = doral::m(QStringLiteral("mestra.r.state"))->getString();
    // Any robot state beginning with "demo" counts as demo mode; only then are the run buttons
    // enabled and the enable button on.
    const bool demoMode = robot.startsWith(QLatin1String("demo"));
    wgtOperation->setEnabled(demoMode);
    if (btnEnable->getIsEnabled() != demoMode)
        btnEnable->setIsEnabled(demoMode, false);
    const QString s = runState();
    // Leaving demo mode stops a running or paused demonstration.
    if (!demoMode && s != QLatin1String(StateStop)) {
        setRunState(QLatin1String(StateStop));
        return;
    }
    // The run state follows the robot: an idle "demo" robot stops a page that thinks it runs but
    // keeps a pause, and a "demo_running" robot turns, for example, a paused page back to start,
    // so its button reads "Pause Demo".
    if (robot == QLatin1String("demo") && s != QLatin1String(StateStop)
        && s != QLatin1String(StatePause))
        setRunState(QLatin1String(StateStop));
    else if (robot == QLatin1String("demo_running") && !isRunning(s))
        setRunState(QLatin1String(StateStart));
}

} // namespace plova
