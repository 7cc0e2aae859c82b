#ifndef RCSIM_CONTROLLERFOLDER_H
#define RCSIM_CONTROLLERFOLDER_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace rcsim {

// One task of the loaded project, as the project's build folder holds it.
struct ProjectTask
{
    QString name;        // its member of "program" in the project file
    QString folder;      // absolute path of its folder in the build folder
    bool enable = true;  // "enable": the task starts with the project
    QString type;        // "task_type" of its ".knprog" ("normal" when it has none)
    QStringList modules; // its module files ("main.mod", ...), sorted by name
};

// The project the controller has loaded with "project.reload".
struct LoadedProject
{
    QString prjPath;          // as "project.get_cur_prj" answers it: relative to the disk
    QString name;             // the project file's name without ".prj"
    QString folder;           // absolute path of the project's folder on the disk
    QString buildFolder;      // absolute path of the folder holding the project file
    QVector<ProjectTask> tasks; // in the order of their names, as the project file lists them
    QStringList checkedTasks; // the "tasks" of the reload request
    bool isEmpty() const { return prjPath.isEmpty(); }
    const ProjectTask *task(const QString &taskName) const;
};

// The controller's disk: a folder of its own, "DIR", whose sub-folder "hmi" is what the
// controller's rsync service (module "hmi") serves to the station, one folder per project,
// and whose file "controller.json" keeps what the controller remembers across restarts (the
// current project). The station's workspace of this controller mirrors "hmi".
//
// A project is loaded from its project file (JSON, "program": {task: {"enable", "path"}})
// and, for each task, the folder "path" beside the project file with its ".knprog" and its
// module copies. Paths the station names stay inside the disk.
class ControllerFolder : public QObject
{
    Q_OBJECT

public:
    explicit ControllerFolder(QObject *parent = nullptr);

    // Creates DIR and DIR/hmi when missing, then reloads the remembered project when its
    // project file is still there. False (see errorString) when the folders cannot be made.
    bool open(const QString &dir);
    bool isOpen() const { return !m_folder.isEmpty(); }
    QString errorString() const { return m_error; }

    // DIR, absolute; empty while no folder is open.
    QString folder() const { return m_folder; }
    // DIR/hmi: what the rsync service serves; empty while no folder is open.
    QString diskFolder() const;
    // The project folders on the disk (not hidden), sorted by name.
    QStringList projects() const;

    // Reads the project file at prjPath (relative to the disk; a leading "/hmi/" or "/" is
    // taken away) with its tasks; on success it is the current project, remembered in
    // controller.json, and projectReloaded() is emitted. False (see errorString) when the
    // path leads outside the disk or the project file cannot be read; the current project
    // then stays.
    bool reload(const QString &prjPath, const QStringList &checkedTasks);
    // The current project; empty when none is loaded, or when its project file has gone
    // from the disk since (a push with deletions removed it).
    LoadedProject project() const;
    // Forgets the current project (and in controller.json).
    void clearProject();

    // The disk path of a path the station names, or empty when it leads outside the disk.
    QString diskPath(const QString &stationPath) const;

signals:
    void projectReloaded();

private:
    bool fail(const QString &error);
    bool readProject(const QString &prjPath, LoadedProject *project);
    void remember();

    QString m_folder;
    LoadedProject m_project;
    QString m_error;
};

} // namespace rcsim

#endif // RCSIM_CONTROLLERFOLDER_H
