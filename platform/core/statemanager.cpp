/*
 * Keeps named StateObjects per owner pointer; each entry holds the owner's states, its current
 * state and an optional watcher. track adds an entry and ties the owner's destruction to forget,
 * which schedules the states and watcher for deletion. change is the only path that enters a
 * state: it checks that the state belongs to the owner, sets it current, then emits the watcher's
 * changed and the state's rein. toNext and toPrevious go through change along the links the list
 * form of regist sets. A shared empty state stands for "none", so lookups never return null.
 */
#include <core/statemanager.h>

#include <core/stateobject.h>
#include <core/statewatcher.h>

namespace doral {

StateManager *StateManager::instance()
{
    static StateManager *manager = new StateManager;
    return manager;
}

StateManager *state()
{
    return StateManager::instance();
}

StateObject *StateManager::emptyState()
{
    // Has no owner, no name and no parent, and is shared by every lookup that finds nothing.
    static StateObject *empty = new StateObject(nullptr, QString(), nullptr);
    return empty;
}

StateManager::Owner &StateManager::track(QObject *owner)
{
    auto it = m_owners.find(owner);
    if (it == m_owners.end()) {
        it = m_owners.insert(owner, Owner());
        // A null owner gets an entry too, but with no destroyed signal to hook, that entry is
        // never forgotten.
        if (owner)
            connect(owner, &QObject::destroyed, this, [this, owner] { forget(owner); });
    }
    return *it;
}

void StateManager::forget(QObject *owner)
{
    const auto it = m_owners.find(owner);
    if (it == m_owners.end())
        return;
    // Copied before the erase, which invalidates it.
    const Owner entry = *it;
    m_owners.erase(it);
    for (StateObject *s : entry.states)
        s->deleteLater();
    if (entry.watcher)
        entry.watcher->deleteLater();
}

StateObject *StateManager::regist(QObject *owner, const QString &name, bool initial)
{
    if (!owner)
        return emptyState();
    Owner &entry = track(owner);
    StateObject *state = nullptr;
    // regist reuses a taken name, so at most one state matches.
    for (StateObject *s : qAsConst(entry.states)) {
        if (s->name() == name)
            state = s;
    }
    if (!state) {
        state = new StateObject(owner, name, this);
        entry.states.append(state);
    }
    // Only marks it current; no changed or rein is emitted.
    if (initial)
        entry.current = state;
    return state;
}

QVector<StateObject *> StateManager::regist(QObject *owner, const QStringList &names,
                                            bool initial, int link)
{
    QVector<StateObject *> chain;
    for (const QString &name : names)
        chain.append(regist(owner, name, false));
    for (int i = 1; i < chain.size() && link != NoLink; ++i)
        chain.at(i - 1)->setNextState(chain.at(i), link == LinkBoth);
    // A null owner gets only the empty state from regist, so nothing is made current.
    if (initial && !chain.isEmpty() && owner)
        m_owners[owner].current = chain.first();
    return chain;
}

bool StateManager::change(QObject *owner, const QString &name)
{
    return change(owner, get(owner, name));
}

bool StateManager::change(QObject *owner, StateObject *state)
{
    const auto it = m_owners.find(owner);
    // Rejects null, the empty state, an untracked owner and another owner's state; the current
    // state itself passes and is entered again.
    if (!state || state->isEmptyState() || it == m_owners.end()
        || !it->states.contains(state))
        return false;
    // The first change reports the empty state as the one left.
    StateObject *left = it->current ? it->current : emptyState();
    it->current = state;
    // it may be invalidated by the handlers below.
    if (StateWatcher *w = it->watcher)
        emit w->changed(left, state);
    emit state->rein();
    return true;
}

bool StateManager::toNext(QObject *owner)
{
    StateObject *next = current(owner)->nextState();
    // change would also reject the empty state; the check returns false before any lookup.
    return !next->isEmptyState() && change(owner, next);
}

bool StateManager::toPrevious(QObject *owner)
{
    StateObject *previous = current(owner)->previousState();
    return !previous->isEmptyState() && change(owner, previous);
}

StateObject *StateManager::current(QObject *owner) const
{
    const auto it = m_owners.constFind(owner);
    return it != m_owners.cend() && it->current ? it->current : emptyState();
}

StateObject *StateManager::get(QObject *owner, const QString &name) const
{
    const auto it = m_owners.constFind(owner);
    if (it == m_owners.cend())
        return emptyState();
    for (StateObject *s : it->states) {
        if (s->name() == name)
            return s;
    }
    return emptyState();
}

void StateManager::cancel(QObject *owner, const QString &name)
{
    const auto it = m_owners.find(owner);
    if (it == m_owners.end())
        return;
    QVector<StateObject *> dropped;
    for (StateObject *s : qAsConst(it->states)) {
        if (name.isEmpty() || s->name() == name)
            dropped.append(s);
    }
    for (StateObject *s : qAsConst(dropped)) {
        it->states.removeOne(s);
        if (it->current == s)
            it->current = nullptr;
    }
    // Surviving states must not keep links to states about to be deleted, or toNext and toPrevious
    // would reach them.
    for (StateObject *s : qAsConst(it->states)) {
        if (dropped.contains(s->m_next))
            s->m_next = nullptr;
        if (dropped.contains(s->m_previous))
            s->m_previous = nullptr;
    }
    // A state being left or entered right now may still be on the stack.
    for (StateObject *s : qAsConst(dropped))
        s->deleteLater();
}

StateWatcher *StateManager::watcher(QObject *owner)
{
    Owner &entry = track(owner);
    // Parented to the manager, not to the owner; forget deletes it when the owner goes.
    if (!entry.watcher)
        entry.watcher = new StateWatcher(this);
    return entry.watcher;
}

} // namespace doral
