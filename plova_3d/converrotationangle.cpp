#include "converrotationangle.h"

#include <core/doral.h>
#include <mestra/settingmanager.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace plova_3d {

namespace {

// The tick range the option page offers: 0 would spin and a negative value never ticks.
const int MinInterval = 5;
const int MaxInterval = 90;

double entry(const QVariantList &list, int i)
{
    return i < list.size() ? list.at(i).toDouble() : 0.0;
}

} // namespace

ConverRotationAngle::ConverRotationAngle(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    construct();
}

ConverRotationAngle::ConverRotationAngle(QObject *parent)
    : ConverRotationAngle(QStringLiteral("mestra.r.joint"), parent)
{
}

ConverRotationAngle::~ConverRotationAngle() = default;

void ConverRotationAngle::construct()
{
    m_clock = &ConverRotationAngle::monotonicMsecs;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ConverRotationAngle::moveToTarget);
    const doral::ModuleObject *node = doral::m(m_path);
    if (doral::exists(node)) {
        m_to = node->get().toList();
        m_from = m_to;
    }
    m_interval = std::clamp(mestra::SettingManager::getInt(QStringLiteral("interval"), 18),
                            MinInterval, MaxInterval);
}

qint64 ConverRotationAngle::monotonicMsecs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void ConverRotationAngle::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(&ConverRotationAngle::monotonicMsecs);
}

void ConverRotationAngle::setFollowing(bool on)
{
    if (on == m_following)
        return;
    doral::ModuleObject *node = doral::m(m_path);
    if (!on) {
        disconnect(m_connection);
        m_following = false;
        return;
    }
    m_following = true;
    if (!doral::exists(node))
        return;
    m_connection = connect(node, &doral::ModuleObject::changed, this,
                           &ConverRotationAngle::onNodeChanged);
    addTarget(node->get(), m_lastEmitted);
}

void ConverRotationAngle::onNodeChanged(const QVariant &value, const QVariant &old)
{
    addTarget(value, old);
}

void ConverRotationAngle::addTarget(QVariant var, QVariant old_var)
{
    const QVariantList next = var.toList();
    const QVariantList old = old_var.toList();
    double sum = 0;
    for (int i = 0; i < next.size(); ++i)
        sum += std::abs(next.at(i).toDouble() - entry(old, i));
    if (sum < 0.001)
        return;

    if (m_queue.size() * m_maxDuration > 10 * m_maxDuration) {
        const JointTarget last = m_queue.last();
        m_queue.clear();
        m_queue.append(last);
    }

    const qint64 now = m_clock();
    // The first target has no report before it: it gets the full time, so that it is
    // drawn like any other.
    const qint64 since = m_lastTargetAt < 0 ? m_maxDuration : now - m_lastTargetAt;
    m_lastTargetAt = now;
    m_queue.append({std::min<qint64>(since, m_maxDuration), next});

    if (!m_timer->isActive()) {
        m_to = m_queue.first().joints;
        m_elapsed = 0;
        m_segmentAt = now;
        m_timer->start(m_interval);
    }
}

void ConverRotationAngle::moveToTarget()
{
    if (m_queue.isEmpty()) {
        m_timer->stop();
        return;
    }
    JointTarget &head = m_queue.first();
    if (m_elapsed < head.duration) {
        const qint64 now = m_clock();
        m_elapsed += now - m_segmentAt;
        m_segmentAt = now;
        const int count = std::max(m_from.size(), m_to.size());
        QVariantList output;
        output.reserve(count);
        for (int i = 0; i < count; ++i) {
            const double x = entry(m_from, i);
            const double y = entry(m_to, i);
            output << (m_elapsed < head.duration ? (y - x) / head.duration * m_elapsed + x : y);
        }
        m_lastEmitted = output;
        emit jointChanged(output);
        return;
    }
    // The segment is done: the next one starts where this one ended, and the time it ran
    // over is taken from the next ones. A late tick passes over targets whose time it has
    // used up, but never the last: the arm rests where it was last reported, and that pose
    // is drawn.
    qint64 overshoot = m_elapsed - head.duration;
    m_elapsed = 0;
    m_from = m_to;
    m_queue.removeFirst();
    while (m_queue.size() > 1 && m_queue.first().duration <= overshoot) {
        overshoot -= m_queue.first().duration;
        m_from = m_queue.first().joints;
        m_queue.removeFirst();
    }
    if (m_queue.isEmpty()) {
        m_timer->stop();
        return;
    }
    m_queue.first().duration = std::max<qint64>(1, m_queue.first().duration - overshoot);
    m_to = m_queue.first().joints;
}

} // namespace plova_3d
