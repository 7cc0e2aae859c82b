#include "sidemove.h"

#include "frame/modulenode.h"

#include <QVBoxLayout>
#include <QWidget>

namespace plova {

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

} // namespace plova
