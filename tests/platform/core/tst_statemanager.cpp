/*
 * Exercises the per-owner state registry reached through doral::state(). States are registered by
 * name under a QObject owner, and one of them is current. A change is reported twice: first by the
 * owner's watcher as changed(left, entered), then by the entered state's rein signal. Journal
 * merges both signals into one ordered list of strings, so each test can compare the exact order
 * of notifications after calls to change, toNext and toPrevious. Unknown owners, names and links
 * come back as the shared empty state, which the tests check with isEmptyState.
 */
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>

#include <QSignalSpy>
#include <QtTest>

using doral::StateManager;
using doral::StateObject;

namespace {

// Records every change of an owner as "left->entered" and every entry as "rein name".
struct Journal
{
    // Filled in emission order; tests compare the whole list, so any extra or reordered signal
    // fails them.
    QStringList lines;
    void follow(QObject *owner, const QStringList &names)
    {
        // The owner is the connection context, so these connections go away with the owner.
        QObject::connect(doral::state()->watcher(owner), &doral::StateWatcher::changed, owner,
                         [this](StateObject *left, StateObject *entered) {
                             lines << left->name() + "->" + entered->name();
                         });
        for (const QString &name : names) {
            // Must run after the names are registered: for an unknown name get returns the shared
            // empty state, and the rein connection would land on that object instead.
            StateObject *s = doral::state()->get(owner, name);
            QObject::connect(s, &StateObject::rein, owner, [this, name] {
                lines << "rein " + name;
            });
        }
    }
};

} // namespace

class TestStateManager : public QObject
{
    Q_OBJECT
private slots:
    void initialStateIsCurrentWithoutEntry();
    void changingToCurrentStateEntersAgain();
    void nestedChangeInReinReachesWatchersInOrder();
    void linkBackFlag_data();
    void linkBackFlag();
    void chainFollowsListOrder_data();
    void chainFollowsListOrder();
    void unknownStatesGiveEmptyState();
    void cancelDropsOwnersStates();
    void destroyedOwnerTakesItsStates();
    void statesCarryValues();
};

void TestStateManager::initialStateIsCurrentWithoutEntry()
{
    QObject page;
    Journal journal;
    // The third argument makes idle current as it is registered.
    StateObject *idle = doral::state()->regist(&page, "idle", true);
    doral::state()->regist(&page, "finish");
    journal.follow(&page, {"idle", "finish"});
    QCOMPARE(doral::state()->current(&page), idle);
    QVERIFY(journal.lines.isEmpty());
    // Registering an existing name again returns the same object, not a second state.
    QCOMPARE(doral::state()->regist(&page, "idle"), idle);
}

void TestStateManager::changingToCurrentStateEntersAgain()
{
    QObject page;
    doral::state()->regist(&page, "idle", true);
    Journal journal;
    journal.follow(&page, {"idle"});
    // Both overloads, by name and by StateObject, report a change to the current state as
    // idle->idle followed by a rein each time.
    QVERIFY(doral::state()->change(&page, "idle"));
    QVERIFY(doral::state()->change(&page, doral::state()->get(&page, "idle")));
    QCOMPARE(journal.lines, (QStringList{"idle->idle", "rein idle", "idle->idle", "rein idle"}));
}

void TestStateManager::nestedChangeInReinReachesWatchersInOrder()
{
    QObject page;
    StateManager *states = doral::state();
    states->regist(&page, "idle", true);
    states->regist(&page, "add");
    StateObject *finish = states->regist(&page, "finish");
    // This slot is connected before the journal's, and Qt calls direct slots in connection order.
    // So the nested change to idle is fully reported before finish's own rein reaches the journal.
    connect(finish, &StateObject::rein, &page, [&] { states->change(&page, "idle"); });
    Journal journal;
    journal.follow(&page, {"idle", "add", "finish"});
    // The true argument also links finish back to add.
    states->get(&page, "add")->setNextState(finish, true);
    QVERIFY(states->change(&page, "add"));
    QVERIFY(states->toNext(&page));
    // Traced: change to add gives idle->add and rein add; toNext moves to finish (add->finish);
    // the first rein slot of finish changes to idle (finish->idle, rein idle); only then does the
    // journal see rein finish.
    QCOMPARE(journal.lines, (QStringList{"idle->add", "rein add", "add->finish", "finish->idle",
                                         "rein idle", "rein finish"}));
    QCOMPARE(states->current(&page)->name(), QString("idle"));
}

void TestStateManager::linkBackFlag_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("linkBack");
    // forward picks setNextState or setPreviousState; linkBack is the flag passed to it.
    QTest::newRow("next, linked back") << true << true;
    QTest::newRow("next only") << true << false;
    QTest::newRow("previous, linked back") << false << true;
    QTest::newRow("previous only") << false << false;
}

