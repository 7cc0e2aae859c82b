#pragma once

#include "importscratch.h"
#include "project/basewizard.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace plova {

class ImportOptions;

class CheckTable;
class ScratchFolder;

// The step that carries whole projects as zip archives: export packs each ticked project of
// the robot's projects folder into "<name>.zip" in a chosen folder; import unpacks one
// archive into a new project named after the archive (renamed to the next free name, or
// replacing the project of that name).
//
// An import never loses a project: the archive is unpacked into a temporary folder of the
// workspace (outside every robot's folder, so never pushed), and only a complete project
// takes the place of the old one, by renames that are undone when one fails. When the
// current project is replaced, "cur_project" is written again so every page reloads it.
// Nothing is called done before it is on the disk: an archive whose write or folder sync
// fails is a failed export, with the reason; a project placed whose folder sync fails is
// reloaded all the same, but the import says no success and keeps its scratch folder, old
// project and marker, for the next start to settle (ImportScratch::tidyWorkspace).
//
// Packing, unpacking and removing the replaced project run off the GUI thread; Next starts
// them, the step works meanwhile and goes on to what follows when they succeed. The renames
// that put the project in place run on the GUI thread, so that no page writes into the
// project between them. The station closing meanwhile waits for the work and completes it:
// every archive is written, the project is placed whole or not at all.
class PLOVA_EXPORT ProjectImexportWizard : public BaseWizard
{
    Q_OBJECT
public:
    ProjectImexportWizard(bool isImport, BaseGuidePage *owner, QWidget *parent);

    // Takes path as the chosen archive (import) or folder (export).
    void choosePath(const QString &path);
    CheckTable *items() const { return m_items; }

public slots:
    bool next() override;
    bool previous() override;
    void on_btnOpen_clicked();

private:
    void buildForm();
    void listProjects();
    // Start the work off the GUI thread; false when it was refused before.
    bool exportProjects(const QString &folder);
    bool importProject(const QString &archive);
    // The project unpacked in scratch in target's place (ImportScratch::placeMarked, by the
    // scratch's descriptor); why its folder sync failed in unsynced.
    ImportScratch::Placement placeProject(const ScratchFolder &scratch, const QString &target,
                                          QString *unsynced);
    void endArchiveWork(bool done, const QString &info);
    void warn(const QString &text);

    bool m_isImport;
    QString m_robotId;
    QGroupBox *m_gpbProject = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_edtPath = nullptr;
    ImportOptions *m_gpbOptions = nullptr;
    CheckTable *m_items = nullptr;
};

} // namespace plova
