/*
 * Wraps mestra::ControllerSchema for command lookup and reads the state template from resources.
 * It resizes sample arrays to the template's lengths. Load failures are logged rather than thrown,
 * and isValid reports them afterwards.
 */
#include "rcsim/commands/commandcatalog.h"

#include "rcsim/rcsimlog.h"

#include <QJsonArray>

namespace rcsim {

namespace {

QJsonObject readObject(const QString &path)
{
    QString error;
    // The error text is logged only when non-empty; the object is returned either way.
    const QJsonObject object = mestra::ControllerSchema::readObject(path, &error);
    if (!error.isEmpty())
        qCCritical(lcRcsim).noquote() << error;
    return object;
}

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
    // A failed load leaves the catalog usable but isValid false.
    if (!m_schema.load(schemaPath()))
        qCCritical(lcRcsim) << "cannot read the controller protocol schema" << schemaPath();
}

bool CommandCatalog::isValid() const
{
    return m_schema.isValid() && !m_state.isEmpty();
}

QStringList CommandCatalog::names() const
{
    return m_schema.names();
}

bool CommandCatalog::contains(const QString &name) const
{
    return m_schema.contains(name);
}

QJsonObject CommandCatalog::command(const QString &name) const
{
    return m_schema.command(name);
}

QJsonObject CommandCatalog::sample(const QString &name, const QString &part) const
{
    return shaped(m_schema.data(name, part));
}

QJsonObject CommandCatalog::stateTemplate() const
{
    return m_state;
}

QJsonObject CommandCatalog::shaped(QJsonObject data) const
{
    for (auto field = data.begin(); field != data.end(); ++field) {
        const QJsonValue shape = m_state.value(field.key());
        // Only fields that are arrays in both the sample and the template change; the template's
        // length wins.
        if (shape.isArray() && field.value().isArray())
            field.value() = resized(field.value().toArray(), shape.toArray().size());
    }
    return data;
}

} // namespace rcsim
