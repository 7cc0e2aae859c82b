#pragma once

#include "frame/plovaglobal.h"

#include "editor/listmenu.h"

// Picks a program-pointer target ("main", the cursor or a routine). It shows the list last
// given to it, with no entry chosen, so any click chooses, the last choice too.
class PLOVA_EXPORT PPMenu : public ListMenu
{
    Q_OBJECT
public:
    explicit PPMenu(QWidget *parent = nullptr);

    // Fills the list and fixes the size: widthUnits wide, rowUnits per row, at most maxRows
    // rows visible (more scroll). Sizes are theme units.
    void setItems(const QStringList &items, int widthUnits, int rowUnits, int maxRows);
    // Shows the menu gapUnits below the anchor: align 1 lines up the left edges, 2 the right
    // edges, anything else centres it. Nothing without an anchor.
    void showAt(QWidget *anchor, int align, int gapUnits);

signals:
    void selected(QString str);

protected:
    void rowChosen(int row) override;
};
