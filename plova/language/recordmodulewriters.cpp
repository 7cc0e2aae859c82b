// The record modules: variables, points, tools and work objects as declaration-only program
// modules that the controller loads in front of every task.

#include "language/kndefines.h"
#include "language/kngrammar.h"
#include "language/knvar.h"
#include "language/projectbuilder.h"
#include "language/projectbuildwork.h"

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

// The position of the related user frame among all user frames (predefined first), the
// number frame.json gives it. Newer records name the frame by its uuid, older ones hold the
// number itself, which counts only while a project frame stands there.
int frameNumber(const doral::ModuleObject *wobj, const QStringList &uuids, int systemCount)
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

} // namespace

struct ProjectBuilder::Declarations
{
    // The module text starts with its header; lines are appended in place, since a point
    // list may run to megabytes.
    Declarations(const QString &module, Work *buildWork, KindWork *kindWork)
        : work(buildWork), out(kindWork),
          text(QStringLiteral("MODULE ") + module + QLatin1Char('\n'))
    {
        text.reserve(text.size() + out->records.size() * 128 + 16);
    }

    // Appends the line the last build composed for the record when the record has not
    // changed since.
    bool reuse(const Taken &record)
    {
        if (!record.reused)
            return false;
        text += record.line;
        out->composed.insert(record.node, {record.revision, record.line});
        return true;
    }

    // Keeps what was appended from position from on as the record's line for the next
    // build. Records left out are not kept, so their error is reported again.
    void remember(const Taken &record, int from)
    {
        out->composed.insert(record.node, {record.revision, text.mid(from)});
    }

    Work *work;
    KindWork *out;
    QString text;         // the header and the declaration lines, each ending in a line feed
    QHash<QString, QString> byField; // template values of the record at hand
    bool complete = true; // false when a record could not be written as program text
};

QStringList ProjectBuilder::templateFields(int type) const
{
    return m_grammar->captureAll(m_grammar->valueTemplate(type), FieldPattern, true);
}

