/*
 * Loads the controller protocol schema from a JSON file into a flat table of commands keyed by
 * dotted name, with the global error codes kept apart. load() empties the table, reads the file
 * through readObject() and passes every top-level group except the global errors to addGroup(),
 * which turns one or two levels of nesting into dotted names. Lookups then read that table. Any
 * level missing along a lookup yields an empty object or empty text, not a failure.
 */
#include "controllerschema.h"

#include <QFile>
#include <QJsonDocument>

namespace mestra {

namespace {

// A member holding any of the three parts is a command in its own right, not a folder of commands.
bool isCommand(const QJsonObject &member)
{
    return member.contains(QLatin1String("request")) || member.contains(QLatin1String("response"))
           || member.contains(QLatin1String("notify"));
}

QString textIn(const QJsonObject &codes, qint64 code, const QString &language)
{
    // Codes are keyed by their decimal text, so code 3 reads the entry under "3"; an unknown code
    // gives an empty entry and so empty text.
    const QJsonObject entry = codes.value(QString::number(code)).toObject();
    const QString key = language == QLatin1String("en") ? QStringLiteral("en")
                                                        : QStringLiteral("cn");
    return entry.value(key).toString();
}

} // namespace

QJsonObject ControllerSchema::readObject(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isObject() && error)
        *error = QStringLiteral("cannot parse %1: %2").arg(path, parse.errorString());
    return document.object();
}

bool ControllerSchema::load(const QString &path)
{
    // Cleared first, so a failed load leaves no commands from an earlier one.
    m_commands.clear();
    const QJsonObject schema = readObject(path);
    m_globalErrors = schema.value(QLatin1String(kGlobalErrors)).toObject();
    for (auto group = schema.begin(); group != schema.end(); ++group) {
        if (group.key() != QLatin1String(kGlobalErrors))
            addGroup(group.key(), group.value().toObject());
    }
    // True only when at least one command was found; an unreadable file gives an empty object and
    // so false.
    return isValid();
}

// Most commands sit in an object of their group ("motion.jog.start"); a few stand directly
// in the group ("project.reload"), recognisable by holding a part themselves. A command
// without any part ("system.state.switch_auto") is an empty object inside an object.
void ControllerSchema::addGroup(const QString &group, const QJsonObject &members)
{
    for (auto member = members.begin(); member != members.end(); ++member) {
        const QJsonObject body = member.value().toObject();
        const QString prefix = group + QLatin1Char('.') + member.key();
        if (isCommand(body)) {
            m_commands.insert(prefix, body);
            continue;
        }
        for (auto command = body.begin(); command != body.end(); ++command)
            m_commands.insert(prefix + QLatin1Char('.') + command.key(),
                              command.value().toObject());
    }
}

QStringList ControllerSchema::names() const
{
    QStringList list = m_commands.keys();
    list.sort();
    return list;
}

QJsonObject ControllerSchema::data(const QString &name, const QString &part) const
{
    return command(name).value(part).toObject().value(QLatin1String("data")).toObject();
}

QString ControllerSchema::errorText(const QString &name, qint64 code,
                                    const QString &language) const
{
    const QJsonObject own = command(name).value(QLatin1String("response")).toObject()
                                .value(QLatin1String("error_code")).toObject();
    const QString text = textIn(own, code, language);
    // An empty own text, from a missing code or an empty entry, falls back to the global table.
    return text.isEmpty() ? textIn(m_globalErrors, code, language) : text;
}

} // namespace mestra
