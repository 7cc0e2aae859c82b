#pragma once

#include "basesidepage.h"

class IconMenu;
class QPushButton;
class QSlider;

namespace senk {
class EnableButton;
}

namespace plova {

// The top side page: the jog parameters (speed override, step, space) and the hand-guiding
// ("drag") parameters (on or off, space, Cartesian type) of "plova.sidemove". The page
// writes the nodes and shows whatever they hold; the module's bindings carry each change to
// the controller and bring its answers back.
class PLOVA_EXPORT MoveSettingSidePage : public BaseSidePage
{
    Q_OBJECT
public:
    MoveSettingSidePage(QWidget *parentWidget, QObject *parent = nullptr);

    void init() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void updateAvailability() override;

private:
    struct Chooser;
    // The chooser's menu below anchor, opened by a click on it while mayOpen (if given)
    // says so; anchor shows the icon of the node's value.
    void buildChooser(const Chooser &chooser, QPushButton *anchor, bool centred,
                      const std::function<bool()> &mayOpen = {});
    void followDragSpace(const QVariant &space, QObject *sender);
    void followSpeed(int value);
    void showSpeed();

    senk::EnableButton *m_btnDragEnable;
    QPushButton *m_btnDragSpace;
    QPushButton *m_btnDragType;
    QPushButton *m_btnSpeed;
    QPushButton *m_btnJogSpace;
    QPushButton *m_btnContinuous;
    IconMenu *m_speedMenu;
    QSlider *m_slider;
};

} // namespace plova
