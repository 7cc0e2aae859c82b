/*
 * Plots flange force and torque for the impedance demonstrations. The timer sends the controller's
 * feedback request every PollInterval ms, one request at a time, while "plova.demo.state" is start
 * and the current demonstration names impedance. Each changed cart_force or cart_torque answer
 * becomes an x, y, z point stamped with the settable clock. The point is appended to the matching
 * plot's three graphs, which are trimmed to the last Window seconds, and the y axis is then
 * refitted through refitRange. setDemo clears the curves and picks the introduction text.
 */
#include "impedancedemo.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/resourcemanager.h>
#include <mestra/controllermanager.h>
#include <mestra/thememanager.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QGridLayout>
#include <QJsonObject>
#include <QTimer>
#include <qcustomplot.h>

#include <cmath>

namespace plova {

namespace {
const char *const FeedbackRequest = "app.demo.get_FT_data";

mestra::ControllerManager *rc() { return mestra::ControllerManager::instance(); }
} // namespace

// Example: before 0..30, rescaled 2..12, so the margin is 1.5, a = floor(0.5) = 0 and b =
// ceil(13.5) = 14. The ratio is 2 / 2 = 1, so the range is 0..14. With a rescaled range of
// 1.15..1.9, the margin is 0.1125, a = 1 and b = 3, and the ratio 1.1 / 0.15 ≈ 7.3 exceeds 5.5, so
// a drops to 0. The 0.00001 keeps the ratio finite when l - a is zero.
QPair<double, double> refitRange(double l0, double u0, double l, double u)
{
    // Both ends within 0.1 of the range before: the rescaled range is kept as is, with no margin.
    if (std::abs(l0 - l) <= 0.1 && std::abs(u0 - u) <= 0.1)
        return {l, u};
    const double m = (u - l) * 0.15;
    double a = std::floor(l - m);
    double b = std::ceil(u + m);
    const double r = std::abs((b - u) / ((l - a) + 0.00001));
    if (r > 5.5)
        a -= 1;
    else if (r < 1.0 / 9.0)
        b += 1;
    return {a, b};
}

ImpedanceDemo::ImpedanceDemo(QObject *parent)
    : BaseDemoPage(parent)
    , m_poll(new QTimer(this))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    QWidget *page = wgt();
    page->resize(528, 254);
    auto *gridLayout = new QGridLayout(page);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    plotForce = new QCustomPlot(page);
    plotForce->setObjectName(QStringLiteral("plotForce"));
    plotTorque = new QCustomPlot(page);
    plotTorque->setObjectName(QStringLiteral("plotTorque"));
    for (QCustomPlot *plot : {plotForce, plotTorque})
        plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout->addWidget(plotForce, 0, 0);
    gridLayout->addWidget(plotTorque, 0, 1);

    m_introduction = tr("This is the demo of impedance.");
    setupPlot(plotForce, tr("Flange end force(N)"));
    setupPlot(plotTorque, tr("Flange end torque(Nm)"));

    doral::ResourceManager *resources = doral::resource();
    resources->regist(this, name(), true);
    resources->lock(this, name(), QString(), rc()->name(), true, true);
    resources->enableWatcher(this, name(), QStringLiteral("force"), true, true);
    resources->enableWatcher(this, name(), QStringLiteral("torque"), true, true);
}

ImpedanceDemo::~ImpedanceDemo()
{
    // Releases what the constructor registered under this page's name.
    doral::resource()->cancel(this, name());
}

double ImpedanceDemo::now() const
{
    // Seconds since the epoch, the unit QCPAxisTickerDateTime expects on the x axis.
    return m_clock() / 1000.0;
}

bool ImpedanceDemo::isPolling() const
{
    return m_poll->isActive();
}

