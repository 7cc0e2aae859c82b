#include "bodytb.h"

#include "bodystatusbar.h"
#include "elidingbutton.h"
#include "homemenu.h"
#include "modulenode.h"
#include "navigation.h"
#include "showmenubelow.h"
#include "twmenu.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/pagewindow.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>
#include <senk/sidebar.h>
#include <senk/topmenu.h>

#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>

namespace plova {

namespace {

using mestra::ControllerManager;
using mestra::ThemeManager;

struct StateIcon {
    const char *state;
    const char *suffix;
};

// The robot states as the controller spells them, and the icon each one shows.
const StateIcon StateIcons[] = {
    {"error", "error"},
    {"idle", "idle"},
    {"jogging", "jog_move"},
    {"dynamic_identing", "dynamic_ident"},
    {"load_identing", "dynamic_ident"},
    {"dragging", "drag"},
    {"force_controling", "start"},
    {"program_running", "start"},
    {"collabration_state", "collaboration"},
    {"demo", "demo_stop"},
    {"demo_running", "demo_stop"},
};

const QHash<QString, QString> &stateIconTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> icons;
        for (const StateIcon &entry : StateIcons)
            icons.insert(QLatin1String(entry.state), QLatin1String(entry.suffix));
        return icons;
    }();
    return table;
}

// The top menu items in the order they stand, which is also the order they are removed in.
const char *const TopMenuItems[] = {"btnHome", "btnProject", "btnLog",  "btnTool",
                                    "btnWobj", "btnQuick1",  "btnPanel"};

const char *const AlarmReport = "system.alarm.report";
const char *const AlarmVerify = "system.alarm.verify";
const char *const GetCurrentFrame = "robot.frame.get_current";
const char *const SetCurrentFrame = "robot.frame.set_current";

QString bodyPath(const QString &key)
{
    return moduleNodePath(QStringLiteral("body")) + QLatin1Char('.') + key;
}

const QString BodyGroup = QStringLiteral("body");

// A top menu button showing the theme icon (group, name); none for an empty name.
template<typename Button = QPushButton>
Button *newButton(senk::TopMenu *topMenu, const QString &objectName, const QString &group,
                  const QString &icon, const QString &text = QString())
{
    auto *button = new Button(text, topMenu);
    button->setObjectName(objectName);
    mestra::setThemeIcon(button, group, icon);
    return button;
}

} // namespace

BodyTB::BodyTB(QObject *parent)
    : senk::BModule(parent)
    , m_homeMenu(new HomeMenu)
    , m_alarmClearTimer(new QTimer(this))
    , m_singleClickTimer(new QTimer(this))
{
    m_alarmClearTimer->setObjectName(QStringLiteral("alarmClearTimer"));
    m_alarmClearTimer->setSingleShot(true);
    m_singleClickTimer->setObjectName(QStringLiteral("singleClickTimer"));
    m_singleClickTimer->setSingleShot(true);
    connect(m_alarmClearTimer, &QTimer::timeout, this, &BodyTB::clearLogAlarm);
    connect(m_singleClickTimer, &QTimer::timeout, this,
            [this] { navigateTo(this, QStringLiteral("log")); });

    bindModuleNode(this);
    // The tool, work object and quick button of the last run come back before the controller
    // answers; without a cache file the template's values stand.
    importModuleCache(this);
}

BodyTB::~BodyTB()
{
    delete m_homeMenu;
}

QString BodyTB::name() const
{
    return QStringLiteral("body");
}

QString BodyTB::stateIconSuffix(const QString &state)
{
    return stateIconTable().value(state, QStringLiteral("start"));
}

BodyStatusBar *BodyTB::statusBar() const
{
    return m_statusBar;
}

QString BodyTB::projectButtonText(const QString &currentProject)
{
    // "<controller id>/<project>"; "_temp" is the scratch project of a station without one.
    const QString project = currentProject.section(QLatin1Char('/'), -1);
    if (project.isEmpty() || project == QLatin1String("_temp"))
        return tr("No Project");
    return tr("Project: %1").arg(project);
}

