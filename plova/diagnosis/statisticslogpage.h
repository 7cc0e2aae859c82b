#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

#include <QHash>
#include <QJsonObject>
#include <QVariant>

class QJsonArray;
class QLabel;
class QTimer;
class QWidget;

namespace QtCharts {
class QChart;
class QChartView;
class QPieSeries;
} // namespace QtCharts

namespace plova {

class Log;

// The statistics of both logs on one screen: station entries per level (from the station
// log store), controller alarms per level and its five most frequent error codes (asked for
// with "system.alarm.statis" each time the page is shown), a line of the controller's daily
// alarm counts (asked for every 1440 minutes of running) and the station's running time.
//
// Each request starts from an empty request node, so it carries only its own fragments, and
// goes through the request's queue: answers to the timeline page never reach this page.
class PLOVA_EXPORT StatisticsLogPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    static const QString Request;
    static const int MinuteMs = 60000;
    static const int MinutesPerDailyCount = 1440;

    StatisticsLogPage(QWidget *parentWidget, QObject *parent);
    ~StatisticsLogPage() override;

    // The chart views: station levels, controller levels, daily counts, error ranking.
    QtCharts::QChartView *hmiLevelView() const { return m_hmiLevel; }
    QtCharts::QChartView *rcLevelView() const { return m_rcLevel; }
    QtCharts::QChartView *timelineView() const { return m_timeline; }
    QtCharts::QChartView *rankingView() const { return m_ranking; }
    qint64 runningMinutes() const { return m_minutes; }

public slots:
    // var: the fields an answer to one of this page's requests carried, as a JSON object.
    void onStatisticResponse(const QVariant &var);
    void showRuntime();
    void onTimerout();
    void onShown();

protected:
    void init() override;
    void render() override;

private:
    // The theme's font on every text of the charts, and the legends' room for it.
    void applyFonts();
    // The timeline as wide as its days need, the ranking as high as its codes need, at
    // their fonts.
    void fitTimeline();
    void fitRanking();
    // The station's level counts as slices of the station pie.
    void fillHmiLevels();
    // A slice per level "info", "warning", "error" that counts holds, in this order.
    void fillPie(QtCharts::QPieSeries *pie, const QHash<QString, qint64> &counts);
    // Empties the request node, writes members in order and sends it.
    void sendStatis(const QList<QPair<QString, QVariant>> &members);
    void showLevelCounts(const QJsonObject &levels);
    void showRanking(const QJsonArray &codes);
    void addDailyCount(int total);

    QWidget *m_dashboard = nullptr;
    QLabel *m_runtime = nullptr;
    Log *m_log = nullptr;
    QtCharts::QChartView *m_hmiLevel = nullptr;
    QtCharts::QChartView *m_rcLevel = nullptr;
    QtCharts::QChartView *m_timeline = nullptr;
    QtCharts::QChartView *m_ranking = nullptr;
    QTimer *m_timer = nullptr;
    qint64 m_minutes = 0;
    int m_ticks = 0;
};

} // namespace plova
