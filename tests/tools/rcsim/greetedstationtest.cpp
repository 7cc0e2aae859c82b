#include "greetedstationtest.h"

#include <QtTest>

void GreetedStationTest::init()
{
    m_sim = new rcsim::Simulator(this);
    QVERIFY2(m_sim->listen(rcsim::ListenOptions::anyFreePorts()),
             qPrintable(m_sim->errorString()));
    m_station = new StationClient(this);
    QCOMPARE(m_station->connectAndGreet(m_sim->tcpPort()).value("t").toString(),
             QString("welcome"));
}

void GreetedStationTest::cleanup()
{
    delete m_station;
    m_station = nullptr;
    delete m_sim;
    m_sim = nullptr;
}
