// New item names on a large project: the worst case of newItemName, where every number
// below the limit is tried (a base that never fits), beside a single check of a free name
// for comparison. Prints figures; asserts nothing.

#include "language/kngrammar.h"
#include "language/namerules.h"

#include <core/doral.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// A project with many records of every kind, controller signals and analysed programs.
void fill(doral::ModuleObject *project, doral::ModuleObject *ioSignals,
          doral::ModuleObject *kn, int perKind)
{
    // Seven kinds of perKind records each; with perKind at 1000 that is 7000 records, and each
    // one's name joins the kind and index with an underscore, as in "tool_42", so the names fill
    // each kind's own range.
    const char *kinds[] = {"tool", "wobj", "user_frame", "io", "var", "task", "point"};
    for (const char *kind : kinds) {
        for (int i = 0; i < perKind; ++i) {
            // The record's path comes from doral::mIndex of the index and the kind's "._list",
            // with ".name" appended for the field written next.
            const QString path = doral::mIndex(i, QLatin1String(kind) + "._list") + ".name";
            project->set(nullptr, path, QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(i),
                         false);
        }
    }
    // 200 controller signals, DI_0 to DI_199, each marked as a default IO.
    for (int i = 0; i < 200; ++i)
        ioSignals->set(nullptr, QStringLiteral("DI_%1.is_default_IO").arg(i), true, false);
    // 20 program files with 100 variables and 100 routines each give the 4000 program names the
    // report prints; v0 to v99 and r0 to r99 repeat in every file, so the distinct names are
    // fewer.
    for (int f = 0; f < 20; ++f) {
        for (int i = 0; i < 100; ++i) {
            kn->set(nullptr, QStringLiteral("file%1.var.all.v%2").arg(f).arg(i), 0, false);
            kn->set(nullptr, QStringLiteral("file%1.func.all.r%2").arg(f).arg(i), 0, false);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    KNGrammar grammar;
    // Keywords are loaded before the rules are built, so the keyword and type keyword lists handed
    // to NameRules below are filled.
    grammar.loadKeywords(KNGrammar::keywordFile());
    doral::ModuleObject project(QStringLiteral("project"));
    doral::ModuleObject ioSignals(QStringLiteral("signal_detail"));
    doral::ModuleObject kn(QStringLiteral("kn"));
    const int perKind = 1000;
    fill(&project, &ioSignals, &kn, perKind);
    const NameRules rules(&project, &ioSignals, grammar.keywords, grammar.typeKeywords,
                          NameRules::treeNames(&kn));

    QElapsedTimer timer;
    timer.start();
    // One check of a name that none of the filled records uses, timed alone as the comparison for
    // the newItemName calls.
    const bool free = rules.check(QStringLiteral("free_name"), QString(), 15);
    const double checkMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    // A base of this length is the case the header names as never fitting, so newItemName runs
    // through every number up to kProposalLimit before it returns.
    const QString exhausted = rules.newItemName(QStringLiteral("var"),
                                                QStringLiteral("a_very_long_name"));
    const double exhaustedMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    // The "point" kind with no base is the case the report labels as its first number being free,
    // the cheap end beside the exhausted call.
    const QString proposal = rules.newItemName(QStringLiteral("point"), QString());
    const double proposalMs = timer.nsecsElapsed() / 1e6;

    // The returned names are printed in parentheses, so a run also shows what each call proposed
    // and whether the check found the name free.
    out << "records per kind: " << perKind << ", signals: 200, program names: 4000\n"
        << "one check of a free name (" << (free ? "free" : "taken") << "): " << checkMs
        << " ms\n"
        << "newItemName, all " << NameRules::kProposalLimit << " numbers tried ("
        << exhausted << "): " << exhaustedMs << " ms\n"
        << "newItemName, first number free (" << proposal << "): " << proposalMs << " ms\n";
    return 0;
}
