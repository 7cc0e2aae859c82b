#ifndef PLOVA_LANGUAGE_KNANALYSER_H
#define PLOVA_LANGUAGE_KNANALYSER_H

#include "language/languageglobal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QVariant>

#include <memory>
#include <mutex>
#include <vector>

class KNGrammar;

namespace doral {
class ModuleObject;
}

// Reads the program modules of a task and records, per file, the variables declared at its
// head, its routines with their first and last lines, and the sockets its routines create.
// The readers see the record as a module-object tree of its own, "kn", outside the station's
// shared tree:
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
// Lines count from 0, blank lines included. A path goes down name by name, as in a
// module-object tree. Pointers are doral::ModuleObject* to nodes that hold the file's record
// as that tree: made the first time a pointer of the file is read, and kept while the file's
// record stays.
//
// The analyser keeps each file's record as the list of what its lines declare and answers
// the readers from it: a task's analysis builds no node per name (tens of thousands in a
// large task, each an allocation or two to make and again to free on the next analysis).
//
// The analyser lives on a worker thread (the language helper moves it there) and takes its
// requests as queued calls of its slots, one after the other. The readers names, value and
// contains are called from the GUI thread: each reads under the lock that an analysis takes
// only while it puts its finished result in place. A file is parsed without the lock, so
// readers wait for the update, never for the parsing; a whole folder replaces the old
// results at once, so readers never see half a task.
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
    // Drops every record and ends the event loop of the analyser's worker thread; every later
    // request is ignored.
    void stopAnalysing();

private:
    struct Area;
    struct Branches;
    struct Entry;
    struct FileResult;
    struct Stored;
    struct Node;
    struct Found;

    FileResult readFile(const QString &filePath) const;
    void parseLines(const QString &text, FileResult *result) const;
    // The stored file of that base name; null when there is none.
    const Stored *storedFile(const QString &base) const;
    void indexFiles();
    static bool readableByName(const FileResult &result);
    // The record of a stored file as module-object nodes, below a root of its own.
    doral::ModuleObject *nodesOf(const Stored &stored) const;
    void fill(doral::ModuleObject *file, const FileResult &result) const;
    void storeRecord(Branches *branches, Area *area, const QString &areaName,
                     const Entry &entry, const QString &lineChild) const;
    void storeEndLine(Branches *branches, const Entry &entry) const;
    static doral::ModuleObject *child(doral::ModuleObject *parent, const QString &name);
    bool stopped() const;
    // What a dotted path below the root reaches; the root itself for an empty path.
    Found find(const QString &path) const;
    Node childOf(const Node &node, QStringView name) const;
    QStringList childNames(const Node &node) const;
    QVariant valueOf(const Node &node) const;
    const QString &areaName(int kind) const;

    const KNGrammar *m_grammar;
    QString m_socketField;   // the field of the SocketCreate template that names the socket
    int m_socketFields = 0;  // the fields of the SocketCreate template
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
        // The ASCII characters a start may open with (both cases of a letter): a line that
        // opens with another one is none of them.
        quint64 firstChars[2] = {0, 0};
    };
    // followers: the alternatives the pattern may give right after the keyword, in a group
    // ("^\s*END(PROC|TRAP)"): the line then starts with the keyword and one of them.
    static Keyword keywordOf(const QString &pattern, const QString &keyword,
                             const QStringList &followers = QStringList());
    static void setStarts(Keyword *keyword, const QStringList &starts);
    static bool mayMatch(const Keyword &keyword, const QStringRef &line);
    bool endsRoutine(const QStringRef &trimmed, const QString &line) const;
    bool socketOf(const QString &line, QString *name) const;
    static bool startsWithFolded(const QStringRef &line, const QString &start);
    Keyword m_socketKeyword; // SocketCreate statements
    Keyword m_endKeyword;    // routine ends
    Keyword m_headKeyword;   // routine headers
    // The routine-end pattern is "^\s*END(<kinds>)\s*$": a line of ASCII alone ends a
    // routine exactly when it is one of its starts in full.
    bool m_endIsWholeLine = false;
    // The key of each scope and routine kind (enumKey), made once: every record names one.
    QHash<int, QString> m_scopeKeys;
    QHash<int, QString> m_funcKeys;
    QString scopeKey(int scope) const;
    QString funcKey(int type) const;
    // The files in the order the readers list them; the root's value. Written only on the
    // analyser's thread and only under m_lock; read there freely and elsewhere only under
    // m_lock (a reader makes a record's nodes under it, see Stored).
    std::vector<std::unique_ptr<Stored>> m_files;
    QHash<QString, int> m_fileIndex; // base name -> place in m_files
    QVariant m_programPath;
    quint64 m_revision;
    bool m_stopped = false;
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
};

#endif
