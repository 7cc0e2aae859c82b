// Station log speed at 1 000 000 rows over 5 controller ids and 3 levels (a year of a busy
// station): the insert rate in batches of 50, with the kept tally and without it (paired in
// turn on one store; goal: with it at most 1.2 times the time), the page reads of the
// station log page (first, middle and last page with no filter, with a level filter and
// with searches; the next page after a middle one; the count, the first page's rows and a
// middle page's rows apart, since a frequent search's count is most of its first page), one
// new entry with the page open, and the floor: the same SELECT of 20 rows by rowid. Page
// turns and new entries are to stay under 20 ms, a search's first page under 50 ms (through
// the full-text index; the size of the index is printed, and the same search as a scan
// beside it). Each figure: min and median of the runs, and its ratio to the floor's median.
// Prints figures; asserts nothing.
//
// bench_logstore [rows] [--pairs 9]   (rows: default 1000000; the file is built once in a
// temporary folder. pairs: runs of 1000 rows with and without the tally)

#include "../benchfigures.h"
#include "../benchoption.h"
#include "benchlogrows.h"

#include "diagnosis/hmilogpage.h"
#include "diagnosis/log.h"
#include "diagnosis/logpagereader.h"
#include "diagnosis/logstore.h"

#include <core/doral.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

using plova::LogCondition;
using plova::LogPageReader;
using plova::LogStore;

namespace {

using Figure = Figures<double>;

// The processor time of the process so far.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The floor's median, for the ratios.
double s_floor = 0;

// Milliseconds of runs of f: min and median.
Figure measure(int runs, const std::function<void()> &f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        f();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return figures(times);
}

// The same for two steps in turn, so that both meet the machine in the same state.
std::pair<Figure, Figure> measureInTurn(int runs, const std::function<void()> &f,
                                        const std::function<void()> &g)
{
    std::vector<double> first, second;
    for (int i = 0; i < runs; ++i) {
        first.push_back(measure(1, f).median);
        second.push_back(measure(1, g).median);
    }
    return {figures(first), figures(second)};
}

double median(int runs, const std::function<void()> &f)
{
    return measure(runs, f).median;
}

double once(const std::function<void()> &f)
{
    QElapsedTimer clock;
    clock.start();
    f();
    return clock.nsecsElapsed() / 1e6;
}

void print(const char *what, double ms)
{
    std::printf("  %-58s %9.3f ms%s\n", what, ms, ms > 20 ? "   (over 20 ms)" : "");
}

void print(const char *what, const Figure &figure, double goal = 20)
{
    std::printf("  %-58s min %9.3f ms, median %9.3f ms, %6.0fx the floor%s\n", what,
                figure.min, figure.median, s_floor > 0 ? figure.median / s_floor : 0.0,
                figure.median > goal ? QByteArray(" (over %1 ms)").replace("%1",
                                                   QByteArray::number(goal)).constData()
                                     : "");
}

// The pages of the full-text index, from SQLite's page statistics (when the library has
// them), else from the page counts of the index's tables.
void printIndexSize(const LogStore &store)
{
    QSqlQuery query = store.exec(QStringLiteral(
        "SELECT sum(pgsize) FROM dbstat WHERE name LIKE 'hmilogfts%'"));
    const QFileInfo file(QStringLiteral("DataBases/hmilog.db"));
    if (query.next() && !query.isNull(0)) {
        std::printf("full-text index \"hmilogfts\": %.1f MB of the file's %.1f MB\n",
                    query.value(0).toDouble() / 1e6, file.size() / 1e6);
    } else {
        std::printf("full-text index: size unknown (no dbstat); the file %.1f MB\n",
                    file.size() / 1e6);
    }
}

// The first rows as the station stores them (a commit every 50), the rest in transactions
// of 100 000 rows, so that building the file does not take the better part of an hour.
void fill(const QString &file, qint64 rows)
{
    LogStore store(file);
    store.open();
    const qint64 batched = qMin<qint64>(rows, 50000);
    QElapsedTimer clock;
    clock.start();
    qint64 i = 0;
    for (; i < batched; ++i) {
        if (store.insert(benchLogRow(i)))
            store.commit();
    }
    store.commit();
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("insert in batches of %d: %lld rows in %.1f s, %.0f rows/s\n",
                LogStore::CommitBatch, static_cast<long long>(batched), seconds,
                batched / seconds);
    clock.restart();
    storeBenchLogRows(&store, i, rows);
    std::printf("the other %lld rows in transactions of 100 000: %.1f s\n",
                static_cast<long long>(rows - batched), clock.nsecsElapsed() / 1e9);
}

// Rows per second at the station's pace (a commit every 50 rows) of one store in turn with
// its tally kept and without (its insert trigger dropped), so that both meet the machine in
// the same state, over a file that already holds some weeks of log; and the ratio of the
// time per row with it to the time without it, pair by pair.
void tallyInsertCost(const QString &file, int pairs)
{
    const int runRows = 1000;
    LogStore store(file);
    store.open();
    storeBenchLogRows(&store, 0, 50000);
    store.tally(); // read, as the pages read it at start: the store raises its copy too
    QSqlQuery query = store.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                "name='hmilogtb_tally_insert'"));
    const QString trigger = query.next() ? query.value(0).toString() : QString();
    qint64 row = 50000;
    // Rows per second, and the processor's microseconds per row (without the waits for the
    // disk's syncs at each commit, which vary most with the machine's load).
    const auto run = [&] {
        QElapsedTimer clock;
        clock.start();
        const double processor = processorSeconds();
        for (int i = 0; i < runRows; ++i) {
            if (store.insert(benchLogRow(row++)))
                store.commit();
        }
        store.commit();
        return std::make_pair(runRows / (clock.nsecsElapsed() / 1e9),
                              (processorSeconds() - processor) * 1e6 / runRows);
    };
    std::vector<double> rates[2], cpu[2], ratios, cpuRatios;
    for (int pair = 0; pair < pairs; ++pair) {
        for (int kept = 1; kept >= 0; --kept) {
            if (!kept)
                store.exec(QStringLiteral("DROP TRIGGER hmilogtb_tally_insert"));
            const auto [perSecond, perRow] = run();
            rates[kept].push_back(perSecond);
            cpu[kept].push_back(perRow);
        }
        store.exec(trigger);
        ratios.push_back(rates[0].back() / rates[1].back());
        cpuRatios.push_back(cpu[1].back() / cpu[0].back());
    }
    std::printf("insert in batches of %d, %d pairs of %d rows in turn:\n", LogStore::CommitBatch,
                pairs, runRows);
    const char *const names[] = {"without (trigger off)", "with the kept tally"};
    for (int kept = 1; kept >= 0; --kept) {
        const Figure rate = figures(rates[kept]), perRow = figures(cpu[kept]);
        std::printf("  %-22s rows/s min %6.0f, median %6.0f; processor %5.1f / %5.1f us a row\n",
                    names[kept], rate.min, rate.median, perRow.min, perRow.median);
    }
    const Figure ratio = figures(ratios), cpuRatio = figures(cpuRatios);
    std::printf("  time with / without    min %5.2f, median %5.2f, max %5.2f%s\n", ratio.min,
                ratio.median, ratio.max, ratio.median > 1.2 ? "   (over 1.2)" : "");
    std::printf("  processor with/without min %5.2f, median %5.2f, max %5.2f\n", cpuRatio.min,
                cpuRatio.median, cpuRatio.max);
}