HomeMenu *BodyTB::homeMenu() const
{
    return m_homeMenu;
}

TWMenu *BodyTB::twMenu() const
{
    return m_twMenu;
}

void BodyTB::clearLogAlarm()
{
    if (!m_btnLog)
        return;
    mestra::setThemeIcon(m_btnLog, QString(), QString());
    m_btnLog->setFullText(QString());
}

void BodyTB::init()
{
    followControllerFrame();
    if (senk::TopMenu *topMenu = senk::instantiatedTopMenu(this))
        buildTopMenu(topMenu);
    // A new controller starts with a clean log button; its first answer tells the current
    // tool and work object. Connected before the status bar reacts to the same signal.
    ControllerManager *controller = ControllerManager::instance();
    connect(controller, &ControllerManager::rcConnected, this, &BodyTB::clearLogAlarm);
    connect(controller, &ControllerManager::rcConnected, this,
            [controller] { controller->request(QLatin1String(GetCurrentFrame)); });
    m_statusBar = new BodyStatusBar(this);
}

void BodyTB::buildTopMenu(senk::TopMenu *topMenu)
{
    const auto add = [this, topMenu](QPushButton *button) {
        topMenu->addLeft(this, button->objectName(), button, -1);
    };
    add(addHomeButton(topMenu));
    add(addProjectButton(topMenu));
    add(addLogButton(topMenu));
    m_twMenu = new TWMenu(topMenu);
    m_twMenu->close();
    connect(m_twMenu, &TWMenu::selected, this, [this](const QString &name) {
        if (!m_menuKind.isEmpty())
            doral::m(bodyPath(m_menuKind))->set(m_twMenu, name);
    });
    add(addFrameButton(topMenu, QStringLiteral("tool")));
    add(addFrameButton(topMenu, QStringLiteral("wobj")));
    add(addQuickButton(topMenu));
    add(addPanelButton(topMenu));
}

QPushButton *BodyTB::addHomeButton(senk::TopMenu *topMenu)
{
    QPushButton *button =
        newButton(topMenu, QStringLiteral("btnHome"), BodyGroup, QStringLiteral("home"));
    connect(button, &QPushButton::clicked, this,
            [this, button] { showMenuBelow(m_homeMenu, button); });
    return button;
}

QPushButton *BodyTB::addProjectButton(senk::TopMenu *topMenu)
{
    // As wide as its text up to the style's greatest width; a longer name is cut at its end.
    auto *button = newButton<ElidingButton>(topMenu, QStringLiteral("btnProject"), QString(),
                                            QString(), projectButtonText(QString()));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(button, &QPushButton::clicked, this, [this] {
        navigateTo(this, QStringLiteral("project"), QStringLiteral("project.coder"));
    });
    // The project module makes the node; made here (empty, silently) when it has not yet.
    const QString path = doral::mName(moduleNodePath(QStringLiteral("project")),
                                      QStringLiteral("cur_project"));
    if (!doral::exists(doral::m(path)))
        doral::ModuleManager::rootMobj()->set(nullptr, path, QString(), false);
    connect(doral::m(path), &doral::ModuleObject::changed, button, [button](const QVariant &v) {
        button->setFullText(projectButtonText(v.toString()));
    });
    return button;
}

QPushButton *BodyTB::addLogButton(senk::TopMenu *topMenu)
{
    // The room the other buttons leave, down to its icon and an ellipsis: an alarm's title
    // of any length never widens the bar past the window.
    auto *button = newButton<ElidingButton>(topMenu, QStringLiteral("btnLog"),
                                            QStringLiteral("log"), QStringLiteral("info"),
                                            tr("System ready."));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->installEventFilter(this);
    m_btnLog = button;
    // The first click waits: a second one within the time makes a double click instead.
    connect(button, &QPushButton::clicked, this, [this] {
        if (!m_singleClickTimer->isActive())
            m_singleClickTimer->start(SingleClickMs);
    });
    connect(ControllerManager::instance()->notifyMobj(QLatin1String(AlarmReport)),
            &doral::ModuleObject::changed, button, [this] { showAlarm(); });
    return button;
}

