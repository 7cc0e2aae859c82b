// KNHelper's project build: the writers and the driver are ProjectBuilder's; here are the
// workspace paths, the changer, the progress dialog and the push.

#include "language/knhelper.h"
#include "language/projectbuilder.h"

#include <mestra/thememanager.h>
#include <senk/centerwidget.h>

#include <QCoreApplication>
#include <QProgressDialog>

#include <memory>

ProjectBuilder *KNHelper::projectBuilder() const
{
    if (!m_projectBuilder) {
        auto *self = const_cast<KNHelper *>(this);
        m_projectBuilder = new ProjectBuilder(m_grammar, self);
        // Nodes change and messages go out in the helper's name: the body passes on a
        // current tool or work object that someone else changed.
        m_projectBuilder->setChanger(self);
        m_projectBuilder->setPathRule(&KNHelper::workspacePath);
        m_projectBuilder->setPush([self] { return self->pushWorkspace(true); });
    }
    return m_projectBuilder;
}

// The dialog is not modal and has no cancel button; the builder takes the records in short
// slices and writes on a worker, the event loop turning all the while, so the station stays
// live. The builder refuses a second call meanwhile.
bool KNHelper::precompile(bool push)
{
    ProjectBuilder *builder = projectBuilder();
    if (builder->isRunning())
        return false;

    std::unique_ptr<QProgressDialog> dialog;
    const auto show = connect(builder, &ProjectBuilder::started, this, [this, &dialog] {
        dialog.reset(new QProgressDialog(tr("Precompiling..."), QString(), 0, 100,
                                         senk::instantiatedCenterWidget(this),
                                         Qt::FramelessWindowHint));
        dialog->setCancelButton(nullptr);
        dialog->setFont(mestra::ThemeManager::getFont(QStringLiteral("default")));
        dialog->show();
    });
    const auto step = connect(builder, &ProjectBuilder::progress, this, [&dialog](int value) {
        if (dialog)
            dialog->setValue(value);
        QCoreApplication::processEvents();
    });
    const bool result = builder->precompile(push);
    disconnect(show);
    disconnect(step);
    return result;
}

bool KNHelper::isBuilt() const
{
    return projectBuilder()->isBuilt();
}

bool KNHelper::buildVars()
{
    return projectBuilder()->buildVars();
}

bool KNHelper::buildPoints()
{
    return projectBuilder()->buildPoints();
}

bool KNHelper::buildIO()
{
    return projectBuilder()->buildIO();
}

bool KNHelper::buildUserFrames()
{
    return projectBuilder()->buildUserFrames();
}

bool KNHelper::buildTools()
{
    return projectBuilder()->buildTools();
}

bool KNHelper::buildWobjs()
{
    return projectBuilder()->buildWobjs();
}

bool KNHelper::buildTasks()
{
    return projectBuilder()->buildTasks();
}

void KNHelper::moduleChanged(const QString &task, const QString &module)
{
    projectBuilder()->moduleChanged(task, module);
}
