// The record modules: variables, points, tools and work objects as declaration-only program
// modules that the controller loads in front of every task.

#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knvar.h"
#include "language/projectbuilder.h"

#include <core/moduleobject.h>
#include <mestra/textutils.h>

#include <QCoreApplication>
#include <QHash>

namespace {

const QString FieldPattern = QStringLiteral("\\$(.*)\\$");

// Values of a template literal, in the order of the data type's template fields. A path
// starting with "=" is a text read as it is stored; "-" stands for a constant or a number
// the writer fills itself.
const char *const CartesianPoint[] = {
    "cartesian.pose.frame.pos.x", "cartesian.pose.frame.pos.y", "cartesian.pose.frame.pos.z",
    "cartesian.pose.frame.ori.quaternion.q1", "cartesian.pose.frame.ori.quaternion.q2",
    "cartesian.pose.frame.ori.quaternion.q3", "cartesian.pose.frame.ori.quaternion.q4",
    "cartesian.pose.elb",
    "cartesian.conf.cf1", "cartesian.conf.cf2", "cartesian.conf.cf3", "cartesian.conf.cf4",
    "cartesian.conf.cf5", "cartesian.conf.cf6", "cartesian.conf.cf7", "cartesian.conf.cfx",
    "cartesian.external_joint.#0", "cartesian.external_joint.#1",
    "cartesian.external_joint.#2", "cartesian.external_joint.#3",
    "cartesian.external_joint.#4", "cartesian.external_joint.#5",
};

const char *const JointPoint[] = {
    "joint.inner_pos.#0", "joint.inner_pos.#1", "joint.inner_pos.#2", "joint.inner_pos.#3",
    "joint.inner_pos.#4", "joint.inner_pos.#5", "joint.inner_pos.#6",
    "joint.extern_pos.#0", "joint.extern_pos.#1", "joint.extern_pos.#2",
    "joint.extern_pos.#3", "joint.extern_pos.#4", "joint.extern_pos.#5",
};

const char *const ToolValues[] = {
    "=robhold",
    "frame.pos.x", "frame.pos.y", "frame.pos.z",
    "frame.ori.quaternion.q1", "frame.ori.quaternion.q2", "frame.ori.quaternion.q3",
    "frame.ori.quaternion.q4",
    "load.mass",
    "load.pose.pos.x", "load.pose.pos.y", "load.pose.pos.z",
    "load.pose.ori.quaternion.q1", "load.pose.ori.quaternion.q2",
    "load.pose.ori.quaternion.q3", "load.pose.ori.quaternion.q4",
    "load.moment.#0", "load.moment.#1", "load.moment.#2",
};

// The third value is the constant "robot", the last the user frame number.
const char *const WobjValues[] = {
    "=robhold", "=movable", "-",
    "frame.pos.x", "frame.pos.y", "frame.pos.z",
    "frame.ori.quaternion.q1", "frame.ori.quaternion.q2", "frame.ori.quaternion.q3",
    "frame.ori.quaternion.q4",
    "-",
};

// A value list with its paths turned into text once per build, not once per record.
class ValueReader
{
public:
    template <std::size_t N>
    explicit ValueReader(const char *const (&paths)[N])
    {
        for (const char *path : paths)
            m_paths.append(QString::fromLatin1(path));
    }

    QStringList read(const doral::ModuleObject *record) const
    {
        QStringList values;
        values.reserve(m_paths.size());
        for (const QString &path : m_paths) {
            if (path.startsWith(QLatin1Char('=')))
                values.append(record->rmobj(path.mid(1))->getString());
            else if (path == QLatin1String("-"))
                values.append(QString());
            else
                values.append(mestra::varDoubleToString(record->rmobj(path)->get()));
        }
        return values;
    }

private:
    QStringList m_paths;
};

QString recordName(const doral::ModuleObject *record)
{
    return record->cmobj(QStringLiteral("name"))->getString();
}

// Records of a "_list" are the project's own and may change; predefined ones may not.
int storageOf(const doral::ModuleObject *record)
{
    return record->pmobj()->name() == QLatin1String("_list") ? KNDefines::PERS
                                                             : KNDefines::CONST;
}

// "[1][2][0]" -> 1, 2, 0; a missing or unreadable index counts 0.
void elementIndex(const QString &member, int index[3])
{
    QString text = member;
    text.remove(QLatin1Char('['));
    const QStringList parts = text.split(QLatin1Char(']'));
    for (int i = 0; i < 3; ++i)
        index[i] = parts.value(i, QStringLiteral("0")).toInt();
}

} // namespace

