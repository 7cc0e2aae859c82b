/*
 * Builds the shared form of the move side pages, a centred title label above an expanding content
 * area, and wires hold-to-move buttons to the controller. bindHold swaps a button's theme icon
 * when a touch begins and ends, runs the caller's start action on begin, and sends a stop request
 * to the "motion" service on end. holdAvailable widens the page's own availability rule with two
 * robot states read from the "mestra.r.state" model value. The form is held through a QPointer and
 * deleted here only if no panel took it as a child.
 */
#include "basesidepage.h"

#include "frame/touchbutton.h"

#include <core/doral.h>
#include <mestra/controllermanager.h>
#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QVBoxLayout>

namespace plova {

namespace {
const QString IconGroup = QStringLiteral("move");
}

BaseSidePage::BaseSidePage(const QString &name, QWidget *parentWidget, QObject *parent)
    : mestra::BasePage(name, QString(), parent)
    , m_form(new QWidget(parentWidget))
{
    m_form->setObjectName(QStringLiteral("BaseSidePage"));
    m_form->resize(442, 383);
    m_form->setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *title = new QWidget(m_form);
    title->setObjectName(QStringLiteral("wgtTitle"));
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_lblTitle = new QLabel(QStringLiteral("Title"), title);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(m_lblTitle);

    m_wgtContent = new QWidget(m_form);
    m_wgtContent->setObjectName(QStringLiteral("wgtContent"));
    m_wgtContent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(title);
    layout->addWidget(m_wgtContent);
}

BaseSidePage::~BaseSidePage()
{
    // A form that no panel adopted has no other owner.
    if (m_form && !m_form->parent())
        delete m_form;
}

QWidget *BaseSidePage::wgt()
{
    return m_form;
}

void BaseSidePage::render()
{
    if (!m_form)
        return;
    // The sheet goes to the form and every widget under it. The theme icons are then set again, so
    // buttons bound with setThemeIcon show the current theme's images.
    mestra::setRecursiveWidgetStyleSheet(
        m_form, mestra::ThemeManager::genStyleSheet(
                    mestra::getRenderPath(QStringLiteral("move"), QStringLiteral("side_page"))));
    mestra::refreshThemeIcons(m_form);
}

QWidget *BaseSidePage::contentWgt() const
{
    return m_wgtContent;
}

void BaseSidePage::setTitle(const QString &title)
{
    m_lblTitle->setText(title);
}

void BaseSidePage::bindHold(TouchButton *button, const QString &restIcon,
                            const QString &heldIcon, const std::function<void()> &start)
{
    // The rest icon is set at once, so the button shows it before any touch.
    mestra::setThemeIcon(button, IconGroup, restIcon);
    // Direct connections: start and stop leave in the order of the touches.
    connect(button, &TouchButton::touchBegun, this, [button, heldIcon, start] {
        mestra::setThemeIcon(button, IconGroup, heldIcon);
        start();
    });
    connect(button, &TouchButton::touchEnded, this, [button, restIcon] {
        mestra::setThemeIcon(button, IconGroup, restIcon);
        // The stop request carries no payload and is the same for every button, whatever start
        // began.
        mestra::ControllerManager::instance()->request(QStringLiteral("motion"),
                                                       QStringLiteral("move.stop"),
                                                       QJsonValue());
    });
    // The button, not the page, is the receiver, so this connection ends when the button is
    // deleted.
    connect(mestra::ControllerManager::instance(), &mestra::ControllerManager::rcDisconnected,
            button, &TouchButton::endHold);
}

bool BaseSidePage::holdAvailable() const
{
    // Read on each call, so the answer follows the current model value rather than a cached one.
    const QString state = doral::m(QStringLiteral("mestra.r.state"))->getString();
    return isAvailable() || state == QLatin1String("jogging")
        || state == QLatin1String("collabration_state");
}

} // namespace plova
