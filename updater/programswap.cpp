/*
 * Replaces the program folder's files with those of an unpacked folder through journaled renames,
 * so a failed or interrupted swap can be rolled back. apply walks the source files in sorted
 * order; for each it makes missing folders (ensureFolder) and moves the file in (placeFile). Each
 * of those steps goes through record, which appends a kind and a percent-encoded path to the
 * journal and fsyncs it before the change is made. On failure undo replays the steps backwards;
 * after a crash recover reads the journal and either undoes it or, when it ends in commit, calls
 * keepPrevious.
 */
#include "programswap.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace doral_update {

bool renamePath(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData())
        == 0;
}

ProgramSwap::ProgramSwap(const QString &programDir, const QString &updateDir)
    : m_program(QDir::cleanPath(programDir)), m_update(QDir::cleanPath(updateDir))
{
}

QString ProgramSwap::journalPath() const { return m_update + QStringLiteral("/journal"); }

QString ProgramSwap::previousPath(const QString &relative) const
{
    return m_update + QStringLiteral("/previous/") + relative;
}

QString ProgramSwap::programPath(const QString &relative) const
{
    return m_program + QLatin1Char('/') + relative;
}

bool ProgramSwap::hasJournal() const { return QFileInfo::exists(journalPath()); }

static bool present(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows symbolic links, so a link whose target is gone reads as absent; isSymLink
    // still counts it as present.
    return info.exists() || info.isSymLink();
}

bool ProgramSwap::change()
{
    // m_changes is never reset, so the count runs over every call on this object:
    // setStopAfterSteps(2) lets two changes through and fails the third, and -1 never stops.
    if (m_stopAfter >= 0 && m_changes >= m_stopAfter) {
        m_stopped = true;
        m_error = QStringLiteral("stopped");
        return false;
    }
    ++m_changes;
    return true;
}

bool ProgramSwap::record(const Step &step)
{
    if (!change())
        return false;
    // Written and flushed to the disk before the step is made: after a crash the journal names
    // at least every step that may have happened.
    const QByteArray line = step.kind.toUtf8() + '\t'
        + QUrl::toPercentEncoding(step.path) + '\n';
    // Percent-encoding keeps a tab or newline in a path from splitting the line: "a\tb" is written
    // as "a%09b". The file is reopened per line with O_APPEND, so each line lands after the
    // earlier ones.
    const int fd = ::open(QFile::encodeName(journalPath()).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = journalPath();
        return false;
    }
    // A short write or failed fsync leaves the step out of m_steps, so an in-run undo does not act
    // on it.
    const bool written = ::write(fd, line.constData(), size_t(line.size())) == line.size()
        && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        m_error = journalPath();
        return false;
    }
    m_steps.append(step);
    return true;
}

QList<ProgramSwap::Step> ProgramSwap::readJournal(bool *ok) const
{
    QList<Step> steps;
    QFile file(journalPath());
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return steps;
    // split leaves an empty last element after the final newline; tab <= 0 skips it along with any
    // line lacking a kind. A commit line keeps its tab, so it reads back with an empty path.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue; // the last line may be cut short by the crash: it was never acted on
        steps.append({QString::fromUtf8(line.left(tab)),
                      QUrl::fromPercentEncoding(line.mid(tab + 1))});
    }
    return steps;
}

bool ProgramSwap::ensureFolder(const QString &relativeFolder)
{
    if (relativeFolder.isEmpty())
        return true;
    QString walked;
    // Each prefix is checked in turn, for "a/b" first "a" then "a/b". A real folder passes; a
    // symbolic link, even one to a folder, counts as a file in the way.
    const QStringList parts = relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        walked = walked.isEmpty() ? part : walked + QLatin1Char('/') + part;
        const QFileInfo info(programPath(walked));
        if (info.isDir() && !info.isSymLink())
            continue;
        if (info.exists() || info.isSymLink()) {
            m_error = walked;
            return false; // a file stands where the new version has a folder
        }
        // The mkdir line is journaled first and change() then counts the folder itself, so a test
        // stop can fall between the two.
        if (!record({QStringLiteral("mkdir"), walked}) || !change()
            || !QDir().mkdir(programPath(walked))) {
            if (!m_stopped)
                m_error = walked;
            return false;
        }
    }
    return true;
}

