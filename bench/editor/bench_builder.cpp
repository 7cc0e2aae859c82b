// The statement builder with a large project: a fresh name for a point when p0 .. p9999 are
// taken (goal: under 5 ms; beside it the floor from the same run, the least any answer
// costs: a hash set of the 10 000 taken names and a count up through it), a module change
// that refills the parameter editor's lists with 10 000 points and 2 000 variables (goal:
// under 100 ms), and loading one motion line (goal: under 1 ms). Medians of several runs
// (and the minimum where a floor stands beside), offscreen.
//
//   bench_builder

#include "../benchfigures.h"

#include "editor/knempression.h"
#include "language/knanalyser.h"
#include "language/knhelper.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

Figures<double> timesMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return figures(times);
}

double medianMs(int runs, const std::function<void()> &work)
{
    return timesMs(runs, work).median;
}

void loadProject(int points, int variables)
{
    QFile file(QStringLiteral(":/plova/template/project.json"));
    file.open(QIODevice::ReadOnly);
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("plova.project.cur_project"),
                                          QString());
    doral::m(QStringLiteral("plova.project"))
        ->importFromJson(nullptr, QJsonDocument::fromJson(file.readAll()).object());
    QJsonArray pointList;
    for (int i = 0; i < points; ++i)
        pointList.append(QJsonObject{{"name", QStringLiteral("p%1").arg(i)}, {"property", "cart"}});
    doral::m(QStringLiteral("plova.project.point._list"))->importFromJson(nullptr, pointList);
    QJsonArray varList;
    for (int i = 0; i < variables; ++i) {
        varList.append(QJsonObject{{"name", QStringLiteral("v_%1").arg(i)},
                                   {"type", i % 2 ? "speed" : "robtarget"},
                                   {"value", QJsonObject{{"[0][0][0]", "0"}}}});
    }
    doral::m(QStringLiteral("plova.project.var._list"))->importFromJson(nullptr, varList);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    mestra::SettingManager::setFile(dir.filePath("config.ini"));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    KNHelper helper;

    // A module with a routine, analysed, so the name lists read the analysis tree too.
    QDir().mkpath(dir.filePath("task"));
    QFile module(dir.filePath("task/main.mod"));
    module.open(QIODevice::WriteOnly);
    module.write("GLOBAL PROC main()\n\tMoveC p1,p2,v1000,z50,tool0\nENDPROC\n");
    module.close();
    bool analysed = false;
    QObject receiver;
    QObject::connect(helper.analyser(), &KNAnalyser::programAnalysed, &receiver,
                     [&analysed](QObject *) { analysed = true; });
    emit helper.startToAnalyseKNProgram(nullptr, dir.filePath("task"));
    if (!QTest::qWaitFor([&analysed] { return analysed; }, 20000))
        qWarning("the task was not analysed within 20 s");

    loadProject(10000, 2000);
    KNEmpression builder;
    builder.setModule(QStringLiteral("main"));
    builder.show();

    QStringList taken;
    for (int i = 0; i < 10000; ++i)
        taken.append(QStringLiteral("p%1").arg(i));
    const double lists = medianMs(9, [&] { builder.varNames(QStringLiteral("robtarget")); });
    std::printf("varNames, robtarget: %.3f ms\n", lists);
    QString name;
    QString floorName;
    // Runs of the name and of its floor take turns, so that both meet the same machine.
    std::vector<double> names;
    std::vector<double> floors;
    for (int run = 0; run < 15; ++run) {
        names.push_back(timesMs(1, [&] {
            name = builder.newVarName(QStringLiteral("robtarget"), QStringLiteral("p0"), taken);
        }).min);
        floors.push_back(timesMs(1, [&] {
            const QSet<QString> used(taken.cbegin(), taken.cend());
            int n = 1;
            floorName = QStringLiteral("p1");
            while (used.contains(floorName))
                floorName = QStringLiteral("p%1").arg(++n);
        }).min);
    }
    const Figures<double> nameTimes = figures(names);
    const Figures<double> floorTimes = figures(floors);
    const double fresh = nameTimes.median;
    std::printf("newVarName, p0 .. p9999 taken: min %.3f ms, median %.3f ms (goal < 5), gave "
                "%s\n",
                nameTimes.min, fresh, qPrintable(name));
    std::printf("  floor (hash set of the taken names, count up to %s): min %.3f ms, median "
                "%.3f ms; ratio %.2f (min), %.2f (median)\n",
                qPrintable(floorName), floorTimes.min, floorTimes.median,
                nameTimes.min / floorTimes.min, fresh / floorTimes.median);
    // After every change of the project the names are read again.
    doral::ModuleObject *firstPoint = doral::m(QStringLiteral("plova.project.point._list.#0"));
    int change = 0;
    const double changed = medianMs(9, [&] {
        firstPoint->set(nullptr, QStringLiteral("name"), QStringLiteral("p%1").arg(change++ % 2));
        name = builder.newVarName(QStringLiteral("robtarget"), QStringLiteral("p0"), taken);
    });
    std::printf("newVarName right after a change of the project: %.3f ms (varNames read "
                "again; beside it varNames alone %.3f ms)\n", changed, lists);

    builder.analyseStatement(QStringLiteral("MoveC p1,p2,v1000,z50,tool0"));
    const double refill = medianMs(9, [&] { builder.setModule(QStringLiteral("main")); });
    std::printf("setModule with the %s editor, 10 000 points, 2 000 variables: %.3f ms "
                "(goal < 100)\n",
                qPrintable(builder.findChild<QComboBox *>("cmbInsType")->currentText()),
                refill);

    int turn = 0;
    const double load = medianMs(51, [&] {
        builder.analyseStatement(QStringLiteral("MoveL p%1,v1000,z50,tool0").arg(turn++ % 100));
    });
    std::printf("analyseStatement, MoveL: %.3f ms (goal < 1)\n", load);
    return 0;
}
