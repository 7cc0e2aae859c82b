#ifndef PLOVA_LANGUAGE_KNHELPER_H
#define PLOVA_LANGUAGE_KNHELPER_H

#include "language/knhelperglobal.h"
#include "language/workspacesync.h"

#include <senk/bmodule.h>

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class KNAnalyser;
class KNEmpression; // the program editor's statement builder panel, a QWidget
class KNGrammar;
class ProjectBuilder;
class QThread;
class QWidget;

// The front object of the robot language engine: a module without a widget that owns the
// grammar, the program-file analyser with its worker thread, and the registry of statement
// builders. The project module creates the one helper in its setup, before any page; the
// helper publishes itself in "plova.knhelper", where instance() and grammar() find it.
//
// Analysis requests go through the two request signals, which reach the analyser queued and
// run there one after the other in the order emitted; the analyser answers with its own
// signals. Destroying the helper waits for every request emitted before it, then stops the
// thread and deletes the analyser and the grammar, in that order.
class PLOVA_KNHELPER_EXPORT KNHelper : public senk::BModule
{
    Q_OBJECT

public:
    explicit KNHelper(QObject *parent = nullptr);
    ~KNHelper() override;

    // Null while no helper has published itself (before the project module's setup, and
    // after the helper is gone).
    static KNHelper *instance();
    static KNGrammar *grammar();

    QString name() const override; // "knhelper"

    KNAnalyser *analyser() const { return m_analyser; }

    // <workspace setting>/<current project>/[<subFolder>/]<fileName>; the scratch project
    // "LOCALHOST/_temp" stands in when no project is current. An empty file name gives the
    // folder itself, ending in "/". Nothing is checked on disk. Static: it reads only the
    // setting and the current project, so it answers with or without a helper.
    static QString workspacePath(const QString &fileName,
                                 const QString &subFolder = QString());

    // Statement builders register themselves when constructed; the parameter widgets inside a
    // builder find it with empressionOf. The registry keeps no builder alive. The templates
    // let this library stay free of the editor: KNEmpression need only be complete where
    // these are called.
    template <typename Builder = KNEmpression>
    void addEmpression(Builder *builder)
    {
        addBuilder(builder);
    }
    // The first registered builder that holds the widget; when none does, a warning in the
    // log and the first registered builder (null when none is registered).
    template <typename Builder = KNEmpression>
    Builder *empressionOf(QWidget *widget) const
    {
        return static_cast<Builder *>(builderOf(widget));
    }

    // Name rules over the project records, the controller's IO signals, the keywords and the
    // analysed programs (see NameRules). With report, a refused name is told to the user as
    // an error from the helper. The record being edited clashes with itself: check only a
    // changed name. own: the record being renamed, whose old name is no clash.
    bool checkName(const QString &name, const QString &itemWord, int maxLength,
                   bool report = true, const doral::ModuleObject *own = nullptr);
    // What checkName refuses as taken, case folded (see NameRules::takenNames).
    QSet<QString> takenNames() const;
    // The first free "<prefix or kind><n>" for a new record of kind.
    QString newItemName(const QString &kind, const QString &prefix = QString()) const;

    // Project item services over "plova.project" (see ProjectItems).
    QStringList ioSignals(int type, bool skipBound) const;
    QJsonObject toolFrame(const QString &toolName) const;
    // Stores the robot's current position as the point pointName; the point list changes
    // only when the controller answers. True when stored.
    bool addCurrentPoint(const QString &pointName, bool jointTarget, const QString &toolName,
                         const QString &wobjName);
    // A new program module "<moduleName>.mod" in the task folder of the current project.
    bool createTaskFile(QObject *sender, const QString &moduleName, const QString &taskFolder,
                        bool report) const;
    // Fills the field "tasks" of the request node of requestName with the tasks to run; the
    // caller sends the request.
    void fillCheckedTasks(const QString &requestName);

    // Workspace synchronisation with the controller's rsync service, see WorkspaceSync.
    // Each blocks until rsync has ended (the event loop turns, user input waits) and is true
    // when it ended with exit code 0; without a controller each is false at once, silently.
    // Failures, refusals (an id that is no folder name) and kept backups are reported through
    // throwLog. The pull mirrors the controller (update only: newer local files stay); the
    // push mirrors the workspace to the controller and then, with reload, reloadProject().
    // The push mirrors with deletion, so it is refused until a pull from the same
    // controller has succeeded on the current connection: a workspace that was never
    // synchronised (a failed pull, a new machine) must not wipe the controller's projects.
    bool pullWorkspace(bool updateOnly, bool showDialog);
    bool pushWorkspace(bool reload);
    // Sends "project.reload" {prj_path "<p>/_build/<p>.prj", tasks: the checked tasks} for
    // the current project p; the answer is not awaited. Nothing is sent while no project is
    // current.
    void reloadProject();
    // What a synchronisation runs against: the "workspace" setting, "mestra.r.id", the
    // address of the "server" setting and the "rsync_password" setting.
    static WorkspaceSync::Target syncTarget();

    // The project build into the current project's "_build" folder, see ProjectBuilder.
    // precompile rebuilds the record kinds whose "built" flag is false under a progress
    // dialog; with push it then pushes the workspace with reload. True when nothing was
    // stale; with push, false when a writer failed (nothing is pushed then) or the push
    // failed; without push, true. A call while one runs (the dialog lets the event loop
    // turn) returns false at once. The writers report their own failures and are true when
    // their kind's flag was set; the record pages call them directly after a change.
    bool precompile(bool push);
    bool isBuilt() const;
    bool buildVars();
    bool buildPoints();
    bool buildIO();
    bool buildUserFrames();
    bool buildTools();
    bool buildWobjs();
    bool buildTasks();
    // The program editor saved a module of a task: the next build copies only what was
    // saved (see ProjectBuilder::moduleChanged).
    void moduleChanged(const QString &task, const QString &module);
    ProjectBuilder *projectBuilder() const;

public slots:
    void setup() override;
    void detach() override;

signals:
    void startToAnalyseKNFile(QObject *context, QString file_path);
    void startToAnalyseKNProgram(QObject *context, QString program_path);
    void tryToStopAnalysing();

private:
    bool synchronize(WorkspaceSync::Mode mode, bool showDialog);
    void forgetPull();
    void addBuilder(QWidget *builder);
    QWidget *builderOf(QWidget *widget) const;

    KNGrammar *m_grammar = nullptr;
    KNAnalyser *m_analyser = nullptr;
    QThread *m_thread = nullptr;
    QList<QPointer<QWidget>> m_builders;
    QString m_pulledId; // the controller whose workspace was last pulled on this connection
    mutable ProjectBuilder *m_projectBuilder = nullptr; // made on first use
};

#endif
