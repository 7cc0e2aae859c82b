#include "statisticslogpage.h"

#include "controllerrequestqueue.h"
#include "log.h"

#include <core/moduleobject.h>
#include <mestra/thememanager.h>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QJsonArray>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

using namespace QtCharts;
using mestra::ThemeManager;

namespace plova {

const QString StatisticsLogPage::Request = QStringLiteral("system.alarm.statis");

namespace {

const char *const Levels[] = {"info", "warning", "error"};
const int RankedCodes = 5;
const int DaysShown = 7;
const char *const AlarmTimeFormat = "yyyy-MM-dd HH:mm:ss";

QFont defaultFont()
{
    return ThemeManager::getFont(QStringLiteral("default"));
}

QChartView *chartView(QWidget *parent, const char *name, const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins());
    chart->setContentsMargins(0, 0, 0, 0);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QPieSeries *levelPie(QChartView *view)
{
    auto *pie = new QPieSeries(view->chart());
    pie->setHorizontalPosition(0.5);
    pie->setVerticalPosition(0.5);
    pie->setHoleSize(0.3);
    pie->setPieSize(0.8);
    view->chart()->addSeries(pie);
    // One entry per slice, "Info 26" and the like, one under the other.
    QLegend *legend = view->chart()->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->show();
    return pie;
}

QPieSeries *pieOf(const QChartView *view)
{
    return qobject_cast<QPieSeries *>(view->chart()->series().value(0));
}

// Room for the legend beside the pie: the chart gives it about a third of its width and cuts
// longer entries short, so a chart whose entries grew (a large font zoom) grows with them.
void fitLegend(QChartView *view)
{
    const QFontMetrics metrics(view->chart()->legend()->font());
    int widest = 0;
    if (const QPieSeries *pie = pieOf(view)) {
        for (const QPieSlice *slice : pie->slices())
            widest = qMax(widest, metrics.horizontalAdvance(slice->label()));
    }
    view->setMinimumWidth((widest + 2 * metrics.height()) * 11 / 4);
}

// Ticks of a count axis at whole numbers, about five of them: with the axis's even split,
// "%i" showed 2.5 as "2" and 7.5 as "7".
void wholeTicks(QValueAxis *axis)
{
    const qreal rough = qMax<qreal>(1, axis->max() / 5);
    const qreal power = qPow(10, qFloor(std::log10(rough)));
    qreal step = power;
    for (const qreal factor : {1, 2, 5, 10}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
}

// The count axis from a little below 0 up to max: its "0" stands above the corner, where
// at a large font zoom it would run into the first day's label.
void setCountRange(QValueAxis *axis, qreal max)
{
    axis->setRange(-max / 8, max);
    wholeTicks(axis);
}

// At least as wide as the chart's title: a narrower chart cuts it ("RC Error Ran...").
void fitTitle(QChartView *view)
{
    const QFontMetrics metrics(view->chart()->titleFont());
    view->setMinimumWidth(metrics.horizontalAdvance(view->chart()->title())
                          + 2 * metrics.height());
}

template <typename Axis>
Axis *axisOf(const QChartView *view, Qt::Orientation orientation)
{
    const auto axes = view->chart()->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<Axis *>(axes.first());
}

} // namespace

StatisticsLogPage::StatisticsLogPage(QWidget *parentWidget, QObject *parent)
    : mestra::BaseSettingPage(QStringLiteral("log_statistics"), tr("Statistical Analysis"),
                              parentWidget, parent)
    , m_log(qobject_cast<Log *>(parent))
    , m_timer(new QTimer(this))
{
    auto *layout = new QVBoxLayout(contentWgt());
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_runtime = new QLabel(contentWgt());
    m_runtime->setObjectName(QStringLiteral("lblRuntimeMin"));
    layout->addWidget(m_runtime);
    showRuntime();
    m_dashboard = new QWidget(contentWgt());
    m_dashboard->setObjectName(QStringLiteral("wgtDashboard"));
    auto *grid = new QGridLayout(m_dashboard);
    grid->setObjectName(QStringLiteral("gridLayout"));
    layout->addWidget(m_dashboard, 1);
    setTitle(label());

    connect(this, &mestra::BaseSettingPage::shown, this, &StatisticsLogPage::onShown);
    // Runs from the station's start, whether or not the page is ever shown.
    connect(m_timer, &QTimer::timeout, this, &StatisticsLogPage::onTimerout);
    m_timer->start(MinuteMs);
}

StatisticsLogPage::~StatisticsLogPage()
{
    delete m_timer;
}

void StatisticsLogPage::init()
{
    m_hmiLevel = chartView(m_dashboard, "chvHmiLevel", tr("HMI"));
    levelPie(m_hmiLevel);
    fillHmiLevels();

    m_rcLevel = chartView(m_dashboard, "chvRcLevel", tr("RC"));
    levelPie(m_rcLevel);

    m_timeline = chartView(m_dashboard, "chvTimeline", tr("Log TimeLine"));
    QChart *line = m_timeline->chart();
    // The days' labels stand at once: only the curve moves in.
    line->setAnimationOptions(QChart::SeriesAnimations);
    auto *points = new QLineSeries(line);
    const QDateTime now = QDateTime::currentDateTime();
    for (int days = DaysShown; days >= 1; --days)
        points->append(now.addDays(-days).toMSecsSinceEpoch(), 0);
    line->addSeries(points);
    auto *time = new QDateTimeAxis(line);
    time->setFormat(QStringLiteral("MM-dd"));
    // Upright, the days' labels need only a line's height side by side: slanted they were
    // cut short ("12-...") on a small screen.
    time->setLabelsAngle(-90);
    time->setTickCount(DaysShown + 1);
    time->setRange(now.addDays(-DaysShown), now);
    line->addAxis(time, Qt::AlignBottom);
    points->attachAxis(time);
    auto *count = new QValueAxis(line);
    setCountRange(count, 10);
    count->setLabelFormat(QStringLiteral("%i"));
    line->addAxis(count, Qt::AlignLeft);
    points->attachAxis(count);

    m_ranking = chartView(m_dashboard, "chvRanking", tr("RC Error Ranking"));
    QChart *ranking = m_ranking->chart();
    auto *bars = new QHorizontalBarSeries(ranking);
    bars->setLabelsVisible(true);
    auto *set = new QBarSet(tr("RC"));
    QStringList places;
    for (int place = RankedCodes; place >= 1; --place) {
        places << QStringLiteral("No.%1").arg(place);
        set->append(10);
    }
    bars->append(set);
    ranking->addSeries(bars);
    auto *codes = new QBarCategoryAxis(ranking);
    codes->append(places);
    ranking->addAxis(codes, Qt::AlignLeft);
    bars->attachAxis(codes);
    auto *frequency = new QValueAxis(ranking);
    ranking->addAxis(frequency, Qt::AlignBottom);
    bars->attachAxis(frequency);
    frequency->applyNiceNumbers();
    // Counts: "10" where "10.0" was cut to "1..." on a narrow page.
    frequency->setLabelFormat(QStringLiteral("%i"));

    auto *grid = qobject_cast<QGridLayout *>(m_dashboard->layout());
    grid->addWidget(m_hmiLevel, 0, 0);
    grid->addWidget(m_rcLevel, 0, 1);
    grid->addWidget(m_timeline, 1, 0);
    grid->addWidget(m_ranking, 1, 1);
}

void StatisticsLogPage::render()
{
    mestra::BaseSettingPage::render();
    if (!m_hmiLevel)
        return;
    applyFonts();
    m_hmiLevel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// At each render, the first before the page first shows: a font zoom changed either way
// takes the charts' texts with it (the ranking's value axis and bar labels keep the chart
// library's font), and the legends their room.
void StatisticsLogPage::applyFonts()
{
    const QFont font = defaultFont();
    for (QChartView *view : {m_hmiLevel, m_rcLevel, m_timeline, m_ranking})
        view->chart()->setTitleFont(font);
    for (QChartView *view : {m_hmiLevel, m_rcLevel}) {
        view->chart()->legend()->setFont(font);
        for (QPieSlice *slice : pieOf(view)->slices())
            slice->setLabelFont(font);
        fitLegend(view);
    }
    for (QAbstractAxis *axis : m_timeline->chart()->axes())
        axis->setLabelsFont(font);
    fitTimeline();
    axisOf<QBarCategoryAxis>(m_ranking, Qt::Vertical)->setLabelsFont(font);
    fitTitle(m_ranking);
    fitRanking();
}

// Room for the days: the chart gives each upright day label the plot's width over the
// number of ticks, less a padding, and cuts a label that is wider ("..."). At least as wide
// as its title too.
void StatisticsLogPage::fitTimeline()
{
    fitTitle(m_timeline);
    const QFontMetrics days(axisOf<QDateTimeAxis>(m_timeline, Qt::Horizontal)->labelsFont());
    const QFontMetrics counts(axisOf<QValueAxis>(m_timeline, Qt::Vertical)->labelsFont());
    const int width = (DaysShown + 1) * (days.height() + 12)
                      + counts.horizontalAdvance(QStringLiteral("0000")) + days.height() + 20;
    m_timeline->setMinimumWidth(qMax(m_timeline->minimumWidth(), width));
}

// Room for the ranking's codes: the chart gives each code the plot's height over one more
// than their number, less a padding, and cuts a code that is higher ("..."). At a large font
// zoom the chart grows with its lettering, and the page scrolls.
void StatisticsLogPage::fitRanking()
{
    QChart *chart = m_ranking->chart();
    const int code = QFontMetrics(axisOf<QBarCategoryAxis>(m_ranking, Qt::Vertical)->labelsFont())
                         .height();
    const int count = QFontMetrics(axisOf<QValueAxis>(m_ranking, Qt::Horizontal)->labelsFont())
                          .height();
    const int title = QFontMetrics(chart->titleFont()).height();
    m_ranking->setMinimumHeight((RankedCodes + 1) * (code + 12) + title + count + 32);
}

void StatisticsLogPage::fillHmiLevels()
{
    // The counts the store keeps per level: no scan of the table.
    fillPie(pieOf(m_hmiLevel), m_log ? m_log->store().levelCounts() : QHash<QString, qint64>());
    fitLegend(m_hmiLevel);
}

void StatisticsLogPage::fillPie(QPieSeries *pie, const QHash<QString, qint64> &counts)
{
    pie->clear();
    const QString labels[] = {tr("Info %1"), tr("Warning %1"), tr("Error %1")};
    for (int i = 0; i < 3; ++i) {
        const auto it = counts.constFind(QLatin1String(Levels[i]));
        if (it == counts.constEnd())
            continue;
        pie->append(labels[i].arg(it.value()), qreal(it.value()))->setLabelFont(defaultFont());
    }
    // The counts stand in the legend beside the pie: as slice labels, those of a few
    // warnings and errors among many entries stood on top of each other.
    pie->setLabelsVisible(false);
}

void StatisticsLogPage::onShown()
{
    fillHmiLevels();
    sendStatis({{QStringLiteral("select"), QStringLiteral("level, count(*)")},
                {QStringLiteral("group"), QStringLiteral("level")}});
}

void StatisticsLogPage::sendStatis(const QList<QPair<QString, QVariant>> &members)
{
    ControllerRequestQueue::forRequest(Request)->send(
        this,
        [this, members](doral::ModuleObject *request) {
            // Nothing of an earlier request of this page or of the timeline page rides along.
            request->clear(this, true, false);
            for (const auto &member : members)
                request->set(this, member.first, member.second);
        },
        [this](const QJsonObject &answer) { onStatisticResponse(answer); });
}

void StatisticsLogPage::onStatisticResponse(const QVariant &var)
{
    const QJsonObject answer = var.toJsonObject();
    const QJsonObject count = answer.value(QStringLiteral("count")).toObject();
    if (count.contains(QStringLiteral("level"))) {
        showLevelCounts(count.value(QStringLiteral("level")).toObject());
        sendStatis({{QStringLiteral("select"), QStringLiteral("err_code, count(*)")},
                    {QStringLiteral("group"), QStringLiteral("err_code")},
                    {QStringLiteral("order"), QStringLiteral("count(*) DESC")},
                    {QStringLiteral("limit"), RankedCodes},
                    {QStringLiteral("offset"), 0}});
    } else if (count.contains(QStringLiteral("err_code"))) {
        showRanking(count.value(QStringLiteral("err_code")).toArray());
    } else if (answer.contains(QStringLiteral("total_num"))) {
        addDailyCount(answer.value(QStringLiteral("total_num")).toInt());
    }
}

void StatisticsLogPage::showLevelCounts(const QJsonObject &levels)
{
    QHash<QString, qint64> counts;
    for (auto it = levels.begin(); it != levels.end(); ++it)
        counts.insert(it.key(), it.value().toInt());
    fillPie(pieOf(m_rcLevel), counts);
    fitLegend(m_rcLevel);
}

void StatisticsLogPage::showRanking(const QJsonArray &codes)
{
    auto *bars = qobject_cast<QHorizontalBarSeries *>(m_ranking->chart()->series().value(0));
    QBarSet *set = bars->barSets().value(0);
    auto *categories = axisOf<QBarCategoryAxis>(m_ranking, Qt::Vertical);
    auto *values = axisOf<QValueAxis>(m_ranking, Qt::Horizontal);
    set->remove(0, set->count());
    categories->clear();
    int largest = 0;
    // Backwards: the most frequent code ends at the top.
    for (int i = codes.size() - 1; i >= 0; --i) {
        const QJsonObject code = codes.at(i).toObject();
        const QString name = code.keys().value(0);
        if (name.isEmpty())
            continue;
        // Axis labels are rich text; the code is the controller's text.
        categories->append(name.toHtmlEscaped());
        const int count = code.value(name).toInt();
        set->append(count);
        largest = qMax(largest, count);
    }
    // An axis left without categories keeps drawing its last labels (codes the controller no
    // longer reports, or placeholders cut at an earlier font zoom).
    categories->setLabelsVisible(categories->count() > 0);
    values->setRange(0, largest);
    wholeTicks(values);
}

void StatisticsLogPage::addDailyCount(int total)
{
    auto *points = qobject_cast<QLineSeries *>(m_timeline->chart()->series().value(0));
    auto *count = axisOf<QValueAxis>(m_timeline, Qt::Vertical);
    auto *time = axisOf<QDateTimeAxis>(m_timeline, Qt::Horizontal);
    if (total > count->max())
        setCountRange(count, total + 1);
    const QDateTime now = QDateTime::currentDateTime();
    points->append(now.toMSecsSinceEpoch(), total);
    // The last seven days up to now: a scroll by the width of a day in pixels would not move
    // the line before the page has been laid out once.
    time->setRange(now.addDays(-DaysShown), now);
}

// How long the station has run, said as such: a bare "00:11" tells nothing.
void StatisticsLogPage::showRuntime()
{
    const qint64 hours = m_minutes / 60;
    const qint64 days = hours / 24;
    const auto twoDigits = [](qint64 n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    m_runtime->setText(tr("<h3>Station running for %1%2:%3 (hours:minutes)</h3>")
                           .arg(days >= 1 ? tr("%1d ").arg(days) : QString(),
                                twoDigits(hours - 24 * days), twoDigits(m_minutes - 60 * hours)));
}

void StatisticsLogPage::onTimerout()
{
    ++m_minutes;
    showRuntime();
    if (++m_ticks < MinutesPerDailyCount)
        return;
    m_ticks = 0;
    const QDateTime now = QDateTime::currentDateTime();
    const QString format = QLatin1String(AlarmTimeFormat);
    sendStatis({{QStringLiteral("select"), QStringLiteral("count(*)")},
                {QStringLiteral("range"), QStringLiteral("time BETWEEN '%1' AND '%2'")
                                              .arg(now.addDays(-1).toString(format),
                                                   now.toString(format))}});
}

} // namespace plova