void TestStateManager::linkBackFlag()
{
    QFETCH(bool, forward);
    QFETCH(bool, linkBack);
    QObject page;
    StateObject *add = doral::state()->regist(&page, "add", true);
    StateObject *file = doral::state()->regist(&page, "file");
    if (forward) {
        add->setNextState(file, linkBack);
        QCOMPARE(add->nextState(), file);
        // Without the flag the reverse link is not set and reads as the empty state.
        QCOMPARE(file->previousState() == add, linkBack);
        QCOMPARE(file->previousState()->isEmptyState(), !linkBack);
    } else {
        file->setPreviousState(add, linkBack);
        QCOMPARE(file->previousState(), add);
        QCOMPARE(add->nextState() == file, linkBack);
        // add is current, so toNext succeeds only when the flag also set add's next state.
        QCOMPARE(doral::state()->toNext(&page), linkBack);
    }
}

void TestStateManager::chainFollowsListOrder_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QStringList>("walk");
    // The walk is next, next, previous, previous: LinkBoth returns to p1, LinkNext stays at p3 on
    // the backward steps, and NoLink never leaves p1.
    QTest::newRow("both ways") << int(StateManager::LinkBoth)
                               << QStringList{"p1", "p2", "p3", "p2", "p1"};
    QTest::newRow("forward") << int(StateManager::LinkNext)
                             << QStringList{"p1", "p2", "p3", "p3", "p3"};
    QTest::newRow("unlinked") << int(StateManager::NoLink)
                              << QStringList{"p1", "p1", "p1", "p1", "p1"};
}

void TestStateManager::chainFollowsListOrder()
{
    QFETCH(int, link);
    QFETCH(QStringList, walk);
    QObject wizard;
    StateManager *states = doral::state();
    // With true the first listed name becomes current, and neighbours are linked in list order as
    // the link mode says.
    const QVector<StateObject *> chain = states->regist(&wizard, {"p1", "p2", "p3"}, true, link);
    QCOMPARE(chain.size(), 3);
    QStringList seen{states->current(&wizard)->name()};
    states->toNext(&wizard);
    seen << states->current(&wizard)->name();
    states->toNext(&wizard);
    seen << states->current(&wizard)->name();
    states->toPrevious(&wizard);
    seen << states->current(&wizard)->name();
    states->toPrevious(&wizard);
    seen << states->current(&wizard)->name();
    QCOMPARE(seen, walk);
    // In every mode the last state has no successor, so the chain does not wrap to p1.
    QVERIFY(chain.last()->nextState()->isEmptyState());
}

void TestStateManager::unknownStatesGiveEmptyState()
{
    QObject page;
    StateManager *states = doral::state();
    QVERIFY(states->current(&page)->isEmptyState());
    QVERIFY(states->get(&page, "idle")->isEmptyState());
    QVERIFY(!states->change(&page, "idle"));
    QVERIFY(!states->toNext(&page));
    // The shared empty state ignores setNextState, so it can never be made part of a chain.
    StateObject *empty = StateManager::emptyState();
    QVERIFY(empty->nextState()->isEmptyState());
    empty->setNextState(states->regist(&page, "idle"), true);
    QVERIFY(empty->nextState()->isEmptyState());
    QObject other;
    // A state of another owner is refused: change returns false when the state is not the given
    // owner's.
    QVERIFY(!states->change(&other, states->get(&page, "idle")));
}

void TestStateManager::cancelDropsOwnersStates()
{
    QObject page;
    StateManager *states = doral::state();
    StateObject *idle = states->regist(&page, "idle", true);
    StateObject *edit = states->regist(&page, "edit");
    idle->setNextState(edit, true);
    // Cancelling a name removes that state and clears links that pointed to it.
    states->cancel(&page, "edit");
    QVERIFY(states->get(&page, "edit")->isEmptyState());
    QVERIFY(idle->nextState()->isEmptyState());
    // An empty name cancels all of the owner's states, the current one included.
    states->cancel(&page, "");
    QVERIFY(states->current(&page)->isEmptyState());
    QVERIFY(states->get(&page, "idle")->isEmptyState());
}

void TestStateManager::destroyedOwnerTakesItsStates()
{
    auto *page = new QObject;
    QPointer<StateObject> idle = doral::state()->regist(page, "idle", true);
    QPointer<doral::StateWatcher> watcher = doral::state()->watcher(page);
    delete page;
    // QTRY_VERIFY runs the event loop, so a removal that completes after delete returns is still
    // seen.
    QTRY_VERIFY(idle.isNull());
    QTRY_VERIFY(watcher.isNull());
}

void TestStateManager::statesCarryValues()
{
    QObject page;
    StateObject *file = doral::state()->regist(&page, "file");
    // Any QVariant can be stored and read back through get.
    file->setValue(-1);
    QCOMPARE(doral::state()->get(&page, "file")->value().toInt(), -1);
}

QTEST_GUILESS_MAIN(TestStateManager)
#include "tst_statemanager.moc"
