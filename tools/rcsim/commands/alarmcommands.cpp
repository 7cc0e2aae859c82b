/*
 * Registers the alarm confirmation handler, which passes a valid id to the model.
 */
#include "rcsim/commands/alarmcommands.h"

#include "rcsim/commands/commandtable.h"
#include "rcsim/model/controllermodel.h"

#include <QJsonValue>

#include <cmath>

namespace rcsim {

void addAlarmCommands(CommandTable *table, ControllerModel *model)
{
    table->add(QStringLiteral("system.alarm.verify"), [model](const QJsonObject &data) {
        const QJsonValue id = data.value(QStringLiteral("id"));
        // The id must be a whole JSON number; 3.5, "3" or a missing id give PackageParsingError.
        if (!id.isDouble() || std::floor(id.toDouble()) != id.toDouble())
            return Reply::error(PackageParsingError);
        model->verifyAlarm(qint64(id.toDouble()));
        return Reply::ok();
    });
}

} // namespace rcsim
