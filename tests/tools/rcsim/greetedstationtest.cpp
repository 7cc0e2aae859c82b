#include "greetedstationtest.h"

#include "rcsim/model/controllermodel.h"

#include <QtTest>

void GreetedStationTest::init()
{
    m_sim = new rcsim::Simulator(this);
    QVERIFY2(m_sim->listen(rcsim::ListenOptions::anyFreePorts()),
             qPrintable(m_sim->errorString()));
    m_station = new StationClient(this);
    QCOMPARE(m_station->connectAndGreet(m_sim->tcpPort()).value("t").toString(),
             QString("welcome"));
    // Right after the welcome, one report of where the arm stands; taken here, so that a
    // test sees only what it caused.
    const QJsonObject standing =
        m_station->takeNotification("motion.move.monitor").value("data").toObject();
    QCOMPARE(standing, m_sim->model()->monitorData());
}

void GreetedStationTest::cleanup()
{
    delete m_station;
    m_station = nullptr;
    delete m_sim;
    m_sim = nullptr;
}
