#include "robot.h"

#include "baseframecalibrationrobotpage.h"
#include "bodyparamsrobotpage.h"
#include "calibrationrobotpage.h"
#include "controllerrobotpage.h"
#include "endtool.h"
#include "identifyrobotpage.h"
#include "jwdrobotpage.h"
#include "modbusrobotpage.h"
#include "socketrobotpage.h"
#include "systemiorobotpage.h"
#include "frame/modulenode.h"
#include "safety/arearobotpage.h"
#include "safety/collaborationrobotpage.h"
#include "safety/collisionrobotpage.h"
#include "safety/safetymonitorrobotpage.h"
#include "safety/softlimitrobotpage.h"
#include "safety/virtualwallrobotpage.h"
#include "usergroup.h"

#include <core/doral.h>
#include <mestra/basesettingpage.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/nodebinder.h>
#include <senk/centerwidget.h>

namespace plova {

namespace {

struct Group {
    const char *name;
    const char *label;
};

// The sections of the side tree, in order.
const Group Groups[] = {
    {"basic", QT_TRANSLATE_NOOP("plova::Robot", "Basic Settings")},
    {"safe", QT_TRANSLATE_NOOP("plova::Robot", "Safety")},
    {"comm", QT_TRANSLATE_NOOP("plova::Robot", "Communication")},
};

template <typename Page>
mestra::BaseSettingPage *create(QWidget *centre, Robot *module)
{
    return new Page(centre, module);
}

} // namespace

// One row per page, in the order the side tree lists them within their group. The order of
// the groups' pages: basic: user_group, controller, zero_calibration, base_calibration,
// identify, BodyParams; safe: soft_limit, virtuall_wall, collision, area, collaboration,
// monitor; comm: sys_io, socket, Modbus, end_tool, jwd.
const QVector<Robot::PageRow> &Robot::pageTable()
{
    static const QVector<PageRow> rows{
        {"basic", &create<UserGroup>},
        {"basic", &create<ControllerRobotPage>},
        {"basic", &create<CalibrationRobotPage>},
        {"basic", &create<BaseFrameCalibrationRobotPage>},
        {"basic", &create<IdentifyRobotPage>},
        {"basic", &create<BodyParamsRobotPage>},
        {"safe", &create<SoftLimitRobotPage>},
        {"safe", &create<VirtualWallRobotPage>},
        {"safe", &create<CollisionRobotPage>},
        {"safe", &create<AreaRobotPage>},
        {"safe", &create<CollaborationRobotPage>},
        {"safe", &create<SafetyMonitorRobotPage>},
        {"comm", &create<SystemIoRobotPage>},
        {"comm", &create<SocketRobotPage>},
        {"comm", &create<ModbusRobotPage>},
        {"comm", &create<EndTool>},
        {"comm", &create<JwdRobotPage>},
    };
    return rows;
}

Robot::Robot(QObject *parent)
    : mestra::BasePage(QStringLiteral("robot"), tr("Robot"), parent)
{
    bindModuleNode(this);
}

void Robot::setup()
{
    QWidget *centre = senk::instantiatedCenterWidget(this);
    for (const Group &group : Groups) {
        QList<senk::BModule *> pages;
        for (const PageRow &row : pageTable()) {
            if (qstrcmp(row.group, group.name) == 0)
                pages << row.create(centre, this);
        }
        // A group without pages would still show as an entry of the side tree.
        if (pages.isEmpty())
            continue;
        auto *section = new mestra::BasePage(QLatin1String(group.name), tr(group.label), this);
        section->addSubmodules(pages);
        addSubmodule(section);
    }
}

void Robot::init()
{
    mestra::ManagerHelper::installSideTree(this, QString());
    mestra::autoBindGet(this, mobj());
    mestra::autoBindSet(this, mobj());
    connect(mestra::ControllerManager::instance(), &mestra::ControllerManager::rcConnected, this,
            &Robot::reloadPages);
}

void Robot::afterInit()
{
    importModuleCache(this);
    forgetPassword();
}

void Robot::beforeDetach()
{
    forgetPassword();
    // A change the controller has not confirmed yet is not kept for the next start.
    mestra::NodeBinder::instance()->restoreUnconfirmed(mobj());
    exportModuleCache(this);
}

bool Robot::softLimitOn()
{
    return mestra::NodeBinder::instance()
        ->confirmedValue(doral::m(QStringLiteral("plova.robot.soft_limit")),
                         QStringLiteral("enable"))
        .toBool();
}

// A stored encoded password could be replayed to the controller by anyone who reads the
// cache: only the user name outlives the run (a cache of an older station may still hold
// one).
void Robot::forgetPassword()
{
    mobj()->set(this, QStringLiteral("user.passwd"), QString());
}

void Robot::reloadPages()
{
    for (senk::BModule *group : submodules()) {
        for (senk::BModule *module : group->submodules()) {
            if (auto *page = qobject_cast<mestra::BaseSettingPage *>(module))
                page->loadNow();
        }
    }
}

} // namespace plova