void storeFigures(const QString &file, int rows)
{
    LogStore store(file);
    const double opening = once([&] { store.open(); });
    const double tally = once([&] { store.tally(); });
    std::printf("open (indexes present): %.1f ms; tally read once (first count): %.1f ms\n",
                opening, tally);

    printIndexSize(store);
    const Figure floor = measure(9, [&] {
        QSqlQuery query = store.exec(
            QStringLiteral("SELECT level,title,date_time,rcid,rowid FROM hmilogtb WHERE "
                           "rowid BETWEEN ? AND ?"),
            {rows / 2, rows / 2 + 19});
        while (query.next()) {
        }
    });
    s_floor = floor.median;
    print("floor: SELECT of 20 rows by rowid", floor);

    struct Case {
        const char *name;
        LogCondition condition;
    };
    LogCondition level;
    level.levels = QStringList{"error"};
    LogCondition search;
    search.search = QStringLiteral("Joint 3");
    LogCondition phrase;
    phrase.search = QStringLiteral("Connection with RC established");
    LogCondition wildcard;
    wildcard.search = QStringLiteral("Joint ? over");
    LogCondition searchAndLevel = search;
    searchAndLevel.levels = QStringList{"error"};
    LogCondition controller;
    controller.currentRc = true;
    controller.rcid = QStringLiteral("RC2");
    const Case cases[] = {{"no filter", {}},
                          {"level filter", level},
                          {"current controller", controller},
                          {"search \"Joint 3\"", search},
                          {"search \"Joint ? over\" (index, then GLOB)", wildcard},
                          {"search \"Joint 3\" and level error", searchAndLevel},
                          {"search \"Connection with RC established\" (1 row in 7)", phrase}};
    for (const Case &c : cases) {
        std::printf("%s:\n", c.name);
        LogPageReader reader(&store);
        reader.setCondition(c.condition);
        const double firstCount = once([&] { reader.count(); });
        const int total = reader.count();
        const int pages = (total + 19) / 20;
        std::printf("  %d rows, %d pages; first count %.3f ms\n", total, pages, firstCount);
        const auto readPage = [&](int p) {
            LogPageReader turn(&store);
            turn.setCondition(c.condition);
            turn.count();
            turn.read((p - 1) * 20, p * 20);
        };
        const auto page = [&](int p) { return measure(5, [&] { readPage(p); }); };
        // A page's rows apart from the count that comes first: a reader that has counted.
        const auto rowsOnly = [&](int p) {
            std::vector<double> times;
            for (int run = 0; run < 5; ++run) {
                LogPageReader turn(&store);
                turn.setCondition(c.condition);
                turn.count();
                times.push_back(once([&] { turn.read((p - 1) * 20, p * 20); }));
            }
            return figures(times);
        };
        const bool searching = !c.condition.search.isEmpty();
        const auto [firstPage, countAlone] = measureInTurn(5, [&] { readPage(1); }, [&] {
            LogPageReader fresh(&store);
            fresh.setCondition(c.condition);
            fresh.count();
        });
        print("first page (count and read)", firstPage, searching ? 50 : 20);
        print("  its count alone (a fresh reader's)", countAlone);
        print("  its rows alone (counted before)", rowsOnly(1));
        print("middle page's rows alone (counted before)", rowsOnly(qMax(1, pages / 2)));
        if (searching) {
            // Today's way for comparison: the GLOB over the four columns, walking the
            // date_time index.
            QVariantList values;
            const QString where = c.condition.where(&values);
            QVariantList counting = values;
            values << 20 << 0;
            print("the same first page as a scan (count and read)", measure(3, [&] {
                      QSqlQuery count = store.exec(
                          QStringLiteral("SELECT count(*) FROM hmilogtb WHERE ") + where,
                          counting);
                      count.next();
                      QSqlQuery page = store.exec(
                          QStringLiteral("SELECT level,title,date_time,rcid,rowid FROM "
                                         "hmilogtb INDEXED BY hmilogtb_time WHERE ")
                              + where + QStringLiteral(" ORDER BY date_time DESC,rowid DESC "
                                                       "LIMIT ? OFFSET ?"),
                          values);
                      while (page.next()) {
                      }
                  }), 50);
        }
        print("middle page from the page field", page(pages / 2));
        print("last page from the page field", page(pages));
        reader.read((pages / 2 - 1) * 20, pages / 2 * 20);
        int next = pages / 2;
        print("next page after a middle page", median(5, [&] {
                  reader.read(next * 20, next * 20 + 20);
                  ++next;
              }));
        int previous = next;
        print("previous page", median(5, [&] {
                  --previous;
                  reader.read((previous - 1) * 20, previous * 20);
              }));
    }
}

