#pragma once

// What the frame and load step tests share: a guide page with the tool, work-object and
// user-frame steps' states, the record a step edits, and the questions the step asked
// (answered by the test instead of a person).

#include "controllerfixture.h"

#include "project/baseguidepage.h"
#include "rcsim/simulator.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <mestra/managerhelper.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace wizardfixture {

inline doral::ModuleObject *node(const QString &path)
{
    return doral::m(path);
}

// Every question asked since the last clear, answered with answer.
class Questions
{
public:
    Questions()
    {
        mestra::ManagerHelper::setAutoAnswer(
            [this](const QString &, const QString &text, QMessageBox::StandardButtons,
                   QMessageBox::StandardButton) {
                asked.append(text);
                return answer;
            });
    }
    ~Questions() { mestra::ManagerHelper::setAutoAnswer(nullptr); }
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// A shown guide page in the state of the step under test.
class Page
{
public:
    explicit Page(const QString &state)
        : window(new QWidget)
        , page(new plova::BaseGuidePage(QStringLiteral("frames"), QStringLiteral("Frames"),
                                        window.get(), window.get()))
    {
        for (const char *name : {"calibrate", "input_calibration", "load", "input_load"})
            doral::StateManager::instance()->regist(page, QLatin1String(name));
        page->changeState(state);
        window->resize(1100, 700);
        window->show();
        page->wgt()->show();
    }
    QPushButton *button(const char *name) const
    {
        return page->bottomWgt()->findChild<QPushButton *>(QLatin1String(name));
    }
    std::unique_ptr<QWidget> window;
    plova::BaseGuidePage *page;
};

// "plova.project" as the project module makes it (the record templates and system lists).
inline void loadProjectTree()
{
    doral::ModuleManager::importFromJson(nullptr, QStringLiteral(":/plova/template/project.json"),
                                         QStringLiteral("plova.project"), true, true);
}

inline void dropProjectTree()
{
    node(QStringLiteral("plova"))->remove(nullptr, QStringLiteral("project"));
}

// The record of a kind's "_edit", made from JSON.
inline doral::ModuleObject *editRecord(const QString &kind, const QJsonObject &record)
{
    doral::ModuleObject *edit = node(QStringLiteral("plova.project.%1._edit").arg(kind));
    edit->clear(nullptr, true, true);
    edit->importFromJson(nullptr, record);
    return edit;
}

inline QJsonObject frame(double x, double y, double z, double a, double b, double c,
                         const QJsonArray &q = {1.0, 0.0, 0.0, 0.0})
{
    return {{"pos", QJsonObject{{"x", x}, {"y", y}, {"z", z}}},
            {"ori", QJsonObject{{"euler", QJsonObject{{"a", a}, {"b", b}, {"c", c}}},
                                {"quaternion", QJsonObject{{"q1", q.at(0)},
                                                           {"q2", q.at(1)},
                                                           {"q3", q.at(2)},
                                                           {"q4", q.at(3)}}}}}};
}

// Once per test program: settings for the tests and the station's resources.
inline void prepare()
{
    fixture::prepareSettings();
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
}

// One test's world: the project tree, a simulator (connected by connect()) and the
// questions the steps ask; all undone at its end.
class Session
{
public:
    Session()
        : sim(fixture::startSimulator(nullptr))
    {
        loadProjectTree();
    }
    ~Session()
    {
        fixture::disconnect();
        delete sim;
        dropProjectTree();
    }
    bool connect() { return sim && fixture::connectTo(sim); }

    Questions questions;
    rcsim::Simulator *sim;
};

} // namespace wizardfixture
