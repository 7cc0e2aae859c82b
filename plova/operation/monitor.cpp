/*
 * Builds the monitor window, a hidden form whose only child is a margin-free tab widget, and fills
 * it with one tab per monitor page. setup creates the built-in task and IO pages as submodules
 * drawn on the form, and init must come after it: init turns each BaseMonitorPage submodule into a
 * tab in submodule order, then puts any registered external pages in front. init also binds the
 * node's getters and setters and asks for the monitor configuration on every controller
 * connection. render restyles and resizes the form from the current theme.
 */
#include "monitor.h"

#include "basemonitorpage.h"
#include "frame/modulenode.h"
#include "iomonitor.h"
#include "taskmonitorpage.h"

#include <core/doral.h>
#include <core/resourcemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/nodebinder.h>
#include <mestra/pagewindow.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace plova {

namespace {

// Pages of other libraries that go first, by the name they register as a resource; the
// last one registered here is the current tab.
const char *const ExternalPages[] = {"osgmonitor"};

} // namespace

// m_form is declared before m_tabWgt, so it exists when the tab widget is created as its child;
// the form then owns the tab widget.
Monitor::Monitor(QObject *parent)
    : senk::BModule(parent)
    , m_form(new QWidget)
    , m_tabWgt(new QTabWidget(m_form))
{
    m_form->setObjectName(QStringLiteral("Monitor"));
    m_form->resize(401, 312);
    m_form->setWindowTitle(tr("Monitor"));
    auto *layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabWgt->setObjectName(QStringLiteral("tabWgt"));
    layout->addWidget(m_tabWgt);
    mestra::addCloseControl(m_tabWgt, m_form);
    bindModuleNode(this);
}

Monitor::~Monitor()
{
    // m_form is a QPointer, so it is null if a parent window already deleted the form, and
    // deleting null does nothing.
    delete m_form;
}

QString Monitor::name() const
{
    return QStringLiteral("monitor");
}

QWidget *Monitor::wgt()
{
    return m_form;
}

QList<BaseMonitorPage *> Monitor::createPages(QWidget *parentWidget, QObject *parent)
{
    return {new TaskMonitorPage(parentWidget, parent), new IoMonitor(parentWidget, parent)};
}

void Monitor::setup()
{
    for (BaseMonitorPage *page : createPages(m_form, this))
        addSubmodule(page);
}

void Monitor::init()
{
    // The qobject_cast skips submodules that are not monitor pages, and each page becomes a tab in
    // the order it was added.
    for (senk::BModule *module : submodules()) {
        if (auto *page = qobject_cast<BaseMonitorPage *>(module))
            m_tabWgt->addTab(page->wgt(), page->label());
    }
    addExternalPages();
    mestra::autoBindGet(this, mobj());
    mestra::autoBindSet(this, mobj());
    // The lambda runs on every rcConnected, so each reconnection requests the monitor
    // configuration again.
    connect(mestra::ControllerManager::instance(), &mestra::ControllerManager::rcConnected, this,
            [] {
                mestra::ControllerManager::instance()->request(
                    QStringLiteral("motion.move.get_monitor_cfg"));
            });
}

// Pages of libraries loaded beside this one (the 3-D model) register during their setup,
// which runs before any init; without them the task tab stays current.
void Monitor::addExternalPages()
{
    for (const char *name : ExternalPages) {
        auto *page = qobject_cast<BaseMonitorPage *>(
            doral::resource()->getModulePtr(this, QLatin1String(name)));
        if (!page)
            continue;
        // The page is given this module as its QObject parent, so the monitor owns it from here
        // on.
        page->setParent(this);
        addSubmodule(page);
        // Each page is inserted at index 0, so a page registered later ends up left of earlier
        // ones and becomes the current tab.
        m_tabWgt->insertTab(0, page->wgt(), page->label());
        m_tabWgt->setCurrentIndex(0);
    }
}

void Monitor::render()
{
    m_form->setStyleSheet(mestra::ThemeManager::buildStyleFromStr(
        QStringLiteral("QWidget#Monitor{background-color:$color$center_bkg;}")));
    m_tabWgt->setStyleSheet(mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("monitor"), QStringLiteral("main_page"))));
    // This theme-scaled size replaces the fixed 401 by 312 set in the constructor.
    m_form->resize(mestra::ThemeManager::getSize(480), mestra::ThemeManager::getSize(400));
}

} // namespace plova
