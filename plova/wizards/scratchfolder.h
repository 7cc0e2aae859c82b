#pragma once

#include "frame/plovaglobal.h"

#include <QByteArray>
#include <QString>

namespace plova {

// A scratch folder an import or an export copies into before it places anything: made from a
// template ending in "XXXXXX" as QTemporaryDir makes it (readable and writable by the station
// alone), opened without following a link relative to the folder it is made in, and both
// held open until this goes. It is removed by descriptor (mestra::removeFolderAt): emptied
// through the descriptor held, so that a folder in it swapped for a link loses only the
// link, never what the link points at; then its name removed only while that name still is
// the very folder made (device and inode). The scratch swapped for a link at its name is
// never written, entered or removed through it by those that work through descriptor(),
// and the link stays, as does anything else put at the name; the folder moved away is
// emptied where it is, and stays.
//
// The folder is locked as its maker's (doral::lockAsMaker) from its creation until it is
// removed, or until this goes when it is kept. A start's tidy of the workspace
// (ImportScratch::tidyWorkspace), in this station or in a second one on the same workspace,
// touches a scratch only once it has claimed it (claimLeft), and leaves one it cannot claim:
// it never removes, nor puts anything back from, a scratch an import under way holds. A new
// folder that a tidy claimed first, before its maker's lock, is given up for another.
//
// Files only: any thread, one at a time.
class PLOVA_EXPORT ScratchFolder
{
public:
    explicit ScratchFolder(const QString &templatePath);
    // Removes the folder unless it is kept; the lock ends either way.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return m_made; }
    // Where the folder was made, to name it to the person; the folder may have been moved
    // since, and another program may have put a link at the name.
    QString path() const { return m_path; }
    // The folder made, open: everything done in the scratch goes relative to it. -1 once it
    // is removed, or when none was made.
    int descriptor() const { return m_lock; }
    // Removes the folder with everything in it now, under its lock; true when nothing is left
    // of it. False when something in it could not be removed, or when the folder no longer
    // stands at its name (it then stays where it was moved, emptied). Once it is removed the
    // scratch is no longer valid.
    bool remove();
    // The folder stays when this goes (an old project parked in it, for the next start).
    void keep() { m_keep = true; }

    // For a start's tidy: the scratch folder at path, left by an import, claimed without
    // waiting (doral::claimUnheld). The descriptor that holds the claim (to close once the
    // tidy is done with it); -1 when an import holds the folder, path is a link or no
    // folder, or the folder cannot be locked.
    static int claimLeft(const QString &path);
    // claimLeft for name (a plain name) in the folder open at folder.
    static int claimLeft(int folder, const QByteArray &name);

private:
    QString m_path;
    // The folder the scratch is made in, and the scratch's name there.
    int m_parent = -1;
    QByteArray m_name;
    // Made and not removed yet.
    bool m_made = false;
    bool m_keep = false;
    // The descriptor that holds the folder's lock; -1 when none does.
    int m_lock = -1;
};

} // namespace plova
