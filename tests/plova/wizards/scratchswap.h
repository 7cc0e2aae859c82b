#pragma once

// What another program may do to a scratch folder an import or a copy works in: move it away
// and put at its name a link to a folder of its own that looks like it.

#include "../../folderentries.h"

#include "wizards/stagedcopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Fills outside with a look-alike of folder as it is now (its folders, and its files each
// holding "theirs"), moves folder to moved and puts a link to outside at its name. True when
// all of it was done.
inline bool swapForALookAlike(const QString &folder, const QString &outside,
                              const QString &moved)
{
    bool done = QDir().mkpath(outside);
    const QDir from(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString there = QDir(outside).filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            done = QDir().mkpath(there) && done;
            continue;
        }
        QDir().mkpath(QFileInfo(there).path());
        QFile out(there);
        done = out.open(QIODevice::WriteOnly) && out.write("theirs") == 6 && done;
    }
    return done && QDir().rename(folder, moved) && QFile::link(outside, folder);
}

// While it lives, the scratch folder of every staged copy (plova::StagedCopy) is swapped at
// stage as swapForALookAlike does, and what outside holds (describedEntries) is noted then
// and when the moves out of the scratch begin.
class StagedScratchSwap
{
public:
    StagedScratchSwap(int stage, const QString &outside, const QString &moved)
    {
        using plova::StagedCopy;
        const auto probe = [this, stage, outside, moved](StagedCopy::Stage at,
                                                         const QString &folder) {
            if (at == stage) {
                scratch = folder;
                swapped = swapForALookAlike(folder, outside, moved);
                outsideAtSwap = describedEntries(outside);
            }
            if (at == StagedCopy::BeforeMoves)
                outsideAtMoves = describedEntries(outside);
        };
        StagedCopy::setStageProbe(probe);
    }
    ~StagedScratchSwap() { plova::StagedCopy::setStageProbe({}); }
    StagedScratchSwap(const StagedScratchSwap &) = delete;
    StagedScratchSwap &operator=(const StagedScratchSwap &) = delete;

    // The scratch's path, where the link stands once it is swapped.
    QString scratch;
    bool swapped = false;
    QStringList outsideAtSwap;
    QStringList outsideAtMoves{QStringLiteral("<not reached>")};
};
