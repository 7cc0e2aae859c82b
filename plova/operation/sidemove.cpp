#include "sidemove.h"

#include "adjustmentsidepage.h"
#include "frame/modulenode.h"
#include "movesettingsidepage.h"
#include "operationsidepage.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/nodebinder.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <senk/sidebar.h>

#include <QJsonValue>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace plova {

namespace {
const QString JwdPath = QStringLiteral("plova.robot.jwd");
const QString JwdEnablePath = QStringLiteral("plova.robot.jwd.enable");
} // namespace

SideMove::SideMove(QObject *parent)
    : mestra::BasePage(QStringLiteral("sidemove"), tr("SideMove"), parent)
    , m_form(new QWidget)
{
    m_form->setObjectName(QStringLiteral("SideMove"));
    m_form->resize(316, 507);
    m_form->setWindowTitle(QStringLiteral("Form"));
    bindModuleNode(this);
    auto *layout = new QVBoxLayout(m_form);
    layout->setContentsMargins(0, 0, 0, 0);
}

SideMove::~SideMove()
{
    delete m_form;
}

QWidget *SideMove::wgt()
{
    return m_form;
}

void SideMove::setup()
{
    addSubmodule(new MoveSettingSidePage(m_form, this));
    addSubmodule(new OperationSidePage(m_form, this));
    addSubmodule(new AdjustmentSidePage(m_form, this));
}

void SideMove::init()
{
    if (senk::SideBar *bar = senk::instantiatedSideBar(this, false)) {
        bar->addItem(this, name(), m_form, true, -1);
        // The panel opens later (it is closed at start): the looks of the panel and of its
        // pages wait until it first shows. The pages' go first (watched last, told first),
        // so that the panel measures them in their own looks.
        renderWhenShown(bar);
        for (senk::BModule *module : submodules()) {
            if (auto *page = qobject_cast<mestra::BasePage *>(module))
                page->renderWhenShown(bar);
        }
    }

    auto *layout = static_cast<QVBoxLayout *>(m_form->layout());
    for (senk::BModule *page : submodules()) {
        if (QWidget *form = page->wgt())
            layout->addWidget(form);
    }
    // The operation page takes the spare height.
    layout->setStretch(1, 1);

    mestra::autoBindGet(this, mobj());
    mestra::autoBindSet(this, mobj());
    connect(mestra::ControllerManager::instance(), &mestra::ControllerManager::rcConnected, this,
            &SideMove::readParameters);
    // The robot settings module owns the node; without it (a panel on its own) the panel
    // still follows a later switch.
    if (!doral::exists(doral::m(JwdEnablePath)))
        doral::ModuleManager::rootMobj()->set(this, JwdEnablePath, false, false);
    connect(doral::m(JwdPath), &doral::ModuleObject::activated, this,
            [this](doral::ModuleObject *item, int type, QObject *) { onJwdActivated(item, type); });
}

void SideMove::afterInit()
{
    importModuleCache(this);
}

void SideMove::render()
{
    m_form->setStyleSheet(mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("move"), QStringLiteral("sidemove"))));
    // One width for every side page, wider when a large font zoom needs it for the texts:
    // measured once the side pages (rendered after this module) carry their fonts.
    m_form->setFixedWidth(mestra::ThemeManager::getSize(200));
    QTimer::singleShot(0, m_form.data(), [form = m_form.data()] {
        form->setMinimumWidth(0);
        form->setMaximumWidth(QWIDGETSIZE_MAX);
        form->setFixedWidth(
            qMax(mestra::ThemeManager::getSize(200), form->minimumSizeHint().width()));
    });
}

void SideMove::idle()
{
    followJwd();
}

void SideMove::beforeDetach()
{
    exportModuleCache(this);
}

// Every newly connected controller tells its own jog and drag parameters.
void SideMove::readParameters()
{
    auto *controller = mestra::ControllerManager::instance();
    controller->request(QStringLiteral("motion"), QStringLiteral("jog.get_params"), QJsonValue());
    controller->request(QStringLiteral("dynamic"), QStringLiteral("drag.get_params"),
                        QJsonValue());
}

void SideMove::onJwdActivated(doral::ModuleObject *item, int type)
{
    if (item == doral::m(JwdPath) && type == 0)
        followJwd();
}

// While the external control interface drives the robot the panel must not move it.
void SideMove::followJwd()
{
    m_form->setEnabled(!doral::m(JwdEnablePath)->getBool(false));
}

} // namespace plova
