#pragma once

#include "project/basewizard.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QThread;

namespace doral {
class ModuleObject;
}

namespace plova {

class ImportOptions;

class CheckTable;
class SlicedWork;
struct TaskImportRun;
struct TaskExportRun;

// The step that carries tasks (folders of ".mod" files named after the task) or single
// program modules between the current project and a folder on disk. Import copies the
// ticked items in, making task rows (renamed to the next free name on a clash, or merged
// into the task of that name) or module entries of the task chosen, then rebuilds and
// pushes the project; export copies them out.
//
// Imported names become folder, file and routine names in program text: a task name must
// pass the language's rules for tasks and not be the build folder, a module name must be a
// module name; clashes ignore letter case and count existing folders and files. A copy that
// fails leaves no row or folder of its own behind and nothing is pushed. A symbolic link
// among the items imported, or at or below the name an export would take in the chosen
// folder, refuses the whole copy before anything is written, naming the link.
//
// The copies run on a worker, into a scratch folder, while the window goes on: an item
// reaches the project by renames once it is complete, and only then its rows and entries
// are made, on the GUI thread in slices. Meanwhile the step says so and the task page
// refuses edits of the tasks. A copy given up (the step goes, or the station closes during
// an import) places nothing; an item being placed is placed whole; the station closing during
// an export waits for it.
class PLOVA_EXPORT TaskImexportDecisionWizard : public BaseWizard
{
    Q_OBJECT
public:
    TaskImexportDecisionWizard(bool isImport, BaseGuidePage *owner, QWidget *parent);
    ~TaskImexportDecisionWizard() override;

    // Takes path as the chosen folder (what Open does after its dialog).
    void choosePath(const QString &path);
    CheckTable *items() const { return m_items; }

public slots:
    bool next() override;
    bool previous() override;
    void radioChange(bool checked);
    void on_btnOpen_clicked();

protected:
    QString workKind() const override;
    void finishWork() override;

private:
    void buildForm();
    void setTexts();
    void fillTasks();
    void fillModules(const QString &task);
    void fillFromFolder();
    doral::ModuleObject *taskRow(const QString &name) const;
    bool startImport();
    void planTasks(TaskImportRun *run);
    void planModules(TaskImportRun *run);
    void onStaged(const std::shared_ptr<TaskImportRun> &run);
    bool placeSlice(TaskImportRun *run, int budgetMs);
    void endImport(TaskImportRun *run);
    bool startExport(const QString &folder);
    void endExport(const QString &folder, bool done);
    bool isValidTaskName(const QString &name, bool clash) const;
    // The step is going or the station closing: the job ends here and now.
    void settleWork(bool wait);

    bool m_isImport;
    bool m_taskMode = true;
    doral::ModuleObject *m_taskList;
    QRadioButton *m_radioTask = nullptr;
    QRadioButton *m_radioMod = nullptr;
    QLabel *m_lblState = nullptr;
    QLabel *m_lblStateContent = nullptr;
    QGroupBox *m_gpbTask = nullptr;
    QLineEdit *m_edtPath = nullptr;
    QLabel *m_lblTask = nullptr;
    QComboBox *m_cmbTask = nullptr;
    ImportOptions *m_gpbOptions = nullptr;
    CheckTable *m_items = nullptr;
    // The job under way: its worker while it copies, its slices while it places.
    std::shared_ptr<TaskImportRun> m_import;
    std::shared_ptr<TaskExportRun> m_export;
    QPointer<QThread> m_worker;
    QPointer<SlicedWork> m_placing;
    // Settling: the import completes without what waits for the window (no precompile).
    bool m_settling = false;
};

} // namespace plova
