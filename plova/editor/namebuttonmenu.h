#pragma once

#include "frame/plovaglobal.h"

#include <QMenu>
#include <QStringList>

class QGridLayout;

// A popup that offers names as a column of buttons and reports the one chosen, unless it is
// the current one. The buttons are built anew each time the menu is shown, from names()
// (the menus that pick a task and a module of the program editor).
class PLOVA_EXPORT NameButtonMenu : public QMenu
{
    Q_OBJECT
public:
    // column: the grid column that stretches and holds the buttons.
    NameButtonMenu(const QString &objectName, int column, QWidget *parent);

    QString current() const { return m_current; }

signals:
    void selected(QString name);

protected:
    void showEvent(QShowEvent *event) override;
    // The names to offer now, in order.
    virtual QStringList names() const = 0;
    void setCurrentName(const QString &name) { m_current = name; }

private:
    QGridLayout *m_grid = nullptr;
    int m_column = 0;
    QString m_current;
};
