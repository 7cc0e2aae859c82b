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

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// lstat: a link is something at the name, wherever it points. A name that cannot be looked
// at counts as free: putting a project there fails, and its scratch then stays.
bool nameTaken(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0;
}

bool isRealFolder(const QString &path)
{
    struct stat info;
    return ::lstat(encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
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

bool ImportScratch::putBack(const QString &workspace, const QString &scratch,
                            QObject *reporter)
{
    const QString project = ImportScratch::markedProject(scratch);
    const QString parked = ImportScratch::parkingOf(scratch);
    if (project.isEmpty() || !isRealFolder(parked))
        return true;
    const QString target = QDir(workspace).filePath(project);
    if (nameTaken(target))
        return true;
    if (QDir().mkpath(QFileInfo(target).absolutePath()) && QDir().rename(parked, target)) {
        const bool synced = doral::syncFolder(QFileInfo(target).absolutePath());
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
            .arg(project, QDir::toNativeSeparators(parked)));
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
bool ImportScratch::markFor(const QString &scratch, const QString &project)
{
    const QByteArray text = project.toUtf8();
    return doral::replaceFile(QDir(scratch).filePath(Marker), [&text](QFileDevice *file) {
        return file->write(text) == text.size();
    });
}

QString ImportScratch::markedProject(const QString &scratch)
{
    // Read at every start: a link is not followed, and a FIFO is refused without a wait.
    QFile file(QDir(scratch).filePath(Marker));
    if (!doral::openRegularFile(&file, nullptr, doral::FileLink::Refuse))
        return QString();
    const QByteArray bytes = file.read(MaxMarkerBytes + 1);
    const QString project = QString::fromUtf8(bytes);
    return bytes.size() <= MaxMarkerBytes && isProjectText(project) ? project : QString();
}

void ImportScratch::refuseSteps(Steps steps)
{
    refused.store(int(steps));
}

ImportScratch::Placement ImportScratch::place(const QString &unpacked, const QString &target,
                                              const QString &parking)
{
    const Steps refusing(refused.load());
    // A link another program put at the unpacked folder's name would become the project,
    // and every later write to it would go where the link points.
    if (!isRealFolder(unpacked))
        return Failed;
    if (!nameTaken(target))
        return QDir().rename(unpacked, target) ? Renamed : Failed;
    // One step: at no moment is there no project under the name.
    if (!refusing.testFlag(Exchange)
        && ::renameat2(AT_FDCWD, encoded(unpacked).constData(), AT_FDCWD,
                       encoded(target).constData(), RENAME_EXCHANGE)
            == 0) {
        return Exchanged;
    }
    // A file system without the exchange; any other refusal fails the same way below.
    if (!QDir().rename(target, parking))
        return Failed;
    if (refusing.testFlag(SecondRename) || !QDir().rename(unpacked, target)) {
        if (!refusing.testFlag(RenameBack))
            QDir().rename(parking, target);
        return Failed;
    }
    return Renamed;
}

ImportScratch::Placement ImportScratch::placeMarked(const QString &scratch,
                                                    const QString &target,
                                                    const QString &project, QString *why)
{
    if (!markFor(scratch, project))
        return Failed;
    const Placement placement = place(unpackedOf(scratch), target, parkingOf(scratch));
    if (placement == Failed)
        return Failed;
    // The marker goes only once the placing is on the disk: a power cut that undid the
    // renames would otherwise leave the old project parked with nothing to put it back.
    // A refused sync fails as a failing disk's does.
    QString reason = QString::fromLocal8Bit(std::strerror(EIO));
    const bool synced = !Steps(refused.load()).testFlag(PlacingSync)
        && doral::syncFolder(QFileInfo(target).absolutePath(), &reason);
    if (!synced) {
        if (why)
            *why = reason;
        return Unsynced;
    }
    // Should either fail, the scratch's removal takes the marker with the rest, and a
    // marker that comes back names a project whose name is taken: nothing is put back.
    ::unlink(encoded(QDir(scratch).filePath(Marker)).constData());
    doral::syncFolder(scratch);
    return placement;
}

void ImportScratch::tidyWorkspace(const QString &workspace, QObject *reporter)
{
    const QDir folder(workspace);
    const QString random = QStringLiteral("XXXXXX");
    const QStringList patterns{projectPattern().replace(random, QStringLiteral("*")),
                               taskPattern().replace(random, QStringLiteral("*"))};
    // Links are no folder of ours: they stay, and nothing is removed through them.
    const QStringList names
        = folder.entryList(patterns, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString scratch = folder.filePath(name);
        // Only a scratch nobody holds: one an import under way holds, in this station or in
        // another one on the workspace, is neither put back from nor removed, nor waited for.
        const int lock = ScratchFolder::claimLeft(scratch);
        if (lock < 0)
            continue;
        // Removed by descriptor: a folder in it swapped for a link loses only the link.
        if (putBack(workspace, scratch, reporter) && !mestra::removeTree(scratch)) {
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
