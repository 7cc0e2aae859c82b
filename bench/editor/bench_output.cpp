// The output panel with its views full: 10 000 print lines arriving in bursts of 200 (each
// burst written in one flush), then 10 000 program alarm reports on the console. Prints the
// time per flush and per alarm report at the start and at the end; asserts nothing. A flush
// should stay under 10 ms, and an alarm report should cost the same at the end as at the
// start (the console keeps its newest lines only).

#include "editor/outputwidget.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    mestra::SettingManager::setFile(QDir(dir.path()).filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ControllerManager::instance()->loadSchema();

    OutputWidget output;
    output.resize(800, 500);
    output.show();
    QApplication::processEvents();

    constexpr int Lines = 10000;
    constexpr int Burst = 200;
    double first = 0, last = 0, worst = 0, total = 0;
    int flushes = 0;
    for (int done = 0; done < Lines; done += Burst) {
        for (int i = 0; i < Burst; ++i)
            output.appendItem(QStringLiteral("task0: print line %1 of the bench").arg(done + i));
        QElapsedTimer timer;
        timer.start();
        output.printCache();
        const double ms = timer.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        if (flushes == 0)
            first = ms;
        last = ms;
        worst = qMax(worst, ms);
        total += ms;
        ++flushes;
    }
    out() << "print: " << Lines << " lines in " << flushes << " flushes of " << Burst
          << ", first " << first << " ms, last " << last << " ms, mean " << total / flushes
          << " ms, worst " << worst << " ms per flush\n";

    doral::ModuleObject *alarm = mestra::ControllerManager::instance()->notifyMobj(
        QStringLiteral("project.kn_program.alarm"));
    alarm->importFromJson(nullptr,
                          QJsonObject{{QStringLiteral("kn_alarm"),
                                       QJsonArray{QJsonObject{{QStringLiteral("error"),
                                                               QJsonArray{QStringLiteral("E1001"),
                                                                          QStringLiteral("task0 main 12")}}}}}});
    constexpr int Alarms = 10000;
    constexpr int Sample = 500;
    QElapsedTimer timer;
    double head = 0, tail = 0;
    for (int i = 0; i < Alarms; ++i) {
        if (i == 0 || i == Alarms - Sample)
            timer.start();
        output.appendKnAlarm();
        if (i == Sample - 1)
            head = timer.nsecsElapsed() / 1e6 / Sample;
        if (i == Alarms - 1)
            tail = timer.nsecsElapsed() / 1e6 / Sample;
    }
    out() << "alarm: " << Alarms << " reports, first " << Sample << " " << head
          << " ms each, last " << Sample << " " << tail << " ms each, console "
          << output.consoleView()->document()->blockCount() << " lines\n";
    out().flush();
    return 0;
}
