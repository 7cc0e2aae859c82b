#include "spin.h"
#include "statementlocale_p.h"

namespace senk {

Spin::Spin(QWidget *parent)
    : QSpinBox(parent)
{
    setLocale(statementLocale());
}

QString Spin::textFromValue(int value) const
{
    return statementLocale().toString(value);
}

int Spin::valueFromText(const QString &text) const
{
    QString t = text.trimmed();
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t = t.mid(prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    bool ok = false;
    const int v = statementLocale().toInt(t.trimmed(), &ok);
    return ok ? v : value();
}

} // namespace senk
