#pragma once

#include <core/doral.h>
#include <senk/bmodule.h>

// Stage calls of the test module libraries go to the node "loadtest.journal", which the
// test reads back: the tree is shared by the program and every library it loads.
inline void noteStage(QObject *changer, const QString &entry)
{
    doral::ModuleObject *node = doral::m(QStringLiteral("loadtest.journal"));
    if (!doral::exists(node)) {
        doral::ModuleManager::rootMobj()->set(changer, QStringLiteral("loadtest.journal"),
                                              QStringList{entry});
        return;
    }
    QStringList journal = node->get().toStringList();
    journal.append(entry);
    node->set(changer, journal);
}

class JournalModule : public senk::BModule
{
public:
    JournalModule(const QString &name, QObject *parent) : senk::BModule(parent), m_name(name) {}
    QString name() const override { return m_name; }
    void setup() override { note(QStringLiteral("setup")); }
    void init() override { note(QStringLiteral("init")); }
    void render() override { note(QStringLiteral("render")); }
    void idle() override { note(QStringLiteral("idle")); }
    void beforeDetach() override { note(QStringLiteral("beforeDetach")); }

protected:
    void note(const QString &stage) { noteStage(this, m_name + QLatin1Char(':') + stage); }

private:
    QString m_name;
};
