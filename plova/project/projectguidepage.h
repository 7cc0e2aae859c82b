#pragma once

#include "baseguidepage.h"

class QComboBox;
class QLabel;

namespace plova {

// The projects of the workspace for one controller id: which project is current, switching
// to another, creating, renaming and removing projects, exchanging them as archives, and
// pulling the controller's workspace or pushing the project to it.
//
// The controller chooser lists the controller folders of the workspace; while a controller
// is connected it follows "mestra.r.id" and cannot be changed, offline the operator may
// browse the projects kept for any controller. Switching sets "plova.project.cur_project"
// (every list page reloads) and rebuilds and pushes the whole project. A new project may
// run import steps, one per record kind, that the project step links before "finish".
class PLOVA_EXPORT ProjectGuidePage : public BaseGuidePage
{
    Q_OBJECT
public:
    ProjectGuidePage(QWidget *parentWidget, QObject *parent = nullptr);

    QComboBox *idChooser() const { return m_cmbId; }
    QComboBox *projectChooser() const { return m_cmbProject; }
    QLabel *currentProjectLabel() const { return m_lblCurProject; }

    // The controller folders of the workspace by name, hidden ones left out, with the
    // current controller id in front when it has no folder yet.
    static QStringList controllerIds();
    // The projects of a controller id by name, without the scratch project.
    static QStringList projectsOf(const QString &id);

public slots:
    void refreshProjects(const QString &id);
    void reloadProject();
    void updateAvailability() override;

    void init() override;
    void idle() override;
    void render() override;

    bool doAdd() override;
    bool doEdit() override;
    bool doRemove() override;
    bool doExport() override;
    bool doImport() override;
    bool doFinish() override;

protected:
    // Any job on the project's files (ProjectJobs) holds the whole page.
    QString busyReason() const override;

private:
    void buildForm();
    void finishReload();
    void endRemoval(const QString &id, const QString &name, const QString &folder,
                    bool removed);
    void registerImportSteps();
    void showCurrentProject();
    void onIdChanged(const QString &id);
    void pull();
    // Marks every record kind for rebuilding, rebuilds the project and pushes it.
    bool rebuildAll();
    QString projectName() const; // the chosen project, empty for "No Project"
    void reportError(const QString &text);

    QComboBox *m_cmbId = nullptr;
    QComboBox *m_cmbProject = nullptr;
    QLabel *m_lblCurProject = nullptr;
};

} // namespace plova
