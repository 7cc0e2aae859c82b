#ifndef PLOVA_LANGUAGE_PROJECTBUILDER_H
#define PLOVA_LANGUAGE_PROJECTBUILDER_H

#include "language/languageglobal.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KNGrammar;
class QJsonObject;
struct KNVar;

namespace doral {
class ModuleObject;
}

// Turns the project record tree ("plova.project") into the controller's load files in the
// project's build folder: the record modules predefine.sys, point_list.sys, tools.sys and
// wobjs.sys, io_map.json and frame.json, one folder per task and the project file
// "<project>.prj". Each record kind carries a "built" flag; the pages clear it on every
// change and only a writer that wrote its output completely sets it again, so precompile()
// runs exactly the writers whose flag is false.
//
// GUI-free: the language helper owns one builder, hands it the path rule of the workspace
// and its push, and shows the progress signal in a dialog. precompile() never holds the
// tree's thread long: it takes what the writers need from the records in slices of at most
// SliceMs, the event loop turning between them, then composes and writes the files on a
// worker thread while the event loop turns, and sets the flags afterwards, each only when
// its records did not change meanwhile (else the kind stays stale for the next build). So
// a second call while one runs is refused at once. Every file is written atomically: a
// failed write leaves the previous file as it was.
class PLOVA_LANGUAGE_EXPORT ProjectBuilder : public QObject
{
    Q_OBJECT

public:
    // Record kinds in the order the writers run.
    enum Kind { Vars, Points, IO, UserFrames, Tools, Wobjs, Tasks, KindCount };
    Q_ENUM(Kind)

    // Path of a file of the current project: (file name, sub-folder) -> path. An empty file
    // name gives the folder itself, ending in "/".
    using PathRule = std::function<QString(const QString &file, const QString &folder)>;
    // Sends the workspace to the controller and has the project reloaded; true on success.
    using Push = std::function<bool()>;
    // Returns once no record list of the project is still being filled from its file (the
    // event loop may turn meanwhile).
    using ReadyWait = std::function<void()>;

    explicit ProjectBuilder(const KNGrammar *grammar, QObject *parent = nullptr);
    ~ProjectBuilder() override;

    // The record tree ("plova.project" unless set) and the body node that holds the current
    // tool and work object ("plova.body" unless set).
    void setProjectNode(doral::ModuleObject *project);
    void setBodyNode(doral::ModuleObject *body);
    doral::ModuleObject *projectNode() const;
    doral::ModuleObject *bodyNode() const;

    // Who changes the nodes and who reports to the user (this builder unless set).
    void setChanger(QObject *changer);
    QObject *changer() const;

    void setPathRule(PathRule rule);
    void setPush(Push push);
    // precompile() waits with it before it reads anything: a list taken while it is filled
    // would write its record file with part of its records.
    void setReadyWait(ReadyWait wait);

    // The path rule in use: the one set, else the workspace setting joined with
    // "plova.project.cur_project" ("LOCALHOST/_temp" when empty), the folder and the file.
    QString workspacePath(const QString &file, const QString &folder = QString()) const;
    QString buildFolder() const;             // ".../<project>/_build/"
    QString projectFile(const QString &name) const; // a file directly in the project folder
    QString projectName() const;             // "plova.project.cur_project" after its last "/"

    // The flag node of a kind ("var", "point", "io", "user_frame", "tool", "wobj", "task").
    static QString kindName(Kind kind);
    static QString outputName(Kind kind);    // "predefine.sys", ... ("" for tasks)
    static int progressValue(Kind kind);     // 5, 15, 30, 45, 60, 75, 90
    bool isKindBuilt(Kind kind) const;
    bool isBuilt() const;                    // every flag true
    bool isRunning() const { return m_running; }
    // Waits until a running build's files are written (the station is closing); the flags
    // follow when precompile() returns.
    void waitForBuild();

    // The longest time one step of precompile() holds the tree's thread while it takes the
    // records.
    static constexpr int SliceMs = 10;

    // Rebuilds the stale kinds. True when nothing was stale. Otherwise, with push, false when
    // a writer failed (nothing is pushed then) or the push's result; without push, true.
    // A call while one runs returns false and does nothing.
    bool precompile(bool push);

    // The writers: each writes its output, sets its flag when the output is complete and
    // reports its failures itself. True when the flag was set. They run on the calling
    // thread in one go, for one kind after a page's change.
    bool buildVars();
    bool buildPoints();
    bool buildTools();
    bool buildWobjs();
    bool buildIO();
    bool buildUserFrames();
    bool buildTasks();

