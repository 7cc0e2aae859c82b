#include "projectimexportwizard.h"

#include "importoptions.h"

#include "checktable.h"
#include "importscratch.h"
#include "project/backgroundwork.h"
#include "project/baseguidepage.h"
#include "projectarchive.h"
#include "projectfolders.h"
#include "scratchfolder.h"
#include "wizardnames.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace plova {

namespace {

const QString CurrentProject = QStringLiteral("plova.project.cur_project");

// The name of a file or folder up to its first dot.
QString baseName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

} // namespace

ProjectImexportWizard::ProjectImexportWizard(bool isImport, BaseGuidePage *owner, QWidget *parent)
    : BaseWizard(owner, parent)
    , m_isImport(isImport)
    , m_robotId(ProjectFolders::currentRobotId())
{
    buildForm();
    if (m_isImport) {
        m_items->group()->hide();
        m_gpbProject->setTitle(tr("Selection Project"));
    } else {
        m_label->hide();
        m_gpbOptions->hide();
        listProjects();
    }
    QMetaObject::connectSlotsByName(this);
}

void ProjectImexportWizard::buildForm()
{
    setObjectName(QStringLiteral("ProjectImexportWizard"));
    setWindowTitle(tr("Form"));
    auto *layout = new QVBoxLayout(this);

    m_gpbProject = new QGroupBox(tr("Selection Path"), this);
    m_gpbProject->setObjectName(QStringLiteral("gpbProject"));
    auto *project = new QVBoxLayout(m_gpbProject);
    m_label = italicNote(tr("Please select one project.Make sure that the project file being "
                        "imported is complete, otherwise the import will fail!"),
        m_gpbProject);
    m_label->setObjectName(QStringLiteral("label"));
    auto *pathRow = new QHBoxLayout;
    m_edtPath = new QLineEdit(m_gpbProject);
    m_edtPath->setObjectName(QStringLiteral("edtPath"));
    auto *open = new QPushButton(tr("Open"), m_gpbProject);
    open->setObjectName(QStringLiteral("btnOpen"));
    open->setProperty("func", QStringLiteral("operation"));
    pathRow->addWidget(m_edtPath, 1);
    pathRow->addWidget(open);
    project->addWidget(m_label);
    project->addLayout(pathRow);
    layout->addWidget(m_gpbProject);

    m_gpbOptions = new ImportOptions(
        tr("If have duplicate project in the imported content, choose one of the following.The "
           "new project is renamed by default,you can also choose to override existing project."),
        false, this);
    layout->addWidget(m_gpbOptions);

    m_items = new CheckTable({tr("Name")}, this);
    m_items->group()->setObjectName(QStringLiteral("gpbList"));
    layout->addWidget(m_items->group(), 1);
}

void ProjectImexportWizard::listProjects()
{
    QStringList names = QDir(ProjectFolders::projectsFolder(m_robotId))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(ProjectFolders::scratchName());
    m_items->fill({names}, false);
}

void ProjectImexportWizard::on_btnOpen_clicked()
{
    const QString path = m_isImport
        ? QFileDialog::getOpenFileName(
            nullptr, tr("Open zip file"), QDir::currentPath(), tr("zip (*.zip)"))
        : QFileDialog::getExistingDirectory(nullptr, tr("Save file"), QDir::currentPath());
    if (!path.isEmpty())
        choosePath(path);
}

void ProjectImexportWizard::choosePath(const QString &path)
{
    m_edtPath->setText(QDir::current().relativeFilePath(path));
}

void ProjectImexportWizard::warn(const QString &text)
{
    mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), text);
}

// The archive work runs off the GUI thread; the step works meanwhile (see BaseWizard) and
// goes on when it is done.
bool ProjectImexportWizard::next()
{
    const QString path = m_edtPath->text();
    if (path.isEmpty()) {
        warn(tr("Export path can not be empty!"));
        return false;
    }
    if (m_isImport)
        importProject(path);
    else
        exportProjects(path);
    return false;
}

bool ProjectImexportWizard::previous()
{
    return false;
}

void ProjectImexportWizard::endArchiveWork(bool done, const QString &info)
{
    if (done) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("info"), info);
        setNextStepUnlessLinked(QStringLiteral("finish"));
    }
    endWork(done);
}

bool ProjectImexportWizard::exportProjects(const QString &folder)
{
    // (project folder, archive) per ticked project, named on the GUI thread, where the
    // settings are read.
    QList<QPair<QString, QString>> packs;
    for (int row : m_items->checkedRows()) {
        const QString name = m_items->text(row);
        packs.append({ProjectFolders::projectFolder(m_robotId, name),
                      QDir(folder).filePath(name + QStringLiteral(".zip"))});
    }
    beginWork(tr("Packing the projects..."),
              tr("The projects are being packed. Wait until the export is complete."));
    // The name of the first project that could not be packed and why; none when all were.
    runOffGuiThread<QPair<QString, QString>>(
        this,
        [packs] {
            for (const auto &pack : packs) {
                QString error;
                if (!ProjectArchive::pack(pack.first, pack.second, &error))
                    return qMakePair(QFileInfo(pack.first).fileName(), error);
            }
            return QPair<QString, QString>();
        },
        [this, folder](QPair<QString, QString> &failed) {
            // The reason on a line of its own: the pop-up shows an entry's beginning only.
            if (!failed.first.isEmpty()) {
                warn(tr("Export %1 failed!").arg(failed.first) + QLatin1Char('\n')
                     + failed.second);
            }
            endArchiveWork(failed.first.isEmpty(),
                           tr("Export to %1 success!").arg(baseName(folder)));
        });
    return true;
}

