#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QPointer>

#include <functional>

class QLabel;
class TouchButton;

namespace plova {

// The base of the move side pages: a title line over a rounded content area in which each
// page builds its form. It also ties the pages' hold-to-move buttons to the controller, the
// same way for every one of them.
class PLOVA_EXPORT BaseSidePage : public mestra::BasePage
{
    Q_OBJECT
public:
    BaseSidePage(const QString &name, QWidget *parentWidget, QObject *parent = nullptr);
    ~BaseSidePage() override;

    QWidget *wgt() override;

protected:
    void render() override;
    QWidget *contentWgt() const;
    void setTitle(const QString &title);

    // A hold on button shows heldIcon (group "move") and runs start; its end, however it
    // comes (see TouchButton), shows restIcon and sends "motion.move.stop", once. A hold
    // that is still on when the controller link drops ends then: the controller has ended
    // the motion itself, and the later release must not send a stop to another link.
    void bindHold(TouchButton *button, const QString &restIcon, const QString &heldIcon,
                  const std::function<void()> &start);
    // The rule of the hold-to-move buttons: the page's own rule (isAvailable), or a motion
    // the buttons keep going ("jogging", "collabration_state"), so that the state a hold
    // brings about never disables the button that is held.
    bool holdAvailable() const;

private:
    QPointer<QWidget> m_form;
    QLabel *m_lblTitle;
    QWidget *m_wgtContent;
};

} // namespace plova
