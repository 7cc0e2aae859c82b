#pragma once

// What the wizard tests stand on: a temporary workspace with the record tree of
// the project module and the language helper, an owner page with the states the
// project and task pages add, the station log, and the questions answered as
// the test says.

#include "controllerfixture.h"

#include "language/knhelper.h"
#include "project/baseguidepage.h"
#include "project/basewizard.h"
#include "project/guideproject.h"

#include <core/doral.h>
#include <core/moduleobject.h>
#include <core/statemanager.h>
#include <core/stateobject.h>
#include <core/statewatcher.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace wizardstation {

// A step that lets the page move on along the chain already linked.
class PassStep : public plova::BaseWizard
{
public:
    using plova::BaseWizard::BaseWizard;
};

// A guide page with the extra states of the project and task pages. Entering
// one of them shows a pass-through step; "finish" is counted and accepted.
class OwnerPage : public plova::BaseGuidePage
{
public:
    explicit OwnerPage(QWidget *parentWidget)
        : plova::BaseGuidePage(QStringLiteral("owner"), QStringLiteral("Owner"), parentWidget)
    {
        const QStringList extra{"file", "import_task", "import_var", "import_point", "import_io",
            "import_user_frame", "import_tool", "import_wobj"};
        for (const QString &name : extra) {
            doral::StateObject *state = doral::StateManager::instance()->regist(this, name);
            QObject::connect(state, &doral::StateObject::rein, stepArea(),
                [this] { showWizard(new PassStep(this, stepArea())); });
        }
        QObject::connect(doral::StateManager::instance()->watcher(this),
            &doral::StateWatcher::changed, stepArea(),
            [this](doral::StateObject *, doral::StateObject *entered) {
                visited.append(entered->name());
            });
    }
    bool doFinish() override
    {
        ++finishes;
        return true;
    }
    void press(const char *button)
    {
        bottomWgt()->findChild<QPushButton *>(QLatin1String(button))->click();
    }

    QStringList visited;
    int finishes = 0;
};

// Answers every question with the next answer given (Ok when none is left) and
// keeps the texts asked.
class Questions
{
public:
    Questions()
    {
        mestra::ManagerHelper::setAutoAnswer(
            [this](const QString &, const QString &text, QMessageBox::StandardButtons,
                QMessageBox::StandardButton) {
                asked.append(text);
                return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
            });
    }
    ~Questions() { mestra::ManagerHelper::setAutoAnswer(nullptr); }

    QList<QMessageBox::StandardButton> answers;
    QStringList asked;
};

// The record tree and the helper over a fresh workspace.
class Station
{
public:
    Station()
    {
        mestra::SettingManager::set(QStringLiteral("workspace"), workspace.path());
        project.reset(new plova::GuideProject);
        helper.reset(new KNHelper);
        window.reset(new QWidget);
        page = new OwnerPage(window.get());
    }
    ~Station()
    {
        delete page;
        window.reset();
        helper.reset();
        project.reset();
        doral::m(QStringLiteral("plova"))->remove(nullptr, QStringLiteral("project"));
    }

    QString path(const QString &relative) const { return workspace.filePath(relative); }
    static doral::ModuleObject *node(const QString &path)
    {
        return doral::m(doral::mName(QStringLiteral("plova.project"), path));
    }
    static void setCurrentProject(const QString &value)
    {
        node(QStringLiteral("cur_project"))->set(nullptr, value);
    }
    // A file with the text, its folders made.
    bool writeFile(const QString &relative, const QByteArray &text = QByteArray()) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    }

    QTemporaryDir workspace;
    std::unique_ptr<plova::GuideProject> project;
    std::unique_ptr<KNHelper> helper;
    std::unique_ptr<QWidget> window;
    OwnerPage *page = nullptr;
    fixture::LogCapture log;
};

} // namespace wizardstation
