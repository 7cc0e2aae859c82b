/*
 * Builds a page whose form stacks a title bar (a label, a stretch and a maximise button) above an
 * expanding content area that subclasses fill through contentWgt. The title bar and the button
 * start hidden; enableMaximize changes only the button, so a subclass must show titleWgt itself
 * for either to be seen. The form is held through a QPointer, and enableMaximize, render and
 * setTitle check it first: once the container that adopted the form deletes it, the title label
 * and the button are deleted with it.
 */
#include "basemonitorpage.h"

#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

BaseMonitorPage::BaseMonitorPage(const QString &name, const QString &label,
                                 QWidget *parentWidget, QObject *parent)
    : mestra::BasePage(name, label, parent)
    , m_form(new QWidget(parentWidget))
    , m_wgtTitle(new QWidget(m_form))
    , m_lblTitle(new QLabel(QStringLiteral("Title"), m_wgtTitle))
    , m_btnMax(new QPushButton(m_wgtTitle))
    , m_wgtContent(new QWidget(m_form))
{
    m_form->setObjectName(QStringLiteral("BaseMonitorPage"));
    m_form->resize(480, 400);
    auto *layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_wgtTitle->setObjectName(QStringLiteral("wgtTitle"));
    auto *titleLayout = new QHBoxLayout(m_wgtTitle);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_btnMax->setObjectName(QStringLiteral("btnMax"));
    m_btnMax->setIcon(QIcon(QStringLiteral(":/plova/images/move/maximize.png")));
    titleLayout->addWidget(m_lblTitle);
    titleLayout->addStretch();
    titleLayout->addWidget(m_btnMax);

    m_wgtContent->setObjectName(QStringLiteral("wgtContent"));
    m_wgtContent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_wgtTitle);
    layout->addWidget(m_wgtContent);

    m_btnMax->hide();
    m_wgtTitle->hide();
    // Clicks only re-emit maxTiggered; what maximising does is left to whoever listens.
    connect(m_btnMax, &QPushButton::clicked, this, &BaseMonitorPage::maxTiggered);
}

BaseMonitorPage::~BaseMonitorPage()
{
    // A form that no container adopted has no other owner.
    if (m_form && !m_form->parent())
        delete m_form;
}

QWidget *BaseMonitorPage::wgt()
{
    return m_form;
}

void BaseMonitorPage::enableMaximize(bool enable)
{
    // m_btnMax is a child of the form, so a null m_form means the button was deleted along with
    // it.
    if (m_form)
        m_btnMax->setVisible(enable);
}

void BaseMonitorPage::render()
{
    if (!m_form)
        return;
    // The sheet is applied to the form and every widget under it, so whatever a subclass builds in
    // the content area gets the same theme.
    const QString sheet = mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("monitor"), QStringLiteral("monitor_page")));
    mestra::setRecursiveWidgetStyleSheet(m_form, sheet);
}

QWidget *BaseMonitorPage::contentWgt() const
{
    return m_wgtContent;
}

QWidget *BaseMonitorPage::titleWgt() const
{
    return m_wgtTitle;
}

void BaseMonitorPage::setTitle(const QString &title)
{
    if (m_form)
        m_lblTitle->setText(title);
}

} // namespace plova
