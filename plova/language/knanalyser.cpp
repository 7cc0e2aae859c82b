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

QString joined(const QString &a, const QString &b)
{
    return a + QLatin1Char('.') + b;
}

// A line the editor has commented out ("//" in front) declares nothing, even where the
// declaration pattern, which is not anchored, would find a declaration after the slashes.
bool isComment(const QStringRef &line)
{
    return line.startsWith(QLatin1String("//"));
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
    QString group;  // Variable: "<SCOPE>.<type>"; Routine: "<SCOPE>.<KIND>"
    QVariant record; // KNVar, KNFunc or KNIns
    bool closesDeclarations = false;
    QString text; // the line the record was read from

    // The record is read from the text, so equal texts give equal records.
    bool operator==(const Entry &other) const
    {
        return kind == other.kind && line == other.line && name == other.name
            && group == other.group && closesDeclarations == other.closesDeclarations
            && text == other.text;
    }
};

// The branches of one file's node ("var.all", "func.LOCAL.PROC", ...), each looked up once.
struct KNAnalyser::Branches
{
    doral::ModuleObject *file;
    QObject *changer;
    QHash<QString, doral::ModuleObject *> nodes;

    doral::ModuleObject *at(const QString &path);
};

struct KNAnalyser::FileResult
{
    // Nameless: no node can bear the base name ("#" in it, or none at all).
    enum Outcome { Nameless, Unreadable, Read };
    Outcome outcome = Read;
    QString path;
    QString base;
    int lastLine = -1;
    QVector<Entry> entries;

    bool operator==(const FileResult &other) const
    {
        return outcome == other.outcome && path == other.path && base == other.base
            && lastLine == other.lastLine && entries == other.entries;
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
    const QString keyword = KNGrammar::instructionTypeName(KNDefines::SocketCreate);
    if (m_grammar->pattern(KNGrammar::instructionCaptureKey(KNDefines::SocketCreate))
            .contains(keyword, Qt::CaseInsensitive)) {
        m_socketKeyword = QStringMatcher(keyword, Qt::CaseInsensitive);
    }
    // Likewise a routine's end: the pattern starts with "END", so the line holds it; most
    // lines of a routine do not. Any other pattern is tried on every line.
    if (m_grammar->pattern(QStringLiteral("func_end")).startsWith(QLatin1String("^\\s*END")))
        m_endKeyword = QStringMatcher(QStringLiteral("END"), Qt::CaseInsensitive);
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
    QFile file(filePath);
    if (filePath.isEmpty() || !doral::openRegularFile(&file)) {
        doral::FLog(doral::logPrefix(QLatin1Char('E')), QString(), logFile())
            << QStringLiteral("cannot open: \"%1\"").arg(filePath);
        result.outcome = result.base.isEmpty() ? FileResult::Nameless : FileResult::Unreadable;
        return result;
    }
    const QString text = doral::ModuleManager::convertToUtf8(file.readAll());
    file.close();
    parseLines(text, &result);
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
    for (int start = 0; start < text.size(); ++number) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringRef ref = text.midRef(start, end - start).trimmed();
        start = end + 1;
        if (ref.isEmpty() || isComment(ref))
            continue;
        // One buffer for every line: it is copied only when a parser keeps the whole line.
        line.setUnicode(ref.unicode(), ref.size());
        if (!declarationsClosed) {
            KNVar var;
            if (m_grammar->parseVar(line, &var)) {
                const QString group =
                    joined(KNGrammar::enumKey(QStringLiteral("ScopeType"), var.scope),
                           KNGrammar::dataTypeName(var.type).toLower());
                result->entries.append({Entry::Variable, number, var.name, group,
                                        QVariant::fromValue(var), false, line});
                continue;
            }
        }
        if (!inRoutine) {
            KNFunc func;
            if (!m_grammar->parseFunc(line, &func))
                continue;
            const QString group =
                joined(KNGrammar::enumKey(QStringLiteral("ScopeType"), func.scope),
                       KNGrammar::enumKey(QStringLiteral("FuncType"), func.type));
            result->entries.append({Entry::Routine, number, func.name, group,
                                    QVariant::fromValue(func), !declarationsClosed, line});
            declarationsClosed = true;
            inRoutine = true;
            routine = func.name;
            continue;
        }
        KNFunc closing;
        if (m_endKeyword.indexIn(line) >= 0 && m_grammar->parseFuncEnd(line, &closing)) {
            result->entries.append(
                {Entry::RoutineEnd, number, routine, QString(), QVariant(), false, QString()});
            inRoutine = false;
            continue;
        }
        QHash<QString, QString> values;
        if (m_socketKeyword.indexIn(line) >= 0
            && m_grammar->parseInstruction(line, KNDefines::SocketCreate, &values)) {
            QString name = values.value(m_socketField);
            if (name.isEmpty())
                name = QStringLiteral("???");
            KNIns ins;
            ins.group = KNDefines::INS_GROUP_NETWORK;
            ins.type = KNDefines::SocketCreate;
            ins.text = line;
            result->entries.append({Entry::Socket, number, name,
                                    KNGrammar::instructionTypeName(ins.type),
                                    QVariant::fromValue(ins), false, line});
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
    file->clear(context, true, false);
    file->set(context, result.path);
    fill(file, result);
}

// The file's children, written without signals: nothing watches a node that is being built
// (the file's node itself announces its changes).
void KNAnalyser::fill(ModuleObject *file, const FileResult &result)
{
    m_kept.insert(result.base, result);
    if (result.outcome == FileResult::Unreadable)
        return;
    file->set(this, QStringLiteral("declare.s"), 0, false);
    file->set(this, QStringLiteral("declare.e"), result.lastLine, false);
    Branches branches{file, this, {}};
    for (const Entry &entry : result.entries) {
        switch (entry.kind) {
        case Entry::Variable:
            storeRecord(&branches, QStringLiteral("var"), entry, QStringLiteral("l"));
            break;
        case Entry::Routine:
            storeRecord(&branches, QStringLiteral("func"), entry, QStringLiteral("s"));
            storeEndLine(&branches, entry);
            if (entry.closesDeclarations)
                file->set(this, QStringLiteral("declare.e"), entry.line, false);
            break;
        case Entry::RoutineEnd:
            storeEndLine(&branches, entry);
            break;
        case Entry::Socket:
            storeRecord(&branches, QStringLiteral("ins"), entry, QStringLiteral("l"));
            break;
        }
    }
}

// <area>.all.<name> holds the record and its line; <area>.<group>.<name> points at it.
void KNAnalyser::storeRecord(Branches *branches, const QString &area, const Entry &entry,
                             const QString &lineChild)
{
    ModuleObject *all = branches->at(joined(area, QStringLiteral("all")));
    all->set(this, entry.name, entry.record, false);
    ModuleObject *record = all->cmobj(entry.name);
    record->set(this, lineChild, entry.line, false);
    branches->at(joined(area, entry.group))
        ->set(this, entry.name, QVariant::fromValue(record), false);
}

void KNAnalyser::storeEndLine(Branches *branches, const Entry &entry)
{
    branches->at(QStringLiteral("func.all"))
        ->cmobj(entry.name)
        ->set(this, QStringLiteral("e"), entry.line, false);
}

// A branch is created the first time an entry needs it, so the children keep the order in
// which the file first names them.
ModuleObject *KNAnalyser::Branches::at(const QString &path)
{
    const auto it = nodes.constFind(path);
    if (it != nodes.cend())
        return it.value();
    file->set(changer, path, QVariant(), false);
    ModuleObject *node = file->rmobj(path);
    nodes.insert(path, node);
    return node;
}
