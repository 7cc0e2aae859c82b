/*
 * Decides whether a new name may be used by comparing it with every name the project already
 * takes. Those are the project records of each kind, predefined and own, the IO signals, the
 * language keywords and the names the analyser records per program file. walkTaken visits these
 * sources in a fixed order and stops at the first visitor that returns true. check uses it to
 * report the first clash, and takenNames uses it to collect every folded name so that newItemName
 * can propose a free one.
 */
#include "language/namerules.h"

#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <mestra/textutils.h>

#include <QRegularExpression>

namespace {

// The record kinds in the order a name is compared with them, with the words that
// describe a clashing record of the project and a predefined one.
struct RecordKind
{
    // The child of the project node that holds this kind's system_list and _list.
    const char *kind;
    // Untranslated texts, passed through tr only in clashMessage.
    const char *record;
    const char *predefined;
};

// The index of an entry travels as Taken.kind and selects the wording in clashMessage, so the
// order here is also the order clashes are found in.
const RecordKind kRecordKinds[] = {
    {"tool", QT_TRANSLATE_NOOP("KNHelper", "a tool"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined tool")},
    {"wobj", QT_TRANSLATE_NOOP("KNHelper", "a work object"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined work object")},
    {"user_frame", QT_TRANSLATE_NOOP("KNHelper", "a user frame"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined user frame")},
    {"io", QT_TRANSLATE_NOOP("KNHelper", "an IO signal"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined IO signal")},
    {"var", QT_TRANSLATE_NOOP("KNHelper", "a variable"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined variable")},
    {"task", QT_TRANSLATE_NOOP("KNHelper", "a task"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined task")},
    {"point", QT_TRANSLATE_NOOP("KNHelper", "a point"),
     QT_TRANSLATE_NOOP("KNHelper", "a predefined point")},
};

// What the analyser records per file, in the order a name is compared with it.
const char *const kProgramPaths[] = {"var.all", "func.all", "ins.all"};

// Key of the taken-name set: "Tool1" and "TOOL1" fold to one text and so count as the same name.
QString fold(const QString &name)
{
    return name.toCaseFolded();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const doral::ModuleObject *orEmpty(const doral::ModuleObject *node)
{
    return node ? node : doral::ModuleManager::emptyMobj();
}

} // namespace

// A null project or signal node is replaced by the empty module object before any walk reads it.
NameRules::NameRules(const doral::ModuleObject *project, const doral::ModuleObject *ioSignals,
                     const QStringList &keywords, const QStringList &typeKeywords,
                     ProgramNames programNames)
    : m_project(orEmpty(project))
    , m_ioSignals(orEmpty(ioSignals))
    , m_keywords(keywords)
    , m_typeKeywords(typeKeywords)
    , m_programNames(std::move(programNames))
{
}

// The returned function keeps the raw pointer, so the tree must outlive it. An empty path lists
// the top-level children (the files), and any other path lists the children of the node it leads
// to.
NameRules::ProgramNames NameRules::treeNames(const doral::ModuleObject *tree)
{
    return [tree](const QString &path) {
        const doral::ModuleObject *root = orEmpty(tree);
        return (path.isEmpty() ? root : root->rmobj(path))->cmobjNames(true);
    };
}

// For example "_a1" is accepted, while "1a" and "a-b" are refused.
bool NameRules::isIdentifier(const QString &name)
{
    // Anchored on the whole text: "$" alone would also accept a final line break.
    static const QRegularExpression identifier(
        QStringLiteral("\\A[_a-zA-Z][_0-9a-zA-Z]*\\z"));
    return identifier.match(name).hasMatch();
}

// The checks run in order (empty, too long, not an identifier, clash), and only the first failure
// is reported. The message is written even when it is empty, and own exempts the record being
// edited so that it may keep its own name.
bool NameRules::check(const QString &name, const QString &itemWord, int maxLength,
                      QString *message, const doral::ModuleObject *own) const
{
    QString text;
    if (name.isEmpty()) {
        text = tr("The %1 name is empty!").arg(itemWord);
    } else if (name.size() > maxLength) {
        text = tr("The length of %1 is longer than %2 characters!")
                   .arg(itemWord, QString::number(maxLength));
    } else if (!isIdentifier(name)) {
        text = tr("The %1 name does not match the naming conventions!").arg(itemWord);
    } else {
        walkTaken([&](const Taken &taken) {
            if (!sameName(taken.name, name) || (own && taken.node == own))
                return false;
            text = clashMessage(taken, itemWord);
            return true;
        });
    }
    if (message)
        *message = text;
    return text.isEmpty();
}

// Counting starts at the number of existing records: with three tools and no prefix, "tool3",
// "tool4" and so on are tried, and any whose folded form is taken is skipped. If none qualifies
// below kProposalLimit, base plus counter minus one is returned without the checks.
QString NameRules::newItemName(const QString &kind, const QString &prefix) const
{
    const QString base = prefix.isEmpty() ? kind : prefix;
    int counter = m_project->rmobj(kind + QLatin1String("._list"))->cmobjCount();
    const QSet<QString> taken = takenNames();
    while (counter < kProposalLimit) {
        const QString candidate = base + QString::number(counter++);
        if (candidate.size() <= kProposalMaxLength && isIdentifier(candidate)
            && !taken.contains(fold(candidate)))
            return candidate;
    }
    return base + QString::number(counter - 1);
}

// Short-circuits: a later source is read only while every earlier visit has returned false.
bool NameRules::walkTaken(const Visitor &visit) const
{
    return walkRecords(visit) || walkIoSignals(visit) || walkKeywords(visit)
           || walkPrograms(visit);
}

bool NameRules::walkRecords(const Visitor &visit) const
{
    const int kinds = int(sizeof(kRecordKinds) / sizeof(kRecordKinds[0]));
    for (int kind = 0; kind < kinds; ++kind) {
        const doral::ModuleObject *node =
            m_project->cmobj(QLatin1String(kRecordKinds[kind].kind));
        const struct {
            const char *list;
            // system_list comes before _list, so a predefined record is met before a project
            // record of the same name.
            Source source;
        } lists[] = {{"system_list", Source::SystemRecord}, {"_list", Source::Record}};
        for (const auto &list : lists) {
            const doral::ModuleObject *records = node->cmobj(QLatin1String(list.list));
            for (const doral::ModuleObject *record : records->cmobjs(true)) {
                const QString name = record->cmobj(QStringLiteral("name"))->getString();
                if (visit({name, list.source, kind, record}))
                    return true;
            }
        }
    }
    return false;
}

bool NameRules::walkIoSignals(const Visitor &visit) const
{
    // A signal's name is the node's own name, not a "name" child as with records.
    for (const doral::ModuleObject *signal : m_ioSignals->cmobjs(true)) {
        if (visit({signal->name(), Source::IoSignal, 0, signal}))
            return true;
    }
    return false;
}

bool NameRules::walkKeywords(const Visitor &visit) const
{
    for (const QStringList *list : {&m_keywords, &m_typeKeywords}) {
        for (const QString &keyword : *list) {
            if (visit({keyword, Source::Keyword, 0, nullptr}))
                return true;
        }
    }
    return false;
}

// Without a name function, program names take no part in any check.
bool NameRules::walkPrograms(const Visitor &visit) const
{
    if (!m_programNames)
        return false;
    const Source sources[] = {Source::Variable, Source::Function, Source::Socket};
    for (const QString &file : m_programNames(QString())) {
        // The index i keeps path and source in step: file "main" gives "main.var.all" as Variable,
        // "main.func.all" as Function and "main.ins.all" as Socket.
        for (int i = 0; i < 3; ++i) {
            const QString path = file + QLatin1Char('.') + QLatin1String(kProgramPaths[i]);
            for (const QString &name : m_programNames(path)) {
                if (visit({name, sources[i], 0, nullptr}))
                    return true;
            }
        }
    }
    return false;
}

// The visitor never returns true, so every source is walked in full.
QSet<QString> NameRules::takenNames() const
{
    QSet<QString> names;
    walkTaken([&names](const Taken &taken) {
        names.insert(fold(taken.name));
        return false;
    });
    return names;
}

QString NameRules::clashMessage(const Taken &taken, const QString &itemWord)
{
    switch (taken.source) {
    case Source::Record:
        return mestra::errorStr(mestra::ErrorNameUsedBy, itemWord,
                                tr(kRecordKinds[taken.kind].record), QString());
    case Source::SystemRecord:
        return mestra::errorStr(mestra::ErrorNameUsedBy, itemWord,
                                tr(kRecordKinds[taken.kind].predefined), QString());
    // The clashing node is read rather than looked up again by name, so the flag belongs to the
    // signal that actually matched.
    case Source::IoSignal: {
        // The flag of the signal that clashed, whatever the letter case of the name.
        const bool standard =
            taken.node->cmobj(QStringLiteral("is_default_IO"))->getBool(false);
        return mestra::errorStr(mestra::ErrorNameDefinedAs, itemWord,
                                standard ? tr("a standard IO signal") : tr("an IO signal"),
                                QString());
    }
    case Source::Keyword:
        return mestra::errorStr(mestra::ErrorNameDefinedAs, itemWord, tr("a keyword"),
                                QString());
    case Source::Variable:
        return mestra::errorStr(mestra::ErrorNameDefinedAs, itemWord, tr("a variable!"),
                                QString());
    case Source::Function:
        return mestra::errorStr(mestra::ErrorNameDefinedAs, itemWord, tr("a function!"),
                                QString());
    // Names found in ins.all get the generic text after the switch.
    case Source::Socket:
        break;
    }
    return tr("The %1 name is already defined in instructions!").arg(itemWord);
}
