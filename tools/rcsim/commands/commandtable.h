#ifndef RCSIM_COMMANDTABLE_H
#define RCSIM_COMMANDTABLE_H

#include <QHash>
#include <QJsonObject>

#include <functional>

namespace rcsim {

class CommandCatalog;

// Controller error codes valid for every command.
enum ErrorCode {
    NoError = 0,
    OperateModeError = 10001,
    MotorPowerError = 10002,
    RobotStateError = 10004,
    SafetyStopError = 10005,
    PackageParsingError = 20000,
};

struct Reply
{
    int errorCode = NoError;
    QJsonObject data;

    static Reply ok(const QJsonObject &data = {}) { return {NoError, data}; }
    static Reply error(int code) { return {code, {}}; }
};

// Reports an alarm {"level", "title", "content"}: the station hears it as
// "system.alarm.report" and the controller's alarm log keeps it (Simulator::reportAlarm).
using AlarmReporter = std::function<void(const QJsonObject &alarm)>;

// The answer of every command, one handler per dotted name. A command without a handler of
// its own answers error code 0 with its response sample. Each command group of the model
// adds its handlers (see statecommands.h, motioncommands.h, storecommands.h,
// projectcommands.h).
class CommandTable
{
public:
    using Handler = std::function<Reply(const QJsonObject &data)>;

    explicit CommandTable(const CommandCatalog *catalog);

    void add(const QString &name, Handler handler);
    bool hasHandler(const QString &name) const;
    // The handler of name, empty when it has none (so that another can wrap it).
    Handler handler(const QString &name) const;
    Reply answer(const QString &name, const QJsonObject &data) const;

private:
    const CommandCatalog *m_catalog;
    QHash<QString, Handler> m_handlers;
};

} // namespace rcsim

#endif // RCSIM_COMMANDTABLE_H
