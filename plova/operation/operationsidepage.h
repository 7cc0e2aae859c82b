#pragma once

#include "basesidepage.h"

#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;

namespace plova {

// The middle side page: back, run, stop and forward of the checked tasks of the current
// project, and one row per robot axis with jog-minus and jog-plus buttons that move the arm
// while held. Run and its steps precompile and push the project first; Stop is never held
// back by anything but the robot being idle.
class PLOVA_EXPORT OperationSidePage : public BaseSidePage
{
    Q_OBJECT
public:
    OperationSidePage(QWidget *parentWidget, QObject *parent = nullptr);

    void init() override;
    void updateAvailability() override;

    static const QString RunRequest;
    static const QString StopRequest;
    static const QString BackRequest;
    static const QString ForwardRequest;

private:
    void addAxisRow(int row);
    void relabel(int space);
    void followState(const QString &state);
    void run();
    void stop();
    void step(const QString &requestName);
    void sendWithTasks(const QString &requestName);

    QPushButton *m_btnRunPrevious;
    QPushButton *m_btnRun;
    QPushButton *m_btnStop;
    QPushButton *m_btnRunNext;
    QWidget *m_wgtJogBtns;
    QGridLayout *m_jogLayout;
    QList<QLabel *> m_labels;
    int m_axisCount = 0;
};

} // namespace plova
