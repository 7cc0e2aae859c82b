#pragma once

#include "editor/widgets/basecontentwidget.h"

class CmbItem;

// The element page of the statement builder: choose a kind of element (variables of a type,
// IO signals of a kind, sockets, tasks, tools, work objects, routines) and insert the name of
// one straight into the program; a routine is inserted as a call, "name()".
class PLOVA_EXPORT VarGroupWidget : public BaseContentWidget
{
    Q_OBJECT
public:
    explicit VarGroupWidget(QWidget *parent = nullptr);

    // The chosen name ("name()" for a routine); empty when none is chosen.
    QString value() const override;
    bool check() override;
    void refresh() override;

public slots:
    void ShowTypes(int index);
    void ShowVars(int index);
    void InsertVar();

private:
    enum Group { Variable, IO, Socket, Task, Tool, Wobj, Function };

    CmbItem *m_group;
    CmbItem *m_type;
    CmbItem *m_name;
};
