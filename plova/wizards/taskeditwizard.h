#pragma once

#include "project/basewizard.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace doral {
class ModuleObject;
}

namespace plova {

// The first step of adding or editing a task: the record in
// "plova.project.task._edit" (name, description, type, trust level, foreground
// task, automatic start, priority), whether it gets a "main" module entry, and
// whether the file step ("file") follows before the commit ("finish"). It never
// changes "_edit.id".
//
// Next refuses a changed name the language's rules refuse and the build
// folder's name, and, when it goes straight to the commit, asks before the
// commit deletes files of the task folder that no module entry names.
class PLOVA_EXPORT TaskEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    TaskEditWizard(BaseGuidePage *owner, QWidget *parent);

public slots:
    bool next() override;
    bool previous() override;

private:
    void buildForm();
    void load();
    // What the main entry becomes under "Generate": the entries the commit will
    // keep.
    void updateMainEntry(doral::ModuleObject *files, bool mainOnDisk);
    void writeBack();
    void chainSteps();

    QLineEdit *m_edtName = nullptr;
    QLineEdit *m_edtDescription = nullptr;
    QComboBox *m_cmbType = nullptr;
    QComboBox *m_cmbTrust = nullptr;
    QComboBox *m_cmbPre = nullptr;
    QCheckBox *m_chbAutoStart = nullptr;
    QComboBox *m_cmbPriority = nullptr;
    QCheckBox *m_chbMain = nullptr;
    QRadioButton *m_rdbNoFile = nullptr;
    QRadioButton *m_rdbFile = nullptr;
};

} // namespace plova
