/*
 * Links states into a chain in both directions through guarded pointers. A missing or deleted
 * neighbour reads as StateManager's empty state. The empty state itself (no owner) ignores every
 * attempt to link it.
 */
#include <core/stateobject.h>

#include <core/statemanager.h>

namespace doral {

StateObject::StateObject(QObject *owner, const QString &name, QObject *parent)
    : QObject(parent), m_owner(owner), m_name(name)
{}

StateObject *StateObject::nextState() const
{
    return m_next ? m_next.data() : StateManager::emptyState();
}

StateObject *StateObject::previousState() const
{
    return m_previous ? m_previous.data() : StateManager::emptyState();
}

void StateObject::setNextState(StateObject *state, bool linkBack)
{
    if (isEmptyState())
        return;
    // Passing null or the empty state stores null, which unlinks this side only; the former
    // neighbour keeps its own link as it was.
    m_next = state && !state->isEmptyState() ? state : nullptr;
    if (linkBack && m_next)
        m_next->m_previous = this;
}

void StateObject::setPreviousState(StateObject *state, bool linkBack)
{
    if (isEmptyState())
        return;
    m_previous = state && !state->isEmptyState() ? state : nullptr;
    if (linkBack && m_previous)
        m_previous->m_next = this;
}

} // namespace doral
