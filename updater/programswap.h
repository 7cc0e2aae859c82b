#ifndef DORAL_UPDATE_PROGRAMSWAP_H
#define DORAL_UPDATE_PROGRAMSWAP_H

#include <QString>
#include <QStringList>

namespace doral_update {

// Puts the files of a new program folder in place of the running one, one rename at a time.
// Every step is written to a journal before it is made, so a failure (or a crash followed by a
// new start) can undo all of them in reverse and leave the program folder as it was.
//
//   <program>/update/journal       the steps, one per line
//   <program>/update/previous/...  the files the new version replaced
//
// All renames stay inside the program folder's file system, so each step is atomic.
class ProgramSwap
{
public:
    // programDir: the folder to update; source: the unpacked new program folder (inside
    // programDir/update). updateDir: where journal and previous live (programDir/update).
    ProgramSwap(const QString &programDir, const QString &updateDir);

    // Moves every file below source into programDir. On failure everything done is undone,
    // errorString() names the file, and false is returned.
    bool apply(const QString &source);

    // After a successful apply: keeps the replaced files as programDir/update-previous (the
    // last version only) and removes the journal.
    bool keepPrevious();

    // A journal left by an interrupted run: undoes its steps (or, when the run had committed,
    // finishes it). True when there was nothing to do or recovery succeeded.
    bool recover();
    bool hasJournal() const;

    QString errorString() const { return m_error; }

    // For tests: stop (as a crash would) after this many changes on the disk, each journal
    // line and each file moved, removed or made counting as one; -1 never.
    void setStopAfterSteps(int steps) { m_stopAfter = steps; }
    bool stopped() const { return m_stopped; }

private:
    struct Step {
        QString kind; // "mkdir", "backup", "place", "commit"
        QString path; // relative to the program folder
    };
    bool change(); // false where a test's stop falls
    bool record(const Step &step);
    bool undo(const QList<Step> &steps);
    QList<Step> readJournal(bool *ok) const;
    bool ensureFolder(const QString &relativeFolder);
    bool placeFile(const QString &source, const QString &relative);
    QString journalPath() const;
    QString previousPath(const QString &relative) const;
    QString programPath(const QString &relative) const;

    QString m_program;
    QString m_update;
    QList<Step> m_steps;
    QString m_error;
    int m_stopAfter = -1;
    int m_changes = 0;
    bool m_stopped = false;
};

// Renames a file or folder within one file system (no copy fallback).
bool renamePath(const QString &from, const QString &to);

} // namespace doral_update

#endif // DORAL_UPDATE_PROGRAMSWAP_H
