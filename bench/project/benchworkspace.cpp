/*
 * Sets up a project in a fresh temporary folder: the folder becomes the working directory, the
 * settings file and the workspace point inside it, and "RC1/proj" is made the current project.
 */
#include "benchworkspace.h"

#include <core/moduleobject.h>
#include <mestra/settingmanager.h>

#include <QDir>

BenchWorkspace::BenchWorkspace()
{
    QDir::setCurrent(m_folder.path());
    mestra::SettingManager::setFile(m_folder.filePath(QStringLiteral("config.ini")));
    mestra::SettingManager::set(QStringLiteral("workspace"), m_folder.filePath("workspace"));
    m_project = std::make_unique<plova::GuideProject>();
    m_project->mobj()->set(nullptr, QStringLiteral("cur_project"), QStringLiteral("RC1/proj"));
}

// The project goes before the folder it reads from.
BenchWorkspace::~BenchWorkspace() = default;