struct ProjectBuilder::Declarations
{
    // The module text starts with its header; lines are appended in place, since a point
    // list may run to megabytes.
    Declarations(const QString &module, Kind moduleKind, int records,
                 ComposedLines *composed = nullptr)
        : kind(moduleKind), text(QStringLiteral("MODULE ") + module + QLatin1Char('\n')),
          lastBuild(composed)
    {
        text.reserve(text.size() + records * 128 + 16);
    }

    // Appends the line the last build composed for the record when the record has not
    // changed since.
    bool reuse(const doral::ModuleObject *record)
    {
        if (!lastBuild)
            return false;
        const auto it = lastBuild->constFind(record);
        if (it == lastBuild->cend() || it->revision != record->revision())
            return false;
        text += it->line;
        thisBuild.insert(record, *it);
        return true;
    }

    // Keeps what was appended from position from on as the record's line for the next
    // build. Records left out are not kept, so their error is reported again.
    void remember(const doral::ModuleObject *record, int from)
    {
        if (lastBuild)
            thisBuild.insert(record, {record->revision(), text.mid(from)});
    }

    Kind kind;
    QString text;         // the header and the declaration lines, each ending in a line feed
    QStringList names;    // every record met, written or not
    QHash<QString, QString> byField; // template values of the record at hand
    bool complete = true; // false when a record could not be written as program text
    bool written = false; // the module file was written
    ComposedLines *lastBuild; // null: compose every record
    ComposedLines thisBuild;  // only records still there, so deleted ones are let go
};

QStringList ProjectBuilder::templateFields(int type) const
{
    return m_grammar->captureAll(m_grammar->valueTemplate(type), FieldPattern, true);
}

void ProjectBuilder::leaveOut(Declarations *out, const QString &name, const QString &error) const
{
    out->complete = false;
    report(QStringLiteral("error"),
           QCoreApplication::translate("KNHelper", "%1 is left out of %2: %3")
               .arg(name, outputName(out->kind), error));
}

// One declaration line, through the grammar's composer, which refuses line breaks and other
// control characters in the name or the value: such a record is left out and named.
bool ProjectBuilder::declare(Declarations *out, const KNVar &var) const
{
    QString error;
    const QString line = m_grammar->composeVar(var, &error);
    if (line.isEmpty()) {
        leaveOut(out, var.name, error);
        return false;
    }
    out->text += line;
    out->text += QLatin1Char('\n');
    return true;
}

// A point, tool or work object: the values fill the fields of the type's value template in
// order, and the literal becomes the only element of the declaration.
bool ProjectBuilder::declareTemplated(Declarations *out, const doral::ModuleObject *record,
                                      int type, const QStringList &fields,
                                      const QStringList &values) const
{
    // Same keys for every record: the hash keeps its nodes and only takes new values.
    QHash<QString, QString> &byField = out->byField;
    for (int i = 0; i < fields.size(); ++i)
        byField[fields.at(i)] = values.at(i);
    KNVar var;
    var.storage = storageOf(record);
    var.type = type;
    var.name = recordName(record);
    QString literal;
    QString error;
    if (!m_grammar->buildValue(byField, type, &literal, &error)) {
        leaveOut(out, var.name, error);
        return false;
    }
    var.setElement(literal, 0, 0, 0);
    return declare(out, var);
}

bool ProjectBuilder::writeRecordModule(Declarations *out)
{
    const QString path = buildFolder() + outputName(out->kind);
    if (out->lastBuild)
        out->lastBuild->swap(out->thisBuild);
    out->text += QLatin1String("ENDMODULE");
    out->written = writeFile(path, out->text.toUtf8());
    if (!out->written) {
        reportCannotWrite(path);
        return false;
    }
    if (!out->complete)
        return false;
    setBuilt(out->kind);
    return true;
}

// The station's current tool or work object must name one that the controller has.
void ProjectBuilder::keepCurrentItem(const QString &item, const QString &fallback,
                                     const Declarations &out) const
{
    doral::ModuleObject *current = bodyNode()->cmobj(item);
    if (out.written && out.names.contains(current->getString()))
        return;
    bodyNode()->set(changer(), item, fallback);
}

bool ProjectBuilder::buildVars()
{
    const QList<doral::ModuleObject *> vars = records(QStringLiteral("var"), true);
    Declarations out(QStringLiteral("_PREDEFINE"), Vars, vars.size(), &m_composed[Vars]);
    for (const doral::ModuleObject *record : vars) {
        if (out.reuse(record))
            continue;
        const int from = out.text.size();
        KNVar var;
        var.storage = storageOf(record);
        var.type = KNGrammar::dataTypeFromName(
            record->cmobj(QStringLiteral("type"))->getString());
        var.name = recordName(record);
        var.setDimensions(record->rmobj(QStringLiteral("d.#0"))->getInt(0),
                          record->rmobj(QStringLiteral("d.#1"))->getInt(0),
                          record->rmobj(QStringLiteral("d.#2"))->getInt(0));
        for (const doral::ModuleObject *member :
             record->cmobj(QStringLiteral("value"))->cmobjs()) {
            int index[3];
            elementIndex(member->name(), index);
            var.setElement(member->getString(), index[0], index[1], index[2]);
        }
        if (declare(&out, var))
            out.remember(record, from);
    }
    return writeRecordModule(&out);
}

