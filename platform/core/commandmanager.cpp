/*
 * Keeps one process-wide registry of console commands by name, in registration order. regist
 * records a command and watches for its destruction, cancel forgets it, and each change is
 * signalled.
 */
#include <core/commandmanager.h>

#include <core/basecommand.h>

namespace doral {

CommandManager *CommandManager::instance()
{
    // Created once on the first call and never deleted.
    static CommandManager *manager = new CommandManager;
    return manager;
}

CommandManager *command()
{
    return CommandManager::instance();
}

bool CommandManager::regist(BaseCommand *command)
{
    if (!command || command->name().isEmpty() || m_commands.contains(command->name()))
        return false;
    const QString name = command->name();
    m_commands.insert(name, command);
    m_order.append(name);
    connect(command, &QObject::destroyed, this, [this, command, name] {
        // A command that is destroyed after its name was cancelled and taken by another command
        // must not remove the newcomer.
        if (m_commands.value(name) == command)
            cancel(name);
    });
    emit commandAdded(name);
    return true;
}

bool CommandManager::cancel(const QString &name)
{
    BaseCommand *command = m_commands.take(name);
    if (!command)
        return false;
    m_order.removeOne(name);
    // Stops a later destruction of this command from reaching the registry once the command is no
    // longer listed.
    disconnect(command, &QObject::destroyed, this, nullptr);
    emit commandRemoved(name);
    return true;
}

} // namespace doral
