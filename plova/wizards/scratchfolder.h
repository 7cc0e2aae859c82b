#pragma once

#include "frame/plovaglobal.h"

#include <QString>

namespace plova {

// A scratch folder an import or an export copies into before it places anything: made from a
// template ending in "XXXXXX" as QTemporaryDir makes it (readable and writable by the station
// alone), and removed by descriptor (mestra::removeTree), so that a folder in it swapped for
// a link loses only the link, never what the link points at.
//
// The folder is locked as its maker's from its creation until it is removed, or until this
// goes when it is kept: an exclusive flock(2) on the folder, held through a descriptor that
// is closed at exec, so it ends with the maker's process, a kill included. A start's tidy of
// the workspace (ImportScratch::tidyWorkspace), in this station or in a second one on the
// same workspace, takes the same lock without waiting before it touches a scratch, and
// leaves one it cannot lock: it never removes, nor puts anything back from, a scratch an
// import under way holds. The one moment the folder has no lock, between its creation and
// the lock, is closed from the maker's side: its lock waits for a tidy that locked the
// folder first (which then removes it, empty), and a folder that no longer stands at its
// name is given up for a new one. A file system without locks counts as locked: the scratch
// is used, and a tidy, unable to lock it either, leaves it.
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
    QString path() const { return m_path; }
    // Removes the folder with everything in it now, under its lock; true when nothing is left
    // of it. Once it is removed the scratch is no longer valid.
    bool remove();
    // The folder stays when this goes (an old project parked in it, for the next start).
    void keep() { m_keep = true; }

    // For a start's tidy: the scratch folder at path, left by an import, taken under its
    // lock without waiting. The descriptor that holds the lock (to close once the tidy is
    // done with it) when the lock was free and path still names the folder locked; -1 when
    // an import holds it, path is a link or no folder, or the folder cannot be locked.
    static int claimLeft(const QString &path);

private:
    QString m_path;
    // Made and not removed yet.
    bool m_made = false;
    bool m_keep = false;
    // The descriptor that holds the folder's lock; -1 when none does.
    int m_lock = -1;
};

} // namespace plova
