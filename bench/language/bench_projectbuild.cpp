// Project build speed: a full build of a large project (10 000 points, 2 000 variables, 200
// tools and 200 work objects, 20 tasks of 5 000 program lines) and the incremental builds
// that follow one changed point and one saved program module. Prints figures; asserts
// nothing.

#include "language/kngrammar.h"
#include "language/projectbuilder.h"

#include <core/moduleobject.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace {

constexpr int Points = 10000;
constexpr int Variables = 2000;
constexpr int Tools = 200;
constexpr int Wobjs = 200;
constexpr int Tasks = 20;
constexpr int ModulesPerTask = 2;
constexpr int LinesPerTask = 5000;

using doral::ModuleObject;

void fillFrame(ModuleObject *record, const QString &path, double x)
{
    record->set(nullptr, path + QStringLiteral(".pos.x"), x, false);
    record->set(nullptr, path + QStringLiteral(".pos.y"), -x / 2, false);
    record->set(nullptr, path + QStringLiteral(".pos.z"), 300.25, false);
    record->set(nullptr, path + QStringLiteral(".ori.quaternion.q1"), 1.0, false);
    record->set(nullptr, path + QStringLiteral(".ori.quaternion.q2"), 0.0, false);
    record->set(nullptr, path + QStringLiteral(".ori.quaternion.q3"), 0.0, false);
    record->set(nullptr, path + QStringLiteral(".ori.quaternion.q4"), 0.0, false);
}

ModuleObject *addRecord(ModuleObject *project, const QString &kind, const QString &name)
{
    ModuleObject *list = project->rmobj(kind + QStringLiteral("._list"));
    const QString element = QStringLiteral("#%1").arg(list->cmobjCount());
    list->insert(nullptr, element);
    ModuleObject *record = list->cmobj(element);
    record->set(nullptr, QStringLiteral("name"), name, false);
    return record;
}

void fillProject(ModuleObject *project, const QString &projectFolder)
{
    for (const char *kind : {"task", "var", "point", "io", "user_frame", "tool", "wobj"}) {
        const QString name = QString::fromLatin1(kind);
        project->set(nullptr, name + QStringLiteral(".built"), false, false);
        project->set(nullptr, name + QStringLiteral("._list"), QVariantList(), false);
    }
    for (int i = 0; i < Points; ++i) {
        ModuleObject *point = addRecord(project, QStringLiteral("point"),
                                        QStringLiteral("p%1").arg(i));
        point->set(nullptr, QStringLiteral("property"),
                   i % 4 ? QStringLiteral("cart") : QStringLiteral("joint"), false);
        fillFrame(point, QStringLiteral("cartesian.pose.frame"), i * 0.5);
        point->set(nullptr, QStringLiteral("cartesian.pose.elb"), 12.5, false);
        for (int j = 0; j < 7; ++j)
            point->set(nullptr, QStringLiteral("joint.inner_pos.#%1").arg(j), i + j * 0.1, false);
    }
    for (int i = 0; i < Variables; ++i) {
        ModuleObject *var = addRecord(project, QStringLiteral("var"),
                                      QStringLiteral("n%1").arg(i));
        var->set(nullptr, QStringLiteral("type"),
                 i % 2 ? QStringLiteral("double") : QStringLiteral("speed"), false);
        var->set(nullptr, QStringLiteral("value.[0][0][0]"),
                 i % 2 ? QStringLiteral("1.5") : QStringLiteral("v:{10,100,200,0,0}"), false);
    }
    for (int i = 0; i < Tools; ++i) {
        ModuleObject *tool = addRecord(project, QStringLiteral("tool"),
                                       QStringLiteral("t%1").arg(i));
        tool->set(nullptr, QStringLiteral("robhold"), true, false);
        fillFrame(tool, QStringLiteral("frame"), i);
        fillFrame(tool, QStringLiteral("load.pose"), i);
        tool->set(nullptr, QStringLiteral("load.mass"), 1.25, false);
    }
    for (int i = 0; i < Wobjs; ++i) {
        ModuleObject *wobj = addRecord(project, QStringLiteral("wobj"),
                                       QStringLiteral("w%1").arg(i));
        wobj->set(nullptr, QStringLiteral("robhold"), false, false);
        wobj->set(nullptr, QStringLiteral("movable"), true, false);
        wobj->set(nullptr, QStringLiteral("related_frame"), QStringLiteral("-"), false);
        fillFrame(wobj, QStringLiteral("frame"), i);
    }
    for (int i = 0; i < Tasks; ++i) {
        const QString name = QStringLiteral("task%1").arg(i);
        ModuleObject *task = addRecord(project, QStringLiteral("task"), name);
        task->set(nullptr, QStringLiteral("type"), QStringLiteral("normal"), false);
        task->set(nullptr, QStringLiteral("auto_start"), true, false);
        task->set(nullptr, QStringLiteral("priority"), 0, false);
        QDir().mkpath(projectFolder + name);
        for (int m = 0; m < ModulesPerTask; ++m) {
            const QString module = QStringLiteral("mod%1").arg(m);
            task->set(nullptr, QStringLiteral("files.#%1.name").arg(m), module, false);
            QFile file(projectFolder + name + QLatin1Char('/') + module + QStringLiteral(".mod"));
            file.open(QIODevice::WriteOnly);
            for (int line = 0; line < LinesPerTask / ModulesPerTask; ++line)
                file.write(QStringLiteral("    MoveL p%1,v100,z10,t1;\n").arg(line).toUtf8());
        }
    }
}

