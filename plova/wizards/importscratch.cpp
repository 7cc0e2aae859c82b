#include "importscratch.h"

#include "projectfolders.h"
#include "scratchfolder.h"

#include <core/regularfile.h>
#include <mestra/fileutils.h>
#include <mestra/managerhelper.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plova {

namespace {

const QString Marker = QStringLiteral("target");
const QString Unpacked = QStringLiteral("project");
const QString Parking = QStringLiteral("old");
// Larger than any "<robot id>/<name>" the station accepts.
const qint64 MaxMarkerBytes = 4096;
// The steps of place a test has refused (ImportScratch::Steps).
std::atomic<int> refused{0};

std::function<void(ImportScratch::Stage, const QString &)> &stageProbe()
{
    static std::function<void(ImportScratch::Stage, const QString &)> probe;
    return probe;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A name in a folder held open (AT_FDCWD: name is a path): the placing acts relative to the
// folders it holds, whatever their paths are by now.
struct At
{
    int folder;
    QByteArray name;
};

// path's name in the folder open at folder.
At nameIn(const mestra::Descriptor &folder, const QString &path)
{
    return {folder.fd(), encoded(QFileInfo(QDir::cleanPath(path)).fileName())};
}

// path's folder, opened (the folders on the way followed).
int openFolderOf(const QString &path)
{
    return mestra::openFolder(QFileInfo(QDir::cleanPath(path)).absolutePath());
}

// Looked at without following a link: a link is something at the name, wherever it points.
// A name that cannot be looked at counts as free: putting a project there fails, and its
// scratch then stays.
bool isTaken(const At &at, mode_t *kind = nullptr)
{
    struct stat info;
    if (::fstatat(at.folder, at.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (kind)
        *kind = info.st_mode & S_IFMT;
    return true;
}

bool isFolder(const At &at)
{
    mode_t kind = 0;
    return isTaken(at, &kind) && kind == S_IFDIR;
}

// from renamed to to, a free name, never over what another program put there meanwhile.
bool renameToFree(const At &from, const At &to)
{
    return mestra::renameToFree(from.folder, from.name, to.folder, to.name);
}

// ImportScratch::place, from unpacked to target, an old project there parked at parking.
ImportScratch::Placement placeAt(const At &unpacked, const At &target, const At &parking,
                                 ImportScratch::Steps refusing)
{
    // A link another program put at the unpacked folder's name would become the project,
    // and every later write to it would go where the link points.
    if (!isFolder(unpacked))
        return ImportScratch::Failed;
    if (!isTaken(target))
        return renameToFree(unpacked, target) ? ImportScratch::Renamed : ImportScratch::Failed;
    // One step: at no moment is there no project under the name.
    if (!refusing.testFlag(ImportScratch::Exchange)
        && ::renameat2(unpacked.folder, unpacked.name.constData(), target.folder,
                       target.name.constData(), RENAME_EXCHANGE)
            == 0) {
        return ImportScratch::Exchanged;
    }
    // A file system without the exchange; any other refusal fails the same way below.
    if (!renameToFree(target, parking))
        return ImportScratch::Failed;
    if (refusing.testFlag(ImportScratch::SecondRename) || !renameToFree(unpacked, target)) {
        if (!refusing.testFlag(ImportScratch::RenameBack))
            renameToFree(parking, target);
        return ImportScratch::Failed;
    }
    return ImportScratch::Renamed;
}

// "<robot id>/<name>", each part one plain folder name as a robot folder's (no separator,
// nothing hidden, no control character): a marker leads two levels below the workspace and
// nowhere else. The name was checked against the language when the import began.
bool isProjectText(const QString &project)
{
    const QStringList parts = project.split(QLatin1Char('/'));
    return parts.size() == 2 && ProjectFolders::isValidRobotId(parts.at(0))
        && ProjectFolders::isValidRobotId(parts.at(1));
}

} // namespace

bool ImportScratch::putBack(const QString &workspace, int scratch, const QString &shown,
                            QObject *reporter)
{
    const QString project = markedProject(scratch);
    if (project.isEmpty() || !isParked(scratch))
        return true;
    const QString target = QDir(workspace).filePath(project);
    // The robot folder, opened once (made when missing): the look and the rename act on it.
    const mestra::Descriptor robot(mestra::openFolder(QFileInfo(target).absolutePath(), true));
    const At name = nameIn(robot, target);
    if (robot.isValid() && isTaken(name))
        return true;
    if (robot.isValid() && renameToFree({scratch, encoded(Parking)}, name)) {
        const bool synced = doral::syncFolderAt(robot.fd());
        mestra::ManagerHelper::throwLog(
            reporter, QStringLiteral("warning"),
            tr("The project %1 was put back after an import that was cut short.")
                .arg(project));
        // Until the rename is on the disk, the scratch keeps the marker that puts the
        // project back should a power cut undo it; a later start removes it.
        return synced;
    }
    mestra::ManagerHelper::throwLog(
        reporter, QStringLiteral("error"),
        tr("The project %1 could not be put back after an import that was cut short: it "
           "is kept in %2.")
            .arg(project, QDir::toNativeSeparators(parkingOf(shown))));
    return false;
}

QString ImportScratch::unpackedOf(const QString &scratch)
{
    return QDir(scratch).filePath(Unpacked);
}

QString ImportScratch::parkingOf(const QString &scratch)
{
    return QDir(scratch).filePath(Parking);
}

// Written whole under another name and renamed: a kill leaves no marker or the whole one,
// and the new name in a folder made for this import is no link. The replace syncs the
// scratch folder: the marker is on the disk before the old project is parked beside it, or
// the import does not go on.
bool ImportScratch::markFor(int scratch, const QString &project)
{
    const QByteArray text = project.toUtf8();
    return doral::replaceFileAt(scratch, Marker, [&text](QFileDevice *file) {
        return file->write(text) == text.size();
    });
}

bool ImportScratch::markFor(const QString &scratch, const QString &project)
{
    const mestra::Descriptor folder(mestra::openFolder(scratch));
    return folder.isValid() && markFor(folder.fd(), project);
}

QString ImportScratch::markedProject(int scratch)
{
    // Read at every start: a link is not followed, and a FIFO is refused without a wait.
    const int fd = ::openat(scratch, encoded(Marker).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    QFile file;
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return QString();
    }
    const QByteArray bytes = file.read(MaxMarkerBytes + 1);
    const QString project = QString::fromUtf8(bytes);
    return bytes.size() <= MaxMarkerBytes && isProjectText(project) ? project : QString();
}

QString ImportScratch::markedProject(const QString &scratch)
{
    const mestra::Descriptor folder(mestra::openFolder(scratch));
    return folder.isValid() ? markedProject(folder.fd()) : QString();
}

void ImportScratch::setStageProbe(const std::function<void(Stage, const QString &)> &probe)
{
    stageProbe() = probe;
}

void ImportScratch::reachStage(Stage stage, const QString &scratch)
{
    if (stageProbe())
        stageProbe()(stage, scratch);
}

void ImportScratch::refuseSteps(Steps steps)
{
    refused.store(int(steps));
}

ImportScratch::Placement ImportScratch::place(const QString &unpacked, const QString &target,
                                              const QString &parking)
{
    const mestra::Descriptor from(openFolderOf(unpacked));
    const mestra::Descriptor to(openFolderOf(target));
    const mestra::Descriptor park(openFolderOf(parking));
    if (!from.isValid() || !to.isValid() || !park.isValid())
        return Failed;
    return placeAt(nameIn(from, unpacked), nameIn(to, target), nameIn(park, parking),
                   Steps(refused.load()));
}

ImportScratch::Placement ImportScratch::placeMarked(int scratch, const QString &target,
                                                    const QString &project, QString *why)
{
    // The robot folder, opened once (the folders on the way followed, as a workspace reached
    // through a link): the renames and the sync after them act on that one folder.
    const mestra::Descriptor folder(openFolderOf(target));
    if (!folder.isValid() || !markFor(scratch, project))
        return Failed;
    const Steps refusing(refused.load());
    const Placement placement = placeAt({scratch, encoded(Unpacked)}, nameIn(folder, target),
                                        {scratch, encoded(Parking)}, refusing);
    if (placement == Failed)
        return Failed;
    // The marker goes only once the placing is on the disk: a power cut that undid the
    // renames would otherwise leave the old project parked with nothing to put it back.
    // A refused sync fails as a failing disk's does.
    QString reason = QString::fromLocal8Bit(std::strerror(EIO));
    const bool synced
        = !refusing.testFlag(PlacingSync) && doral::syncFolderAt(folder.fd(), &reason);
    if (!synced) {
        if (why)
            *why = reason;
        return Unsynced;
    }
    // Should either fail, the scratch's removal takes the marker with the rest, and a
    // marker that comes back names a project whose name is taken: nothing is put back.
    ::unlinkat(scratch, encoded(Marker).constData(), 0);
    doral::syncFolderAt(scratch);
    return placement;
}

ImportScratch::Placement ImportScratch::placeMarked(const QString &scratch,
                                                    const QString &target,
                                                    const QString &project, QString *why)
{
    const mestra::Descriptor folder(mestra::openFolder(scratch));
    return folder.isValid() ? placeMarked(folder.fd(), target, project, why) : Failed;
}

bool ImportScratch::isParked(int scratch)
{
    return isFolder({scratch, encoded(Parking)});
}

void ImportScratch::tidyWorkspace(const QString &workspace, QObject *reporter)
{
    const QDir folder(workspace);
    // Each scratch is claimed, looked into and removed relative to this one folder, and then
    // only through the descriptor its claim holds: one moved away and replaced by a link
    // after the claim is never worked through.
    const mestra::Descriptor held(mestra::openFolder(workspace));
    if (!held.isValid())
        return;
    const QString random = QStringLiteral("XXXXXX");
    const QStringList patterns{projectPattern().replace(random, QStringLiteral("*")),
                               taskPattern().replace(random, QStringLiteral("*"))};
    // Links are no folder of ours: they stay, and nothing is removed through them.
    const QStringList names
        = folder.entryList(patterns, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString scratch = folder.filePath(name);
        const QByteArray plain = encoded(name);
        // Only a scratch nobody holds: one an import under way holds, in this station or in
        // another one on the workspace, is neither put back from nor removed, nor waited for.
        const int lock = ScratchFolder::claimLeft(held.fd(), plain);
        if (lock < 0)
            continue;
        reachStage(TidyClaimed, scratch);
        // Emptied through the claim, a folder in it swapped for a link losing only the link,
        // and its name removed only while it is still that folder.
        if (putBack(workspace, lock, scratch, reporter)
            && !mestra::removeFolderAt(held.fd(), plain, lock, scratch)) {
            mestra::ManagerHelper::throwLog(
                reporter, QStringLiteral("warning"),
                tr("The scratch folder %1 of an import could not be removed; the next start "
                   "tries again.")
                    .arg(QDir::toNativeSeparators(scratch)));
        }
        ::close(lock);
    }
}

} // namespace plova
