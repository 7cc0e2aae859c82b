#pragma once

#include "editor/namebuttonmenu.h"

// Picks another task of the project; the tasks are read from the record tree each time the
// menu is shown, so a task added meanwhile is offered.
class PLOVA_EXPORT ProgramMenu : public NameButtonMenu
{
    Q_OBJECT
public:
    explicit ProgramMenu(QWidget *parent = nullptr);

    void setCurrent(const QString &name) { setCurrentName(name); }

    // The "name" of every task of "plova.project.task._list", in list order.
    static QStringList taskNames();

protected:
    QStringList names() const override { return taskNames(); }
};
