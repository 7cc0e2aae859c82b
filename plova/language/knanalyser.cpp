#include "language/knanalyser.h"

#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"

#include <core/logger.h>
#include <core/modulemanager.h>
#include <core/moduleobject.h>
#include <core/regularfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QVector>

namespace {

using doral::ModuleObject;

// A line the editor has commented out ("//" in front) declares nothing, even where the
// declaration pattern, which is not anchored, would find a declaration after the slashes.
bool isComment(const QStringRef &line)
{
    return line.size() >= 2 && line.at(0) == QLatin1Char('/') && line.at(1) == QLatin1Char('/');
}

} // namespace

// What a routine line or a declaration adds to a file's record, in the order of the lines:
// replaying them in order gives the later of two equal names the last word, as the file
// reads.
struct KNAnalyser::Entry
{
    enum Kind { Variable, Routine, RoutineEnd, Socket };
    Kind kind;
    int line;
    QString name;
    // Where the pointer goes below the area: Variable "<SCOPE>" and "<type>", Routine
    // "<SCOPE>" and "<KIND>", Socket the instruction's name alone (no subgroup).
    QString group;
    QString subgroup;
    QVariant record; // KNVar, KNFunc or KNIns
    bool closesDeclarations = false;
};

// One area of a file's node ("var", "func", "ins") as an entry fills it.
struct KNAnalyser::Area
{
    doral::ModuleObject *node = nullptr;
    doral::ModuleObject *all = nullptr;
    // The pointer branches met so far: few per file, and their names are shared texts.
    struct Group
    {
        QString group;
        QString subgroup;
        doral::ModuleObject *node;
    };
    QVector<Group> groups;
};

// The branches of one file's node that the entries fill, each looked up once.
struct KNAnalyser::Branches
{
    doral::ModuleObject *file;
    doral::ModuleObject *declareEnd;
    Area var;
    Area func;
    Area ins;
};

struct KNAnalyser::FileResult
{
    // Nameless: no node can bear the base name ("#" in it, or none at all).
    enum Outcome { Nameless, Unreadable, Read };
    Outcome outcome = Read;
    QString path;
    QString base;
    // What the file held: the entries are read from these bytes alone, so equal bytes give
    // an equal result.
    QByteArray bytes;
    int lastLine = -1;
    QVector<Entry> entries;

    bool operator==(const FileResult &other) const
    {
        return outcome == other.outcome && path == other.path && base == other.base
            && bytes == other.bytes;
    }
    bool operator!=(const FileResult &other) const { return !(*this == other); }
};

KNAnalyser::KNAnalyser(const KNGrammar *grammar, QObject *parent)
    : QObject(parent)
    , m_grammar(grammar)
    , m_tree(new doral::ModuleObject(QStringLiteral("kn"), this))
{
    // The socket name is the last field of the SocketCreate statement template.
    const QStringList fields = m_grammar->templateFields(KNDefines::SocketCreate);
    if (!fields.isEmpty())
        m_socketField = fields.last();
    // A statement pattern spells its instruction's keyword, so a line without the keyword
    // cannot be the statement; most lines are not, and skip the pattern. Should the pattern
    // not spell it, every line is tried.
    m_socketKeyword = keywordOf(
        m_grammar->pattern(KNGrammar::instructionCaptureKey(KNDefines::SocketCreate)),
        KNGrammar::instructionTypeName(KNDefines::SocketCreate));
    // Likewise a routine's end and "END" with the routine kinds after it ("ENDPROC"); most
    // lines of a routine hold none of them, and a block's end ("ENDIF") is none either.
    m_endKeyword = keywordOf(m_grammar->pattern(QStringLiteral("func_end")),
                             QStringLiteral("END"), m_grammar->funcTypes);
    // The type names of the pointer branches ("int", "robtarget"), made once: every
    // declaration names one.
    for (const QString &key : KNGrammar::enumKeys(QStringLiteral("DataType"))) {
        const int type = KNGrammar::enumValue(QStringLiteral("DataType"), key);
        if (!m_typeGroups.contains(type))
            m_typeGroups.insert(type, KNGrammar::dataTypeName(type).toLower());
    }
}

KNAnalyser::Keyword KNAnalyser::keywordOf(const QString &pattern, const QString &keyword,
                                          const QStringList &followers)
{
    Keyword found;
    const QString start = QLatin1String("^\\s*") + keyword;
    const QString alternatives =
        QLatin1Char('(') + followers.join(QLatin1Char('|')) + QLatin1Char(')');
    if (!followers.isEmpty() && pattern.startsWith(start + alternatives)) {
        for (const QString &follower : followers)
            found.starts.append(keyword + follower);
    } else if (pattern.startsWith(start)) {
        found.starts.append(keyword);
    } else if (pattern.contains(keyword, Qt::CaseInsensitive)) {
        found.anywhere = QStringMatcher(keyword, Qt::CaseInsensitive);
    }
    return found;
}