void ImpedanceDemo::setupPlot(QCustomPlot *plot, const QString &title)
{
    plot->legend->setVisible(true);
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeSpec(Qt::LocalTime);
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    // As many time labels as stand side by side with room between them.
    ticker->setTickStepStrategy(QCPAxisTicker::tssMeetTickCount);
    plot->xAxis->setTicker(ticker);
    connect(plot, &QCustomPlot::beforeReplot, plot, [plot, ticker] {
        // Before every replot, the tick count is recomputed from the axis width, allowing one
        // label width of room per label. Example: labels 50 px wide on a 500 px axis give 500 /
        // 100 = 5 ticks; the count stays between 1 and 5.
        const int label = QFontMetrics(plot->xAxis->tickLabelFont())
                              .horizontalAdvance(QStringLiteral("00:00:00"));
        ticker->setTickCount(qBound(1, plot->axisRect()->width() / (2 * label), 5));
    });
    plot->yAxis->setLabel(title);
    const double t = now();
    // Until data arrives, x shows the last Window seconds and y runs from 0 to 30.
    plot->xAxis->setRange(t - Window, t);
    plot->yAxis->setRange(0, 30);
    // Added in this order, so graphs 0, 1 and 2 are X, Y and Z, the indices refreshPlot writes to.
    const QPair<const char *, QColor> curves[] = {
        {"X", QColor(255, 0, 0)}, {"Y", QColor(0, 255, 0)}, {"Z", QColor(0, 0, 255)}};
    for (const auto &curve : curves) {
        QCPGraph *graph = plot->addGraph();
        graph->setName(QLatin1String(curve.first));
        graph->setPen(QPen(curve.second));
    }
}

void ImpedanceDemo::init()
{
    connect(m_poll, &QTimer::timeout, this, &ImpedanceDemo::poll);
    connect(doral::m(QStringLiteral("plova.demo.state")), &doral::ModuleObject::changed, this,
            [this](const QVariant &value) { runControl(value.toString()); });
    // Each changed answer part is sampled on its own, so force and torque are plotted
    // independently.
    doral::ModuleObject *answer = rc()->responseMobj(QLatin1String(FeedbackRequest));
    connect(answer->cmobj(QStringLiteral("cart_force")), &doral::ModuleObject::changed, this,
            [this] { sample(QStringLiteral("cart_force"), QStringLiteral("force")); });
    connect(answer->cmobj(QStringLiteral("cart_torque")), &doral::ModuleObject::changed, this,
            [this] { sample(QStringLiteral("cart_torque"), QStringLiteral("torque")); });
    // Every completed request (answer, refusal, time-out) frees the way for the next poll.
    connect(rc()->cmdMobj(QLatin1String(FeedbackRequest)), &doral::ModuleObject::changed, this,
            [this] { m_pending = false; });
}

void ImpedanceDemo::runControl(const QString &state)
{
    // Polling belongs to a running impedance demonstration only; any other state ends it,
    // whatever "current" says by then.
    const bool impedance = doral::m(QStringLiteral("plova.demo.current"))
                               ->getString()
                               .contains(QLatin1String("impedance"), Qt::CaseInsensitive);
    if (state == QLatin1String("start") && impedance) {
        // Clearing m_pending on start keeps a request left unanswered before a stop from blocking
        // polling for good.
        m_pending = false;
        m_poll->start(PollInterval);
    } else {
        m_poll->stop();
    }
}

void ImpedanceDemo::poll()
{
    if (m_pending)
        return; // one request in flight at a time: a slow controller is not flooded
    // A true result holds off further polls until the command object changes; a false one lets the
    // next tick try again.
    m_pending = rc()->request(QLatin1String(FeedbackRequest));
}

