#pragma once

#include "plova3dglobal.h"

#include <operation/basemonitorpage.h>

class IconMenu;
class QLabel;
class QPushButton;

namespace plova_3d {

class OsgContainer;

// The "3D Model" tab of the monitor window: the arm following the controller's joints, with
// the flange position, orientation, elbow, joints and torques laid over the view, and a
// button that shows and chooses the monitors' reference frame.
class PLOVA3D_EXPORT OsgMonitor : public plova::BaseMonitorPage
{
    Q_OBJECT
public:
    explicit OsgMonitor(QWidget *parentWidget = nullptr, QObject *parent = nullptr);
    ~OsgMonitor() override;

    QString name() const override;
    void init() override;
    void render() override;

    OsgContainer *view() const;
    IconMenu *frameMenu() const { return m_menu; }

private:
    struct Form;
    void onFrameChanged(const QVariant &value);

    Form *m_form;
    IconMenu *m_menu = nullptr;
};

} // namespace plova_3d
