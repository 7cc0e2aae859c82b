#ifndef PLOVA_LANGUAGE_KNANALYSER_H
#define PLOVA_LANGUAGE_KNANALYSER_H

#include "language/languageglobal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QVariant>

#include <mutex>

class KNGrammar;

namespace doral {
class ModuleObject;
}

// Reads the program modules of a task and records, per file, the variables declared at its
// head, its routines with their first and last lines, and the sockets its routines create.
// The record is a module-object tree of its own, "kn", outside the station's shared tree:
//
//   kn                                  the folder of the last analyseProgram
//   kn.<base>                           the file path as requested (base: the file name up
//                                       to its first ".")
//   kn.<base>.declare.s / .e            0 / the line of the first routine header (the last
//                                       line when there is none, -1 for an empty file)
//   kn.<base>.var.all.<name>            KNVar, with child "l" (its line)
//   kn.<base>.var.<SCOPE>.<type>.<name> pointer to the var.all node (type in lower case)
//   kn.<base>.func.all.<name>           KNFunc, with children "s" and "e" (header, end line)
//   kn.<base>.func.<SCOPE>.<KIND>.<name> pointer to the func.all node
//   kn.<base>.ins.all.<socket>          KNIns of a SocketCreate, with child "l"
//   kn.<base>.ins.SocketCreate.<socket> pointer to the ins.all node
//
// Lines count from 0, blank lines included. Pointers are doral::ModuleObject* to the tree's
// own nodes.
//
// The analyser lives on a worker thread (the language helper moves it there) and takes its
// requests as queued calls of its slots, one after the other. The readers names, value and
// contains are called from the GUI thread: each reads under the lock that an analysis takes
// only while it writes its finished result into the tree. A file is parsed without the
// lock, so readers wait for the tree update, never for the parsing; a whole folder replaces
// the old results at once, so readers never see half a task.
class PLOVA_LANGUAGE_EXPORT KNAnalyser : public QObject
{
    Q_OBJECT

public:
    // The grammar must outlive the analyser and must not change while it works.
    explicit KNAnalyser(const KNGrammar *grammar, QObject *parent = nullptr);
    ~KNAnalyser() override;

    // Where the analyser writes its warnings and errors (file name without extension).
    static QString logFile(); // "./log/plova"

    // The names of the children of kn.<path> (the analysed files' base names for an empty
    // path), in tree order; empty when there is no such node.
    QStringList names(const QString &path) const;
    // The value of kn.<path>; invalid when there is no such node.
    QVariant value(const QString &path) const;
    // Whether a child of kn.<path> bears the name, in any letter case.
    bool contains(const QString &path, const QString &name) const;
    // Changes whenever the tree does (values are never reused): what was read from the tree
    // at one revision still holds while the revision stays.
    quint64 revision() const;

signals:
    void fileAnalysed(QObject *context, QString file_name);
    void programAnalysed(QObject *context);

public slots:
    void analyseFile(QObject *context, QString file_path, bool has_signal);
    void analyseFile(QObject *context, QString file_path);
    void analyseProgram(QObject *context, QString program_path);
    // Destroys the tree and ends the event loop of the analyser's worker thread; every later
    // request is ignored.
    void stopAnalysing();

private:
    struct Area;
    struct Branches;
    struct Entry;
    struct FileResult;

    FileResult readFile(const QString &filePath) const;
    void parseLines(const QString &text, FileResult *result) const;
    void store(QObject *context, const FileResult &result);
    bool refillInPlace(QObject *context, const QString &programPath,
                       const QVector<FileResult> &results);
    bool refillLast(QObject *context, const FileResult &result);
    void refill(QObject *context, doral::ModuleObject *file, const FileResult &result);
    static bool sameNodes(const FileResult &a, const FileResult &b);
    void fill(doral::ModuleObject *file, const FileResult &result);
    void storeRecord(Branches *branches, Area *area, const QString &areaName,
                     const Entry &entry, const QString &lineChild);
    void storeEndLine(Branches *branches, const Entry &entry);
    doral::ModuleObject *child(doral::ModuleObject *parent, const QString &name);
    bool stopped() const;
    // The node at a dotted path below the root; the root itself for an empty path.
    doral::ModuleObject *nodeAt(const QString &path) const;

    const KNGrammar *m_grammar;
    QString m_socketField;   // the field of the SocketCreate template that names the socket
    // A keyword that every line matching a pattern holds: most lines hold none, and skip the
    // pattern (see mayMatch).
    struct Keyword
    {
        // The pattern opens with one of these after blanks only ("^\s*"), so a trimmed line
        // that matches starts with it (or with a character outside ASCII, which the pattern
        // may take for a blank).
        QStringList starts;
        // Else: finds the keyword anywhere (empty: no such guarantee, every line is tried).
        QStringMatcher anywhere;
    };
    // followers: the alternatives the pattern may give right after the keyword, in a group
    // ("^\s*END(PROC|TRAP)"): the line then starts with the keyword and one of them.
    static Keyword keywordOf(const QString &pattern, const QString &keyword,
                             const QStringList &followers = QStringList());
    static bool mayMatch(const Keyword &keyword, const QStringRef &line);
    static bool startsWithFolded(const QStringRef &line, const QString &start);
    Keyword m_socketKeyword; // SocketCreate statements
    Keyword m_endKeyword;    // routine ends
    // "kn", or the shared empty node once stopped. Written only on the analyser's thread and
    // only under m_lock; read there freely and elsewhere only under m_lock.
    doral::ModuleObject *m_tree;
    // A standard mutex rather than QMutex: its hand-over is visible to ThreadSanitizer.
    mutable std::mutex m_lock;
    // The names of the tree's fixed nodes, one text each for all the nodes that bear them.
    struct Names
    {
        QString declare = QStringLiteral("declare");
        QString start = QStringLiteral("s");
        QString end = QStringLiteral("e");
        QString line = QStringLiteral("l");
        QString var = QStringLiteral("var");
        QString func = QStringLiteral("func");
        QString ins = QStringLiteral("ins");
        QString all = QStringLiteral("all");
    };
    const Names m_names;
    // The branch name of each data type ("int", "robtarget").
    QHash<int, QString> m_typeGroups;
    // What each file node of the tree was built from, so that a file that reads the same
    // again keeps its node. Used on the analyser's thread only.
    QHash<QString, FileResult> m_kept;
};

#endif
