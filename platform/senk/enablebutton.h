#pragma once

#include "senk_global.h"

#include <QWidget>

namespace senk {

// A painted on/off switch. Code shows a state with setIsEnabled(on) without any signal;
// a click or the space key by the user flips it and reports the change. userToggled is
// emitted before enabled, so that a handler of enabled may still cancel what a listener
// of userToggled (an automatic save) started. Pages may emit enabled themselves to replay a
// state; only userToggled stands for an edit by the user.
class SENK_EXPORT EnableButton : public QWidget
{
    Q_OBJECT
public:
    explicit EnableButton(QWidget *parent = nullptr);

    bool getIsEnabled() const { return m_on; }
    void setIsEnabled(bool on, bool notify = false);

    QSize sizeHint() const override;

signals:
    void enabled(bool on);
    void userToggled(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggleByUser();

    bool m_on = false;
};

} // namespace senk
