#include "guideproject.h"

#include "frame/modulenode.h"
#include "language/knhelper.h"
#include "language/workspacesync.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <senk/centerwidget.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

namespace plova {

namespace {

// A pull asked for while another synchronisation runs waits this long before it tries again.
constexpr int BusyRetryMs = 200;

void settleWorkspaceSetting()
{
    const QString key = QStringLiteral("workspace");
    const QString workspace = mestra::SettingManager::getStr(key);
    if (workspace.isEmpty() || !QFileInfo(workspace).isDir())
        mestra::SettingManager::set(key, GuideProject::defaultWorkspace());
}

} // namespace

GuideProject::GuideProject(QObject *parent)
    : mestra::BasePage(QStringLiteral("project"), tr("Project"), parent)
{
    bindModuleNode(this);
}

void GuideProject::setup()
{
    // First of all submodules: the helper publishes itself in "plova.knhelper", and the
    // pages and the program editor reach it from their constructors on.
    addSubmodule(new KNHelper(this));
    // The project pages follow, in their fixed order, once they exist.
}

void GuideProject::init()
{
    settleWorkspaceSetting();

    // The id is written while the controller's welcome is being handled. The pull blocks
    // in a dialog and a wait, so it runs on a later turn of the event loop: inside the
    // link's handler the link could read nothing meanwhile, not even its keep-alive.
    m_pullTimer = new QTimer(this);
    m_pullTimer->setSingleShot(true);
    m_pullTimer->setInterval(0);
    connect(m_pullTimer, &QTimer::timeout, this, &GuideProject::pullWorkspace);
    connect(doral::m(QStringLiteral("mestra.r.id")), &doral::ModuleObject::changed, this,
            [this] { m_pullTimer->start(0); });
    connect(mestra::ControllerManager::instance(), &mestra::ControllerManager::rcConnected,
            this, &GuideProject::askRunParams);
}

void GuideProject::pullWorkspace()
{
    if (WorkspaceSync::isAnyRunning()) {
        m_pullTimer->start(BusyRetryMs);
        return;
    }
    KNHelper *helper = KNHelper::instance();
    if (!helper)
        return;
    QWidget *centre = senk::instantiatedCenterWidget(this);
    if (helper->pullWorkspace(true, centre && centre->isVisible())) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                        tr("Workspace has been synchronized."));
    }
}

void GuideProject::askRunParams()
{
    mestra::ControllerManager::instance()->request(QStringLiteral("project.kn_task"),
                                                   QStringLiteral("get_run_params"),
                                                   QJsonObject());
}

} // namespace plova
