#pragma once

#include "basedemopage.h"

#include <QJsonValue>

#include <functional>

class QCustomPlot;
class QTimer;

namespace plova {

// The y range a plot takes after new data: from (l0, u0) before, and (l, u) as rescaled to
// the data. A small change keeps the rescaled range; a larger one gets a margin of 15 %,
// rounded outwards to whole units, and is widened by one unit on the side that came out
// much narrower, so the curves do not hug one edge.
PLOVA_EXPORT QPair<double, double> refitRange(double l0, double u0, double l, double u);

// The impedance demonstrations' page: force and torque at the flange, three curves each
// over the last 5 s, polled ten times a second while such a demonstration runs.
class PLOVA_EXPORT ImpedanceDemo : public BaseDemoPage
{
    Q_OBJECT
public:
    static constexpr int PollInterval = 100;
    static constexpr double Window = 5.0; // seconds of data a curve keeps

    explicit ImpedanceDemo(QObject *parent = nullptr);
    ~ImpedanceDemo() override;

    QString name() const override { return QStringLiteral("demo_impedance"); }
    void setDemo(const QString &demo) override;

    QCustomPlot *plotForce = nullptr;
    QCustomPlot *plotTorque = nullptr;
    bool isPolling() const;
    // The clock the curves are stamped with, in ms since the epoch (tests set their own).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

public slots:
    void refreshPlot(const QJsonValue &value, const QString &name);

protected:
    void init() override;
    void render() override;

private:
    void setupPlot(QCustomPlot *plot, const QString &title);
    void runControl(const QString &state);
    void poll();
    void sample(const QString &part, const QString &name);
    void refit(QCustomPlot *plot, double now);
    double now() const;

    QTimer *m_poll;
    bool m_pending = false;
    std::function<qint64()> m_clock;
};

} // namespace plova
