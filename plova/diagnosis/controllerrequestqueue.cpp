/*
 * Serialises requests of one controller command name among several askers. send() queues an entry
 * and sends right away when nothing is in flight. sendNext() pops entries, fills the shared
 * request node and calls request(). onCompleted(), driven by the name's cmd node, closes the
 * in-flight entry, delivers its answer and sends the next. The order of entries is the order of
 * send() calls, minus cancelled ones and ones whose asker has been deleted.
 */
#include "controllerrequestqueue.h"

#include <core/moduleobject.h>
#include <mestra/controllermanager.h>

using mestra::ControllerManager;

namespace plova {

namespace {

// The object name ties a queue to its request name; forRequest finds an existing queue by it.
QString objectNameFor(const QString &request)
{
    return QStringLiteral("requestQueue:") + request;
}

} // namespace

ControllerRequestQueue *ControllerRequestQueue::forRequest(const QString &name)
{
    ControllerManager *manager = ControllerManager::instance();
    auto *queue = manager->findChild<ControllerRequestQueue *>(objectNameFor(name),
                                                               Qt::FindDirectChildrenOnly);
    // The queue is created as a direct child of the manager, so later calls with the same name get
    // that same queue.
    return queue ? queue : new ControllerRequestQueue(name, manager);
}

ControllerRequestQueue::ControllerRequestQueue(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    setObjectName(objectNameFor(name));
    // Every completion of the name, answered or not, reaches onCompleted through this one
    // connection.
    connect(ControllerManager::instance()->cmdMobj(name), &doral::ModuleObject::changed, this,
            &ControllerRequestQueue::onCompleted);
}

void ControllerRequestQueue::send(QObject *asker, const Fill &fill, const Answer &answer)
{
    // The asker is stored twice: the QPointer turns null when the asker is deleted, and the raw
    // key still matches in cancel() after that.
    m_waiting.enqueue({asker, asker, fill, answer});
    // With a request already out, the new entry waits for that request's completion.
    if (!m_inFlight)
        sendNext();
}

void ControllerRequestQueue::cancel(const QObject *asker)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->key == asker)
            it = m_waiting.erase(it);
        else
            ++it;
    }
    // A sent request cannot be recalled. Clearing its answer drops the reply while the queue still
    // waits for that request's completion before it sends the next.
    if (m_inFlight && m_current.key == asker)
        m_current.answer = nullptr;
}

int ControllerRequestQueue::pending() const
{
    return m_waiting.size() + (m_inFlight ? 1 : 0);
}

void ControllerRequestQueue::sendNext()
{
    ControllerManager *manager = ControllerManager::instance();
    while (!m_inFlight && !m_waiting.isEmpty()) {
        m_current = m_waiting.dequeue();
        // Entries whose asker was deleted while waiting are dropped without being sent.
        if (!m_current.asker)
            continue;
        // A name the schema lacks has no cmd node and would never complete.
        if (!manager->isCommand(m_name))
            continue;
        // Marking the entry in flight before the request is sent ends the loop after one send; the
        // completion restarts it.
        m_inFlight = true;
        if (m_current.fill)
            m_current.fill(manager->requestMobj(m_name));
        // Also when nothing went out the cmd node is written, from the event loop.
        manager->request(m_name);
    }
}

void ControllerRequestQueue::onCompleted(const QVariant &answered)
{
    if (!m_inFlight)
        return;
    // m_current is cleared before the answer runs, so an answer that calls send() or cancel()
    // finds no current entry.
    const Entry done = std::exchange(m_current, {});
    m_inFlight = false;
    // A false completion value (refused, timed out, unsent, link ended) skips the answer but still
    // frees the queue.
    if (answered.toBool() && done.asker && done.answer)
        done.answer(ControllerManager::instance()->lastResponseData(m_name));
    sendNext();
}

} // namespace plova
