/*
 * Stores the command's name; completion and hints do nothing unless a command overrides them.
 */
#include <core/basecommand.h>

namespace doral {

BaseCommand::BaseCommand(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

void BaseCommand::autoComplete(ModuleObject *, const QString &) {}

void BaseCommand::autoHint(ModuleObject *, const QString &) {}

} // namespace doral
