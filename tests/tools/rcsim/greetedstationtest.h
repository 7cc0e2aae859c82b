#ifndef GREETEDSTATIONTEST_H
#define GREETEDSTATIONTEST_H

// The simulator's command tests each start from a fresh simulator and a station it has just
// welcomed, so that no state one test leaves behind can make another one pass. The report
// of the arm's pose that follows the welcome is taken.

#include "stationclient.h"

#include "rcsim/simulator.h"

class GreetedStationTest : public QObject
{
    Q_OBJECT

protected:
    rcsim::Simulator *m_sim = nullptr;
    StationClient *m_station = nullptr;

private slots:
    void init();
    void cleanup();
};

#endif // GREETEDSTATIONTEST_H
