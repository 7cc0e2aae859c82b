/*
 * Maps dotted command names to handlers and falls back to the catalog's samples for the rest.
 */
#include "rcsim/commands/commandtable.h"

#include "rcsim/commands/commandcatalog.h"

namespace rcsim {

CommandTable::CommandTable(const CommandCatalog *catalog)
    : m_catalog(catalog)
{
}

void CommandTable::add(const QString &name, Handler handler)
{
    // Inserting a name again replaces its handler, which lets later groups override or wrap
    // earlier ones.
    m_handlers.insert(name, std::move(handler));
}

bool CommandTable::hasHandler(const QString &name) const
{
    return m_handlers.contains(name);
}

CommandTable::Handler CommandTable::handler(const QString &name) const
{
    // An absent name yields an empty std::function.
    return m_handlers.value(name);
}

Reply CommandTable::answer(const QString &name, const QJsonObject &data) const
{
    const auto handler = m_handlers.constFind(name);
    if (handler != m_handlers.constEnd())
        return (*handler)(data);
    // Names unknown to the catalog fail; known names without a handler answer the shaped response
    // sample.
    if (!m_catalog->contains(name))
        return Reply::error(PackageParsingError);
    return Reply::ok(m_catalog->sample(name, QStringLiteral("response")));
}

} // namespace rcsim
