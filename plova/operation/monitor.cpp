#include "monitor.h"

#include "frame/modulenode.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace plova {

Monitor::Monitor(QObject *parent)
    : senk::BModule(parent)
    , m_form(new QWidget)
    , m_tabWgt(new QTabWidget(m_form))
{
    m_form->setObjectName(QStringLiteral("Monitor"));
    m_form->resize(401, 312);
    m_form->setWindowTitle(tr("Monitor"));
    auto *layout = new QVBoxLayout(m_form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabWgt->setObjectName(QStringLiteral("tabWgt"));
    layout->addWidget(m_tabWgt);
    bindModuleNode(this);
}

Monitor::~Monitor()
{
    delete m_form;
}

QString Monitor::name() const
{
    return QStringLiteral("monitor");
}

QWidget *Monitor::wgt()
{
    return m_form;
}

} // namespace plova
