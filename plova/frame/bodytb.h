#pragma once

#include "plovaglobal.h"

#include <senk/bmodule.h>

#include <QPointer>

class ElidingButton;
class HomeMenu;
class QPushButton;
class QTimer;
class TWMenu;

namespace senk {
class TopMenu;
}

namespace plova {

class BodyStatusBar;

// The body of the main window: the always-visible controls of the top menu and the status
// bar, and the node "plova.body" (current tool, current work object, quick button), which
// outlives the run through its cached copy.
//
// Top menu, left to right: home (the home menu), project (the program editor), log (the
// controller's alarm reports; one click shows the log module, a double click clears it),
// tool and work object (the current ones, chosen from a menu and set on the controller),
// quick (the monitor window) and panel (the side move bar). The status bar row is a
// BodyStatusBar, built at the end of init.
class PLOVA_EXPORT BodyTB : public senk::BModule
{
    Q_OBJECT
public:
    // How long an alarm report that is no error stays on the log button.
    static constexpr int AlarmClearMs = 5000;
    // A second click within this time makes a double click, which cancels the first.
    static constexpr int SingleClickMs = 200;

    explicit BodyTB(QObject *parent = nullptr);
    ~BodyTB() override;

    QString name() const override;

    // The suffix of the theme icon "state_<suffix>" (group "body") that shows a robot state
    // of "mestra.r.state"; "start" for a state the station does not know.
    static QString stateIconSuffix(const QString &state);

    // The status bar row; null before init.
    BodyStatusBar *statusBar() const;

    // The text of the project button for a value of "plova.project.cur_project".
    static QString projectButtonText(const QString &currentProject);

    // Empties the log button (icon and text): the alarm shown is gone. Runs on every new
    // connection to the controller; does nothing before init and after detach.
    void clearLogAlarm();

    HomeMenu *homeMenu() const;
    // Null before init and without a top menu unit.
    TWMenu *twMenu() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void init() override;
    void render() override;
    void idle() override;
    void detach() override;

private:
    void buildTopMenu(senk::TopMenu *topMenu);
    QPushButton *addHomeButton(senk::TopMenu *topMenu);
    QPushButton *addProjectButton(senk::TopMenu *topMenu);
    QPushButton *addLogButton(senk::TopMenu *topMenu);
    QPushButton *addFrameButton(senk::TopMenu *topMenu, const QString &kind);
    QPushButton *addQuickButton(senk::TopMenu *topMenu);
    QPushButton *addPanelButton(senk::TopMenu *topMenu);
    void followControllerFrame();

    void showAlarm();
    void openFrameMenu(const QString &kind, ElidingButton *button);
    void onFrameChanged(ElidingButton *button, const QVariant &value, QObject *changer);
    void sendCurrentFrame();
    void toggleMonitor();
    void togglePanel();

    // No parent: a popup of its own, deleted with the module.
    HomeMenu *m_homeMenu;
    QTimer *m_alarmClearTimer;
    QTimer *m_singleClickTimer;
    // Owned by the top menu unit.
    QPointer<TWMenu> m_twMenu;
    QPointer<ElidingButton> m_btnLog;
    // "tool" or "wobj": the buttons that opened the menu last.
    QString m_menuKind;
    QPointer<BodyStatusBar> m_statusBar;
};

} // namespace plova
