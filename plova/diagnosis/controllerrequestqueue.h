#pragma once

#include "frame/plovaglobal.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQueue>

#include <functional>

namespace doral {
class ModuleObject;
}

namespace plova {

// One controller request whose request and answer nodes several pages share ("system.alarm.*"
// between the controller log, timeline and statistics pages). Requests of that name go out one
// at a time: each is written into the request node just before it is sent, and the answer
// that completes it reaches only the page that asked. The controller manager writes the
// request's cmd node once per completed request (answered, refused, timed out, unsent or
// link ended), which is when the next one goes out.
//
// Every sender of the name must go through its queue, or answers would be taken for the wrong
// request. The queues live as children of the controller manager, one per name.
class PLOVA_EXPORT ControllerRequestQueue : public QObject
{
    Q_OBJECT
public:
    // Writes the request's members into the (shared) request node.
    using Fill = std::function<void(doral::ModuleObject *request)>;
    // The fields the answer carried (ControllerManager::lastResponseData).
    using Answer = std::function<void(const QJsonObject &answer)>;

    static ControllerRequestQueue *forRequest(const QString &name);

    QString requestName() const { return m_name; }

    // Queues one request of asker; fill runs when its turn comes, answer when it is answered
    // (not at all on refusal, time-out or when asker is gone).
    void send(QObject *asker, const Fill &fill, const Answer &answer);
    // Supersedes every request of asker: waiting ones never go out, the answer of the one on
    // its way is dropped.
    void cancel(const QObject *asker);
    // Requests sent and not yet completed (0 or 1) plus those waiting.
    int pending() const;

private:
    struct Entry {
        QPointer<QObject> asker;
        const QObject *key = nullptr;
        Fill fill;
        Answer answer;
    };

    explicit ControllerRequestQueue(const QString &name, QObject *parent);
    void sendNext();
    void onCompleted(const QVariant &answered);

    QString m_name;
    QQueue<Entry> m_waiting;
    Entry m_current;
    bool m_inFlight = false;
};

} // namespace plova
