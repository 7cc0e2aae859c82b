#pragma once

#include "frame/plovaglobal.h"

#include "editor/listmenu.h"

class QPushButton;

// Picks an array index or dimension "[1]".."[n]" for the button it was opened for. The list
// is rebuilt each time the menu is shown; at most nine rows are visible, more scroll.
class PLOVA_EXPORT DMenu : public ListMenu
{
    Q_OBJECT
public:
    explicit DMenu(QWidget *parent = nullptr);

    // The number of rows, the index now chosen (from 1) and the button the choice is for.
    // The button is only handed back with the choice.
    void setRange(int count, int current, QPushButton *context);
    // Shows the menu under the anchor, centred on it or, with alignRight, with its right
    // edge on the anchor's. Nothing without an anchor.
    void showBelow(QWidget *anchor, bool alignRight);

signals:
    void selected(int d, QPushButton *context);

protected:
    void showEvent(QShowEvent *event) override;

    void rowChosen(int row) override;

private:
    int m_count = 0;
    int m_current = 0;
    QPushButton *m_context = nullptr;
};
