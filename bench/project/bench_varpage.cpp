// The variable list at 1 000 and 10 000 variables (every 20th an array of 50 elements), shown
// offscreen: loading "var.xml" into the page (read and rows), until every row in view is
// fitted and has its chooser, a narrowing and a widening name keystroke, chooser changes on
// the last row, removal of row 0, and a type change in the step for a new variable with
// "int0".."int<n-1>" taken. Prints the minimum and median of each over the repeats (and the
// slowest chooser change); asserts nothing.
//
// The longest hold of the GUI thread is printed for the first load (an empty list) and for
// each reload apart (the list of the same records replaced), since only a reload has every
// row and record to take away first.
//
// Floors from the same run: for the load, reading the same "var.xml" into a node that no page
// watches (what the rows add is the difference); for a chooser change at 10 000 variables, the
// same change at 1 000 (it should not grow with the rows). Goals at 10 000: the load with the
// rows in view fitted and their choosers under 1 s, a keystroke, the type change and the
// removal under 100 ms, a chooser change under 2 ms, no hold of the GUI thread over 50 ms in
// a load or a reload.
//
//   bench_varpage [--repeats R] [--counts 1000,10000]

#include "../benchfigures.h"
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
#include <QEventLoop>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int ArrayEvery = 20;
constexpr int ArraySize = 50;
constexpr int ChooserChanges = 50;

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

// Processor time of the calling thread: a turn's share of it is what the turn's hold would
// be on a machine with a core to spare, whatever else the machine runs.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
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

// Samples of each figure over the repeats, printed in the order first measured.
class FigureTable
{
public:
    void add(const QString &what, double ms)
    {
        if (!m_samples.count(what))
            m_order.push_back(what);
        m_samples[what].push_back(ms);
    }
    double median(const QString &what) const { return figures(m_samples.at(what)).median; }
    void print(const std::map<QString, QString> &floors) const
    {
        for (const QString &what : m_order) {
            const Figures<double> f = figures(m_samples.at(what));
            out() << QStringLiteral("%1: min %2 ms, median %3 ms, max %4 ms")
                         .arg(what, -62)
                         .arg(ms(f.min), ms(f.median), ms(f.max));
            const auto floor = floors.find(what);
            if (floor != floors.end() && m_samples.count(floor->second)) {
                out() << QStringLiteral("; floor (%1) median %2 ms, ratio %3")
                             .arg(floor->second.trimmed(), ms(median(floor->second)))
                             .arg(median(what) / median(floor->second), 0, 'f', 2);
            }
            out() << Qt::endl;
        }
    }

private:
    std::map<QString, std::vector<double>> m_samples;
    std::vector<QString> m_order;
};

// Every row in view has been fitted and has its chooser.
bool rowsInViewSettled(plova::VarGuidePage *page)
{
    QTableWidget *table = page->table();
    const int first = table->rowAt(0);
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = table->rowCount() - 1;
    if (first < 0)
        return table->rowCount() == 0;
    for (int row = first; row <= last; ++row) {
        if (!table->isRowHidden(row)
            && !table->cellWidget(row, plova::VarGuidePage::DimensionColumn))
            return false;
    }
    return true;
}

