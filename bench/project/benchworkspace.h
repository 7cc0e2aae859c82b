#ifndef BENCHWORKSPACE_H
#define BENCHWORKSPACE_H

// The project benches start where a station stands after opening a project: a workspace in a
// temporary folder, the settings file beside it, and "RC1/proj" the current project.

#include "project/guideproject.h"

#include <QTemporaryDir>

#include <memory>

class BenchWorkspace
{
public:
    BenchWorkspace();
    ~BenchWorkspace();

    plova::GuideProject *project() const { return m_project.get(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<plova::GuideProject> m_project;
};

#endif // BENCHWORKSPACE_H
