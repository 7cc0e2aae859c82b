#include "knempression.h"

KNEmpression::KNEmpression(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KNEmpression"));
}

void KNEmpression::setModule(const QString &module)
{
    m_module = module;
}

void KNEmpression::analyseStatement(const QString &statement)
{
    m_statement = statement;
}