QList<int> option(const QStringList &arguments, const QString &name, const QList<int> &fallback)
{
    const int at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    QList<int> values;
    for (const QString &part : arguments.at(at + 1).split(QLatin1Char(',')))
        values.append(part.toInt());
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats =
        qMax(1, option(app.arguments(), QStringLiteral("--repeats"), {3}).value(0));
    const QList<int> counts = option(app.arguments(), QStringLiteral("--counts"), {1000, 10000});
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
    QTableWidget *table = page->table();
    auto *nameFilter = w->findChild<QLineEdit *>(QStringLiteral("edtNameFilter"));
    doral::ModuleObject *list = plova::ProjectRecords::list(QStringLiteral("var"));

    FigureTable figures;
    std::map<QString, QString> floors;
    QString previousChooser;
    out() << "repeats: " << repeats << Qt::endl;
    for (int count : counts) {
        // The file is written once per size, with the page hidden: an import into a shown
        // page is not what is measured here.
        w->hide();
        nameFilter->clear();
        list->clear(nullptr, true, false);
        list->importFromJson(nullptr, varRecords(count));
        plova::ProjectRecords::save(nullptr, QStringLiteral("var"));
        list->clear(nullptr, true, false);
        page->stopAutoSave();
        w->show();
        QCoreApplication::processEvents();

        const QString prefix = QStringLiteral("%1 variables: ").arg(count);
        const QString read = prefix + QStringLiteral("  floor: var.xml into an unwatched node");
        const QString load = prefix + QStringLiteral("load into the page (read and rows)");
        const QString settled = prefix + QStringLiteral("load, rows in view fitted, choosers");
        // The first load finds the list empty; a reload replaces every record first.
        const QString firstHold = prefix + QStringLiteral("longest GUI-thread hold, first load");
        const QString reloadHold = prefix + QStringLiteral("longest GUI-thread hold, a reload");
        const QString firstCpu = prefix + QStringLiteral("  the same in processor time, first");
        const QString reloadCpu = prefix + QStringLiteral("  the same in processor time, reload");
        const QString chooser = prefix + QStringLiteral("chooser change on the last row");
        floors[load] = read;
        floors[settled] = read;
        if (!previousChooser.isEmpty())
            floors[chooser] = previousChooser;
        previousChooser = chooser;
        for (int repeat = 0; repeat < repeats; ++repeat) {
            QElapsedTimer timer;
            timer.start();
            {
                doral::ModuleObject scratch(QStringLiteral("_list"));
                doral::ModuleManager::readFromXmlFile(nullptr, &scratch,
                                                      plova::ProjectRecords::filePath("var"));
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            figures.add(read, msSince(timer));

            // The file just written is what the load reads: no save of a changed list.
            page->stopAutoSave();
            nameFilter->clear();
            table->scrollToTop();
            QCoreApplication::processEvents();
            // A large file loads in the background: the load ends when the page says so.
            // Meanwhile the longest time between two turns of the event loop is how long the
            // load held the GUI thread at once.
            timer.restart();
            QElapsedTimer gap;
            gap.start();
            double longestHold = 0;
            double cpuAtTurn = threadCpuMs();
            double longestCpu = 0;
            QTimer ticker;
            ticker.setInterval(0);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                longestHold = qMax(longestHold, msSince(gap));
                gap.restart();
                const double cpu = threadCpuMs();
                longestCpu = qMax(longestCpu, cpu - cpuAtTurn);
                cpuAtTurn = cpu;
            });
            // The load starts in a turn of a running event loop, as the station's does when the
            // project changes: the records it takes away are deleted in the turns after it,
            // and those turns are holds of the load too.
            QEventLoop loop;
            bool started = false;
            QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
                if (started && !page->isLoadingRecords())
                    loop.quit();
            });
            ticker.start();
            QTimer::singleShot(0, page, [&] {
                page->loadNow();
                started = true;
            });
            loop.exec();
            figures.add(load, msSince(timer));
            for (int turn = 0; turn < 100 && !rowsInViewSettled(page); ++turn)
                QCoreApplication::processEvents();
            figures.add(settled, msSince(timer));
            longestHold = qMax(longestHold, msSince(gap));
            longestCpu = qMax(longestCpu, threadCpuMs() - cpuAtTurn);
            ticker.stop();
            figures.add(repeat == 0 ? firstHold : reloadHold, longestHold);
            figures.add(repeat == 0 ? firstCpu : reloadCpu, longestCpu);
            if (repeat > 0) {
                out() << prefix << "reload " << repeat << ": longest hold " << ms(longestHold)
                      << " ms, longest turn in processor time " << ms(longestCpu) << " ms"
                      << Qt::endl;
            }
            if (repeat == 0) {
                out() << prefix << table->rowCount() << " rows, rows in view "
                      << (rowsInViewSettled(page) ? "settled" : "NOT settled")
                      << ", row height " << table->rowHeight(0) << Qt::endl;
            }

            nameFilter->setText(QStringLiteral("int"));
            QCoreApplication::processEvents();
            figures.add(prefix + QStringLiteral("name keystroke narrowing"),
                        timed([&] { nameFilter->setText(QStringLiteral("int1")); }));
            figures.add(prefix + QStringLiteral("name keystroke widening"),
                        timed([&] { nameFilter->setText(QStringLiteral("int")); }));

            table->scrollToBottom();
            for (int turn = 0; turn < 100 && !rowsInViewSettled(page); ++turn)
                QCoreApplication::processEvents();
            // On a slow run (a profiler) the last row may still wait for its chooser.
            QComboBox *last = page->chooser(table->rowCount() - 1);
            for (int i = 1; last && i <= ChooserChanges; ++i)
                figures.add(chooser, timed([&] { last->setCurrentIndex(i % last->count()); }));

            page->changeState(QStringLiteral("add"));
            auto *types =
                page->currentWizard()->findChild<QComboBox *>(QStringLiteral("cmbVarType"));
            types->setCurrentText(QStringLiteral("double"));
            figures.add(prefix + QStringLiteral("step type change to int (all int names taken)"),
                        timed([&] { types->setCurrentText(QStringLiteral("int")); }));
            page->changeState(QStringLiteral("idle"));
            QCoreApplication::processEvents();

            table->selectRow(0);
            figures.add(prefix + QStringLiteral("removal of row 0"),
                        timed([&] { page->doRemove(); }));
        }
    }
    figures.print(floors);
    w->hide();
    workspace.project()->runToState(senk::BModule::Detached);
    return 0;
}
