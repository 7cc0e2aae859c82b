#include "stagedcopy.h"

#include "scratchfolder.h"

#include <core/regularfile.h>
#include <mestra/fileutils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace plova {

namespace {

std::function<void(StagedCopy::Stage, const QString &)> &stageProbe()
{
    static std::function<void(StagedCopy::Stage, const QString &)> probe;
    return probe;
}

// Adds to moves the renames that put name, a staged folder in the folder at steps below
// scratch, into target. The folder is listed and looked at, then closed before the folders
// in it are gone through: one descriptor at any depth.
bool addMoves(const std::shared_ptr<mestra::Descriptor> &scratch,
              const QList<QByteArray> &steps, const QByteArray &name, const QString &target,
              QList<StagedCopy::Move> *moves)
{
    // A link at the target is never entered: the move of the whole folder onto it fails,
    // and nothing lands where it points.
    const QFileInfo there(target);
    if (there.isSymLink() || !there.exists()) {
        moves->append({scratch, steps, name, target, false});
        return true;
    }
    const QList<QByteArray> inner = steps + QList<QByteArray>{name};
    QList<QByteArray> names;
    QList<bool> isFolder;
    {
        const mestra::Descriptor folder(mestra::openFolderAt(scratch->fd(), inner));
        if (!folder.isValid() || !doral::listFolderAt(folder.fd(), &names))
            return false;
        for (const QByteArray &entry : qAsConst(names)) {
            struct stat status;
            if (::fstatat(folder.fd(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            isFolder.append(S_ISDIR(status.st_mode));
        }
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString to = QDir(target).filePath(QFile::decodeName(names.at(i)));
        const QFileInfo existing(to);
        if (isFolder.at(i) && existing.isDir() && !existing.isSymLink()) {
            if (!addMoves(scratch, inner, names.at(i), to, moves))
                return false;
        } else {
            moves->append({scratch, inner, names.at(i), to, !isFolder.at(i)});
        }
    }
    return true;
}

} // namespace

std::shared_ptr<mestra::Descriptor> StagedCopy::hold(int scratch)
{
    return std::make_shared<mestra::Descriptor>(mestra::openFolderAt(scratch, {}));
}

bool StagedCopy::stage(const QString &from, int scratch, const QByteArray &name,
                       const std::function<bool()> &goOn, QString *link, QString *deep)
{
    return mestra::copyIntoNewFolder(from, scratch, name, goOn, link, deep);
}

bool StagedCopy::movesInto(const std::shared_ptr<mestra::Descriptor> &scratch,
                           const QByteArray &staged, const QString &target,
                           QList<Move> *moves)
{
    return scratch && scratch->isValid() && addMoves(scratch, {}, staged, target, moves);
}

bool StagedCopy::apply(const Move &move)
{
    // Entered from the scratch held, step by step: never out of what stands at its path.
    const mestra::Descriptor from(
        move.scratch ? mestra::openFolderAt(move.scratch->fd(), move.steps) : -1);
    // Opened once: the rename and the sync after it act on the same folder.
    const QFileInfo target(QDir::cleanPath(move.to));
    const mestra::Descriptor folder(mestra::openFolder(target.absolutePath(), !move.replace));
    if (!from.isValid() || !folder.isValid())
        return false;
    const QByteArray name = QFile::encodeName(target.fileName());
    // rename(2) replaces a file in one step, so the target file is either the old one or the
    // new one, never missing.
    const bool moved = move.replace
        ? ::renameat(from.fd(), move.name.constData(), folder.fd(), name.constData()) == 0
        : mestra::renameToFree(from.fd(), move.name, folder.fd(), name);
    // A rename is on the disk once its folder is.
    return moved && doral::syncFolderAt(folder.fd());
}

bool StagedCopy::copyFolder(const QString &from, const QString &to,
                            const std::function<bool()> &goOn)
{
    const QString parent = QFileInfo(to).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // Hidden, so that a folder listing of the tasks there never offers it.
    ScratchFolder scratch(QDir(parent).filePath(QLatin1Char('.') + QFileInfo(to).fileName()
                                                + QStringLiteral("-copy-XXXXXX")));
    if (!scratch.isValid())
        return false;
    reachStage(BeforeStaging, scratch.path());
    mestra::FileSystemSync durable(scratch.descriptor());
    const QByteArray staged("staged");
    if (!stage(from, scratch.descriptor(), staged, goOn) || !durable.sync())
        return false;
    reachStage(BeforeMoves, scratch.path());
    QList<Move> moves;
    if (!movesInto(hold(scratch.descriptor()), staged, to, &moves))
        return false;
    for (const Move &move : qAsConst(moves)) {
        if (!apply(move))
            return false;
    }
    return true;
}

void StagedCopy::setStageProbe(const std::function<void(Stage, const QString &)> &probe)
{
    stageProbe() = probe;
}

void StagedCopy::reachStage(Stage stage, const QString &scratch)
{
    if (stageProbe())
        stageProbe()(stage, scratch);
}

} // namespace plova
