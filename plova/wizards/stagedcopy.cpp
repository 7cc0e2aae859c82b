#include "stagedcopy.h"

#include "scratchfolder.h"

#include <core/regularfile.h>
#include <mestra/fileutils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace plova {

bool StagedCopy::stage(const QString &from, const QString &staged,
                       const std::function<bool()> &goOn, QString *link, QString *deep)
{
    return mestra::copyIntoNewFolder(from, staged, goOn, link, deep);
}

QList<StagedCopy::Move> StagedCopy::movesInto(const QString &staged, const QString &target)
{
    // A link at the target is never entered: the move of the whole folder onto it fails,
    // and nothing lands where it points.
    const QFileInfo there(target);
    if (there.isSymLink() || !there.exists())
        return {{staged, target, false}};
    QList<Move> moves;
    const QFileInfoList entries = QDir(staged).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        const QFileInfo existing(to);
        if (entry.isDir() && existing.isDir() && !existing.isSymLink())
            moves += movesInto(entry.filePath(), to);
        else
            moves.append({entry.filePath(), to, !entry.isDir()});
    }
    return moves;
}

bool StagedCopy::apply(const Move &move)
{
    const QString folder = QFileInfo(move.to).absolutePath();
    // Qt's rename never replaces; rename(2) replaces a file in one step, so the target file
    // is either the old one or the new one, never missing.
    const bool moved = move.replace
        ? std::rename(QFile::encodeName(move.from).constData(),
                      QFile::encodeName(move.to).constData())
            == 0
        : QDir().mkpath(folder) && QDir().rename(move.from, move.to);
    // A rename is on the disk once its folder is.
    return moved && doral::syncFolder(folder);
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
    mestra::FileSystemSync durable(scratch.path());
    const QString staged = QDir(scratch.path()).filePath(QStringLiteral("staged"));
    if (!stage(from, staged, goOn) || !durable.sync())
        return false;
    for (const Move &move : movesInto(staged, to)) {
        if (!apply(move))
            return false;
    }
    return true;
}

} // namespace plova
