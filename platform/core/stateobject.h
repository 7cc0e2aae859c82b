#ifndef DORAL_CORE_STATEOBJECT_H
#define DORAL_CORE_STATEOBJECT_H

#include <core/coreglobal.h>

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace doral {

class StateManager;

// A named state of an owner object (see StateManager). States link to a following and a
// preceding state; an unlinked side reads as the shared empty state, never null.
class DORAL_CORE_EXPORT StateObject : public QObject
{
    Q_OBJECT
public:
    QString name() const { return m_name; }
    QObject *owner() const { return m_owner; }
    bool isEmptyState() const { return m_owner == nullptr; }

    StateObject *nextState() const;
    StateObject *previousState() const;
    // linkBack also makes this state the other one's preceding (following) state.
    void setNextState(StateObject *state, bool linkBack = false);
    void setPreviousState(StateObject *state, bool linkBack = false);

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

signals:
    // The state was entered (also when it was already the current one).
    void rein();

private:
    friend class StateManager;
    StateObject(QObject *owner, const QString &name, QObject *parent);

    QObject *m_owner;
    QString m_name;
    QPointer<StateObject> m_next;
    QPointer<StateObject> m_previous;
    QVariant m_value;
};

} // namespace doral

#endif
