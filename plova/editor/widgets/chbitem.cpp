/*
 * Writes an optional switch into a statement only when its box is checked, placed before or after
 * its neighbours by the argument parts.
 */
#include "chbitem.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

ChbItem::ChbItem(const QString &label, const QString &args, QWidget *parent)
    : ValueItem(label, args, true, parent)
    , m_check(new QCheckBox(label, this))
    , m_trailingComma(part(0).contains(QLatin1String("true")))
    , m_silent(parts().size() > 1 && part(1).contains(QLatin1String("true")))
{
    labelWidget()->setText(tr("Optional:"));
    m_check->setObjectName(QStringLiteral("chbValue"));
    box()->addWidget(m_check);
}

void ChbItem::setValue(const QString &text)
{
    // Any non-null text, even an empty one, checks the box; a null string leaves it unchecked.
    m_check->setChecked(!text.isNull());
}

QString ChbItem::value() const
{
    if (!m_check->isChecked() || m_silent)
        return QString();
    if (m_trailingComma)
        return m_check->text().trimmed() + QLatin1Char(',');
    return QLatin1Char(' ') + m_check->text();
}
