#pragma once

#include "frame/plovaglobal.h"

#include <QString>

namespace plova {

// A scratch folder an import or an export copies into before it places anything: made from a
// template ending in "XXXXXX" as QTemporaryDir makes it (readable and writable by the station
// alone), and removed by descriptor (mestra::removeTree), so that a folder in it swapped for
// a link loses only the link, never what the link points at.
//
// Files only: any thread, one at a time.
class PLOVA_EXPORT ScratchFolder
{
public:
    explicit ScratchFolder(const QString &templatePath);
    // Removes the folder unless it is kept.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return m_made; }
    QString path() const { return m_path; }
    // Removes the folder with everything in it now; true when nothing is left of it. Once it
    // is removed the scratch is no longer valid.
    bool remove();
    // The folder stays when this goes (an old project parked in it, for the next start).
    void keep() { m_keep = true; }

private:
    QString m_path;
    // Made and not removed yet.
    bool m_made = false;
    bool m_keep = false;
};

} // namespace plova