// line.startsWith(start, Qt::CaseInsensitive), which folds every character; ASCII letters
// fold to their lower case and other ASCII characters to themselves, so a prefix of ASCII
// is compared here, and the fold is left to Qt from the first character outside ASCII.
bool KNAnalyser::startsWithFolded(const QStringRef &line, const QString &start)
{
    if (line.size() < start.size())
        return false;
    for (int i = 0; i < start.size(); ++i) {
        const ushort a = line.at(i).unicode();
        const ushort b = start.at(i).unicode();
        if (a >= 0x80 || b >= 0x80)
            return line.startsWith(start, Qt::CaseInsensitive);
        if (a == b)
            continue;
        const ushort lower = a | 0x20;
        if (lower != (b | 0x20) || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}

bool KNAnalyser::mayMatch(const Keyword &keyword, const QStringRef &line)
{
    if (keyword.starts.isEmpty())
        return keyword.anywhere.pattern().isEmpty()
            || keyword.anywhere.indexIn(line.unicode(), line.size()) >= 0;
    if (line.isEmpty())
        return false;
    if (line.at(0).unicode() >= 0x80)
        return true;
    for (const QString &start : keyword.starts) {
        if (startsWithFolded(line, start))
            return true;
    }
    return false;
}

KNAnalyser::~KNAnalyser()
{
    if (!m_tree->isEmptyMobj())
        delete m_tree;
}

QString KNAnalyser::logFile()
{
    return QStringLiteral("./log/plova");
}

QStringList KNAnalyser::names(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return nodeAt(path)->cmobjNames();
}

QVariant KNAnalyser::value(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return nodeAt(path)->get();
}

bool KNAnalyser::contains(const QString &path, const QString &name) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const QStringList children = nodeAt(path)->cmobjNames();
    return children.contains(name, Qt::CaseInsensitive);
}

quint64 KNAnalyser::revision() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_tree->revision();
}

void KNAnalyser::analyseFile(QObject *context, QString file_path, bool has_signal)
{
    if (stopped())
        return;
    const FileResult result = readFile(file_path);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A file stored last stays where it is: refilled, or kept when it reads the same.
        if (!refillLast(context, result))
            store(context, result);
    }
    if (has_signal)
        emit fileAnalysed(context, result.base);
}

void KNAnalyser::analyseFile(QObject *context, QString file_path)
{
    analyseFile(context, file_path, true);
}

void KNAnalyser::analyseProgram(QObject *context, QString program_path)
{
    if (stopped())
        return;
    QVector<FileResult> results;
    // An empty path names no folder (QDir would take it for the working folder).
    if (!program_path.isEmpty()) {
        const QFileInfoList files =
            QDir(program_path).entryInfoList({QStringLiteral("*.mod")},
                                             QDir::Files | QDir::NoSymLinks
                                                 | QDir::NoDotAndDotDot,
                                             QDir::Unsorted);
        results.reserve(files.size());
        for (const QFileInfo &file : files)
            results.append(readFile(file.filePath()));
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!refillInPlace(context, program_path, results)) {
            m_tree->clear(context, true, false);
            m_kept.clear();
            m_tree->set(context, program_path);
            for (const FileResult &result : qAsConst(results))
                store(context, result);
        }
    }
    emit programAnalysed(context);
}

void KNAnalyser::stopAnalysing()
{
    if (!stopped()) {
        ModuleObject *old = m_tree;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_tree = doral::ModuleManager::emptyMobj();
        }
        delete old;
        m_kept.clear();
    }
    // Only a worker thread is ended; an analyser used on the main thread just stops.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        thread()->quit();
}

bool KNAnalyser::stopped() const
{
    return m_tree->isEmptyMobj();
}

ModuleObject *KNAnalyser::nodeAt(const QString &path) const
{
    return path.isEmpty() ? m_tree : m_tree->rmobj(path);
}

KNAnalyser::FileResult KNAnalyser::readFile(const QString &filePath) const
{
    FileResult result;
    result.path = filePath;
    result.base = QFileInfo(filePath).fileName().section(QLatin1Char('.'), 0, 0);
    // "#" starts a list element in a tree path, so such a name cannot be a node's.
    if (result.base.contains(QLatin1Char('#'))
        || (result.base.isEmpty() && !filePath.isEmpty())) {
        doral::FLog(doral::logPrefix(QLatin1Char('W')), QString(), logFile())
            << QStringLiteral("file name contains special char: ") + filePath;
        result.outcome = FileResult::Nameless;
        return result;
    }
    // Read in one go, without a device: most files of a task are small, and a file device's
    // set-up and buffering cost more than reading them.
    if (filePath.isEmpty() || !doral::readRegularFile(filePath, &result.bytes)) {
        doral::FLog(doral::logPrefix(QLatin1Char('E')), QString(), logFile())
            << QStringLiteral("cannot open: \"%1\"").arg(filePath);
        result.outcome = result.base.isEmpty() ? FileResult::Nameless : FileResult::Unreadable;
        return result;
    }
    // A file that holds what it held when its node was built reads as it read then.
    const auto kept = m_kept.constFind(result.base);
    if (kept != m_kept.cend() && kept.value() == result)
        return kept.value();
    parseLines(doral::ModuleManager::convertToUtf8(result.bytes), &result);
    return result;
}