bool ProjectBuilder::buildPoints()
{
    const QList<doral::ModuleObject *> points = records(QStringLiteral("point"), false);
    Declarations out(QStringLiteral("_POINTLIST"), Points, points.size(),
                     &m_composed[Points]);
    const QStringList cartesianFields = templateFields(KNDefines::ROBTARGET);
    const QStringList jointFields = templateFields(KNDefines::JOINTTARGET);
    const ValueReader cartesianValues(CartesianPoint);
    const ValueReader jointValues(JointPoint);
    for (const doral::ModuleObject *record : points) {
        if (out.reuse(record))
            continue;
        const int from = out.text.size();
        const QString property = record->cmobj(QStringLiteral("property"))->getString();
        const bool joint = property == QLatin1String("joint");
        const QStringList &fields = joint ? jointFields : cartesianFields;
        const QStringList values =
            joint ? jointValues.read(record) : cartesianValues.read(record);
        if (fields.size() != values.size()) {
            moduleLog(QStringLiteral("compile error: %1 key size: %2 != value size: %3")
                          .arg(property)
                          .arg(fields.size())
                          .arg(values.size()));
            continue;
        }
        if (declareTemplated(&out, record,
                             joint ? KNDefines::JOINTTARGET : KNDefines::ROBTARGET, fields,
                             values))
            out.remember(record, from);
    }
    return writeRecordModule(&out);
}

bool ProjectBuilder::buildTools()
{
    const QList<doral::ModuleObject *> tools = records(QStringLiteral("tool"), true);
    Declarations out(QStringLiteral("_TOOLLIST"), Tools, tools.size());
    const QStringList fields = templateFields(KNDefines::TOOL);
    const ValueReader reader(ToolValues);
    for (const doral::ModuleObject *record : tools) {
        out.names.append(recordName(record));
        const QStringList values = reader.read(record);
        if (fields.size() != values.size()) {
            moduleLog(QStringLiteral("compile tool error"));
            continue;
        }
        declareTemplated(&out, record, KNDefines::TOOL, fields, values);
    }
    const bool built = writeRecordModule(&out);
    writeRecordFile(QStringLiteral("tool"));
    keepCurrentItem(QStringLiteral("tool"), QStringLiteral("tool0"), out);
    return built;
}

bool ProjectBuilder::buildWobjs()
{
    const QList<doral::ModuleObject *> wobjs = records(QStringLiteral("wobj"), true);
    Declarations out(QStringLiteral("_WOBJLIST"), Wobjs, wobjs.size());
    QStringList uuids;
    for (const doral::ModuleObject *frame : records(QStringLiteral("user_frame"), true))
        uuids.append(frame->cmobj(QStringLiteral("uuid"))->getString());
    const int systemFrames = kindNode(QStringLiteral("user_frame"))
                                 ->cmobj(QStringLiteral("system_list"))
                                 ->cmobjCount();
    const QStringList fields = templateFields(KNDefines::WOBJ);
    const ValueReader reader(WobjValues);
    for (const doral::ModuleObject *record : wobjs) {
        out.names.append(recordName(record));
        QStringList values = reader.read(record);
        values[2] = QStringLiteral("robot");
        values[10] = QString::number(frameNumber(record, uuids, systemFrames));
        if (fields.size() != values.size()) {
            moduleLog(QStringLiteral("compile tool error"));
            continue;
        }
        declareTemplated(&out, record, KNDefines::WOBJ, fields, values);
    }
    const bool built = writeRecordModule(&out);
    writeRecordFile(QStringLiteral("wobj"));
    keepCurrentItem(QStringLiteral("wobj"), QStringLiteral("wobj0"), out);
    return built;
}

// The position of the related user frame among all user frames (predefined first), the
// number frame.json gives it. Newer records name the frame by its uuid, older ones hold the
// number itself, which counts only while a project frame stands there.
int ProjectBuilder::frameNumber(const doral::ModuleObject *wobj, const QStringList &uuids,
                                int systemCount) const
{
    const QVariant related = wobj->cmobj(QStringLiteral("related_frame"))->get();
    if (related.userType() == QMetaType::QString)
        return qMax(0, uuids.indexOf(related.toString()));
    bool number = false;
    const int n = related.toInt(&number);
    if (!number || !related.isValid())
        return 0;
    const int listIndex = n - systemCount;
    return listIndex >= 0 && listIndex < uuids.size() - systemCount ? n : 0;
}
