/*
 * Test helpers that drive the station's controller side against the simulator. prepareSettings
 * resets the settings. startSimulator opens a simulator on free ports. connectTo points the
 * "server" setting at it and connects through the shared manager, and the other connect helpers
 * build on that. LogCapture collects every station log record from its construction until its
 * destruction.
 */
#include "controllerfixture.h"

#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>
#include <mestra/stationlog.h>

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace fixture {

void prepareSettings(const QJsonObject &extra)
{
    using mestra::SettingManager;
    // The file is removed before the defaults are set, so a run starts from these values only; the
    // extra keys are set afterwards and win over a default of the same name.
    QFile::remove(SettingManager::file());
    SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    SettingManager::set(QStringLiteral("detect_port"), 0);
    SettingManager::set(QStringLiteral("rc_ping_interval"), 200);
    SettingManager::set(QStringLiteral("rc_timeout"), 3000);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        SettingManager::set(it.key(), it.value());
}

mestra::ControllerManager *manager()
{
    // Each call registers the alias and loads the schema again before returning the shared
    // instance.
    mestra::QrcAliases::add(QStringLiteral("plova"));
    mestra::ControllerManager *m = mestra::ControllerManager::instance();
    m->loadSchema();
    return m;
}

rcsim::Simulator *startSimulator(QObject *parent)
{
    auto *sim = new rcsim::Simulator(parent);
    // On failure the error is logged and the simulator deleted, so callers only need to test for
    // null.
    if (!sim->listen(rcsim::ListenOptions::anyFreePorts())) {
        qWarning() << sim->errorString();
        delete sim;
        return nullptr;
    }
    return sim;
}

bool connectTo(rcsim::Simulator *sim)
{
    mestra::SettingManager::set(QStringLiteral("server"),
                                QJsonObject{{QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                                            {QStringLiteral("port"), sim->tcpPort()}});
    mestra::ControllerManager *m = manager();
    // The spy exists before connectToRC, so a signal emitted during the call still counts; success
    // needs the signal within 5 s and the manager still connected.
    QSignalSpy connected(m, &mestra::ControllerManager::rcConnected);
    m->connectToRC(QStringLiteral("127.0.0.1"), QString());
    return connected.wait(5000) && m->isConnected();
}

bool connectAndSwitch(rcsim::Simulator *sim, const QString &project)
{
    doral::ModuleObject *current = doral::m(QStringLiteral("plova.project.cur_project"));
    if (!current)
        return false;
    // Attached before connecting: success needs at least one change within 10 s, even when the
    // name already matched.
    QSignalSpy switched(current, &doral::ModuleObject::changed);
    if (!connectTo(sim))
        return false;
    return QTest::qWaitFor(
        [&] { return !switched.isEmpty() && current->getString() == project; }, 10000);
}

bool reconnectWithoutLogin(rcsim::Simulator *sim)
{
    const QString login = QStringLiteral("system.user.login");
    disconnect();
    // The simulator drops login requests, and the cleared log makes requestCount see only this
    // connection's requests.
    sim->setDropped(login);
    sim->clearRequestLog();
    if (!connectTo(sim) || !QTest::qWaitFor([sim, login] { return sim->requestCount(login) > 0; }))
        return false;
    // Answered after everything sent before it: the loads of the connection are in.
    manager()->execRequest(QStringLiteral("system.state.get_operate"), nullptr);
    return doral::m(QStringLiteral("mestra.r.level"))->getInt() == 1;
}

void disconnect()
{
    mestra::ControllerManager *m = manager();
    m->disconnectFromRC();
    // Queued command results of requests that were refused offline land now.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

LogCapture::LogCapture()
    : m_records(new QVector<QJsonObject>)
{
    QVector<QJsonObject> *records = m_records;
    // The lambda holds the heap vector's pointer; the destructor unsets the recorder before
    // deleting it.
    mestra::StationLog::setRecorder([records](const QJsonObject &r) { records->append(r); });
}

LogCapture::~LogCapture()
{
    mestra::StationLog::setRecorder(nullptr);
    delete m_records;
}

QVector<QJsonObject> LogCapture::records() const
{
    return *m_records;
}

QStringList LogCapture::titles(const QString &level) const
{
    QStringList list;
    // Titles keep the order the records arrived in; an unseen level gives an empty list.
    for (const QJsonObject &r : qAsConst(*m_records)) {
        if (r.value(QLatin1String("level")).toString() == level)
            list.append(r.value(QLatin1String("title")).toString());
    }
    return list;
}

void LogCapture::clear()
{
    m_records->clear();
}

} // namespace fixture
