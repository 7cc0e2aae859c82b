#pragma once

#include "plovaglobal.h"

#include <QMenu>

class QToolButton;

// The navigation popup under the home button: one tool button per module of the station
// (icon above text); a click makes that module current through "mestra.sidetree.cur_root",
// with the menu as changer, and closes the menu. The move button is built but hidden.
class PLOVA_EXPORT HomeMenu : public QMenu
{
    Q_OBJECT
public:
    explicit HomeMenu(QWidget *parent = nullptr);
    ~HomeMenu() override;

private:
    void setupUi();
    void retranslateUi();
    void onButtonClicked(const QString &root);

    QList<QToolButton *> m_buttons;
};
