#pragma once

// Shared set-up of the controller tests: the process's ControllerManager against rcsim on
// 127.0.0.1 with free ports, and the station log records that throwLog wrote.

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVector>

namespace mestra {
class ControllerManager;
}
namespace rcsim {
class Simulator;
}

namespace fixture {

// Starts from an empty config.ini in the test's working folder: English texts, a free
// discovery port, keep-alive and time-outs short enough for tests, then extra settings.
void prepareSettings(const QJsonObject &extra = QJsonObject());
// The manager with the schema of the alias "plova" loaded.
mestra::ControllerManager *manager();
// A simulator listening on free loopback ports; null when it could not listen.
rcsim::Simulator *startSimulator(QObject *parent);
// Points the setting "server" at the simulator, connects and waits for rcConnected.
bool connectTo(rcsim::Simulator *sim);
// Connects and waits for what a station with the project module does on each connection:
// the pull of the controller's files and the switch to its project (as "RC1/proj") that follows
// it. The switch is written even when the project stays the same, so it is told by its
// signal, not by the name.
bool connectAndSwitch(rcsim::Simulator *sim, const QString &project);
// Connects again with the login left unanswered (a station with the user group page logs in
// on each connection), so that the level is the one the connection gives; true when it is 1.
bool reconnectWithoutLogin(rcsim::Simulator *sim);
// Disconnects when connected and lets the event loop settle.
void disconnect();

// Every station log record made while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QVector<QJsonObject> records() const;
    QStringList titles(const QString &level = QStringLiteral("warning")) const;
    void clear();

private:
    QVector<QJsonObject> *m_records;
};

} // namespace fixture
