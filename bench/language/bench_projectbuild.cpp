// Project build speed: a full build of a large project (10 000 points, 2 000 variables, 200
// tools and 200 work objects, 20 tasks of 5 000 program lines) and the incremental builds
// that follow one changed point and one saved program module. Then the rebuild of one kind
// with many records (100 000 IO signals, as after an import, points and variables): the
// longest hold of the thread while precompile() runs beside its total time, with as floor
// the same writer run at once on the thread (which holds it for all of its time). Prints
// figures (min and median over the repeats); asserts nothing. Goal: no hold over 50 ms.
//
//     bench_projectbuild [--records N] [--repeats R]

#include "../benchfigures.h"
#include "../benchoption.h"

#include "language/kngrammar.h"
#include "language/projectbuilder.h"

#include <core/moduleobject.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Points = 10000;
constexpr int Variables = 2000;
constexpr int Tools = 200;
constexpr int Wobjs = 200;
constexpr int Tasks = 20;
// Two modules per task share the task's 5000 lines, 2500 each.
constexpr int ModulesPerTask = 2;
constexpr int LinesPerTask = 5000;

using doral::ModuleObject;

// Writes a pose under path: x as given, y as -x/2, z fixed at 300.25 and the quaternion (1, 0, 0,
// 0); x = 4 gives y = -2.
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

// Appends a record to the kind's list under the key "#n", n being the count before the insert, so
// records are numbered #0, #1 and so on in insertion order; the list must exist already, which
// fillProject sees to by writing every kind's "._list" first.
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
    // Every kind starts unbuilt with an empty list, so addRecord finds a list to fill and the
    // first build composes all of them.
    for (const char *kind : {"task", "var", "point", "io", "user_frame", "tool", "wobj"}) {
        const QString name = QString::fromLatin1(kind);
        project->set(nullptr, name + QStringLiteral(".built"), false, false);
        project->set(nullptr, name + QStringLiteral("._list"), QVariantList(), false);
    }
    for (int i = 0; i < Points; ++i) {
        ModuleObject *point = addRecord(project, QStringLiteral("point"),
                                        QStringLiteral("p%1").arg(i));
        // Every fourth point (i % 4 == 0) is a joint point, the rest are cartesian.
        point->set(nullptr, QStringLiteral("property"),
                   i % 4 ? QStringLiteral("cart") : QStringLiteral("joint"), false);
        fillFrame(point, QStringLiteral("cartesian.pose.frame"), i * 0.5);
        point->set(nullptr, QStringLiteral("cartesian.pose.elb"), 12.5, false);
        // Seven joint values per point, i + j * 0.1: point 3 gets 3.0, 3.1 up to 3.6.
        for (int j = 0; j < 7; ++j)
            point->set(nullptr, QStringLiteral("joint.inner_pos.#%1").arg(j), i + j * 0.1, false);
    }
    for (int i = 0; i < Variables; ++i) {
        ModuleObject *var = addRecord(project, QStringLiteral("var"),
                                      QStringLiteral("n%1").arg(i));
        // Odd variables are doubles of 1.5, even ones speeds with a speed literal, so both kinds
        // of value are written.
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
            // Each module gets 2500 MoveL lines naming p0 to p2499.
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
    // The best time starts from the first run, so a run slower than 0 ms is never lost to the
    // starting value.
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        // stale() runs before the timer starts, so marking kinds or writing a module file is not
        // counted in the build's time.
        stale();
        // The builder factory is called each run: makeBuilder yields a new builder every time, the
        // same factory hands back one builder that keeps what it composed.
        ProjectBuilder *b = builder();
        QElapsedTimer timer;
        timer.start();
        b->precompile(false);
        const double ms = timer.nsecsElapsed() / 1e6;
        best = run == 0 ? ms : qMin(best, ms);
    }
    return best;
}

