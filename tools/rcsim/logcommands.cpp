/*
 * Registers the two alarm log commands; each forwards the request data to the alarm history, whose
 * pointer is captured and must outlive the table.
 */
#include "logcommands.h"

#include "alarmhistory.h"
#include "commandtable.h"

namespace rcsim {

void addLogCommands(CommandTable *table, const AlarmHistory *history)
{
    table->add(QStringLiteral("system.alarm.query"),
               [history](const QJsonObject &data) { return history->query(data); });
    table->add(QStringLiteral("system.alarm.statis"),
               [history](const QJsonObject &data) { return history->statis(data); });
}

} // namespace rcsim
