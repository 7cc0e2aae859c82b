#ifndef DORAL_CORE_COMMANDMANAGER_H
#define DORAL_CORE_COMMANDMANAGER_H

#include <core/coreglobal.h>
#include <core/doral.h>

#include <QHash>
#include <QObject>
#include <QStringList>

namespace doral {

class BaseCommand;

// The console commands of all libraries by name (command()). GUI thread only.
class DORAL_CORE_EXPORT CommandManager : public QObject
{
    Q_OBJECT
public:
    static CommandManager *instance();

    // False when the name is taken. The command is not owned; it is cancelled when it is
    // destroyed.
    bool regist(BaseCommand *command);
    bool cancel(const QString &name);
    BaseCommand *get(const QString &name) const { return m_commands.value(name); }
    QStringList names() const { return m_order; }

signals:
    void commandAdded(const QString &name);
    void commandRemoved(const QString &name);

private:
    CommandManager() = default;
    QHash<QString, BaseCommand *> m_commands;
    QStringList m_order;
};

} // namespace doral

#endif