void ImpedanceDemo::sample(const QString &part, const QString &name)
{
    doral::ModuleObject *values =
        rc()->responseMobj(QLatin1String(FeedbackRequest))->cmobj(part);
    // Component names are the prefix plus the axis: fx, fy, fz for force, or tx, ty, tz for
    // torque.
    const QString prefix = part == QLatin1String("cart_force") ? QStringLiteral("f")
                                                                : QStringLiteral("t");
    QJsonObject point;
    for (const char *axis : {"x", "y", "z"}) {
        doral::ModuleObject *component = values->cmobj(prefix + QLatin1String(axis));
        // A component missing from the answer is plotted as 0.
        point.insert(QLatin1String(axis), doral::exists(component) ? component->getDouble() : 0.0);
    }
    refreshPlot(point, name);
}

void ImpedanceDemo::refreshPlot(const QJsonValue &value, const QString &name)
{
    QCustomPlot *plot = name == QLatin1String("torque") ? plotTorque
        : name == QLatin1String("force")                ? plotForce
                                                        : nullptr;
    // Any name other than force or torque is ignored.
    if (!plot)
        return;
    const QJsonObject object = value.toObject();
    const double t = now();
    const char *const axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        QCPGraph *graph = plot->graph(i);
        graph->addData(t, object.value(QLatin1String(axes[i])).toDouble(0.0));
        // Points older than Window seconds are dropped, so each graph holds only what the x range
        // shows.
        graph->data()->removeBefore(t - Window);
    }
    refit(plot, t);
    // A queued replot lets several samples that arrive in one pass of the event loop share one
    // redraw.
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void ImpedanceDemo::refit(QCustomPlot *plot, double t)
{
    const QCPRange before = plot->yAxis->range();
    // rescaleAxes fits both axes to the data. The x axis is put back to the sliding window right
    // after, and y goes through refitRange against the range before, so small changes leave the
    // axis still.
    plot->rescaleAxes();
    plot->xAxis->setRange(t - Window, t);
    const QCPRange rescaled = plot->yAxis->range();
    const QPair<double, double> range =
        refitRange(before.lower, before.upper, rescaled.lower, rescaled.upper);
    plot->yAxis->setRange(range.first, range.second);
}

void ImpedanceDemo::setDemo(const QString &demo)
{
    // The fallback text, kept when the name matches none of the keywords below.
    m_introduction = demo + QStringLiteral("'s introduction");
    for (QCustomPlot *plot : {plotForce, plotTorque}) {
        for (int i = 0; i < plot->graphCount(); ++i)
            plot->graph(i)->data()->clear();
        plot->replot();
    }
    // Tested in this order, so a name containing both low and high gets the low text.
    if (demo.contains(QLatin1String("low"), Qt::CaseInsensitive))
        m_introduction = tr("Low impedance demo, please push the end of the robot by hand. Low "
                            "impedance stiffness control is suitable for grinding, polishing "
                            "and deburring processes with less grinding force, and for "
                            "non-assembly degrees of freedom in assembly process.");
    else if (demo.contains(QLatin1String("high"), Qt::CaseInsensitive))
        m_introduction = tr("High impedance demo, please push the end of the robot by hand. "
                            "High impedance stiffness control is suitable for grinding, "
                            "polishing and deburring processes with high grinding force, and "
                            "for assembly freedom in assembly process.");
    else if (demo.contains(QLatin1String("search"), Qt::CaseInsensitive))
        m_introduction = tr("Search movement demo, applicable to search for installation "
                            "location in force-controlled assembly process. Plova has a "
                            "extraordinarily higher dynamic force control performance than "
                            "traditional industrial robots. The rapidly response for process "
                            "condition changes provides more efficient and excellent process "
                            "effects.");
    // Emitted even when the text did not change.
    emit introductionChanged();
}

void ImpedanceDemo::render()
{
    const QFont font = mestra::ThemeManager::getFont(QStringLiteral("default"));
    for (QCustomPlot *plot : {plotForce, plotTorque}) {
        plot->xAxis->setTickLabelFont(font);
        plot->yAxis->setLabelFont(font);
        plot->yAxis->setTickLabelFont(font);
        plot->legend->setFont(font);
    }
    // The plot fonts are set before the base render.
    BaseDemoPage::render();
}

} // namespace plova
