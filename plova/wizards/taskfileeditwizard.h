#pragma once

#include "project/basewizard.h"

#include <memory>

class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace doral {
class ModuleObject;
}

namespace plova {

// The step that edits a task's module entries ("files" of
// "plova.project.task._edit") on a working copy: add, rename, describe and
// remove entries, or bring the list in line with the
// ".mod" files in the task folder. Only Next copies the result into the record;
// the task page's commit then renames, creates and deletes the module files.
//
// Each working entry remembers the name its file has on disk when the wizard
// opened (none for an entry added here), which a rename passes on as
// "old_name". Names are identifiers of the language and no keyword, and no two
// entries share one (letter case ignored).
class PLOVA_EXPORT TaskFileEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    TaskFileEditWizard(doral::ModuleObject *files, BaseGuidePage *owner, QWidget *parent);
    ~TaskFileEditWizard() override;

    const doral::ModuleObject *workingFiles() const { return m_workingFiles.get(); }

public slots:
    bool next() override;
    bool previous() override;

    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnAdd_clicked();
    void on_btnEdit_clicked();
    void on_btnRemove_clicked();
    void on_btnRefresh_clicked();
    void addFile(const QString &rname);
    void removeFile(const QString &rname);
    void changeFile(int index);

private:
    void buildForm();
    void showEditor();
    void report(const QString &level, const QString &text);
    bool isTaken(const QString &name, const doral::ModuleObject *except) const;
    void appendEntry(const QString &name, const QString &description);

    doral::ModuleObject *m_taskFiles;
    std::unique_ptr<doral::ModuleObject> m_workingFiles;
    int m_editIndex = -1;
    QTableWidget *m_table = nullptr;
    QGroupBox *m_grbEdit = nullptr;
    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
};

} // namespace plova
