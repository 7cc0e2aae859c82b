#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QPointer>

namespace doral {
class ModuleObject;
}

namespace plova {

// The move side module: the narrow panel beside the centre that holds the move setting,
// operation and adjustment side pages, and the jog and drag parameters in "plova.sidemove",
// read from every controller that connects, written back on each change and cached between
// runs. The whole panel is greyed while the JWD external control ("plova.robot.jwd.enable")
// is on.
class PLOVA_EXPORT SideMove : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit SideMove(QObject *parent = nullptr);
    ~SideMove() override;

    QWidget *wgt() override;

public slots:
    void setup() override;
    void init() override;
    void afterInit() override;
    void render() override;
    void idle() override;
    void beforeDetach() override;

private:
    void readParameters();
    void onJwdActivated(doral::ModuleObject *item, int type);
    void followJwd();

    // The panel: the side bar adopts it once the module shows it, so it may die first.
    QPointer<QWidget> m_form;
};

} // namespace plova