QPushButton *BodyTB::addFrameButton(senk::TopMenu *topMenu, const QString &kind)
{
    doral::ModuleObject *node = doral::m(bodyPath(kind));
    // The button's width is fixed: a long name is cut at its end, beside the icon.
    auto *button = new ElidingButton(node->getString(), topMenu);
    button->setObjectName(kind == QLatin1String("tool") ? QStringLiteral("btnTool")
                                                         : QStringLiteral("btnWobj"));
    mestra::setThemeIcon(button, BodyGroup, kind);
    connect(button, &QPushButton::clicked, this,
            [this, kind, button] { openFrameMenu(kind, button); });
    connect(node, &doral::ModuleObject::changed, button,
            [this, button](const QVariant &value, const QVariant &, QObject *changer) {
                onFrameChanged(button, value, changer);
            });
    return button;
}

QPushButton *BodyTB::addQuickButton(senk::TopMenu *topMenu)
{
    const QString path = doral::m(bodyPath(QStringLiteral("quick1.icon")))->getString();
    const bool ownIcon = !path.isEmpty() && QFileInfo::exists(path);
    QPushButton *button = newButton(topMenu, QStringLiteral("btnQuick1"), BodyGroup,
                                    ownIcon ? QString() : QStringLiteral("monitor"));
    if (ownIcon)
        button->setIcon(QIcon(path));
    connect(button, &QPushButton::clicked, this, &BodyTB::toggleMonitor);
    return button;
}

QPushButton *BodyTB::addPanelButton(senk::TopMenu *topMenu)
{
    QPushButton *button =
        newButton(topMenu, QStringLiteral("btnPanel"), BodyGroup, QStringLiteral("menu_panel"));
    connect(button, &QPushButton::clicked, this, &BodyTB::togglePanel);
    return button;
}

void BodyTB::followControllerFrame()
{
    doral::ModuleObject *answer =
        ControllerManager::instance()->responseMobj(QLatin1String(GetCurrentFrame));
    // Written with the module as changer: the controller's own choice is never sent back.
    connect(answer, &doral::ModuleObject::changed, this, [this, answer] {
        doral::ModuleObject *body = mobj();
        body->set(this, QStringLiteral("tool"),
                  answer->cmobj(QStringLiteral("tool_name"))->getString());
        body->set(this, QStringLiteral("wobj"),
                  answer->cmobj(QStringLiteral("wobj_name"))->getString());
    });
}

void BodyTB::showAlarm()
{
    ControllerManager *controller = ControllerManager::instance();
    const QString name = QLatin1String(AlarmReport);
    // The node keeps fields from earlier reports; a field this report lacks takes its
    // default instead (no level is an error, no "msg" shows the alarm on the button).
    const QJsonObject carried = controller->lastNotifyData(name);
    doral::ModuleObject *report = controller->notifyMobj(name);
    const auto field = [&](const QString &key, const QVariant &absent) {
        return carried.contains(key) ? report->cmobj(key)->get(absent) : absent;
    };
    const QString level = field(QStringLiteral("level"), QStringLiteral("error")).toString();
    const QString title = field(QStringLiteral("title"), tr("Unknown alarm title")).toString();

    if (field(QStringLiteral("msg"), false).toBool()) {
        const int id = field(QStringLiteral("id"), 0).toInt();
        const QPointer<BodyTB> self(this);
        mestra::ManagerHelper::showMsg(level, title, QMessageBox::Ok, QMessageBox::Ok);
        if (!self)
            return;
        const QString verify = QLatin1String(AlarmVerify);
        controller->requestMobj(verify)->set(this, QStringLiteral("id"), id);
        controller->request(verify);
        return;
    }
    if (!m_btnLog)
        return;
    mestra::setThemeIcon(m_btnLog, QStringLiteral("log"), level);
    m_btnLog->setFullText(title);
    // An error stays until it is dealt with; anything else clears itself.
    if (level == QLatin1String("error"))
        m_alarmClearTimer->stop();
    else
        m_alarmClearTimer->start(AlarmClearMs);
}

