#pragma once

// A jog button held while a large record import runs: the move side panel and the record
// exchange step in one station, against rcsim on 127.0.0.1. Shared by the test that shows the
// stop reaches the controller during the import and the bench that times it.

#include "exchangefile.h"
#include "sidemovestation.h"
#include "wizardstation.h"

#include "frame/touchbutton.h"
#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"
#include "wizards/checktable.h"
#include "wizards/imexportwizard.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace jogimport {

const QString Stop = QStringLiteral("motion.move.stop");
using exchangefile::ioList;
using exchangefile::writeIoFile;

// Call prepareSettings and register the "plova" alias once before the first rig.
class Rig
{
public:
    // False when the simulator, the window or the connection could not be had.
    bool start()
    {
        sim.reset(fixture::startSimulator(nullptr));
        if (!sim)
            return false;
        // Joints away from the limits: the jog runs until it is stopped.
        sim->model()->setJoints(QVector<double>(rcsim::ControllerModel::kJoints, 120.0));
        sim->setState({{"power", "on"}});
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.robot.jwd.enable"),
                                              false);
        side = std::make_unique<SideMoveStation>();
        QApplication::setActiveWindow(&side->window);
        if (!QTest::qWaitForWindowActive(&side->window) || !fixture::connectTo(sim.get()))
            return false;
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.level"), 2);
        wizardstation::Station::setCurrentProject(QStringLiteral("RC1/cell"));
        return jogButton() && jogButton()->isEnabled();
    }
    ~Rig()
    {
        fixture::disconnect();
        side.reset();
        sim.reset();
    }

    TouchButton *jogButton() const
    {
        return side ? side->findAll<TouchButton>(QStringLiteral("btnPlus")).value(0) : nullptr;
    }

    // The import step of the IO records with path chosen and its records listed.
    plova::ImExportWizard *openImport(const QString &path, int timeoutMs)
    {
        wizardstation::OwnerPage *page = station.page;
        page->changeState(QStringLiteral("import"));
        wizard = new plova::ImExportWizard(true, ioList(), page, page->stepArea());
        page->showWizard(wizard);
        wizard->choosePath(path);
        if (!QTest::qWaitFor([this] { return wizard && !wizard->isWorking(); }, timeoutMs))
            return nullptr;
        return wizard;
    }

    // Presses the jog button; true once the controller jogs.
    bool hold(int timeoutMs)
    {
        QTest::mousePress(jogButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return sim->isJogging(); }, timeoutMs);
    }
    // Lets the jog button go as the window system does: the release waits its turn in the
    // event queue. The clock of stopAfter() starts here.
    void releaseQueued()
    {
        TouchButton *button = jogButton();
        const QPoint at = button->rect().center();
        stopArrival = -1;
        released.start();
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                            button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton,
                                                            Qt::NoModifier));
    }
    // The time from releaseQueued() until the stop reached the controller in microseconds;
    // -1 when it did not come in timeoutMs. Needs watchStops().
    qint64 stopAfter(int timeoutMs)
    {
        if (!QTest::qWaitFor([this] { return stopArrival >= 0; }, timeoutMs))
            return -1;
        return stopArrival;
    }

    // Keeps the time of the last stop's arrival since the release; connect once.
    void watchStops()
    {
        QObject::connect(sim.get(), &rcsim::Simulator::requestReceived, sim.get(),
                         [this](const QString &cmd) {
                             if (cmd != Stop || !released.isValid() || stopArrival >= 0)
                                 return;
                             stopArrival = released.nsecsElapsed() / 1000;
                             stopDuringWork = wizard && wizard->isWorking();
                         });
    }

    wizardstation::Station station;
    std::unique_ptr<rcsim::Simulator> sim;
    std::unique_ptr<SideMoveStation> side;
    QPointer<plova::ImExportWizard> wizard;
    QElapsedTimer released;
    qint64 stopArrival = -1;
    bool stopDuringWork = false; // whether the step worked when the last stop came
};

} // namespace jogimport
