#ifndef PLOVA_LANGUAGE_PROJECTBUILDWORK_H
#define PLOVA_LANGUAGE_PROJECTBUILDWORK_H

// What one project build takes from the record tree and what it leaves to be applied to the
// tree afterwards: plain data only, so that the composing thread never reaches a node.
// Private to the builder's sources.

#include "language/knvar.h"
#include "language/projectbuilder.h"

#include <core/treedata.h>

#include <QJsonValue>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <memory>

namespace doral {
class ModuleObject;
}

// A list whose records an output is made from (or a flag), and its revision when taken.
struct WatchedNode
{
    QPointer<doral::ModuleObject> node;
    quint64 revision = 0;
};

// None of the nodes changed (nor went) since they were taken.
bool unchangedSince(const QVector<WatchedNode> &watched);

// A report for the user or a line of the module library's own log, made while composing
// and told on the tree's thread afterwards, in the order made.
struct ProjectBuilder::Note
{
    bool toModuleLog = false;
    QString level;
    QString text;
};

// One record as the writer of its kind needs it.
struct ProjectBuilder::Taken
{
    const doral::ModuleObject *node = nullptr; // identity for the composed-line cache only
    quint64 revision = 0;
    bool reused = false;  // line holds the declaration the last build composed
    QString line;
    QString name;
    QString property;     // points: "joint" or a cartesian one
    KNVar var;            // variables: the whole declaration; others: storage
    QStringList values;   // template values in the order of the type's fields
    QVariantList members; // IO: the map members, in the order of the member table
    QJsonValue json;      // user frames: the frame
};

// A list the output is made from, and its revision when it was taken.
struct ProjectBuilder::KindWork
{
    ProjectBuilder::Kind kind = ProjectBuilder::Vars;
    // Taking.
    QList<doral::ModuleObject *> pending; // the records still to take
    int next = 0;
    int restarts = 0;
    QVector<WatchedNode> watched;
    QVector<Taken> records;
    QStringList uuids;       // work objects: the user frames' uuids, predefined first
    int systemFrames = 0;    // work objects: the number of predefined user frames
    QString output;          // the load file's path
    QString recordFile;      // the record file's path, empty for kinds that keep none
    std::unique_ptr<doral::TreeSnapshot> snapshot;
    doral::TreeData recordData;
    bool recordGone = false; // the list went away while it was copied
    // Composing.
    bool written = false;  // the load file was written
    bool complete = false; // and holds every record: the flag may be set
    bool built = false;    // the flag was set afterwards
    QStringList names;     // tools and work objects: every record met
    QHash<const doral::ModuleObject *, ComposedLine> composed; // this build's lines
};

// The tasks: few records, so taken in one go.
struct ProjectBuilder::TaskWork
{
    struct Task
    {
        QString name;
        QJsonValue autoStart, preTask, priority, type;
        QStringList modules;
        QStringList sources; // each module's source file
    };

    Partial partial = Partial::NotApplicable;
    QVector<Task> tasks;
    QVector<QPair<QString, QString>> saved; // (task, module): copy only these
    QStringList savedSources;
    QString projectPath; // "<folder><project>.prj"
    QString project;
    quint64 listRevision = 0;
    bool complete = false;
};

struct ProjectBuilder::Work
{
    bool stale[KindCount] = {};
    QString folder;       // the build folder
    bool clearFolder = false;
    KindWork kinds[KindCount];
    TaskWork tasks;
    QVector<Note> notes;

    // Every stale kind's output was written whole.
    bool complete() const;

    void note(const QString &level, const QString &text)
    {
        notes.append({false, level, text});
    }
};

#endif
