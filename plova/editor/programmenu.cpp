/*
 * Supplies the project's task names to the name button menu, reading them from the record tree
 * each time names() is asked for.
 */
#include "programmenu.h"

#include <core/doral.h>

ProgramMenu::ProgramMenu(QWidget *parent)
    : NameButtonMenu(QStringLiteral("ProgramMenu"), 1, parent)
{
}

QStringList ProgramMenu::taskNames()
{
    QStringList names;
    const doral::ModuleObject *list = doral::m(QStringLiteral("plova.project.task._list"));
    for (const doral::ModuleObject *task : list->cmobjs())
        names.append(task->cmobj(QStringLiteral("name"))->getString());
    return names;
}