void ProjectBuilder::leaveOut(Declarations *out, const QString &name, const QString &error) const
{
    out->complete = false;
    out->work->note(QStringLiteral("error"),
                    QCoreApplication::translate("KNHelper", "%1 is left out of %2: %3")
                        .arg(name, outputName(out->out->kind), error));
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
bool ProjectBuilder::declareTemplated(Declarations *out, const Taken &record, int type,
                                      const QStringList &fields) const
{
    // Same keys for every record: the hash keeps its nodes and only takes new values.
    QHash<QString, QString> &byField = out->byField;
    for (int i = 0; i < fields.size(); ++i)
        byField[fields.at(i)] = record.values.at(i);
    KNVar var;
    var.storage = record.var.storage;
    var.type = type;
    var.name = record.name;
    QString literal;
    QString error;
    if (!m_grammar->buildValue(byField, type, &literal, &error)) {
        leaveOut(out, var.name, error);
        return false;
    }
    var.setElement(literal, 0, 0, 0);
    return declare(out, var);
}

void ProjectBuilder::writeRecordModule(Declarations *out) const
{
    KindWork *kind = out->out;
    out->text += QLatin1String("ENDMODULE");
    kind->written = writeFile(kind->output, out->text.toUtf8());
    if (!kind->written)
        out->work->note(QStringLiteral("error"), cannotWrite(kind->output));
    kind->complete = kind->written && out->complete;
}

// The station's current tool or work object must name one that the controller has.
void ProjectBuilder::keepCurrentItem(const QString &item, const QString &fallback,
                                     const KindWork &out) const
{
    doral::ModuleObject *current = bodyNode()->cmobj(item);
    if (out.written && out.names.contains(current->getString()))
        return;
    bodyNode()->set(changer(), item, fallback);
}

// What the writers of the record modules need from a record. Variables and points keep the
// line their last build composed for a record that has not changed since.
void ProjectBuilder::takeDeclared(KindWork *out, const doral::ModuleObject *record) const
{
    Taken taken;
    taken.node = record;
    taken.revision = record->revision();
    if (out->kind == Vars || out->kind == Points) {
        const ComposedLines &last = m_composed[out->kind];
        const auto it = last.constFind(record);
        if (it != last.cend() && it->revision == taken.revision) {
            taken.reused = true;
            taken.line = it->line;
            out->records.append(std::move(taken));
            return;
        }
    }
    taken.name = recordName(record);
    taken.var.storage = storageOf(record);
    switch (out->kind) {
    case Vars: {
        KNVar &var = taken.var;
        var.type = KNGrammar::dataTypeFromName(
            record->cmobj(QStringLiteral("type"))->getString());
        var.name = taken.name;
        var.setDimensions(record->rmobj(QStringLiteral("d.#0"))->getInt(0),
                          record->rmobj(QStringLiteral("d.#1"))->getInt(0),
                          record->rmobj(QStringLiteral("d.#2"))->getInt(0));
        for (const doral::ModuleObject *member :
             record->cmobj(QStringLiteral("value"))->cmobjs()) {
            int index[3];
            elementIndex(member->name(), index);
            var.setElement(member->getString(), index[0], index[1], index[2]);
        }
        break;
    }
    case Points: {
        static const ValueReader cartesianValues(CartesianPoint);
        static const ValueReader jointValues(JointPoint);
        taken.property = record->cmobj(QStringLiteral("property"))->getString();
        taken.values = taken.property == QLatin1String("joint") ? jointValues.read(record)
                                                                : cartesianValues.read(record);
        break;
    }
    case Tools: {
        static const ValueReader reader(ToolValues);
        taken.values = reader.read(record);
        break;
    }
    case Wobjs: {
        static const ValueReader reader(WobjValues);
        taken.values = reader.read(record);
        taken.values[2] = QStringLiteral("robot");
        taken.values[10] = QString::number(frameNumber(record, out->uuids, out->systemFrames));
        break;
    }
    default:
        break;
    }
    out->records.append(std::move(taken));
}

void ProjectBuilder::composeVars(Work *work, KindWork *out) const
{
    Declarations module(QStringLiteral("_PREDEFINE"), work, out);
    for (const Taken &record : qAsConst(out->records)) {
        if (module.reuse(record))
            continue;
        const int from = module.text.size();
        if (declare(&module, record.var))
            module.remember(record, from);
    }
    writeRecordModule(&module);
}

void ProjectBuilder::composePoints(Work *work, KindWork *out) const
{
    Declarations module(QStringLiteral("_POINTLIST"), work, out);
    const QStringList cartesianFields = templateFields(KNDefines::ROBTARGET);
    const QStringList jointFields = templateFields(KNDefines::JOINTTARGET);
    for (const Taken &record : qAsConst(out->records)) {
        if (module.reuse(record))
            continue;
        const int from = module.text.size();
        const bool joint = record.property == QLatin1String("joint");
        const QStringList &fields = joint ? jointFields : cartesianFields;
        if (fields.size() != record.values.size()) {
            work->notes.append({true, QString(),
                                QStringLiteral("compile error: %1 key size: %2 != value size: %3")
                                    .arg(record.property)
                                    .arg(fields.size())
                                    .arg(record.values.size())});
            continue;
        }
        if (declareTemplated(&module, record,
                             joint ? KNDefines::JOINTTARGET : KNDefines::ROBTARGET, fields))
            module.remember(record, from);
    }
    writeRecordModule(&module);
}

// Tools and work objects: every record is composed, the record file follows the list.
void ProjectBuilder::composeItems(Work *work, KindWork *out, const QString &module,
                                  int type) const
{
    Declarations items(module, work, out);
    const QStringList fields = templateFields(type);
    for (const Taken &record : qAsConst(out->records)) {
        out->names.append(record.name);
        if (fields.size() != record.values.size()) {
            work->notes.append({true, QString(), QStringLiteral("compile tool error")});
            continue;
        }
        declareTemplated(&items, record, type, fields);
    }
    writeRecordModule(&items);
    writeRecordFile(work, *out);
}