    // A program module of a task was saved: the task kind becomes stale ("task.built"
    // false, as after any change of the tasks), and the next task build rewrites only the
    // copies of the modules saved since the last complete one, as long as nothing else was
    // written to the tasks meanwhile (their records or their flag); otherwise every task.
    void moduleChanged(const QString &task, const QString &module);

    // A program module copy as the controller loads it: "MODULE MOD_<NAME>\n", the source
    // bytes unchanged, "\nENDMODULE".
    static QByteArray wrapModule(const QString &moduleName, const QByteArray &source);

signals:
    // precompile() found stale kinds and is about to build (show a progress view now).
    void started();
    // 0, then the value of every row before its writer runs, then 100.
    void progress(int value);
    // The writers are done, before the push.
    void finished();

private:
    struct Declarations;
    struct Note;
    struct Taken;
    struct KindWork;
    struct TaskWork;
    struct Work;
    class Worker;

    // A record's declaration line as the last build of its kind composed it, with the
    // record's revision then: a record that has not changed since is not composed again.
    struct ComposedLine
    {
        quint64 revision = 0;
        QString line;
    };
    using ComposedLines = QHash<const doral::ModuleObject *, ComposedLine>;

    doral::ModuleObject *kindNode(const QString &kind) const;
    QList<doral::ModuleObject *> records(const QString &kind, bool withSystem) const;
    void setBuilt(Kind kind);
    void report(const QString &level, const QString &text) const;
    static QString cannotWrite(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

    // A build runs in three steps. take: what the writers need from the record tree, on
    // the tree's thread (in slices when there is an event loop to give way to). compose:
    // the output files composed and written, on any thread, from what was taken alone.
    // apply: the flags, the current items and the reports, on the tree's thread, a flag
    // only when its records are still as they were taken.
    bool buildNow(Kind kind);
    void beginKind(Work *work, Kind kind) const;
    bool takeSlice(Work *work, Kind kind, int budgetMs) const;
    void takeDeclared(KindWork *out, const doral::ModuleObject *record) const;
    void takeMapped(KindWork *out, const doral::ModuleObject *record) const;
    void takeTasks(Work *work) const;
    void composeKind(Work *work, Kind kind) const;
    void apply(Work *work);
    void applyTasks(Work *work, bool unchanged);
    static void releaseOffThread(std::unique_ptr<Work> work);

    QStringList templateFields(int type) const;
    void composeVars(Work *work, KindWork *out) const;
    void composePoints(Work *work, KindWork *out) const;
    void composeItems(Work *work, KindWork *out, const QString &module, int type) const;
    void composeIO(Work *work, KindWork *out) const;
    void composeUserFrames(Work *work, KindWork *out) const;
    void composeTasks(Work *work) const;
    void leaveOut(Declarations *out, const QString &name, const QString &error) const;
    bool declare(Declarations *out, const KNVar &var) const;
    bool declareTemplated(Declarations *out, const Taken &record, int type,
                          const QStringList &fields) const;
    void writeRecordModule(Declarations *out) const;
    void writeLoadFile(Work *work, KindWork *out, const QJsonObject &content) const;
    void writeRecordFile(Work *work, const KindWork &out) const;
    void keepCurrentItem(const QString &item, const QString &fallback,
                         const KindWork &out) const;

    // What the last complete task build saw, so that saved modules alone rebuild little.
    struct TaskBuild
    {
        bool valid = false;
        quint64 listRevision = 0; // "task._list"
        QString folder;           // the build folder
        QString project;          // the project name
        quint64 flagRevision = 0; // "task.built" as moduleChanged() left it
        QSet<QPair<QString, QString>> modules; // (task, module) saved since
    };
    enum class Partial { NotApplicable, Done, Failed };

    bool writeTask(Work *work, int task) const;
    static bool copyModule(Work *work, const QString &taskFolder, const QString &name,
                           const QString &sourcePath);
    static void removeTaskFolders(const QString &folder);

    const KNGrammar *m_grammar;
    doral::ModuleObject *m_project = nullptr;
    doral::ModuleObject *m_body = nullptr;
    QPointer<QObject> m_changer;
    PathRule m_pathRule;
    Push m_push;
    ReadyWait m_readyWait;
    bool m_running = false;
    ComposedLines m_composed[KindCount]; // kept for the variables and the points
    TaskBuild m_taskBuild;
    Worker *m_worker = nullptr; // the thread composing a running build
};

#endif