void BodyTB::openFrameMenu(const QString &kind, ElidingButton *button)
{
    if (!m_twMenu)
        return;
    // The predefined records first, then the project's own; duplicates stay.
    QStringList names;
    doral::ModuleObject *records =
        doral::m(moduleNodePath(QStringLiteral("project")))->cmobj(kind);
    for (const QString &list : {QStringLiteral("system_list"), QStringLiteral("_list")}) {
        for (doral::ModuleObject *record : records->cmobj(list)->cmobjs())
            names.append(record->cmobj(QStringLiteral("name"))->getString());
    }
    m_twMenu->setNames(names, button->fullText());
    m_twMenu->showCentredBelow(button);
    m_menuKind = kind;
}

void BodyTB::onFrameChanged(ElidingButton *button, const QVariant &value, QObject *changer)
{
    button->setFullText(value.toString());
    if (changer != this)
        sendCurrentFrame();
}

void BodyTB::sendCurrentFrame()
{
    ControllerManager *controller = ControllerManager::instance();
    const QString name = QLatin1String(SetCurrentFrame);
    doral::ModuleObject *request = controller->requestMobj(name);
    doral::ModuleObject *body = mobj();
    request->set(this, QStringLiteral("tool_name"),
                 body->cmobj(QStringLiteral("tool"))->getString());
    request->set(this, QStringLiteral("wobj_name"),
                 body->cmobj(QStringLiteral("wobj"))->getString());
    controller->request(name);
}

void BodyTB::toggleMonitor()
{
    auto *monitor = qobject_cast<senk::BModule *>(
        doral::m(moduleNodePath(QStringLiteral("monitor")))->get().value<QObject *>());
    auto *host = qobject_cast<senk::BModule *>(
        doral::resource()->getModulePtr(this, QStringLiteral("doral")));
    // Over the main window's pages, as a window of its own.
    mestra::toggleOverPages(monitor ? monitor->wgt() : nullptr, host ? host->wgt() : nullptr,
                            this);
}

void BodyTB::togglePanel()
{
    if (senk::SideBar *bar = senk::instantiatedSideBar(this, false))
        bar->setVisible(!bar->isVisible());
}

bool BodyTB::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: comparing with a QPointer casts to its type, which is wrong
    // while the watched widget is in its destructor (and sends events).
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_btnLog) {
        clearLogAlarm();
        m_singleClickTimer->stop();
        return true;
    }
    return senk::BModule::eventFilter(watched, event);
}

void BodyTB::render()
{
    if (senk::TopMenu *topMenu = senk::instantiatedTopMenu(this)) {
        topMenu->setStyleSheet(ThemeManager::genStyleSheet(
            mestra::getRenderPath(QStringLiteral("body"), QStringLiteral("topmenu"))));
        mestra::refreshThemeIcons(topMenu);
    }
    m_homeMenu->setStyleSheet(ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("body"), QStringLiteral("homemenu"))));
    mestra::refreshThemeIcons(m_homeMenu);
    m_homeMenu->setFixedSize(ThemeManager::getSize(660), ThemeManager::getSize(106));
    if (m_statusBar)
        m_statusBar->render();
}

void BodyTB::idle()
{
    // The station starts on the project module, with the side move bar closed.
    if (senk::SideBar *bar = senk::instantiatedSideBar(this, false))
        bar->hide();
    navigateTo(this, QStringLiteral("project"));
}

void BodyTB::detach()
{
    exportModuleCache(this);
    if (m_statusBar)
        m_statusBar->detach();
    if (senk::TopMenu *topMenu = senk::instantiatedTopMenu(this)) {
        for (const char *item : TopMenuItems)
            topMenu->removeItem(this, QLatin1String(item), true);
    }
    m_btnLog = nullptr;
}

} // namespace plova
