// The variable list at 1 000 and 10 000 variables (every 20th an array of 50 elements), shown
// offscreen: loading "var.xml" into the page (read and rows), the deferred row fitting and
// choosers, a narrowing and a widening name keystroke, a chooser change on the last row,
// removal of row 0, and a type change in the step for a new variable with "int0".."int<n-1>"
// taken. Prints the times; asserts nothing. Goals at 10 000: load under 2 s, a keystroke,
// the type change and the removal under 100 ms, a chooser change under 2 ms at any size.

#include "benchworkspace.h"

#include "project/projectrecords.h"
#include "project/varguidepage.h"

#include <core/doral.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int ArrayEvery = 20;
constexpr int ArraySize = 50;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QJsonArray varRecords(int count)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        // The last one is an array too: its chooser is the one changed.
        const bool array = i % ArrayEvery == 0 || i == count - 1;
        QJsonObject values;
        for (int e = 1; e <= (array ? ArraySize : 1); ++e)
            values.insert(array ? QStringLiteral("[%1][0][0]").arg(e) : "[0][0][0]",
                          QString::number(e));
        records.append(QJsonObject{{"id", i},
                                   {"name", QStringLiteral("int%1").arg(i)},
                                   {"description", QStringLiteral("bench %1").arg(i)},
                                   {"type", "int"},
                                   {"d", QJsonArray{array ? ArraySize : 0, 0, 0}},
                                   {"value", values}});
    }
    return records;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

// The time of one call, with what it left for the event loop.
template <typename Action>
double timed(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return msSince(timer);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
    BenchWorkspace workspace;
    workspace.project()->runToState(senk::BModule::Idle);
    plova::VarGuidePage *page = nullptr;
    for (senk::BModule *module : workspace.project()->submodules()) {
        if (auto *found = qobject_cast<plova::VarGuidePage *>(module))
            page = found;
    }
    if (!page)
        return 1;
    QWidget *w = page->wgt();
    w->resize(1000, 600);
    w->show();
    QTableWidget *table = page->table();
    auto *nameFilter = w->findChild<QLineEdit *>(QStringLiteral("edtNameFilter"));
    doral::ModuleObject *list = plova::ProjectRecords::list(QStringLiteral("var"));

    for (int count : {1000, 10000}) {
        nameFilter->clear();
        list->importFromJson(nullptr, varRecords(count));
        plova::ProjectRecords::save(nullptr, QStringLiteral("var"));
        list->clear(nullptr, true, false);
        // The file just written is what the load reads: no save of the emptied list.
        page->stopAutoSave();
        QCoreApplication::processEvents();

        // A large file loads in the background: the load ends when the page says so. Meanwhile
        // the longest time between two turns of the event loop is how long the load held the
        // GUI thread at once.
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer gap;
        gap.start();
        double longestHold = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestHold = qMax(longestHold, msSince(gap));
            gap.restart();
        });
        ticker.start();
        page->loadNow();
        while (page->isLoadingRecords())
            QCoreApplication::processEvents();
        longestHold = qMax(longestHold, msSince(gap));
        ticker.stop();
        const double load = msSince(timer);
        QCoreApplication::processEvents();
        const double settled = msSince(timer);
        // The file alone, into a node nobody watches: what the rows add is the difference.
        timer.restart();
        {
            doral::ModuleObject scratch(QStringLiteral("_list"));
            doral::ModuleManager::readFromXmlFile(nullptr, &scratch,
                                                  plova::ProjectRecords::filePath("var"));
        }
        const double read = msSince(timer);
        out() << QStringLiteral("%1 variables: reading var.xml alone %2 ms; load into the page "
                                "(read and rows) %3 ms, with row fitting and choosers %4 ms "
                                "(%5 rows); longest hold of the GUI thread during the load "
                                "%6 ms")
                     .arg(count)
                     .arg(ms(read), ms(load), ms(settled))
                     .arg(table->rowCount())
                     .arg(ms(longestHold))
              << Qt::endl;

        nameFilter->setText(QStringLiteral("int"));
        QCoreApplication::processEvents();
        const double narrow = timed([&] { nameFilter->setText(QStringLiteral("int1")); });
        const double widen = timed([&] { nameFilter->setText(QStringLiteral("int")); });
        out() << QStringLiteral("  name keystroke: narrowing %1 ms, widening %2 ms")
                     .arg(ms(narrow), ms(widen))
              << Qt::endl;

        table->scrollToBottom();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QComboBox *last = page->chooser(table->rowCount() - 1);
        double slowest = 0;
        double total = 0;
        for (int i = 1; i <= 20; ++i) {
            const double one = timed([&] { last->setCurrentIndex(i % last->count()); });
            slowest = qMax(slowest, one);
            total += one;
        }
        out() << QStringLiteral("  chooser change on the last row: %1 ms on average, %2 ms at "
                                "most")
                     .arg(ms(total / 20), ms(slowest))
              << Qt::endl;

        page->changeState(QStringLiteral("add"));
        auto *types = page->currentWizard()->findChild<QComboBox *>(QStringLiteral("cmbVarType"));
        types->setCurrentText(QStringLiteral("double"));
        const double typeChange =
            timed([&] { types->setCurrentText(QStringLiteral("int")); });
        out() << QStringLiteral("  step type change to int (int0..int%1 taken): %2 ms")
                     .arg(count - 1)
                     .arg(ms(typeChange))
              << Qt::endl;
        page->changeState(QStringLiteral("idle"));
        QCoreApplication::processEvents();

        table->selectRow(0);
        const double removal = timed([&] { page->doRemove(); });
        out() << QStringLiteral("  removal of row 0: %1 ms").arg(ms(removal)) << Qt::endl;
    }
    w->hide();
    workspace.project()->runToState(senk::BModule::Detached);
    return 0;
}