// The project's name is the archive's name up to its first dot, and must be one the station
// could create: ".zip" would name the projects folder itself, and Replace would then delete
// every project.
bool ProjectImexportWizard::importProject(const QString &archive)
{
    QString name = baseName(archive);
    if (!ProjectFolders::isValidName(name) || !ProjectFolders::isValidRobotId(m_robotId)) {
        mestra::ManagerHelper::throwLog(
            this, QStringLiteral("error"), tr("Try to add invalid project name"));
        return false;
    }
    const QDir projects(ProjectFolders::projectsFolder(m_robotId));
    const QStringList existing
        = projects.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (m_gpbOptions->rule() == ImportOptions::Rename) {
        name = WizardNames::freeName(name, [&existing](const QString &candidate) {
            return existing.contains(candidate, Qt::CaseInsensitive);
        });
        if (!ProjectFolders::isValidName(name)) {
            mestra::ManagerHelper::throwLog(
                this, QStringLiteral("error"), tr("Try to add invalid project name"));
            return false;
        }
    }
    const QString target = projects.filePath(name);
    // Outside every robot's folder: a push never sees a half unpacked project.
    auto scratch = std::make_shared<ScratchFolder>(
        QDir(ProjectFolders::workspaceFolder()).filePath(ImportScratch::projectPattern()));
    if (!scratch->isValid() || !QDir().mkpath(projects.path())) {
        warn(tr("Import %1 failed!").arg(baseName(archive)));
        return false;
    }
    beginWork(tr("Unpacking %1...").arg(QFileInfo(archive).fileName()),
              tr("The project archive is being unpacked. Wait until the import is complete."));
    // Why the archive was refused; none when it was unpacked. The worker holds the temporary
    // folder too: a step abandoned meanwhile must not remove it under the worker's feet.
    // Everything in it is done relative to the folder made, never through its path: a link
    // another program puts at that path is never written through.
    runOffGuiThread<QPair<bool, QString>>(
        this,
        [archive, scratch] {
            ImportScratch::reachStage(ImportScratch::BeforeUnpack, scratch->path());
            QString error;
            // Made before the unpack: its files are synced once, before the project is placed.
            mestra::FileSystemSync durable(scratch->descriptor());
            const bool done = ProjectArchive::unpack(archive, scratch->descriptor(),
                                                     ImportScratch::unpackedOf(scratch->path()),
                                                     &error)
                && durable.sync();
            return qMakePair(done, error);
        },
        [this, archive, name, target, scratch](QPair<bool, QString> &result) {
            if (!result.first) {
                warn(tr("Import %1 failed!").arg(baseName(archive)));
                if (!result.second.isEmpty())
                    mestra::ManagerHelper::throwLog(this, QStringLiteral("error"), result.second);
                scratch->remove();
                endWork(false);
                return;
            }
            // The renames run here, between the pages' own writes to the project.
            ImportScratch::reachStage(ImportScratch::BeforePlacing, scratch->path());
            const bool replacing = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
            QString unsynced;
            const ImportScratch::Placement placement
                = placeProject(*scratch, target, &unsynced);
            if (placement == ImportScratch::Failed) {
                // An old project still parked there (its way back refused as well) stays
                // with its scratch, for the next start to put back.
                if (ImportScratch::isParked(scratch->descriptor()))
                    scratch->keep();
                else
                    scratch->remove();
                endWork(false);
                return;
            }
            // The pages reload the replaced current project instead of saving their old
            // lists over it.
            doral::ModuleObject *current = doral::m(CurrentProject);
            if (current->getString() == m_robotId + QLatin1Char('/') + name)
                current->set(this, current->getString());
            if (placement == ImportScratch::Unsynced) {
                // Not done until it is on the disk: the scratch keeps its marker and the old
                // project, for the next start to keep the project then at the name and
                // remove the scratch with the other.
                scratch->keep();
                warn((replacing ? tr("The project %1 is imported but not yet safe on the disk: "
                                     "the old project is kept until the next start, which "
                                     "keeps the project at the name %1 then and removes the "
                                     "other.")
                                : tr("The project %1 is imported but not yet safe on the disk: "
                                     "a power cut before the next start may undo the import."))
                         .arg(name)
                     + QLatin1Char('\n') + unsynced);
                endWork(false);
                return;
            }
            // The old project goes with the temporary folder, off the GUI thread.
            runOffGuiThread<bool>(
                this, [scratch] { return scratch->remove(); },
                [this, archive](bool &removed) {
                    if (!removed)
                        warn(tr("Delete temp file failed!"));
                    endArchiveWork(true, tr("%1 import success!").arg(baseName(archive)));
                });
        });
    return true;
}

// The scratch names the project before the old one can be parked in it: a start after a
// kill between the two renames puts the old one back.
ImportScratch::Placement ProjectImexportWizard::placeProject(const ScratchFolder &scratch,
                                                             const QString &target,
                                                             QString *unsynced)
{
    const QString name = QFileInfo(target).fileName();
    const ImportScratch::Placement placement
        = ImportScratch::placeMarked(scratch.descriptor(), target,
                                     m_robotId + QLatin1Char('/') + name, unsynced);
    if (placement != ImportScratch::Failed)
        return placement;
    // The old project's way back was refused as well: until the next start it is only in
    // the scratch, and the person must know where.
    if (ImportScratch::isParked(scratch.descriptor())) {
        // The way back first: the pop-up shows a long entry's beginning only.
        warn(tr("Import %1 failed! The next start puts the project %1 back; until then it "
                "is kept in %2.")
                 .arg(name, QDir::toNativeSeparators(ImportScratch::parkingOf(scratch.path()))));
    } else {
        warn(tr("Import %1 failed!").arg(name));
    }
    return placement;
}

} // namespace plova
