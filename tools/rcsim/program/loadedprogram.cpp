/*
 * Reads a pushed project from disk into per-task tables and answers lookups on them. load works
 * out the task list from the project's JSON, reads each task folder's modules and listed load
 * files through StatementReader, and reads the taught joint values from the point records. The
 * lookups only read these tables. The pointers they return point into the tables, so they last
 * only until the next load or clear.
 */
#include "rcsim/program/loadedprogram.h"

#include "rcsim/rcsimlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace rcsim {

namespace {

constexpr int kJoints = 7;

bool readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The point records file: elements "mobj" named by their "name" attribute, a record holding
// a leaf "name" and the list "joint"/"inner_pos" of leaves "#0" to "#6". Read as paths of
// names, so that the nesting above the records does not matter.
QHash<QString, QVector<double>> readTaughtJoints(const QString &path)
{
    QHash<QString, QVector<double>> joints;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return joints;
    QXmlStreamReader xml(&file);
    // Per open element: its leaves by their path below it.
    QVector<QHash<QString, QString>> leaves;
    // names and leaves form a stack that follows the open elements. Each start element pushes its
    // name attribute (empty when it has none) and an empty table, and each close pops both.
    QStringList names;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            names.append(xml.attributes().value(QLatin1String("name")).toString());
            leaves.append(QHash<QString, QString>());
            // An element whose t is neither list nor obj is a leaf. Its text, decoded from base64
            // when e says so, goes into the parent's table under the leaf's name, and a leaf with
            // no open parent is dropped.
            if (xml.attributes().value(QLatin1String("t")) != QLatin1String("list")
                && xml.attributes().value(QLatin1String("t")) != QLatin1String("obj")) {
                const bool base64 = xml.attributes().value(QLatin1String("e"))
                                    == QLatin1String("base64");
                QString text = xml.readElementText();
                if (base64)
                    text = QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
                leaves.last().insert(QString(), text);
                // readElementText ends on the end element: close it here.
                const QString name = names.takeLast();
                const QHash<QString, QString> own = leaves.takeLast();
                if (!leaves.isEmpty())
                    leaves.last().insert(name, own.value(QString()));
            }
        } else if (xml.isEndElement() && !leaves.isEmpty()) {
            // Closing a list or obj: its table holds, by path, every leaf below it, e.g. "name"
            // and "joint/inner_pos/#0" to "#6" for a record, because each inner close passes its
            // entries up prefixed with its name.
            const QString name = names.takeLast();
            const QHash<QString, QString> own = leaves.takeLast();
            const QString pointName = own.value(QStringLiteral("name"));
            QVector<double> values;
            // Values are read in order and stop at the first one missing or not a number, so a
            // record holding only #0 to #5 gives six values and is not kept.
            for (int i = 0; i < kJoints; ++i) {
                bool ok = false;
                const double value =
                    own.value(QStringLiteral("joint/inner_pos/#%1").arg(i)).toDouble(&ok);
                if (!ok)
                    break;
                values.append(value);
            }
            // Names are stored lower-cased so taughtJoints matches any case; a later record with
            // the same name replaces an earlier one.
            if (!pointName.isEmpty() && values.size() == kJoints)
                joints.insert(pointName.toLower(), values);
            if (!leaves.isEmpty()) {
                for (auto it = own.begin(); it != own.end(); ++it)
                    leaves.last().insert(name + QLatin1Char('/') + it.key(), it.value());
            }
        }
    }
    // A parse error makes atEnd true and ends the loop, so the records read before it are still
    // returned.
    if (xml.hasError())
        qCWarning(lcRcsim).noquote() << "point records" << path << "unreadable:" << xml.errorString();
    return joints;
}

// A task counts as enabled unless its entry sets "enable" to false; a missing flag or a non-object
// entry counts as enabled.
QStringList enabledTasks(const QJsonObject &prj)
{
    QStringList tasks;
    const QJsonObject program = prj.value(QLatin1String("program")).toObject();
    for (auto it = program.begin(); it != program.end(); ++it) {
        if (it.value().toObject().value(QLatin1String("enable")).toBool(true))
            tasks.append(it.key());
    }
    return tasks;
}

// Accepts only a single path component, so the name resolves to an entry directly inside the
// folder it is joined to.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains('/') && !name.contains('\\');
}

} // namespace

