#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basepage.h>

#include <QHash>
#include <QPointer>
#include <QPushButton>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QWidget;

namespace senk {
class EnableButton;
}

namespace doral {
class StateObject;
}

namespace plova {

class BaseDemoPage;

// The demonstration module: runs the controller's built-in demonstrations and keeps its
// choice and run state in "plova.demo". Run states "stop", "start", "continue", "pause";
// "plova.demo.state" mirrors the current one for the demonstration pages.
class PLOVA_EXPORT Demo : public mestra::BasePage
{
    Q_OBJECT
public:
    explicit Demo(QObject *parent = nullptr);
    ~Demo() override;

    QWidget *wgt() override;
    // The translated name of a demonstration of the list; the entry itself when there is
    // none.
    QString displayName(const QString &demo) const;
    QString runState() const;
    QPushButton *currentButton() const { return m_current; }

    // The form, for tests and the look.
    QLabel *lblTitle = nullptr;
    senk::EnableButton *btnEnable = nullptr;
    QWidget *wgtOperation = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnStop = nullptr;
    QPushButton *btnLoop = nullptr;
    QWidget *wgtDemoNames = nullptr;
    QLabel *lblIntroduction = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *wgtContent = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *pageSpace = nullptr;

public slots:
    void refreshList();
    void changeApp(QPushButton *demo_btn);
    void updateAvailability() override;

protected:
    void setup() override;
    void init() override;
    void afterInit() override;
    void render() override;
    void beforeDetach() override;

private:
    void buildForm();
    void retranslate();
    void buttonClicked(QPushButton *button);
    void selectByName(const QVariant &value, QObject *changer);
    void showState(doral::StateObject *state);
    void showLoop(bool loop);
    void run();
    void stop();
    void toggleLoop();
    void switchMode(bool on);
    void setRunState(const QString &state);
    bool capSpeed();
    void adoptPage(BaseDemoPage *page);

    QPointer<QWidget> m_widget;
    QHash<QString, QString> m_displayNames;
    QPointer<QPushButton> m_current;
};

} // namespace plova
