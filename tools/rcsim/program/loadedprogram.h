#ifndef RCSIM_LOADEDPROGRAM_H
#define RCSIM_LOADEDPROGRAM_H

#include "rcsim/program/statementreader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace rcsim {

// A routine found by name: the module it is in and the routine itself.
struct RoutinePlace
{
    const ModuleText *module = nullptr;
    const Routine *routine = nullptr;
    int index = -1; // of the routine in its module
    bool isValid() const { return routine != nullptr; }
};

// What the controller loaded from a pushed project (the station's build, see
// docs/project-build.md): "<project>/_build/<project>.prj" names the task
// folders; each task folder holds a ".knprog" (its load files) and the wrapped modules
// "*.mod"; the load files "<name>.sys" of the build folder declare points, speeds, zones,
// tools and work objects. The project's point records ("<project>/point.xml", beside the
// build folder) give the joint values each point was taught with.
class LoadedProgram
{
public:
    // Reads the project; tasks empty: every enabled task of the ".prj". False (and an empty
    // project) with the reason when the file or a task folder cannot be read.
    bool load(const QString &prjFile, const QStringList &tasks, QString *error = nullptr);
    void clear();
    bool isEmpty() const { return m_tasks.isEmpty(); }
    QString prjFile() const { return m_prjFile; }
    QStringList tasks() const { return m_tasks; }

    QVector<ModuleText> modules(const QString &task) const { return m_modules.value(task); }
    const ModuleText *module(const QString &task, const QString &fileName) const;
    // The routine of that name in the task (names are not case sensitive).
    RoutinePlace routine(const QString &task, const QString &name) const;
    // The routine of the module whose lines hold line (header to end), if any.
    RoutinePlace routineAt(const QString &task, const QString &fileName, int line) const;
    // A declaration seen by the task: its modules first, then its load files.
    const Declaration *declaration(const QString &task, const QString &name) const;
    // The joints the point of that name was taught with; empty when none are recorded.
    QVector<double> taughtJoints(const QString &point) const;

private:
    QString m_prjFile;
    QStringList m_tasks;
    QHash<QString, QVector<ModuleText>> m_modules;
    QHash<QString, QVector<ModuleText>> m_loadFiles;
    QHash<QString, QVector<double>> m_taughtJoints;
};

} // namespace rcsim

#endif // RCSIM_LOADEDPROGRAM_H
