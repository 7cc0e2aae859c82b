/*
 * Reads the embedded protocol schema and state template from Qt resources once, in the
 * constructor. It flattens the schema's groups into a map from dotted command name to command
 * object. Every later query works on those copies. Samples are passed through shaped, so array
 * fields take the template's lengths. A file that cannot be read or parsed is logged and leaves an
 * empty object, which isValid then reports as false.
 */
#include "commandcatalog.h"

#include "rcsimlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace rcsim {

namespace {

// Returns an empty object when the file cannot be opened. On a parse error it logs and returns
// document.object(), which is empty for a document that is not an object.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcRcsim) << "cannot read" << path;
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qCCritical(lcRcsim) << "cannot parse" << path << error.errorString();
    return document.object();
}

bool isCommand(const QJsonObject &member)
{
    // Holding any one of the three parts is enough to count as a command.
    return member.contains(QLatin1String("request")) || member.contains(QLatin1String("response"))
           || member.contains(QLatin1String("notify"));
}

// Keeps the first size entries and pads with 0.0. Examples: [1, 2] at size 3 gives [1, 2, 0]; [1,
// 2, 3, 4] at size 3 gives [1, 2, 3]; size 0 gives [].
QJsonArray resized(const QJsonArray &array, int size)
{
    QJsonArray out;
    for (int i = 0; i < size; ++i)
        out.append(i < array.size() ? array.at(i) : QJsonValue(0.0));
    return out;
}

} // namespace

const QString &CommandCatalog::schemaPath()
{
    static const QString path = QStringLiteral(":/plova/template/rc.json");
    return path;
}

const QString &CommandCatalog::stateTemplatePath()
{
    static const QString path = QStringLiteral(":/plova/template/r.json");
    return path;
}

CommandCatalog::CommandCatalog()
    : m_state(readObject(stateTemplatePath()))
{
    const QJsonObject schema = readObject(schemaPath());
    // "global_error_code" is skipped, so it never becomes a command name.
    for (auto group = schema.begin(); group != schema.end(); ++group) {
        if (group.key() != QLatin1String("global_error_code"))
            addGroup(group.key(), group.value().toObject());
    }
}

// Most commands sit in an object of their group ("motion.jog.start"); a few stand directly
// in the group ("project.reload"), recognisable by holding a part themselves.
void CommandCatalog::addGroup(const QString &group, const QJsonObject &members)
{
    for (auto member = members.begin(); member != members.end(); ++member) {
        const QJsonObject body = member.value().toObject();
        const QString prefix = group + QLatin1Char('.') + member.key();
        // A command standing directly in its group gets a two-part name.
        if (isCommand(body)) {
            m_commands.insert(prefix, body);
            continue;
        }
        // Each nested entry gets a three-part name; an entry that is not an object becomes an
        // empty command. A name inserted twice keeps the later body.
        for (auto command = body.begin(); command != body.end(); ++command)
            m_commands.insert(prefix + QLatin1Char('.') + command.key(),
                              command.value().toObject());
    }
}

bool CommandCatalog::isValid() const
{
    return !m_commands.isEmpty() && !m_state.isEmpty();
}

QStringList CommandCatalog::names() const
{
    QStringList list = m_commands.keys();
    // The names are sorted with QStringList::sort, which is case-sensitive.
    list.sort();
    return list;
}

bool CommandCatalog::contains(const QString &name) const
{
    return m_commands.contains(name);
}

QJsonObject CommandCatalog::command(const QString &name) const
{
    return m_commands.value(name);
}

QJsonObject CommandCatalog::sample(const QString &name, const QString &part) const
{
    // A missing command, part or "data" yields an empty object through the chained toObject calls.
    const QJsonObject data = command(name).value(part).toObject().value(QLatin1String("data"))
                                 .toObject();
    return shaped(data);
}

QJsonObject CommandCatalog::stateTemplate() const
{
    return m_state;
}

QJsonObject CommandCatalog::shaped(QJsonObject data) const
{
    for (auto field = data.begin(); field != data.end(); ++field) {
        // Only fields that are arrays in both the sample and the template are resized; all other
        // fields pass unchanged. Example: a template array of 7 and a sample array of 4 give the
        // sample three trailing zeros.
        const QJsonValue shape = m_state.value(field.key());
        if (shape.isArray() && field.value().isArray())
            field.value() = resized(field.value().toArray(), shape.toArray().size());
    }
    return data;
}

} // namespace rcsim