// The fastest of a few runs (the machine is shared), each after stale() marked the kinds.
// A full build runs on a fresh builder, which has composed nothing yet.
double fastest(const std::function<ProjectBuilder *()> &builder,
               const std::function<void()> &stale)
{
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        stale();
        ProjectBuilder *b = builder();
        QElapsedTimer timer;
        timer.start();
        b->precompile(false);
        const double ms = timer.nsecsElapsed() / 1e6;
        best = run == 0 ? ms : qMin(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const KNGrammar grammar;
    ModuleObject project(QStringLiteral("project"));
    ModuleObject body(QStringLiteral("body"));
    project.set(nullptr, QStringLiteral("cur_project"), QStringLiteral("BENCH/big"), false);

    const auto makeBuilder = [&] {
        auto *builder = new ProjectBuilder(&grammar, &app);
        builder->setProjectNode(&project);
        builder->setBodyNode(&body);
        builder->setPathRule([&dir](const QString &file, const QString &folder) {
            return dir.filePath(QStringLiteral("BENCH/big/")
                                + (folder.isEmpty() ? QString() : folder + QLatin1Char('/'))
                                + file);
        });
        return builder;
    };
    ProjectBuilder *builder = makeBuilder();
    const auto same = [builder] { return builder; };

    QElapsedTimer timer;
    timer.start();
    fillProject(&project, builder->workspacePath(QString()));
    out << "project of " << Points << " points, " << Variables << " variables, " << Tools
        << " tools, " << Wobjs << " work objects, " << Tasks << " tasks x " << LinesPerTask
        << " lines made in " << timer.elapsed() << " ms\n";

    const auto markStale = [&project](const QStringList &kinds) {
        return [&project, kinds] {
            for (const QString &kind : kinds)
                project.set(nullptr, kind + QStringLiteral(".built"), false);
        };
    };
    int change = 0;
    const auto changePoint = [&project, &change] {
        project.set(nullptr, QStringLiteral("point._list.#5000.cartesian.pose.frame.pos.x"),
                    ++change * 1.0);
        project.set(nullptr, QStringLiteral("point.built"), false);
    };
    const auto all = markStale({"task", "var", "point", "io", "user_frame", "tool", "wobj"});
    const double full = fastest(makeBuilder, all);
    fastest(same, all); // the builder that follows has composed every record once
    const double point = fastest(same, changePoint);
    const auto saveModule = [builder] {
        QFile file(builder->workspacePath(QStringLiteral("mod1.mod"), QStringLiteral("task3")));
        if (file.open(QIODevice::Append))
            file.write("    WaitTime 1;\n");
        builder->moduleChanged(QStringLiteral("task3"), QStringLiteral("mod1"));
    };
    const double task = fastest(same, saveModule);
    const double tasks = fastest(same, markStale({"task"}));
    const double none = fastest(same, [] {});
    out << "fastest of 5 runs in " << QDir::tempPath() << "\n";
    out << "full build:                     " << full << " ms\n";
    out << "after one changed point:        " << point << " ms (" << qRound(100 * point / full)
        << " % of the full build)\n";
    out << "after one saved program module: " << task << " ms (" << qRound(100 * task / full)
        << " %)\n";
    out << "after a change of the tasks:    " << tasks << " ms (" << qRound(100 * tasks / full)
        << " %)\n";
    out << "nothing stale:                  " << none << " ms\n";
    return 0;
}
