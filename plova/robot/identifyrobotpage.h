#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace plova {

// The dynamic identification page: starts and stops the controller's test run and its
// identification run (with 0 to 4 hours of preheat), follows the mode the controller
// reports, counts the remaining time down and, after a successful identification, offers
// to reboot the controller so that the new coefficients take effect. It keeps no settings.
// Open to level 3 and up (and to everyone offline), never while external real-time control
// is switched on.
class PLOVA_EXPORT IdentifyRobotPage : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    IdentifyRobotPage(QWidget *centre, QObject *module);

    // The countdown text of a number of seconds: minutes (not capped) and seconds.
    static QString countdownText(int seconds);

public slots:
    void init() override;
    void stopIdentify();
    void updateAvailability() override;

private:
    void buildForm();
    QWidget *buildTest();
    QWidget *buildPreheat();
    QWidget *buildRun();
    void applyMode();
    void onTest();
    void onRun();
    bool requirementsMet();
    void start(int type, int preheat);
    void stopMotion();
    void onDuration(const QVariant &value);
    void onIdentifyTime(const QVariant &value);
    void onResult(const QVariant &value);
    void tick();
    void showTest(bool on);
    void showRun(bool on);

    QGroupBox *m_grbStep2 = nullptr;
    QGroupBox *m_grbStep3 = nullptr;
    QGroupBox *m_grbRun = nullptr;
    QPushButton *m_btnTest = nullptr;
    QLabel *m_lblTesting = nullptr;
    QLabel *m_lblTestDuration = nullptr;
    QComboBox *m_cmbHour = nullptr;
    QPushButton *m_btnStart = nullptr;
    QLabel *m_lblStart = nullptr;
    QLabel *m_lblStartDuration = nullptr;
    QTimer *m_countdownTimer = nullptr;
    int m_testSeconds = 0;
    int m_runSeconds = 0;
    bool m_testing = false;
    bool m_running = false;
};

} // namespace plova
