#pragma once

#include "editor/namebuttonmenu.h"

// Picks another module of the open task.
class PLOVA_EXPORT ModMenu : public NameButtonMenu
{
    Q_OBJECT
public:
    explicit ModMenu(QWidget *parent = nullptr);

    void setItems(const QStringList &names, const QString &current);

protected:
    QStringList names() const override { return m_items; }

private:
    QStringList m_items;
};
