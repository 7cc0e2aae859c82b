// The 3-D module library: the 3-D monitor, the obstacle-avoidance page and the point-list
// view. Their 3-D views come from the view library, loaded after the start.

#include "plova3d.h"

#include "obstacleavoidancedemo.h"
#include "osgmonitor.h"
#include "pointlistexhibitor.h"
#include "viewlibrary.h"

#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>

#include <QTimer>

namespace plova_3d {

namespace {

const char *const ModuleName = "plova_3d";
// After the idle stage, long enough for the main window's first frames: the view library's
// load then takes no processor time or loader lock from the start. A 3-D page shown before
// it loads the library itself.
const int ViewLibraryDelayMs = 1000;

using Factory = QObject *(*)();

template <typename Page>
QObject *create()
{
    return new Page;
}

// The pages made at setup, in this order. Each is parentless and registers itself under its
// name; the monitor and demo modules adopt theirs in their init, the point-list view lives
// until the process ends. The module keeps no pointer to them.
const Factory Pages[] = {
    &create<PointListExhibitor>,    // "point_list_exhibitor"
    &create<OsgMonitor>,            // "osgmonitor"
    &create<ObstacleAvoidanceDemo>, // "demo_obstacle_avoidance"
};

} // namespace

Plova3D::Plova3D(QObject *parent)
    : senk::BModule(parent)
{
}

Plova3D::~Plova3D()
{
    mestra::ManagerHelper::cancelQrcAlias(QLatin1String(ModuleName));
    doral::resource()->cancel(this, QLatin1String(ModuleName));
}

QString Plova3D::name() const
{
    return QLatin1String(ModuleName);
}

void Plova3D::setup()
{
    for (Factory factory : Pages)
        factory();
}

void Plova3D::afterIdle()
{
    QTimer::singleShot(ViewLibraryDelayMs, [] { ViewLibrary::instance().loadInBackground(); });
}

} // namespace plova_3d

senk::BModule *newModule(QObject *parent)
{
    auto *module = new plova_3d::Plova3D(parent);
    doral::resource()->regist(module, QStringLiteral("plova_3d"), true);
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova_3d"));
    return module;
}
