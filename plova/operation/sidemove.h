#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QPointer>

namespace plova {

// The move side module: the narrow panel beside the centre that holds the move setting,
// operation and adjustment side pages, and the jog and drag parameters in "plova.sidemove".
class PLOVA_EXPORT SideMove : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit SideMove(QObject *parent = nullptr);
    ~SideMove() override;

    QWidget *wgt() override;

private:
    // The panel: the side bar adopts it once the module shows it, so it may die first.
    QPointer<QWidget> m_form;
};

} // namespace plova