// The longest gap between two turns of the event loop while the watch runs.
class HoldWatch : public QObject
{
public:
    // A 1 ms precise timer records at each timeout the time since the one before; a gap much over
    // 1 ms means the event loop did not turn for that long.
    HoldWatch()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
            m_clock.restart();
        });
    }
    void start()
    {
        // Resets the longest gap and restarts the clock, so each watch measures only its own run.
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    double stop()
    {
        // The gap from the last timeout up to the stop counts too, so a hold that lasts until the
        // end of the run is not missed.
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// count records of kind made from one that fill gives its fields.
void fillKind(ModuleObject *project, const QString &kind, int count,
              const std::function<void(ModuleObject *, int)> &fill)
{
    // The kind is marked unbuilt and its list emptied before filling, so the rebuild composes
    // every record.
    project->set(nullptr, kind + QStringLiteral(".built"), false, false);
    project->set(nullptr, kind + QStringLiteral("._list"), QVariantList(), false);
    ModuleObject *list = project->rmobj(kind + QStringLiteral("._list"));
    // One model record is filled once and copied into each new record, then name and fill with the
    // record's own index overwrite the fields that differ by index.
    ModuleObject model;
    fill(&model, 0);
    for (int i = 0; i < count; ++i) {
        auto *record = new ModuleObject;
        record->copyFrom(nullptr, &model);
        record->set(nullptr, QStringLiteral("name"), kind + QString::number(i), false);
        fill(record, i);
        list->insert(nullptr, record);
    }
}

void largeRebuilds(QTextStream &out, const KNGrammar &grammar, const QString &folder,
                   int records, int repeats)
{
    // A row pairs a kind with the builder member that writes only that kind and with the fill that
    // gives its records their fields.
    struct Row
    {
        const char *kind;
        bool (ProjectBuilder::*writer)();
        std::function<void(ModuleObject *, int)> fill;
    };
    const Row rows[] = {
        {"io", &ProjectBuilder::buildIO,
         [](ModuleObject *r, int i) {
             r->set(nullptr, QStringLiteral("type"), 2, false);
             r->set(nullptr, QStringLiteral("board"), 0, false);
             r->set(nullptr, QStringLiteral("start"), i, false);
             r->set(nullptr, QStringLiteral("end"), i, false);
             r->set(nullptr, QStringLiteral("description"), QString(), false);
         }},
        {"point", &ProjectBuilder::buildPoints,
         [](ModuleObject *r, int i) {
             r->set(nullptr, QStringLiteral("property"), QStringLiteral("cart"), false);
             fillFrame(r, QStringLiteral("cartesian.pose.frame"), i * 0.5);
         }},
        {"var", &ProjectBuilder::buildVars,
         [](ModuleObject *r, int i) {
             r->set(nullptr, QStringLiteral("type"), QStringLiteral("double"), false);
             r->set(nullptr, QStringLiteral("value.[0][0][0]"), QString::number(i * 0.5),
                    false);
         }},
    };
    out << "\nrebuild of " << records << " records of one kind, " << repeats
        << " repeats (min / median):\n";
    for (const Row &row : rows) {
        const QString kind = QString::fromLatin1(row.kind);
        ModuleObject project(QStringLiteral("project"));
        ModuleObject body(QStringLiteral("body"));
        project.set(nullptr, QStringLiteral("cur_project"), QStringLiteral("BENCH/large"), false);
        // Every kind is marked built first; fillKind then marks only this row's kind unbuilt, so
        // only it is stale.
        for (int k = 0; k < ProjectBuilder::KindCount; ++k)
            project.set(nullptr,
                        ProjectBuilder::kindName(ProjectBuilder::Kind(k))
                            + QStringLiteral(".built"),
                        true, false);
        fillKind(&project, kind, records, row.fill);
        // If the list did not get all the records, the function returns at once and the rows after
        // this one are not measured either.
        if (project.rmobj(kind + QStringLiteral("._list"))->cmobjCount() != records)
            return;
        // Each call makes a new builder over the same project and body; the path rule puts
        // ("x.mod", "task1") at folder/BENCH/large/task1/x.mod and an empty sub at
        // folder/BENCH/large/x.mod.
        const auto make = [&] {
            auto builder = std::make_unique<ProjectBuilder>(&grammar);
            builder->setProjectNode(&project);
            builder->setBodyNode(&body);
            builder->setPathRule([folder](const QString &file, const QString &sub) {
                return folder + QStringLiteral("/BENCH/large/")
                       + (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + file;
            });
            return builder;
        };
        std::vector<double> holds, totals, floors;
        HoldWatch watch;
        for (int run = 0; run < repeats; ++run) {
            // Fresh builders: every record is composed, as after an import.
            project.set(nullptr, kind + QStringLiteral(".built"), false, false);
            auto builder = make();
            QElapsedTimer timer;
            watch.start();
            timer.start();
            // The watch's timer fires only when the event loop turns during precompile(), so work
            // that never returns to the loop shows as one long hold.
            builder->precompile(false);
            totals.push_back(timer.nsecsElapsed() / 1e6);
            holds.push_back(watch.stop());

            project.set(nullptr, kind + QStringLiteral(".built"), false, false);
            auto floorBuilder = make();
            timer.start();
            ((*floorBuilder).*row.writer)();
            floors.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Figures takes its element type from the vector, so the three results are
        // Figures<double>.
        const Figures h = figures(holds);
        const Figures t = figures(totals);
        const Figures f = figures(floors);
        // The ratios are printed as 0 when the floor median is 0, so no division by zero happens.
        out << kind << ": longest hold " << h.min << " / " << h.median << " ms (goal <= 50)"
            << ", rebuild until written " << t.min << " / " << t.median << " ms"
            << "; floor, the writer at once on the thread (one hold) " << f.min << " / "
            << f.median << " ms; hold/floor " << (f.median > 0 ? h.median / f.median : 0)
            << ", total/floor " << (f.median > 0 ? t.median / f.median : 0) << "\n";
        // Flushed after each kind, so a row shows before the next, longer rebuild starts.
        out.flush();
    }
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
        // Each builder is a child of the application object, so builders made for the full-build
        // runs stay alive until the program ends.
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
    // Returns the one builder made above, so the incremental runs reuse what it has composed.
    const auto same = [builder] { return builder; };

    QElapsedTimer timer;
    timer.start();
    // The project folder comes from the builder's own path rule, so the module files land where
    // the builder will look for them.
    fillProject(&project, builder->workspacePath(QString()));
    out << "project of " << Points << " points, " << Variables << " variables, " << Tools
        << " tools, " << Wobjs << " work objects, " << Tasks << " tasks x " << LinesPerTask
        << " lines made in " << timer.elapsed() << " ms\n";

    // Returns a closure that marks the given kinds unbuilt each time it runs.
    const auto markStale = [&project](const QStringList &kinds) {
        return [&project, kinds] {
            for (const QString &kind : kinds)
                project.set(nullptr, kind + QStringLiteral(".built"), false);
        };
    };
    int change = 0;
    // Each call gives point #5000 a new x (1, 2, 3 and so on), so every run sees a real change,
    // and marks the points unbuilt.
    const auto changePoint = [&project, &change] {
        project.set(nullptr, QStringLiteral("point._list.#5000.cartesian.pose.frame.pos.x"),
                    ++change * 1.0);
        project.set(nullptr, QStringLiteral("point.built"), false);
    };
    const auto all = markStale({"task", "var", "point", "io", "user_frame", "tool", "wobj"});
    // Full builds use makeBuilder, so each of the five runs starts from a builder that has
    // composed nothing.
    const double full = fastest(makeBuilder, all);
    // This round's time is discarded; it leaves the reused builder with every record composed
    // once, so the timings that follow are incremental.
    fastest(same, all); // the builder that follows has composed every record once
    const double point = fastest(same, changePoint);
    // Each run appends one line to task3's mod1 and reports the module to the builder, so the file
    // grows by a line per run.
    const auto saveModule = [builder] {
        QFile file(builder->workspacePath(QStringLiteral("mod1.mod"), QStringLiteral("task3")));
        if (file.open(QIODevice::Append))
            file.write("    WaitTime 1;\n");
        builder->moduleChanged(QStringLiteral("task3"), QStringLiteral("mod1"));
    };
    const double task = fastest(same, saveModule);
    const double tasks = fastest(same, markStale({"task"}));
    // Nothing is marked stale, so this measures a build with nothing to redo.
    const double none = fastest(same, [] {});
    out << "fastest of 5 runs in " << QDir::tempPath() << "\n";
    out << "full build:                     " << full << " ms\n";
    // Shares of the full build, as in 30 ms of 600 ms printing 5 %.
    out << "after one changed point:        " << point << " ms (" << qRound(100 * point / full)
        << " % of the full build)\n";
    out << "after one saved program module: " << task << " ms (" << qRound(100 * task / full)
        << " %)\n";
    out << "after a change of the tasks:    " << tasks << " ms (" << qRound(100 * tasks / full)
        << " %)\n";
    out << "nothing stale:                  " << none << " ms\n";
    out.flush();

    const QStringList args = app.arguments();
    // The large rebuilds default to 100000 records and 3 repeats unless --records or --repeats is
    // given.
    largeRebuilds(out, grammar, dir.path(), benchOption(args, QStringLiteral("--records"), 100000),
                  benchOption(args, QStringLiteral("--repeats"), 3));
    return 0;
}
