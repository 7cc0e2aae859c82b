// The IO signal list at 1 000 and 10 000 signals: loading the record file into the page (the
// table follows the list row by row) and the one row resize that follows on the next turn of
// the event loop. Prints the times; asserts nothing. 10 000 should stay under one second.

#include "benchworkspace.h"

#include "project/ioguidepage.h"
#include "project/projectrecords.h"

#include "language/recordfiles.h"

#include <core/doral.h>
#include <core/moduleobject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableWidget>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QJsonArray signalRecords(int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        records.append(QJsonObject{{"id", i},
                                   {"name", QStringLiteral("signal%1").arg(i)},
                                   {"description", QStringLiteral("bench")},
                                   {"type", 1 + i % 6},
                                   {"board", i % 4},
                                   {"start", i % 64},
                                   {"end", i % 64}});
    }
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchWorkspace workspace;
    plova::IoGuidePage page(nullptr, workspace.project());
    page.runToState(senk::BModule::Idle);
    doral::ModuleObject *list = plova::ProjectRecords::list(QStringLiteral("io"));

    for (int count : {1000, 10000}) {
        list->importFromJson(nullptr, signalRecords(count));
        plova::ProjectRecords::save(nullptr, QStringLiteral("io"));
        list->clear(nullptr, true, false);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        page.loadNow();
        const double load = timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        const double total = timer.nsecsElapsed() / 1e6;
        out() << QStringLiteral("%1 signals: load into the page %2 ms, with the row resize %3 ms "
                                "(%4 rows)")
                     .arg(count)
                     .arg(load, 0, 'f', 1)
                     .arg(total, 0, 'f', 1)
                     .arg(page.table()->rowCount())
              << Qt::endl;
    }
    return 0;
}
