#pragma once

// One safety page of the robot settings module against the controller simulator: the
// station shown at that page, connected, an administrator logged in, the page loaded from
// the controller once, the request log cleared and the station log records captured.

#include "controllerfixture.h"
#include "robotstation.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QJsonArray>
#include <QtTest>

#include <memory>

// A number or a list of numbers as it came in an answer or a store.
inline QList<double> jsonNumbers(const QJsonValue &value)
{
    if (value.isDouble())
        return {value.toDouble()};
    QList<double> values;
    for (const QJsonValue &entry : value.toArray())
        values << entry.toDouble();
    return values;
}

template <typename Page>
class SafetyPageFixture
{
public:
    // item: the page's node below "plova.robot" and its requests "safety.<item>.*".
    explicit SafetyPageFixture(const QString &item)
        : get(QStringLiteral("safety.%1.get_params").arg(item))
        , set(QStringLiteral("safety.%1.set_params").arg(item))
        , node(QStringLiteral("plova.robot.") + item)
    {
    }

    static void prepare()
    {
        // A lost answer ends the wait soon.
        fixture::prepareSettings({{"rc_timeout", 800}});
        mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
        QVERIFY(fixture::manager()->hasSchema());
    }

    // Starts the station; seeded is what the controller holds before the first load.
    void start(const QJsonObject &seeded = QJsonObject())
    {
        sim = fixture::startSimulator(nullptr);
        QVERIFY(sim);
        if (!seeded.isEmpty())
            sim->model()->seed(get, seeded);
        station.reset(new RobotStation);
        page = station->template page<Page>();
        QVERIFY(page);
        station->show(page);
        fixture::manager()->cmdMobj(get)->set(nullptr, false);
        QVERIFY(fixture::connectTo(sim));
        QTRY_VERIFY(fixture::manager()->cmdMobj(get)->getBool());
        // The connection and then the automatic login's answer give level 1, which locks the
        // page; an administrator edits it, once the login's answer is in.
        QTRY_VERIFY(sim->requestCount(QStringLiteral("system.user.login")) > 0);
        roundTrip();
        QCOMPARE(doral::m("mestra.r.level")->getInt(), 1);
        doral::ModuleManager::rootMobj()->set(nullptr, "mestra.r.level", 2);
        QVERIFY(page->wgt()->isEnabled());
        roundTrip();
        QTRY_VERIFY(!page->isLoading());
        QCoreApplication::processEvents();
        sim->clearRequestLog();
        log.reset(new fixture::LogCapture);
    }

    void stop()
    {
        fixture::disconnect();
        log.reset();
        station.reset();
        page = nullptr;
        delete sim;
        sim = nullptr;
    }

    // Everything sent before has been answered once this returns.
    void roundTrip()
    {
        QVERIFY(
            !fixture::manager()->execRequest("system.state.get_operate", nullptr)->isEmptyMobj());
    }

    // The controller's values (seeded first when given) shown on the page.
    void load(const QJsonObject &seeded = QJsonObject())
    {
        if (!seeded.isEmpty())
            sim->model()->seed(get, seeded);
        QSignalSpy answered(fixture::manager()->cmdMobj(get), &doral::ModuleObject::changed);
        page->loadNow();
        QVERIFY(answered.wait(5000));
        QTRY_VERIFY(!page->isLoading());
        QCoreApplication::processEvents();
    }

    // Saves now; true when the page accepted and rcsim's store has what it sent.
    void save()
    {
        page->saveNow();
        roundTrip();
    }

    QJsonObject stored() const { return sim->stored(get); }
    doral::ModuleObject *field(const QString &path) const { return doral::m(node + "." + path); }

    template <typename Widget>
    Widget *widget(const QString &name) const
    {
        return page->wgt()->template findChild<Widget *>(name);
    }

    const QString get;
    const QString set;
    const QString node;
    std::unique_ptr<RobotStation> station;
    std::unique_ptr<fixture::LogCapture> log;
    Page *page = nullptr;
    rcsim::Simulator *sim = nullptr;
};
