/*
 * Builds the "Task" tab of the monitor window and keeps one row per record of the project's task
 * list. init adds the rows for records that already exist, then follows the list's added, removed
 * and content-changed signals. m_rows keeps the same order as the list's child records, so the
 * index that indexOfRname gives picks both the record and its row. Each row's status icon is set
 * by setRunning, either from the running-names node or from the robot state, whichever signalled
 * last.
 */
#include "taskmonitorpage.h"

#include "frame/buttontext.h"

#include <core/doral.h>
#include <core/logger.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

const QString kTasks = QStringLiteral("plova.project.task._list");
const QString kRunning = QStringLiteral("plova.project._running");

doral::ModuleObject *tasks()
{
    return doral::m(kTasks);
}

} // namespace

TaskMonitorPage::TaskMonitorPage(QWidget *parentWidget, QObject *parent)
    : BaseMonitorPage(QStringLiteral("task_monitor"), tr("Task"), parentWidget, parent)
{
    QWidget *content = contentWgt();
    auto *layout = new QVBoxLayout(content);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_wgtTasks = new QWidget(content);
    m_wgtTasks->setObjectName(QStringLiteral("wgtTasks"));
    m_tasksLayout = new QVBoxLayout(m_wgtTasks);
    // The task column centred, a third of the way down.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(m_wgtTasks);
    centred->addStretch(1);
    layout->addStretch(2);
    layout->addLayout(centred, 1);
    layout->addStretch(3);
}

TaskMonitorPage::~TaskMonitorPage() = default;

void TaskMonitorPage::init()
{
    doral::ModuleObject *list = tasks();
    connect(list, &doral::ModuleObject::added, this,
            [this](const QString &name) { addTask(name); });
    connect(list, &doral::ModuleObject::removed, this,
            [this](const QString &name) { removeTask(name); });
    connect(list, &doral::ModuleObject::activated, this,
            [this, list](doral::ModuleObject *item, int kind) {
                // Only a content change of a direct child of the task list counts; that child's
                // place in the list is the row to refresh.
                if (kind == doral::ModuleObject::ContentChanged && item
                    && item->pmobj() == list)
                    changeTask(item->indexInPmobj());
            });
    // Existing records are added in list order, so each record's index is at most the current row
    // count and none is skipped.
    for (const QString &name : list->cmobjNames())
        addTask(name);
    connect(doral::m(QStringLiteral("mestra.r.state")), &doral::ModuleObject::changed, this,
            [this](const QVariant &state) { showState(state.toString()); });
    connect(doral::m(kRunning), &doral::ModuleObject::changed, this,
            [this](const QVariant &running) { showRunning(running); });
}

QStringList TaskMonitorPage::runningNames(const QVariant &running)
{
    // Anything but a list of names counts as no task running.
    if (running.userType() == QMetaType::QStringList)
        return running.toStringList();
    // A plain variant list counts only if every element is a string: ["a", 3] gives no names at
    // all, not ["a"].
    if (running.userType() != QMetaType::QVariantList)
        return {};
    QStringList names;
    for (const QVariant &name : running.toList()) {
        if (name.userType() != QMetaType::QString)
            return {};
        names << name.toString();
    }
    return names;
}

void TaskMonitorPage::addTask(const QString &rname)
{
    const int index = doral::ModuleObject::indexOfRname(rname);
    doral::ModuleObject *record = tasks()->cmobj(index);
    // An index past the row count would leave a gap between rows, and an empty record holds no
    // task, so neither gets a row.
    if (index < 0 || index > m_rows.size() || record->isEmptyMobj())
        return;
    auto *widget = new QWidget(m_wgtTasks);
    auto *layout = new QHBoxLayout(widget);
    const QString name = record->cmobj(QStringLiteral("name"))->getString();
    auto *check = new QCheckBox(buttonText(name), widget);
    check->setChecked(record->cmobj(QStringLiteral("check"))->getBool(true));
    // The row is found again by its check box when toggled, because inserts and removals shift the
    // row indices after creation; the record at the matching index gets the new "check" value.
    connect(check, &QCheckBox::toggled, this, [this, check](bool on) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).check == check)
                tasks()->cmobj(i)->set(this, QStringLiteral("check"), on);
        }
    });
    auto *status = new QPushButton(widget);
    status->setProperty("func", QStringLiteral("secretly"));
    status->setStyleSheet(QStringLiteral("background-color:transparent;icon-size:%1px;")
                              .arg(mestra::ThemeManager::getSize(32)));
    layout->addWidget(check);
    layout->addWidget(status);
    const Row row{widget, status, check, name};
    // A record inserted mid-list gets its row at its own place.
    m_rows.insert(index, row);
    m_tasksLayout->insertWidget(index, widget);
    // A row added while tasks run shows its icon from the running names at once, without waiting
    // for the next change.
    setRunning(row, runningNames(doral::m(kRunning)->get()).contains(name));
}

void TaskMonitorPage::removeTask(const QString &rname)
{
    const int index = doral::ModuleObject::indexOfRname(rname);
    // An unknown name is logged as an error to ./log/plova, while an index beyond the rows is
    // ignored silently.
    if (index < 0) {
        doral::QFLog(doral::logColour(QLatin1Char('E')), doral::logPrefix(QLatin1Char('E')),
                     QString(), QStringLiteral("./log/plova"))
            << "try to remove task: " + rname;
        return;
    }
    if (index >= m_rows.size())
        return;
    const Row row = m_rows.takeAt(index);
    m_tasksLayout->removeWidget(row.widget);
    // Deleting the row widget also deletes its check box and status button, its children.
    delete row.widget;
}

void TaskMonitorPage::changeTask(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    Row &row = m_rows[index];
    // The name is read again from the record, so both the check-box text and the running lookup
    // use the renamed task.
    row.name = tasks()->cmobj(index)->cmobj(QStringLiteral("name"))->getString();
    row.check->setText(buttonText(row.name));
    setRunning(row, runningNames(doral::m(kRunning)->get()).contains(row.name));
}

void TaskMonitorPage::showRunning(const QVariant &running)
{
    const QStringList names = runningNames(running);
    for (const Row &row : qAsConst(m_rows))
        setRunning(row, names.contains(row.name));
}

void TaskMonitorPage::showState(const QString &state)
{
    // Only the state "program_running" lights any icon, and then only for checked rows; every
    // other state shows every row stopped.
    const bool running = state == QLatin1String("program_running");
    for (const Row &row : qAsConst(m_rows))
        setRunning(row, running && row.check->isChecked());
}

void TaskMonitorPage::setRunning(const Row &row, bool running)
{
    mestra::setThemeIcon(row.status, QStringLiteral("project"),
                         running ? QStringLiteral("run") : QStringLiteral("stop"));
}

} // namespace plova
