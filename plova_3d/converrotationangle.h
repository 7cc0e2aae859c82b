#pragma once

#include "plova3dglobal.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>

class QTimer;

namespace plova_3d {

// Turns the irregular joint reports of a node into smooth motion: every real change is
// queued as a target, and a tick emits vectors moving linearly from the previous target to
// the next one within the time that separated the two reports (at most 100 ms).
class PLOVA3D_EXPORT ConverRotationAngle : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    ConverRotationAngle(const QString &path, QObject *parent);
    explicit ConverRotationAngle(QObject *parent);
    ~ConverRotationAngle() override;

    // On: follows the node's changes and queues its current value at once when it differs
    // from the last vector emitted. Off: stops following; queued targets still play out.
    void setFollowing(bool on);
    bool isFollowing() const { return m_following; }
    int interval() const { return m_interval; }

    // Replaces the clock both time measurements read (tests drive it by hand).
    void setClock(Clock clock);
    static qint64 monotonicMsecs();

signals:
    void jointChanged(QVariantList joints);

public slots:
    void addTarget(QVariant var, QVariant old_var);
    void moveToTarget();

private:
    struct JointTarget {
        qint64 duration;
        QVariantList joints;
    };

    void construct();
    void onNodeChanged(const QVariant &value, const QVariant &old);

    QString m_path;
    int m_interval = 18;
    int m_maxDuration = 100;
    QList<JointTarget> m_queue;
    Clock m_clock;
    // Time of the last accepted target; negative before the first one.
    qint64 m_lastTargetAt = -1;
    // Time of the last interpolating tick.
    qint64 m_segmentAt = 0;
    QTimer *m_timer = nullptr;
    QVariantList m_from;
    QVariantList m_to;
    qint64 m_elapsed = 0;
    bool m_following = false;
    // The last vector emitted, so that following again after a pause catches up with what
    // changed meanwhile; empty before the first.
    QVariantList m_lastEmitted;
    QMetaObject::Connection m_connection;
};

} // namespace plova_3d
