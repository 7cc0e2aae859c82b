#pragma once

#include "recordlistpage.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace plova {

// The project's tasks ("plova.project.task"), each a row with its program module files as
// child rows. A task is edited in up to two steps, its properties and its module files (the
// state "file"); the module files of a task can be edited on their own from a file row.
// "task.xml" is written by the page shortly after the list last changed.
//
// The commit keeps the task folder in step with the record: it renames the folder and the
// renamed modules, creates missing modules and deletes the files no module names. Removing a
// task or a file row deletes it on disk at once.
//
// Record names become paths, so names that are no plain folder or file name (empty, ".",
// "..", separators, control characters) and the task name of the project's build folder are
// refused: such a commit reports an error and touches no file, such a removal takes the
// record out of the list and leaves the disk alone. A commit whose folder rename fails
// changes nothing either and stays in "finish".
class PLOVA_EXPORT TaskGuidePage : public RecordListPage
{
    Q_OBJECT
public:
    TaskGuidePage(QWidget *parentWidget, QObject *parent);

    QTreeWidget *tree() const { return m_tree; }
    // Whether name can name a module file (or a task folder) of its own.
    static bool isPathName(const QString &name);
    // The same for a task, which may not take the build folder's name.
    static bool isTaskName(const QString &name);

public slots:
    void init() override;
    void render() override;

    bool doEdit() override;
    bool doRemove() override;
    bool doFinish() override;

    void addTask(const QString &task_name);
    void removeTask(const QString &task_name);
    void changeTask(int index);
    void addFile(int task_index, const QString &file_rname);
    void removeFile(int task_index, const QString &file_rname);
    void changeFile(int task_index, int file_index);

    void addRow(const QString &elementName) override { addTask(elementName); }
    void removeRow(const QString &elementName) override { removeTask(elementName); }
    void changeRow(int index) override { changeTask(index); }

protected:
    QStringList cellTexts(const doral::ModuleObject *record) const override;
    BaseWizard *createEditWizard() override;
    BaseWizard *createExchangeWizard(bool import) override;

private:
    void buildTree();
    void onTaskListActivated(doral::ModuleObject *item, int kind);
    void followFiles(doral::ModuleObject *files);
    void showFileStep();
    bool removeFileRow(int taskIndex, int fileIndex);
    bool removeTaskRow(int taskIndex);
    void fitColumns();

    QTreeWidget *m_tree = nullptr;
    bool m_fitQueued = false;
};

} // namespace plova
