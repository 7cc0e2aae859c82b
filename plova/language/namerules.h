#ifndef PLOVA_LANGUAGE_NAMERULES_H
#define PLOVA_LANGUAGE_NAMERULES_H

#include "language/languageglobal.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace doral {
class ModuleObject;
}

// The rules every name a user gives to something a robot program can refer to must pass:
// a valid identifier of the language, not too long, and not already taken by a project
// record of any kind, a predefined record, an IO signal of the controller, a keyword or a
// variable, routine or socket of an analysed program file. Clashes ignore letter case.
//
// The sources are read afresh on every call (the caller passes the live nodes), so a
// rules object may be kept or made per call. Texts are translated in the context of the
// language helper, which offers these rules to the pages.
class PLOVA_LANGUAGE_EXPORT NameRules
{
    Q_DECLARE_TR_FUNCTIONS(KNHelper)

public:
    // The children names of kn.<path> of the program analysis tree; an empty path gives
    // the base names of the analysed files.
    using ProgramNames = std::function<QStringList(const QString &path)>;

    // The limit the station's own proposals must fit in.
    static constexpr int kProposalMaxLength = 15;
    // Proposals try the numbers below this one.
    static constexpr int kProposalLimit = 100000;

    // project: "plova.project"; ioSignals: "plova.robot.io.signal_detail"; keywords and
    // typeKeywords: the grammar's two keyword lists; programNames may be empty (no
    // program analysed).
    NameRules(const doral::ModuleObject *project, const doral::ModuleObject *ioSignals,
              const QStringList &keywords, const QStringList &typeKeywords,
              ProgramNames programNames = ProgramNames());

    // Reads an analysis tree directly (tests, and trees no other thread writes).
    static ProgramNames treeNames(const doral::ModuleObject *tree);

    // True when name may be used. Otherwise message (when given) gets the one sentence
    // of the first rule it breaks; itemWord names the kind of item in that sentence. own,
    // when given, is the record being renamed: its old name is no clash (a change of
    // letter case only is a rename, not a second record).
    bool check(const QString &name, const QString &itemWord, int maxLength,
               QString *message = nullptr, const doral::ModuleObject *own = nullptr) const;

    // The first free name "<base><n>" (base = prefix, or kind when prefix is empty), n
    // counting from the number of records of the kind. The taken names are gathered once,
    // so the search costs one pass over the sources plus a lookup per candidate. When no
    // number is free the last one tried is returned unchecked.
    QString newItemName(const QString &kind, const QString &prefix) const;

    static bool isIdentifier(const QString &name);

    // Every name check refuses as taken (records of every kind, IO signals, keywords,
    // analysed programs), case folded: for callers that try many names at once.
    QSet<QString> takenNames() const;

private:
    enum class Source { Record, SystemRecord, IoSignal, Keyword, Variable, Function, Socket };
    // One taken name as the walk meets it; kind and node say where it came from.
    struct Taken
    {
        QString name;
        Source source;
        int kind;
        const doral::ModuleObject *node;
    };
    using Visitor = std::function<bool(const Taken &taken)>;

    // Walks every taken name in the order the check visits them, until visit returns true;
    // true when it did.
    bool walkTaken(const Visitor &visit) const;
    bool walkRecords(const Visitor &visit) const;
    bool walkIoSignals(const Visitor &visit) const;
    bool walkKeywords(const Visitor &visit) const;
    bool walkPrograms(const Visitor &visit) const;
    static QString clashMessage(const Taken &taken, const QString &itemWord);

    const doral::ModuleObject *m_project;
    const doral::ModuleObject *m_ioSignals;
    QStringList m_keywords;
    QStringList m_typeKeywords;
    ProgramNames m_programNames;
};

#endif
