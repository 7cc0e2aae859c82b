#pragma once

#include "project/basewizard.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace plova {

// The step that creates a new project or renames one. Next checks the name,
// creates or renames "<workspace>/<robot id>/<name>", switches the station to a
// new project (or follows the rename of the current one) and, for a new
// project, adds the default task "task0" when asked and chains the import steps
// ticked, in a fixed order, before "finish".
//
// What Next did stays done: a later Cancel in an import step does not undo it.
class PLOVA_EXPORT ProjectEditWizard : public BaseWizard
{
    Q_OBJECT
public:
    ProjectEditWizard(
        const QString &robotId, const QString &oldName, BaseGuidePage *owner, QWidget *parent);

    bool isNew() const { return m_oldName.isEmpty(); }

public slots:
    bool next() override;
    bool previous() override;

private:
    void buildForm();
    void report(const QString &text);
    bool createProject(const QString &name, const QString &folder);
    bool renameProject(const QString &name, const QString &folder);
    bool makeFolder(const QString &folder);
    void addDefaultTask();
    void chainSteps();

    QString m_robotId;
    QString m_oldName;
    QLineEdit *m_edtName = nullptr;
    QWidget *m_grbGenerator = nullptr;
    QRadioButton *m_rdbAddTask = nullptr;
    QRadioButton *m_rdbNoTask = nullptr;
    QList<QCheckBox *> m_imports; // in chain order
};

} // namespace plova
