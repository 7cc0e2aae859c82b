#pragma once

#include "plovaglobal.h"

#include <QMenu>
#include <QStringList>

class QGridLayout;
class QScrollArea;

// The popup under the tool and work-object buttons: one button per name, in a column that
// scrolls by dragging (mouse or finger) beyond nine rows. A click on a name other than the
// current one emits selected(name); every click closes the menu. The buttons are rebuilt
// from the names set last each time the menu is shown.
class PLOVA_EXPORT TWMenu : public QMenu
{
    Q_OBJECT
public:
    static constexpr int MaxVisibleRows = 9;

    explicit TWMenu(QWidget *parent = nullptr);
    ~TWMenu() override;

    // Stores the names to list and the current one, and applies the menu's style.
    void setNames(const QStringList &names, const QString &current);
    QStringList names() const { return m_names; }
    QString currentName() const { return m_current; }
    // Shows and raises the menu centred under anchor, one theme unit below it. Nothing
    // happens without an anchor.
    void showCentredBelow(QWidget *anchor);

signals:
    void selected(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setupUi();
    void clearButtons();
    void addButton(const QString &name, int row);

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_wgtContent = nullptr;
    QGridLayout *m_grid = nullptr;
    QStringList m_names;
    QString m_current;
};
