/*
 * The common part of the demonstration pages: a module that owns, at first, one bare page widget
 * and keeps the introduction text a subclass fills in. The demo module takes the widget into its
 * stacked widget and restyles it through render().
 */
#include "basedemopage.h"

#include <mestra/qrcpaths.h>
#include <mestra/thememanager.h>
#include <mestra/widgethelpers.h>

#include <QWidget>

namespace plova {

BaseDemoPage::BaseDemoPage(QObject *parent)
    : senk::BModule(parent)
    , m_page(new QWidget)
{
    m_page->setObjectName(QStringLiteral("BaseDemoPage"));
    // The object name and the starting size apply only until the container lays the page out.
    m_page->resize(400, 300);
}

BaseDemoPage::~BaseDemoPage() = default;

QWidget *BaseDemoPage::wgt()
{
    return m_page;
}

QString BaseDemoPage::introduction() const
{
    return m_introduction;
}

void BaseDemoPage::setDemo(const QString &demo)
{
    // The base ignores the name, so introduction() keeps whatever m_introduction held.
    Q_UNUSED(demo)
}

void BaseDemoPage::render()
{
    // m_page is a QPointer, so it reads null once whoever adopted the widget has deleted it, and
    // render then does nothing.
    if (!m_page)
        return;
    const QString sheet = mestra::ThemeManager::genStyleSheet(
        mestra::getRenderPath(QStringLiteral("demo"), QStringLiteral("content")));
    mestra::setRecursiveWidgetStyleSheet(m_page, sheet);
}

} // namespace plova