// The station log page itself, on the log module's store.
void pageFigures()
{
    mestra::SettingManager::set(QStringLiteral("language"), QStringLiteral("en"));
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    doral::ModuleManager::rootMobj()->set(nullptr, QStringLiteral("mestra.r.id"),
                                          QStringLiteral("RC2"));
    plova::Log log;
    log.runToState(senk::BModule::Render);
    auto *page = qobject_cast<plova::HmiLogPage *>(log.submodules().value(0));
    QWidget *widget = page->wgt();
    widget->resize(1000, 800);
    std::printf("station log page (current controller RC2):\n");
    print("first showing (widgets laid out, count, read)", once([&] { widget->show(); }));
    auto *next = widget->findChild<QPushButton *>(QStringLiteral("btnNextPage"));
    auto *field = widget->findChild<QSpinBox *>(QStringLiteral("spnCurPage"));
    const int pages = field->maximum();
    field->setValue(pages / 2);
    print("middle page from the page field", once([&] { emit field->editingFinished(); }));
    print("next page", median(5, [&] { QTest::mouseClick(next, Qt::LeftButton); }));
    field->setValue(pages);
    print("last page from the page field", once([&] { emit field->editingFinished(); }));
    QObject sender;
    int n = 0;
    print("new entry with the page open (store, page, pop-up)", median(9, [&] {
              mestra::ManagerHelper::throwLog(&sender, QStringLiteral("info"),
                                              QStringLiteral("entry %1").arg(++n));
          }));
    widget->findChild<QCheckBox *>(QStringLiteral("chbError"))->setChecked(false);
    print("level filter: error", once([&] {
              widget->findChild<QCheckBox *>(QStringLiteral("chbError"))->setChecked(true);
          }));
    widget->findChild<QLineEdit *>(QStringLiteral("edtLogSearch"))
        ->setText(QStringLiteral("Joint 3"));
    print("search \"Joint 3\" (scans the titles)", once([&] {
              QTest::mouseClick(widget->findChild<QPushButton *>(QStringLiteral("btnLogSearch")),
                                Qt::LeftButton);
          }));
}

} // namespace

int main(int argc, char **argv)
{
    // The store's and the pop-up's log lines would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool sized = argc > 1 && !QByteArray(argv[1]).startsWith("--");
    const qint64 rows = sized ? QByteArray(argv[1]).toLongLong() : 1000000;
    const int pairs = benchOption(app.arguments(), QStringLiteral("--pairs"), 9);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString file = QStringLiteral("DataBases/hmilog.db");
    QDir().mkpath(QStringLiteral("DataBases"));
    std::printf("station log, %lld rows over 5 controller ids and 3 levels\n",
                static_cast<long long>(rows));
    tallyInsertCost(QStringLiteral("DataBases/rates.db"), pairs);
    fill(file, rows);
    storeFigures(file, int(rows));
    pageFigures();
    return 0;
}
