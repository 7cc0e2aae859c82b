#pragma once

#include "frame/plovaglobal.h"

#include <QMenu>

class QListWidget;

// A popup holding one list without frame or horizontal scroll bar, from which a click on a
// row chooses. Filling the list (between beginUpdate and endUpdate) chooses nothing.
class PLOVA_EXPORT ListMenu : public QMenu
{
    Q_OBJECT
public:
    ListMenu(const QString &objectName, QWidget *parent);

protected:
    QListWidget *list() const { return m_lstWgt; }
    void beginUpdate() { m_updating = true; }
    void endUpdate() { m_updating = false; }
    // A row (0 or more) was chosen by the user.
    virtual void rowChosen(int row) = 0;

private:
    QListWidget *m_lstWgt = nullptr;
    bool m_updating = false;
};
