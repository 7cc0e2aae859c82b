#pragma once

#include "basemonitorpage.h"

#include <QVector>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace plova {

// The "Task" tab of the monitor window: one row per task of the current project, with the
// check box that selects it for run, stop and step and an icon that shows whether it runs.
// Rows follow the task list (added at their record's place, removed, renamed); the icons
// follow the tasks the controller reports running and the robot state, whichever changed
// last.
class PLOVA_EXPORT TaskMonitorPage : public BaseMonitorPage
{
    Q_OBJECT
public:
    TaskMonitorPage(QWidget *parentWidget, QObject *parent);
    ~TaskMonitorPage() override;

    int rowCount() const { return m_rows.size(); }

public slots:
    void init() override;
    void addTask(const QString &rname);
    void removeTask(const QString &rname);
    void changeTask(int index);

private:
    struct Row {
        QWidget *widget;
        QPushButton *status;
        QCheckBox *check;
        // The task's name as the record has it: the check box shows it with "&" doubled.
        QString name;
    };
    void showRunning(const QVariant &running);
    void showState(const QString &state);
    void setRunning(const Row &row, bool running);
    static QStringList runningNames(const QVariant &running);

    QWidget *m_wgtTasks = nullptr;
    QVBoxLayout *m_tasksLayout = nullptr;
    QVector<Row> m_rows;
};

} // namespace plova
