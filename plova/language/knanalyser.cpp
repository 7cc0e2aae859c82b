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
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace {

using doral::ModuleObject;

// A line the editor has commented out ("//" in front) declares nothing, even where the
// declaration pattern, which is not anchored, would find a declaration after the slashes.
bool isComment(const QStringRef &line)
{
    return line.size() >= 2 && line.at(0) == QLatin1Char('/') && line.at(1) == QLatin1Char('/');
}

// Process-wide, so that no two records ever show the same revision.
quint64 nextRevision()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A name a path reaches as it is: one section, and not a list element's.
bool plainName(const QString &name)
{
    // Names are short: a plain walk costs less than a search's call.
    const QChar *c = name.constData();
    const QChar *const end = c + name.size();
    if (c == end || *c == QLatin1Char('#'))
        return false;
    for (; c != end; ++c) {
        if (*c == QLatin1Char('.'))
            return false;
    }
    return true;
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

// A file's record in the tree.
struct KNAnalyser::Stored
{
    explicit Stored(FileResult r) : result(std::move(r)) {}
    ~Stored()
    {
        delete nodes;
    }
    Stored(const Stored &) = delete;
    Stored &operator=(const Stored &) = delete;

    FileResult result;
    // The readers are answered from the entries, unless a name in them would not read back
    // through a path (a dot in it, say): the record is then made as nodes at once and read
    // there, so that it reads exactly as such a tree does.
    bool byEntries = true;
    // The record as nodes below a root of their own; made on the first read of a pointer.
    mutable doral::ModuleObject *nodes = nullptr;
};

// A node of a file's record as the readers reach it. The texts are those of the entries.
struct KNAnalyser::Node
{
    enum Kind {
        None, File, Declare, DeclareStart, DeclareEnd, Area, All, Record, Line, Start, End,
        Group, Subgroup, Pointer
    };
    Kind kind = None;
    const Stored *file = nullptr;
    int area = Entry::Variable; // the Entry::Kind the area holds
    QStringView group;
    QStringView subgroup;
    QStringView name;
};

// What a path reaches: the root, a node of a record read from its entries, or a node of a
// record made as nodes (the empty node for nothing).
struct KNAnalyser::Found
{
    bool root = false;
    Node node;
    const doral::ModuleObject *made = nullptr;
};

KNAnalyser::KNAnalyser(const KNGrammar *grammar, QObject *parent)
    : QObject(parent)
    , m_grammar(grammar)
    , m_revision(nextRevision())
{
    // The socket name is the last field of the SocketCreate statement template.
    const QStringList fields = m_grammar->templateFields(KNDefines::SocketCreate);
    if (!fields.isEmpty())
        m_socketField = fields.last();
    m_socketFields = fields.size();
    // A statement pattern spells its instruction's keyword, so a line without the keyword
    // cannot be the statement; most lines are not, and skip the pattern. Should the pattern
    // not spell it, every line is tried.
    m_socketKeyword = keywordOf(
        m_grammar->pattern(KNGrammar::instructionCaptureKey(KNDefines::SocketCreate)),
        KNGrammar::instructionTypeName(KNDefines::SocketCreate));
    // Likewise a routine's end and "END" with the routine kinds after it ("ENDPROC"); most
    // lines of a routine hold none of them, and a block's end ("ENDIF") is none either.
    const QString endPattern = m_grammar->pattern(QStringLiteral("func_end"));
    m_endKeyword = keywordOf(endPattern, QStringLiteral("END"), m_grammar->funcTypes);
    // A routine header opens with a scope or a routine kind ("^\s*(?:(GLOBAL|LOCAL)\s)?\s*
    // (PROC|TRAP) "): the lines between routines that open with neither skip the pattern.
    const QStringList &scopes = m_grammar->scopeTypes;
    const QStringList &kinds = m_grammar->funcTypes;
    if (!scopes.isEmpty() && !kinds.isEmpty()
        && m_grammar->pattern(QStringLiteral("func_in_line"))
               .startsWith(QLatin1String("^\\s*(?:(") + scopes.join(QLatin1Char('|'))
                           + QLatin1String(")\\s)?\\s*(") + kinds.join(QLatin1Char('|'))
                           + QLatin1String(") "))) {
        setStarts(&m_headKeyword, scopes + kinds);
    }
    m_endIsWholeLine = !m_grammar->funcTypes.isEmpty()
        && endPattern
            == QLatin1String("^\\s*END(") + m_grammar->funcTypes.join(QLatin1Char('|'))
                + QLatin1String(")\\s*$");
    for (const char *name : {"ScopeType", "FuncType"}) {
        const QString enumName = QLatin1String(name);
        QHash<int, QString> &keys = enumName == QLatin1String("ScopeType") ? m_scopeKeys
                                                                           : m_funcKeys;
        for (const QString &key : KNGrammar::enumKeys(enumName)) {
            const int value = KNGrammar::enumValue(enumName, key);
            if (!keys.contains(value))
                keys.insert(value, KNGrammar::enumKey(enumName, value));
        }
    }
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
    QStringList starts;
    if (!followers.isEmpty() && pattern.startsWith(start + alternatives)) {
        for (const QString &follower : followers)
            starts.append(keyword + follower);
    } else if (pattern.startsWith(start)) {
        starts.append(keyword);
    }
    setStarts(&found, starts);
    if (found.starts.isEmpty() && pattern.contains(keyword, Qt::CaseInsensitive))
        found.anywhere = QStringMatcher(keyword, Qt::CaseInsensitive);
    return found;
}

void KNAnalyser::setStarts(Keyword *keyword, const QStringList &starts)
{
    Keyword &found = *keyword;
    found.starts = starts;
    for (const QString &text : starts) {
        const ushort first = text.isEmpty() ? 0 : text.at(0).unicode();
        // An ASCII letter matches in either case; a start of anything else is tried always.
        if (first == 0 || first >= 0x80) {
            found.firstChars[0] = found.firstChars[1] = ~quint64(0);
            continue;
        }
        for (const ushort c : {first, ushort(first ^ 0x20)}) {
            const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
            if (c == first || letter)
                found.firstChars[c / 64] |= quint64(1) << (c % 64);
        }
    }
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

QString KNAnalyser::scopeKey(int scope) const
{
    const auto key = m_scopeKeys.constFind(scope);
    return key != m_scopeKeys.cend() ? key.value()
                                     : KNGrammar::enumKey(QStringLiteral("ScopeType"), scope);
}

QString KNAnalyser::funcKey(int type) const
{
    const auto key = m_funcKeys.constFind(type);
    return key != m_funcKeys.cend() ? key.value()
                                    : KNGrammar::enumKey(QStringLiteral("FuncType"), type);
}

bool KNAnalyser::mayMatch(const Keyword &keyword, const QStringRef &line)
{
    if (keyword.starts.isEmpty())
        return keyword.anywhere.pattern().isEmpty()
            || keyword.anywhere.indexIn(line.unicode(), line.size()) >= 0;
    if (line.isEmpty())
        return false;
    const ushort first = line.at(0).unicode();
    if (first >= 0x80)
        return true;
    if (!(keyword.firstChars[first / 64] & (quint64(1) << (first % 64))))
        return false;
    for (const QString &start : keyword.starts) {
        if (startsWithFolded(line, start))
            return true;
    }
    return false;
}

KNAnalyser::~KNAnalyser() = default;

QString KNAnalyser::logFile()
{
    return QStringLiteral("./log/plova");
}

QStringList KNAnalyser::names(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Found found = find(path);
    if (found.root) {
        QStringList bases;
        bases.reserve(int(m_files.size()));
        for (const auto &file : m_files)
            bases.append(file->result.base);
        return bases;
    }
    return found.made ? found.made->cmobjNames() : childNames(found.node);
}

QVariant KNAnalyser::value(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Found found = find(path);
    if (found.root)
        return m_programPath;
    return found.made ? found.made->get() : valueOf(found.node);
}

bool KNAnalyser::contains(const QString &path, const QString &name) const
{
    const QStringList children = names(path);
    return children.contains(name, Qt::CaseInsensitive);
}

quint64 KNAnalyser::revision() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_revision;
}

void KNAnalyser::analyseFile(QObject *context, QString file_path, bool has_signal)
{
    if (stopped())
        return;
    FileResult result = readFile(file_path);
    const QString base = result.base;
    // A file of no name has no record, nor can it have had one.
    if (result.outcome != FileResult::Nameless) {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto at = m_fileIndex.constFind(base);
        const bool last = at != m_fileIndex.cend() && at.value() == int(m_files.size()) - 1;
        // A file's record goes last (where it is, when it is last); the file stored last
        // that reads as before keeps its record as it is.
        if (!last || m_files.back()->result != result) {
            if (at != m_fileIndex.cend())
                m_files.erase(m_files.begin() + at.value());
            auto stored = std::make_unique<Stored>(std::move(result));
            stored->byEntries = readableByName(stored->result);
            if (!stored->byEntries)
                nodesOf(*stored);
            m_files.push_back(std::move(stored));
            indexFiles();
            m_revision = nextRevision();
        }
    }
    if (has_signal)
        emit fileAnalysed(context, base);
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
    // The new records in the folder's order (a later file of one base name replaces the
    // earlier one); a file that reads as before keeps its record (kept: its place in the
    // old list, else -1).
    struct Planned
    {
        int kept;
        std::unique_ptr<Stored> made;
    };
    std::vector<Planned> plan;
    plan.reserve(results.size());
    QHash<QString, int> placed;
    placed.reserve(results.size());
    for (FileResult &result : results) {
        if (result.outcome == FileResult::Nameless)
            continue;
        const auto twice = placed.constFind(result.base);
        if (twice != placed.cend()) {
            plan.erase(plan.begin() + twice.value());
            placed.clear();
            for (int i = 0; i < int(plan.size()); ++i) {
                placed.insert(plan.at(i).made ? plan.at(i).made->result.base
                                              : m_files.at(plan.at(i).kept)->result.base,
                              i);
            }
        }
        placed.insert(result.base, int(plan.size()));
        const auto kept = m_fileIndex.constFind(result.base);
        if (kept != m_fileIndex.cend() && m_files.at(kept.value())->result == result) {
            plan.push_back({kept.value(), nullptr});
            continue;
        }
        auto stored = std::make_unique<Stored>(std::move(result));
        stored->byEntries = readableByName(stored->result);
        if (!stored->byEntries)
            nodesOf(*stored);
        plan.push_back({-1, std::move(stored)});
    }
    std::vector<std::unique_ptr<Stored>> files;
    files.reserve(plan.size());
    {
        std::lock_guard<std::mutex> lock(m_lock);
        bool same = m_programPath.isValid() && m_programPath.toString() == program_path
            && plan.size() == m_files.size();
        for (size_t i = 0; i < plan.size(); ++i) {
            same = same && plan.at(i).kept == int(i);
            files.push_back(plan.at(i).made ? std::move(plan[i].made)
                                            : std::move(m_files[plan.at(i).kept]));
        }
        std::swap(m_files, files);
        indexFiles();
        m_programPath = program_path;
        if (!same)
            m_revision = nextRevision();
    }
    // The replaced records go outside the lock.
    files.clear();
    emit programAnalysed(context);
}

void KNAnalyser::stopAnalysing()
{
    if (!stopped()) {
        std::vector<std::unique_ptr<Stored>> old;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            std::swap(old, m_files);
            m_fileIndex.clear();
            m_programPath = QVariant();
            m_stopped = true;
            m_revision = nextRevision();
        }
    }
    // Only a worker thread is ended; an analyser used on the main thread just stops.
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        thread()->quit();
}

bool KNAnalyser::stopped() const
{
    return m_stopped;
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
    const Stored *kept = storedFile(result.base);
    if (kept && kept->result == result)
        return kept->result;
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
                     scopeKey(var.scope),
                     type != m_typeGroups.cend() ? type.value()
                                                 : KNGrammar::dataTypeName(var.type).toLower(),
                     QVariant::fromValue(var), false});
                continue;
            }
        }
        if (!inRoutine) {
            KNFunc func;
            if (!mayMatch(m_headKeyword, ref) || !m_grammar->parseFunc(line, &func))
                continue;
            result->entries.append({Entry::Routine, number, func.name,
                                    scopeKey(func.scope), funcKey(func.type),
                                    QVariant::fromValue(func), !declarationsClosed});
            declarationsClosed = true;
            inRoutine = true;
            routine = func.name;
            continue;
        }
        if (mayEnd && endsRoutine(ref, line)) {
            result->entries.append(
                {Entry::RoutineEnd, number, routine, QString(), QString(), QVariant(), false});
            inRoutine = false;
            continue;
        }
        QString name;
        if ((maySocket || mayMatch(m_socketKeyword, ref)) && socketOf(line, &name)) {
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

// parseFuncEnd's answer; a line of ASCII alone is compared with the routine ends directly.
bool KNAnalyser::endsRoutine(const QStringRef &trimmed, const QString &line) const
{
    if (m_endIsWholeLine) {
        bool ascii = true;
        for (const QChar c : trimmed) {
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        }
        // Trimmed, the line has no blank at either end that the pattern's "\s" could take.
        if (ascii) {
            for (const QString &start : m_endKeyword.starts) {
                if (trimmed.size() == start.size() && startsWithFolded(trimmed, start))
                    return true;
            }
            return false;
        }
    }
    KNFunc closing;
    return m_grammar->parseFuncEnd(line, &closing);
}

// parseInstruction's answer for a SocketCreate statement and the value of its socket field,
// without the table of every field.
bool KNAnalyser::socketOf(const QString &line, QString *name) const
{
    if (m_socketFields == 0) {
        QHash<QString, QString> values;
        if (!m_grammar->parseInstruction(line, KNDefines::SocketCreate, &values))
            return false;
        *name = values.value(m_socketField);
        return true;
    }
    // The socket's field is the template's last, and a later field of one name has the
    // last word in the table: the last capture.
    int count = 0;
    QString last;
    if (!m_grammar->instructionLastCapture(line, KNDefines::SocketCreate, &count, &last)
        || count != m_socketFields) {
        return false;
    }
    *name = last;
    return true;
}

// The file's children, written without signals: nothing watches a node that is being built
// (the file's node itself announces its changes).
void KNAnalyser::fill(ModuleObject *file, const FileResult &result) const
{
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
                branches.declareEnd->set(nullptr, QString(), entry.line, false);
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
                             const Entry &entry, const QString &lineChild) const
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

void KNAnalyser::storeEndLine(Branches *branches, const Entry &entry) const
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

const KNAnalyser::Stored *KNAnalyser::storedFile(const QString &base) const
{
    const auto at = m_fileIndex.constFind(base);
    return at != m_fileIndex.cend() ? m_files.at(at.value()).get() : nullptr;
}

void KNAnalyser::indexFiles()
{
    m_fileIndex.clear();
    m_fileIndex.reserve(int(m_files.size()));
    for (int i = 0; i < int(m_files.size()); ++i)
        m_fileIndex.insert(m_files.at(i)->result.base, i);
}

// Whether a path reaches every name of the record as the entries give it: each name is one
// section, and no branch bears the name of the "all" branch beside it.
bool KNAnalyser::readableByName(const FileResult &result)
{
    for (const Entry &entry : result.entries) {
        if (entry.kind == Entry::RoutineEnd)
            continue; // the name of a routine read before
        if (!plainName(entry.name) || !plainName(entry.group)
            || entry.group == QLatin1String("all"))
            return false;
        if (entry.kind == Entry::Socket ? !entry.subgroup.isNull() : !plainName(entry.subgroup))
            return false;
    }
    return true;
}

ModuleObject *KNAnalyser::nodesOf(const Stored &stored) const
{
    if (!stored.nodes) {
        auto *root = new ModuleObject(QStringLiteral("kn"));
        // Made where a reader asks, freed where the analyser works.
        if (root->thread() != thread())
            root->moveToThread(thread());
        fill(root->setChild(stored.result.base, stored.result.path), stored.result);
        stored.nodes = root;
    }
    return stored.nodes;
}

KNAnalyser::Found KNAnalyser::find(const QString &path) const
{
    Found found;
    if (m_stopped) {
        found.made = doral::ModuleManager::emptyMobj();
        return found;
    }
    if (path.isEmpty()) {
        found.root = true;
        return found;
    }
    int dot = path.indexOf(QLatin1Char('.'));
    const auto at = m_fileIndex.constFind(dot < 0 ? path : path.left(dot));
    if (at == m_fileIndex.cend()) {
        found.made = doral::ModuleManager::emptyMobj();
        return found;
    }
    const Stored *file = m_files.at(at.value()).get();
    if (!file->byEntries) {
        ModuleObject *node = file->nodes->cmobj(0);
        // rmobj("") would answer the node itself; "base." names an empty child.
        found.made = dot < 0 ? node
            : dot + 1 == path.size() ? doral::ModuleManager::emptyMobj()
                                     : node->rmobj(path.mid(dot + 1));
        return found;
    }
    found.node.kind = Node::File;
    found.node.file = file;
    for (int start = dot + 1; dot >= 0 && found.node.kind != Node::None; start = dot + 1) {
        dot = path.indexOf(QLatin1Char('.'), start);
        found.node = childOf(found.node,
                             QStringView(path).mid(start, dot < 0 ? path.size() - start
                                                                  : dot - start));
    }
    return found;
}

const QString &KNAnalyser::areaName(int kind) const
{
    return kind == Entry::Variable ? m_names.var
        : kind == Entry::Routine   ? m_names.func
                                   : m_names.ins;
}

namespace {

// The names in order of their first appearance, each once.
class Distinct
{
public:
    void add(const QString &name) { m_names.append(&name); }
    QStringList names() const
    {
        const int count = int(m_names.size());
        QVarLengthArray<bool, 64> repeated(count);
        std::fill(repeated.begin(), repeated.end(), false);
        if (count <= 16) {
            for (int i = 1; i < count; ++i) {
                for (int j = 0; j < i && !repeated[i]; ++j)
                    repeated[i] = *m_names[j] == *m_names[i];
            }
        } else {
            // Sorted by hash and place, the first place of a name comes first among its
            // equals.
            std::vector<std::pair<uint, int>> order(count);
            for (int i = 0; i < count; ++i)
                order[i] = {qHash(*m_names[i]), i};
            std::sort(order.begin(), order.end());
            for (int i = 0; i < count;) {
                int end = i + 1;
                while (end < count && order[end].first == order[i].first)
                    ++end;
                for (int k = i + 1; k < end; ++k) {
                    const int later = order[k].second;
                    for (int j = i; j < k && !repeated[later]; ++j)
                        repeated[later] = *m_names[order[j].second] == *m_names[later];
                }
                i = end;
            }
        }
        QStringList names;
        names.reserve(count);
        for (int i = 0; i < count; ++i) {
            if (!repeated[i])
                names.append(*m_names[i]);
        }
        return names;
    }

private:
    QVarLengthArray<const QString *, 64> m_names; // most lists are short
};

} // namespace

KNAnalyser::Node KNAnalyser::childOf(const Node &node, QStringView name) const
{
    Node found = node;
    found.kind = Node::None;
    const QVector<Entry> &entries = node.file->result.entries;
    const auto inArea = [&node](const Entry &entry) { return entry.kind == node.area; };
    // The first entry that names the child.
    const auto first = [&entries](auto names) -> const Entry * {
        for (const Entry &entry : entries) {
            if (names(entry))
                return &entry;
        }
        return nullptr;
    };
    switch (node.kind) {
    case Node::File:
        if (node.file->result.outcome != FileResult::Read)
            break;
        if (name == m_names.declare) {
            found.kind = Node::Declare;
            break;
        }
        for (int area : {Entry::Variable, Entry::Routine, Entry::Socket}) {
            const auto holds = [area](const Entry &e) { return e.kind == area; };
            if (name == areaName(area) && first(holds)) {
                found.kind = Node::Area;
                found.area = area;
            }
        }
        break;
    case Node::Declare:
        if (name == m_names.start)
            found.kind = Node::DeclareStart;
        else if (name == m_names.end)
            found.kind = Node::DeclareEnd;
        break;
    case Node::Area:
        if (name == m_names.all) {
            found.kind = Node::All;
        } else if (const Entry *entry = first([&](const Entry &e) {
                       return inArea(e) && e.group == name;
                   })) {
            found.kind = Node::Group;
            found.group = entry->group;
        }
        break;
    case Node::All:
        if (const Entry *entry =
                first([&](const Entry &e) { return inArea(e) && e.name == name; })) {
            found.kind = Node::Record;
            found.name = entry->name;
        }
        break;
    case Node::Record:
        if (node.area == Entry::Routine && name == m_names.start)
            found.kind = Node::Start;
        else if (node.area == Entry::Routine && name == m_names.end)
            found.kind = Node::End;
        else if (node.area != Entry::Routine && name == m_names.line)
            found.kind = Node::Line;
        break;
    case Node::Group:
    case Node::Subgroup:
        for (const Entry &entry : entries) {
            if (!inArea(entry) || entry.group != node.group)
                continue;
            if (node.kind == Node::Group && node.area != Entry::Socket) {
                if (entry.subgroup == name) {
                    found.kind = Node::Subgroup;
                    found.subgroup = entry.subgroup;
                    break;
                }
            } else if ((node.kind == Node::Group || entry.subgroup == node.subgroup)
                       && entry.name == name) {
                found.kind = Node::Pointer;
                found.name = entry.name;
                break;
            }
        }
        break;
    default:
        break;
    }
    return found;
}

QStringList KNAnalyser::childNames(const Node &node) const
{
    const QVector<Entry> &entries = node.file ? node.file->result.entries : QVector<Entry>();
    Distinct names;
    switch (node.kind) {
    case Node::File:
        if (node.file->result.outcome != FileResult::Read)
            break;
        names.add(m_names.declare);
        for (const Entry &entry : entries) {
            if (entry.kind != Entry::RoutineEnd)
                names.add(areaName(entry.kind));
        }
        break;
    case Node::Declare:
        names.add(m_names.start);
        names.add(m_names.end);
        break;
    case Node::Area:
        names.add(m_names.all);
        for (const Entry &entry : entries) {
            if (entry.kind == node.area)
                names.add(entry.group);
        }
        break;
    case Node::All:
        for (const Entry &entry : entries) {
            if (entry.kind == node.area)
                names.add(entry.name);
        }
        break;
    case Node::Record:
        if (node.area == Entry::Routine) {
            names.add(m_names.start);
            names.add(m_names.end);
        } else {
            names.add(m_names.line);
        }
        break;
    case Node::Group:
    case Node::Subgroup:
        for (const Entry &entry : entries) {
            if (entry.kind != node.area || entry.group != node.group)
                continue;
            if (node.kind == Node::Group && node.area != Entry::Socket)
                names.add(entry.subgroup);
            else if (node.kind == Node::Group || entry.subgroup == node.subgroup)
                names.add(entry.name);
        }
        break;
    default:
        break;
    }
    return names.names();
}

// The value the node was written last, as the file reads from top to bottom.
QVariant KNAnalyser::valueOf(const Node &node) const
{
    if (node.kind == Node::None)
        return QVariant();
    const FileResult &result = node.file->result;
    const QVector<Entry> &entries = result.entries;
    const Entry *last = nullptr;
    switch (node.kind) {
    case Node::File:
        return result.path;
    case Node::DeclareStart:
        return 0;
    case Node::DeclareEnd:
        for (const Entry &entry : entries) {
            if (entry.closesDeclarations)
                return entry.line;
        }
        return result.lastLine;
    case Node::Record:
    case Node::Line:
    case Node::Start:
    case Node::End:
        for (const Entry &entry : entries) {
            const bool written = node.kind == Node::End
                ? (entry.kind == Entry::Routine || entry.kind == Entry::RoutineEnd)
                : entry.kind == node.area;
            if (written && entry.name == node.name)
                last = &entry;
        }
        if (!last)
            return QVariant();
        return node.kind == Node::Record ? last->record : QVariant(last->line);
    case Node::Pointer: {
        // The record's node, below the file's own nodes.
        ModuleObject *file = nodesOf(*node.file)->cmobj(0);
        return QVariant::fromValue(
            file->cmobj(areaName(node.area))->cmobj(m_names.all)->cmobj(node.name.toString()));
    }
    default:
        return QVariant();
    }
}