// Lines end at a line feed; a carriage return before it goes with the surrounding blanks.
// A final line feed ends the last line rather than starting an empty one.
void KNAnalyser::parseLines(const QString &text, FileResult *result) const
{
    bool declarationsClosed = false;
    bool inRoutine = false;
    QString routine;
    QString line;
    int number = 0;
    const QChar *const data = text.constData();
    for (int start = 0; start < text.size(); ++number) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        // The line trimmed as QString::trimmed does, without its calls: most lines are short.
        int first = start;
        int last = end;
        while (first < last && data[first].isSpace())
            ++first;
        while (last > first && data[last - 1].isSpace())
            --last;
        start = end + 1;
        const QStringRef ref(&text, first, last - first);
        if (ref.isEmpty() || isComment(ref))
            continue;
        // Inside a routine only its end and sockets are read: most lines are neither.
        const bool mayEnd = inRoutine && mayMatch(m_endKeyword, ref);
        const bool maySocket = inRoutine && !mayEnd && mayMatch(m_socketKeyword, ref);
        if (inRoutine && !mayEnd && !maySocket)
            continue;
        // One buffer for every line: it is copied only when a parser keeps the whole line.
        line.setUnicode(ref.unicode(), ref.size());
        if (!declarationsClosed) {
            KNVar var;
            if (m_grammar->parseVar(line, &var)) {
                const auto type = m_typeGroups.constFind(var.type);
                result->entries.append(
                    {Entry::Variable, number, var.name,
                     KNGrammar::enumKey(QStringLiteral("ScopeType"), var.scope),
                     type != m_typeGroups.cend() ? type.value()
                                                 : KNGrammar::dataTypeName(var.type).toLower(),
                     QVariant::fromValue(var), false});
                continue;
            }
        }
        if (!inRoutine) {
            KNFunc func;
            if (!m_grammar->parseFunc(line, &func))
                continue;
            result->entries.append({Entry::Routine, number, func.name,
                                    KNGrammar::enumKey(QStringLiteral("ScopeType"), func.scope),
                                    KNGrammar::enumKey(QStringLiteral("FuncType"), func.type),
                                    QVariant::fromValue(func), !declarationsClosed});
            declarationsClosed = true;
            inRoutine = true;
            routine = func.name;
            continue;
        }
        KNFunc closing;
        if (mayEnd && m_grammar->parseFuncEnd(line, &closing)) {
            result->entries.append(
                {Entry::RoutineEnd, number, routine, QString(), QString(), QVariant(), false});
            inRoutine = false;
            continue;
        }
        QHash<QString, QString> values;
        if ((maySocket || mayMatch(m_socketKeyword, ref))
            && m_grammar->parseInstruction(line, KNDefines::SocketCreate, &values)) {
            QString name = values.value(m_socketField);
            if (name.isEmpty())
                name = QStringLiteral("???");
            KNIns ins;
            ins.group = KNDefines::INS_GROUP_NETWORK;
            ins.type = KNDefines::SocketCreate;
            ins.text = line;
            result->entries.append({Entry::Socket, number, name,
                                    KNGrammar::instructionTypeName(ins.type), QString(),
                                    QVariant::fromValue(ins), false});
        }
    }
    result->lastLine = number - 1;
}

// Replaces the file's node by the result. Runs under m_lock.
void KNAnalyser::store(QObject *context, const FileResult &result)
{
    if (m_tree->hasCmobj(result.base))
        m_tree->remove(context, result.base);
    m_kept.remove(result.base);
    if (result.outcome == FileResult::Nameless)
        return;
    m_tree->set(context, result.base, result.path);
    fill(m_tree->cmobj(result.base), result);
}

// The tree as the folder's results would build it from scratch, without building again what
// it holds already: when the folder's files are those of the tree, in its order, a file that
// reads as before keeps its node and another one has its node refilled in place. False when
// the files differ (the tree is then built anew). Runs under m_lock.
bool KNAnalyser::refillInPlace(QObject *context, const QString &programPath,
                               const QVector<FileResult> &results)
{
    const QVector<ModuleObject *> files = m_tree->cmobjs();
    const QVariant path = m_tree->get();
    if (files.size() != results.size() || !path.isValid() || path.toString() != programPath)
        return false;
    for (int i = 0; i < results.size(); ++i) {
        if (results.at(i).outcome == FileResult::Nameless
            || files.at(i)->name() != results.at(i).base)
            return false;
    }
    for (int i = 0; i < results.size(); ++i)
        refill(context, files.at(i), results.at(i));
    return true;
}