// clear runs first so that any failure below leaves the project empty; the members are filled only
// after every task has been read.
bool LoadedProgram::load(const QString &prjFile, const QStringList &tasks, QString *error)
{
    clear();
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QJsonObject prj = readJson(prjFile);
    if (prj.isEmpty())
        return fail(QStringLiteral("cannot read project file %1").arg(prjFile));
    const QDir build = QFileInfo(prjFile).absoluteDir();
    const QJsonObject program = prj.value(QLatin1String("program")).toObject();
    const QStringList wanted = tasks.isEmpty() ? enabledTasks(prj) : tasks;
    QHash<QString, QVector<ModuleText>> modules;
    QHash<QString, QVector<ModuleText>> loadFiles;
    for (const QString &task : wanted) {
        // A task's folder is its entry's "path", or the task's own name when that is missing or
        // not a string.
        const QString folder =
            program.value(task).toObject().value(QLatin1String("path")).toString(task);
        if (!isPlainName(task) || !isPlainName(folder) || !build.exists(folder))
            return fail(QStringLiteral("task %1 has no folder in %2").arg(task, build.path()));
        const QDir taskDir(build.filePath(folder));
        for (const QString &name : taskDir.entryList({QStringLiteral("*.mod")}, QDir::Files,
                                                     QDir::Name)) {
            QString text;
            if (!readText(taskDir.filePath(name), &text))
                return fail(QStringLiteral("cannot read %1").arg(taskDir.filePath(name)));
            modules[task].append(StatementReader::read(name, text));
        }
        const QJsonObject knprog = readJson(taskDir.filePath(QStringLiteral(".knprog")));
        for (const QJsonValue &load : knprog.value(QLatin1String("load")).toArray()) {
            const QString name = load.toString() + QStringLiteral(".sys");
            QString text;
            // Load files are looked up in the build folder, not the task folder. Entries that are
            // not strings, not plain names or not readable are skipped without an error.
            if (isPlainName(load.toString()) && readText(build.filePath(name), &text))
                loadFiles[task].append(StatementReader::read(name, text));
        }
    }
    m_prjFile = prjFile;
    m_tasks = wanted;
    m_modules = modules;
    m_loadFiles = loadFiles;
    // The build folder's parent: point.xml sits beside the build folder. Missing records leave
    // taughtJoints empty without failing the load.
    m_taughtJoints = readTaughtJoints(QFileInfo(build.path()).dir().filePath(
        QStringLiteral("point.xml")));
    return true;
}

void LoadedProgram::clear()
{
    m_prjFile.clear();
    m_tasks.clear();
    m_modules.clear();
    m_loadFiles.clear();
    m_taughtJoints.clear();
}

// The file-name match is exact and case-sensitive, and the first module with that name is
// returned.
const ModuleText *LoadedProgram::module(const QString &task, const QString &fileName) const
{
    const auto it = m_modules.constFind(task);
    if (it == m_modules.constEnd())
        return nullptr;
    for (const ModuleText &module : *it) {
        if (module.fileName == fileName)
            return &module;
    }
    return nullptr;
}

RoutinePlace LoadedProgram::routine(const QString &task, const QString &name) const
{
    const auto it = m_modules.constFind(task);
    if (it == m_modules.constEnd())
        return {};
    for (const ModuleText &module : *it) {
        for (int i = 0; i < module.routines.size(); ++i) {
            if (module.routines.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return {&module, &module.routines.at(i), i};
        }
    }
    return {};
}

RoutinePlace LoadedProgram::routineAt(const QString &task, const QString &fileName,
                                      int line) const
{
    const ModuleText *found = module(task, fileName);
    if (!found)
        return {};
    for (int i = 0; i < found->routines.size(); ++i) {
        const Routine &routine = found->routines.at(i);
        if (line >= routine.headerLine && (routine.endLine == 0 || line <= routine.endLine))
            return {found, &routine, i};
    }
    return {};
}

const Declaration *LoadedProgram::declaration(const QString &task, const QString &name) const
{
    // StatementReader stores declaration names lower-cased. A name declared in both a module and a
    // load file resolves to the module's, and among modules the first in file-name order wins.
    const QString key = name.toLower();
    for (const auto *files : {&m_modules, &m_loadFiles}) {
        const auto it = files->constFind(task);
        if (it == files->constEnd())
            continue;
        for (const ModuleText &module : *it) {
            const auto found = module.declarations.constFind(key);
            if (found != module.declarations.constEnd())
                return &found.value();
        }
    }
    return nullptr;
}

QVector<double> LoadedProgram::taughtJoints(const QString &point) const
{
    return m_taughtJoints.value(point.toLower());
}

} // namespace rcsim