bool ProgramSwap::placeFile(const QString &source, const QString &relative)
{
    const QFileInfo target(programPath(relative));
    if (target.exists() || target.isSymLink()) {
        if (target.isDir() && !target.isSymLink()) {
            m_error = relative;
            return false; // a folder stands where the new version has a file
        }
        const QString previous = previousPath(relative);
        // The folder under previous/ is made before journaling and is not itself recorded; the old
        // file is renamed there, and only then is the new one renamed onto the freed name.
        if (!QDir().mkpath(QFileInfo(previous).absolutePath())
            || !record({QStringLiteral("backup"), relative}) || !change()
            || !renamePath(target.filePath(), previous)) {
            if (!m_stopped)
                m_error = relative;
            return false;
        }
    }
    if (!record({QStringLiteral("place"), relative}) || !change()
        || !renamePath(source, target.filePath())) {
        if (!m_stopped)
            m_error = relative;
        return false;
    }
    return true;
}

bool ProgramSwap::apply(const QString &source)
{
    m_steps.clear();
    m_error.clear();
    m_stopped = false;
    const QDir root(source);
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    files.sort();

    QDir().mkpath(m_update);
    QFile::remove(journalPath());
    for (const QString &relative : qAsConst(files)) {
        // A top-level file such as "readme" has path "." and needs no folder; "bin/tool" ensures
        // "bin" first.
        const bool done = ensureFolder(QFileInfo(relative).path() == QLatin1String(".")
                                           ? QString()
                                           : QFileInfo(relative).path())
            && placeFile(root.filePath(relative), relative);
        if (done)
            continue;
        if (m_stopped)
            return false; // as a crash would leave it: the next start recovers
        // undo may set m_error to "undo", so the failing path is saved and put back afterwards.
        const QString failed = m_error;
        undo(m_steps);
        m_error = failed;
        return false;
    }
    // The commit line marks the swap complete: from then on recover keeps the new files and calls
    // keepPrevious instead of undoing.
    return record({QStringLiteral("commit"), QString()});
}

bool ProgramSwap::undo(const QList<Step> &steps)
{
    // An undo may itself be cut short and run again from the top. A file whose old version
    // is no longer in previous/ was put back by that earlier run (or never moved): what stands
    // there now is the old version, and it stays.
    QSet<QString> backedUp;
    for (const Step &step : steps) {
        if (step.kind == QLatin1String("backup"))
            backedUp.insert(step.path);
    }
    bool ok = true;
    // Reverse order reaches each file's place before its backup, so the new file is removed before
    // the old one is renamed back, and a folder is reached only after the files placed in it.
    for (int i = steps.size() - 1; i >= 0; --i) {
        const Step &step = steps.at(i);
        const QString target = programPath(step.path);
        const QString previous = previousPath(step.path);
        if (step.kind == QLatin1String("place")) {
            // A backed-up path whose previous copy is gone was already restored, so removing the
            // target here would delete the old version.
            if (backedUp.contains(step.path) && !present(previous))
                continue;
            // Otherwise the target, when present, is the new file; a place whose rename never
            // happened finds nothing to remove.
            if (present(target) && !QFileInfo(target).isDir()) {
                if (!change())
                    return false;
                if (!QFile::remove(target))
                    ok = false;
            }
        } else if (step.kind == QLatin1String("backup")) {
            if (present(previous)) {
                if (!change())
                    return false;
                if (!renamePath(previous, target))
                    ok = false;
            }
        } else if (step.kind == QLatin1String("mkdir")) {
            if (QFileInfo(target).isDir()) {
                if (!change())
                    return false;
                QDir().rmdir(target); // only ever empty again at this point
            }
        }
    }
    if (!ok) {
        m_error = QStringLiteral("undo");
        return false;
    }
    // The journal is removed only when every step was undone, so a partial undo leaves it for the
    // next recover.
    if (!change())
        return false;
    QFile::remove(journalPath());
    return true;
}

bool ProgramSwap::keepPrevious()
{
    const QString kept = m_program + QStringLiteral("/update-previous");
    const QString previous = m_update + QStringLiteral("/previous");
    // Only a newer previous version replaces the kept one: a run cut short after the move
    // finds none here and keeps what it moved.
    if (QFileInfo(previous).isDir()) {
        // An existing update-previous is removed first so the rename has a free name.
        if (present(kept) && (!change() || !QDir(kept).removeRecursively()))
            return false;
        if (!change() || !renamePath(previous, kept))
            return false;
    }
    if (!change())
        return false;
    QFile::remove(journalPath());
    return true;
}

bool ProgramSwap::recover()
{
    if (!hasJournal())
        return true;
    bool ok = false;
    const QList<Step> steps = readJournal(&ok);
    if (!ok)
        return false;
    // An empty journal falls to undo, which has nothing to revert and just removes the file.
    if (!steps.isEmpty() && steps.last().kind == QLatin1String("commit"))
        return keepPrevious();
    return undo(steps);
}

} // namespace doral_update
