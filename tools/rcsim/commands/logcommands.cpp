/*
 * Registers the two alarm log commands, each passing the request data to the AlarmHistory and
 * answering its Reply unchanged. The history pointer is captured, so it must stay alive while the
 * handlers can run.
 */
#include "rcsim/commands/logcommands.h"

#include "rcsim/model/alarmhistory.h"
#include "rcsim/commands/commandtable.h"

namespace rcsim {

void addLogCommands(CommandTable *table, const AlarmHistory *history)
{
    table->add(QStringLiteral("system.alarm.query"),
               [history](const QJsonObject &data) { return history->query(data); });
    table->add(QStringLiteral("system.alarm.statis"),
               [history](const QJsonObject &data) { return history->statis(data); });
}

} // namespace rcsim
