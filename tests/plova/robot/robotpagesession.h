#pragma once

// One robot settings page against the controller simulator, for the page tests: the
// station with the module, rcsim on loopback, the connection made, the user raised to the
// level the page needs, questions answered by the test and the log records captured.

#include "controllerfixture.h"
#include "robotstation.h"

#include "rcsim/model/controllermodel.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

class RobotPageSession
{
public:
    static inline const QString kLogin = QStringLiteral("system.user.login");

    // Once per test program: settings, the schema and the automatic answer to questions
    // (the current answer() for Ok/Cancel questions with Ok as default; NoButton otherwise).
    void prepare()
    {
        fixture::prepareSettings();
        mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
        QVERIFY(fixture::manager()->hasSchema());
        mestra::ManagerHelper::setAutoAnswer(
            [this](const QString &kind, const QString &text,
                   QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
                questions << kind + QStringLiteral(": ") + text;
                if (buttons != (QMessageBox::Ok | QMessageBox::Cancel)
                    || defaultButton != QMessageBox::Ok)
                    return QMessageBox::NoButton;
                return answer;
            });
    }

    // Starts the station with Page shown, connects and sets the user level.
    // before runs on the simulator before the station connects (stores the page loads).
    template <typename Page>
    Page *start(int level, const std::function<void(rcsim::Simulator *)> &before = {})
    {
        QDir(QStringLiteral("cache")).removeRecursively();
        questions.clear();
        answer = QMessageBox::Ok;
        sim = fixture::startSimulator(nullptr);
        if (!sim)
            return nullptr;
        if (before)
            before(sim);
        station.reset(new RobotStation);
        Page *page = station->page<Page>();
        if (!page)
            return nullptr;
        station->show(page);
        if (!fixture::connectTo(sim))
            return nullptr;
        // The connection gives level 1 at once; the automatic login's answer (level 1 as
        // well) must be in before the test sets its own level.
        if (!QTest::qWaitFor([this] { return sim->requestCount(kLogin) > 0; }))
            return nullptr;
        roundTrip();
        if (doral::m("mestra.r.level")->getInt() != 1)
            return nullptr;
        doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.level"), level);
        roundTrip();
        sim->clearRequestLog();
        log.reset(new fixture::LogCapture);
        return page;
    }

    // Availability tables: level -1 stands for "connected, login unanswered". Before the
    // rest of the state is set:
    bool prepareLevel(int level) { return level >= 0 || fixture::reconnectWithoutLogin(sim); }
    // and after it:
    static void setLevel(int level)
    {
        if (level >= 0)
            setNode(QStringLiteral("mestra.r.level"), level);
    }

    void stop()
    {
        fixture::disconnect();
        log.reset();
        station.reset();
        delete sim;
        sim = nullptr;
    }

    // A request answered after everything sent before it.
    static void roundTrip()
    {
        QVERIFY(!fixture::manager()
                     ->execRequest(QStringLiteral("system.state.get_operate"), nullptr)
                     ->isEmptyMobj());
    }

    QVector<QJsonObject> sent(const QString &name) const
    {
        QVector<QJsonObject> data;
        for (const rcsim::ReceivedRequest &request : sim->requestLog()) {
            if (request.cmd == name)
                data << request.data;
        }
        return data;
    }
    QJsonObject lastSent(const QString &name) const
    {
        const QVector<QJsonObject> all = sent(name);
        return all.isEmpty() ? QJsonObject() : all.last();
    }
    QStringList commands() const
    {
        QStringList names;
        for (const rcsim::ReceivedRequest &request : sim->requestLog())
            names << request.cmd;
        return names;
    }
    static void setNode(const QString &path, const QVariant &value)
    {
        doral::ModuleManager::rootMobj()->set(nullptr, path, value);
    }

    std::unique_ptr<RobotStation> station;
    std::unique_ptr<fixture::LogCapture> log;
    rcsim::Simulator *sim = nullptr;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};
