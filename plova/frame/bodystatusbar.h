#pragma once

#include "plovaglobal.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class ElidingButton;
class QDialog;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

namespace senk {
class StatusBar;
}

namespace plova {

class BodyTB;

// The body's row in the host window's status bar: controller connection, speed override,
// operating mode, robot state and motor power (a group kept in the middle of the bar), user
// level and robot type; and the box that locks the station while the controller is busy.
//
// The body creates it in its init and owns it. Every node it writes names the body as the
// changer. No control of the row is ever disabled: the mode and motor buttons check the
// robot state when they are clicked, the others only navigate.
class PLOVA_EXPORT BodyStatusBar : public QObject
{
    Q_OBJECT
public:
    // Builds the row into the host's status bar unit (none without a host) and the busy
    // box, and makes every connection.
    explicit BodyStatusBar(BodyTB *body);
    ~BodyStatusBar() override;

    // Style of the row, and the mode and power icons from the present controller state.
    void render();
    // Ends the busy box; the row stays in the unit.
    void detach();

    // Speed override arithmetic of the slider (range 1 to maximum).
    // The fraction sent for a slider value: whole percent, halves upward.
    static double overrideFor(int value, int maximum);
    // The slider value for a fraction, clamped to the slider's range.
    static int valueFor(double fraction, int maximum);
    // "Operator", "Admin", "God" for the levels 1 to 3, "Offline" otherwise.
    static QString userLevelText(int level);

    // The busy box; null after detach.
    QDialog *busyDialog() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRow(senk::StatusBar *unit);
    void addItem(const QString &name, QWidget *widget);
    QPushButton *addButton(const QString &name, const QString &icon = QString());
    void watch(const QString &path, void (BodyStatusBar::*handler)(const QVariant &));

    void buildConnection();
    void buildSpeed();
    void buildMiddleGroup();
    void buildUserAndRobot();
    void buildBusyDialog();

    void onConnected();
    void onDisconnected();
    void onSpeedChanged(int value);
    void onSpeedAction();
    void sendOverride();
    void onRunParamsAnswer(const QVariant &fraction);
    void onRunParamsSent(const QVariant &sent);
    void showAccepted();
    static bool endsHoldWithoutRelease(const QEvent *event);
    void dropHold();
    void setModeIcon(const QVariant &mode);
    void setStateIcon(const QVariant &state);
    void setPowerIcon(const QVariant &power);
    void setUserLevel(const QVariant &level);
    void setRobotType(const QVariant &type);
    void switchMode();
    void switchMotor();
    void onBlockChanged(const QVariant &block);
    void showBusy();
    void closeBusy();
    void centreMiddleGroup(int width);

    BodyTB *m_body;
    QPointer<senk::StatusBar> m_unit;
    QPushButton *m_btnConnection = nullptr;
    QLabel *m_lblSpeedTitle = nullptr;
    QSlider *m_tbtnSpeed = nullptr;
    QLabel *m_lblSpeed = nullptr;
    // Sends what keys and the wheel set once they rest.
    QTimer *m_speedSettle = nullptr;
    // The mouse holds the slider: its release sends. A hold that ends without its release
    // (dropHold) sends nothing.
    bool m_speedPressed = false;
    // The slider value the controller last answered or took.
    int m_accepted = 1;
    // The body's own override requests under way: request id to the slider value sent.
    QHash<qint64, int> m_ownSends;
    QWidget *m_wgtSpace = nullptr;
    QPushButton *m_btnOperation = nullptr;
    QPushButton *m_btnState = nullptr;
    QPushButton *m_btnMotor = nullptr;
    QWidget *m_wgtStrech = nullptr;
    QPushButton *m_btnUser = nullptr;
    ElidingButton *m_btnRobot = nullptr;
    QPointer<QDialog> m_busy;
};

} // namespace plova
