#ifndef DORAL_CORE_STATEMANAGER_H
#define DORAL_CORE_STATEMANAGER_H

#include <core/coreglobal.h>
#include <core/doral.h>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

namespace doral {

class StateObject;
class StateWatcher;

// Named states per owner object (state()). One state of an owner is current. change()
// makes a state current, emits the owner's watcher changed(left, entered) and then the
// entered state's rein(); a change made inside rein() therefore reaches watchers in order.
// An owner's states and watcher go when the owner is destroyed. GUI thread only.
class DORAL_CORE_EXPORT StateManager : public QObject
{
    Q_OBJECT
public:
    // How regist(owner, names, ...) links a chain.
    enum Link { NoLink = 0, LinkNext = 1, LinkBoth = 2 };

    static StateManager *instance();

    // A state of the owner (the existing one when the name is taken). initial makes it
    // current without entering it (no signal).
    StateObject *regist(QObject *owner, const QString &name, bool initial = false);
    // A chain in list order: LinkNext links each state to the following one, LinkBoth also
    // back. initial makes the first one current.
    QVector<StateObject *> regist(QObject *owner, const QStringList &names, bool initial,
                                  int link = LinkBoth);

    // Changing to the current state enters it again. False for an unknown state.
    bool change(QObject *owner, const QString &name);
    bool change(QObject *owner, StateObject *state);
    // Moves along the current state's links; false when no state is linked.
    bool toNext(QObject *owner);
    bool toPrevious(QObject *owner);

    // The empty state when the owner has none current, or no state of that name.
    StateObject *current(QObject *owner) const;
    StateObject *get(QObject *owner, const QString &name) const;
    // An empty name drops every state of the owner.
    void cancel(QObject *owner, const QString &name = QString());
    // Created on first request; lives as long as the owner.
    StateWatcher *watcher(QObject *owner);

    static StateObject *emptyState();

private:
    struct Owner
    {
        QVector<StateObject *> states;
        StateObject *current = nullptr;
        StateWatcher *watcher = nullptr;
    };
    StateManager() = default;
    Owner &track(QObject *owner);
    void forget(QObject *owner);

    QHash<QObject *, Owner> m_owners;
};

} // namespace doral

#endif