// analyseFile of the file stored last: its node would be removed and added again at the end,
// where it is already. False for any other file. Runs under m_lock.
bool KNAnalyser::refillLast(QObject *context, const FileResult &result)
{
    if (result.outcome == FileResult::Nameless || m_tree->cmobjCount() == 0)
        return false;
    ModuleObject *last = m_tree->cmobj(m_tree->cmobjCount() - 1);
    if (last->name() != result.base)
        return false;
    refill(context, last, result);
    return true;
}

void KNAnalyser::refill(QObject *context, ModuleObject *file, const FileResult &result)
{
    const auto kept = m_kept.constFind(result.base);
    if (kept != m_kept.cend() && kept.value() == result)
        return;
    // The nodes a result builds, and their order, follow from its entries' kinds, names and
    // branches alone. When those are the kept result's (lines moved, values edited, as most
    // saves go), filling the node as it stands writes every value anew and builds nothing.
    if (kept == m_kept.cend() || !sameNodes(kept.value(), result))
        file->clear(context, true, false);
    file->set(context, result.path);
    fill(file, result);
}

bool KNAnalyser::sameNodes(const FileResult &a, const FileResult &b)
{
    if (a.outcome != b.outcome || a.entries.size() != b.entries.size())
        return false;
    for (int i = 0; i < a.entries.size(); ++i) {
        const Entry &x = a.entries.at(i);
        const Entry &y = b.entries.at(i);
        if (x.kind != y.kind || x.name != y.name || x.group != y.group
            || x.subgroup != y.subgroup || x.closesDeclarations != y.closesDeclarations) {
            return false;
        }
    }
    return true;
}

// The file's children, written without signals: nothing watches a node that is being built
// (the file's node itself announces its changes).
void KNAnalyser::fill(ModuleObject *file, const FileResult &result)
{
    m_kept.insert(result.base, result);
    if (result.outcome == FileResult::Unreadable)
        return;
    ModuleObject *declare = child(file, m_names.declare);
    declare->setChild(m_names.start, 0);
    Branches branches{file, declare->setChild(m_names.end, result.lastLine), {}, {}, {}};
    for (const Entry &entry : result.entries) {
        switch (entry.kind) {
        case Entry::Variable:
            storeRecord(&branches, &branches.var, m_names.var, entry, m_names.line);
            break;
        case Entry::Routine:
            storeRecord(&branches, &branches.func, m_names.func, entry, m_names.start);
            storeEndLine(&branches, entry);
            if (entry.closesDeclarations)
                branches.declareEnd->set(this, QString(), entry.line, false);
            break;
        case Entry::RoutineEnd:
            storeEndLine(&branches, entry);
            break;
        case Entry::Socket:
            storeRecord(&branches, &branches.ins, m_names.ins, entry, m_names.line);
            break;
        }
    }
}

// <area>.all.<name> holds the record and its line; <area>.<group>[.<subgroup>].<name> points
// at it. Branches are made the first time an entry needs one, so the children keep the
// order in which the file first names them.
void KNAnalyser::storeRecord(Branches *branches, Area *area, const QString &areaName,
                             const Entry &entry, const QString &lineChild)
{
    if (!area->node)
        area->node = child(branches->file, areaName);
    if (!area->all)
        area->all = child(area->node, m_names.all);
    ModuleObject *record = area->all->setChild(entry.name, entry.record);
    record->setChild(lineChild, entry.line);
    ModuleObject *group = nullptr;
    for (const Area::Group &known : qAsConst(area->groups)) {
        if (known.group == entry.group && known.subgroup == entry.subgroup) {
            group = known.node;
            break;
        }
    }
    if (!group) {
        group = child(area->node, entry.group);
        if (!entry.subgroup.isNull())
            group = child(group, entry.subgroup);
        area->groups.append({entry.group, entry.subgroup, group});
    }
    group->setChild(entry.name, QVariant::fromValue(record));
}

void KNAnalyser::storeEndLine(Branches *branches, const Entry &entry)
{
    if (branches->func.all) // else no routine has begun: nothing to end
        branches->func.all->cmobj(entry.name)->setChild(m_names.end, entry.line);
}

// The child of parent by that name, made last when there is none.
ModuleObject *KNAnalyser::child(ModuleObject *parent, const QString &name)
{
    ModuleObject *node = parent->cmobj(name);
    return node->isEmptyMobj() ? parent->setChild(name, QVariant()) : node;
}
