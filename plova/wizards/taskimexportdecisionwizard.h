#pragma once

#include "project/basewizard.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace doral {
class ModuleObject;
}

namespace plova {

class ImportOptions;

class CheckTable;

// The step that carries tasks (folders of ".mod" files named after the task) or single
// program modules between the current project and a folder on disk. Import copies the
// ticked items in, making task rows (renamed to the next free name on a clash, or merged
// into the task of that name) or module entries of the task chosen, then rebuilds and
// pushes the project; export copies them out.
//
// Imported names become folder, file and routine names in program text: a task name must
// pass the language's rules for tasks and not be the build folder, a module name must be a
// module name; clashes ignore letter case and count existing folders and files. A copy that
// fails leaves no row or folder of its own behind and nothing is pushed.
class PLOVA_EXPORT TaskImexportDecisionWizard : public BaseWizard
{
    Q_OBJECT
public:
    TaskImexportDecisionWizard(bool isImport, BaseGuidePage *owner, QWidget *parent);

    // Takes path as the chosen folder (what Open does after its dialog).
    void choosePath(const QString &path);
    CheckTable *items() const { return m_items; }

public slots:
    bool next() override;
    bool previous() override;
    void radioChange(bool checked);
    void on_btnOpen_clicked();

private:
    enum class Copy { Done, Failed, Refused };
    void buildForm();
    void setTexts();
    void fillTasks();
    void fillModules(const QString &task);
    void fillFromFolder();
    doral::ModuleObject *taskRow(const QString &name) const;
    bool importItems(QStringList *refused);
    QString firstLinkToImport() const;
    Copy importTask(const QString &folder, const QString &name, QStringList *refused);
    Copy importModule(
        const QString &folder, const QString &name, const QString &task, QStringList *refused);
    bool exportItems(const QString &folder);
    void syncTaskFiles(const QString &task);
    bool taskNameTaken(const QString &name) const;
    bool isValidTaskName(const QString &name, bool clash) const;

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
};

} // namespace plova
