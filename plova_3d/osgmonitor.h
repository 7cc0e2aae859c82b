#pragma once

#include "plova3dglobal.h"

#include <operation/basemonitorpage.h>

class IconMenu;
class QLabel;
class QPushButton;

namespace plova_3d {

class ViewSlot;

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

    // The 3-D view, made now unless the page has been shown; null without the view library.
    QWidget *view();
    IconMenu *frameMenu() const { return m_menu; }

private:
    struct Form;
    void onFrameChanged(const QVariant &value);

    Form *m_form;
    ViewSlot *m_view;
    IconMenu *m_menu = nullptr;
};

} // namespace plova_3d
