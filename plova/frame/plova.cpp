#include "plova.h"

#include "bodytb.h"
#include "diagnosis/demo.h"
#include "diagnosis/help.h"
#include "diagnosis/log.h"
#include "operation/monitor.h"
#include "operation/option.h"
#include "operation/sidemove.h"
#include "project/guideproject.h"
#include "robot/robot.h"

#include <core/doral.h>
#include <core/logger.h>
#include <core/resourcemanager.h>
#include <mestra/managerhelper.h>
#include <os/keepawake.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace plova {

namespace {

const char *const ModuleName = "plova";

template <typename Module>
senk::BModule *create(QObject *parent)
{
    return new Module(parent);
}

using Factory = senk::BModule *(*)(QObject *);

// The station's submodules in the order they are created. Later modules find the nodes and
// named objects of earlier ones during init, and the side tree lists roots in this order.
const Factory Submodules[] = {
    &create<BodyTB>,       // "body": tool bar, status bar, home menu
    &create<Demo>,         // "demo"
    &create<SideMove>,     // "sidemove": jog, drag and run side pages
    &create<GuideProject>, // "project"
    &create<Log>,          // "log": diagnosis and the station log
    &create<Robot>,        // "robot": robot settings
    &create<Help>,         // "help"
    &create<Option>,       // "option"
    &create<Monitor>,      // "monitor"
};

QString logFile()
{
    return QStringLiteral("./log/%1").arg(QLatin1String(ModuleName));
}

} // namespace

Plova::Plova(QObject *parent)
    : senk::BModule(parent)
{
    doral::QFLog(QLatin1String(doral::LogColour::Start), doral::logPrefix(QLatin1Char('S')),
                 QString(), logFile(), QStringLiteral("log"))
            .space()
        << "------" << "Plova 0.3" << "------";
    bindMobj(QLatin1String(ModuleName));
    mestra::ManagerHelper::registQrcAlias(QLatin1String(ModuleName));
    // Held for the rest of the process: an operator watching a running program must not
    // find a dark screen or a sleeping computer.
    platform::keepAwake();
}

Plova::~Plova() = default;

QString Plova::name() const
{
    return QLatin1String(ModuleName);
}

QString Plova::exitQuestion()
{
    return QCoreApplication::translate(
        "plova::Plova", "Are you sure to exit? Please make sure all the necessary data is saved "
                        "and synchronized with the robot controller.");
}

void Plova::setup()
{
    for (Factory factory : Submodules)
        addSubmodule(factory(this));
}

void Plova::init()
{
    auto *host = qobject_cast<senk::BModule *>(
        doral::resource()->getModulePtr(this, QStringLiteral("doral")));
    // Without a host window (a module test) there is nothing to guard.
    if (!host || !host->wgt())
        return;
    m_window = host->wgt();
    m_window->installEventFilter(this);
}

void Plova::idle()
{
}

bool Plova::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close)
        return senk::BModule::eventFilter(watched, event);
    const auto answer = mestra::ManagerHelper::showMsg(
        QStringLiteral("question"), exitQuestion(), QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Ok);
    if (answer == QMessageBox::Ok)
        return false;
    event->ignore();
    return true;
}

void Plova::detach()
{
    doral::QLog(QLatin1String(doral::LogColour::Debug), doral::logPrefix(QLatin1Char('d')))
        << "plova detach" << doral::ModuleManager::rootMobj()->cmobjNames(false);
    mestra::ManagerHelper::cancelQrcAlias(QLatin1String(ModuleName));
}

} // namespace plova

senk::BModule *newModule(QObject *parent)
{
    return new plova::Plova(parent);
}
