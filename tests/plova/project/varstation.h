/*
 * Builds variable records for tests and a Station fixture that gives each test its own temporary
 * workspace and GuideProject. The constructor points the workspace setting at its folder, brings
 * the project to Idle, finds the variable page among the project's submodules and then makes
 * "RC1/proj" current. The destructor undoes this in reverse: it idles the page, detaches and drops
 * the project, then forgets it.
 */
#pragma once

// What the variable page and step tests stand on: the project module in a temporary
// workspace with "RC1/proj" current and no controller, its variable page, questions answered
// Ok, and variable records to load.

#include "forgetproject.h"
#include "iorecords.h"

#include "project/guideproject.h"
#include "project/projectrecords.h"
#include "project/varguidepage.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/managerhelper.h>
#include <mestra/qrcpaths.h>
#include <mestra/settingmanager.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace varstation {

using iorecords::node;

// A variable record; values maps element keys to value texts.
inline QJsonObject var(const QString &name, const QString &type, const QJsonArray &d,
                       const QJsonObject &values, const QString &description = QString())
{
    // Every record gets id 0.
    return {{"id", 0},   {"name", name}, {"description", description},
            {"type", type}, {"d", d},    {"value", values}};
}

inline QJsonObject single(const QString &name, const QString &type, const QString &value,
                          const QString &description = QString())
{
    // A single value is one element: d {0,0,0} and the one key "[0][0][0]".
    return var(name, type, QJsonArray{0, 0, 0}, QJsonObject{{"[0][0][0]", value}},
               description);
}

inline doral::ModuleObject *list()
{
    return node(QStringLiteral("plova.project.var._list"));
}

inline QString recordFile()
{
    return plova::ProjectRecords::filePath(QStringLiteral("var"));
}

class Station
{
public:
    Station()
    {
        // The workspace is set before the project is made.
        mestra::SettingManager::set(QStringLiteral("workspace"), m_folder.path());
        m_project.reset(new plova::GuideProject);
        m_project->runToState(senk::BModule::Idle);
        for (senk::BModule *module : m_project->submodules()) {
            // If several submodules match, the last one is kept; if none does, m_page stays null.
            if (auto *page = qobject_cast<plova::VarGuidePage *>(module))
                m_page = page;
        }
        node(QStringLiteral("plova.project.cur_project"))->set(nullptr, QStringLiteral("RC1/proj"));
    }

    ~Station()
    {
        // The page goes idle before the project detaches.
        if (m_page)
            m_page->changeState(QStringLiteral("idle"));
        m_project->runToState(senk::BModule::Detached);
        m_project.reset();
        forgetProject(nullptr);
    }

    plova::VarGuidePage *page() const { return m_page; }
    QString folder() const { return m_folder.path(); }
    QPushButton *button(const char *name) const
    {
        // Looks the button up by object name below the page's widget, so it gives null when no
        // button has that name.
        return m_page->wgt()->findChild<QPushButton *>(QLatin1String(name));
    }

private:
    // Declared first so that it is destroyed last, after the project.
    QTemporaryDir m_folder;
    std::unique_ptr<plova::GuideProject> m_project;
    plova::VarGuidePage *m_page = nullptr;
};

// Questions are answered Ok; the language stays English.
inline void prepare()
{
    mestra::ManagerHelper::registQrcAlias(QStringLiteral("plova"));
    mestra::ManagerHelper::setAutoAnswer(
        [](const QString &, const QString &, QMessageBox::StandardButtons,
           QMessageBox::StandardButton) { return QMessageBox::Ok; });
}

} // namespace varstation
