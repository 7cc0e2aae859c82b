// Literal values through their templates: a template is text with fields between two "$",
// and a set of values is keyed by the whole field text.

#include "language/kngrammar.h"

QString KNGrammar::valueTemplate(int type) const
{
    return templates.value(dataTypeTemplateKey(type));
}

QString KNGrammar::defaultValue(int type) const
{
    const auto stored = dataTypeDefaults.constFind(type);
    if (stored != dataTypeDefaults.cend())
        return stored.value();
    const QString templateText = valueTemplate(type);
    if (templateText.isEmpty())
        return QString();
    QHash<QString, QString> values;
    const QStringList fields = captureAll(templateText, QStringLiteral("\\$(.*)\\$"), true);
    for (const QString &field : fields) {
        const bool number = field.contains(QLatin1String("#spn"))
                            || field.contains(QLatin1String("#dspn"));
        values.insert(field, number ? QStringLiteral("0") : QString());
    }
    QString literal;
    return compose(values, templateText, &literal) ? literal : QString();
}

bool KNGrammar::compose(const QHash<QString, QString> &values, const QString &templateText,
                        QString *out) const
{
    QString result = templateText;
    QString check = templateText;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString field = QLatin1Char('$') + it.key() + QLatin1Char('$');
        result.replace(field, it.value());
        check.remove(field);
    }
    if (check.contains(QLatin1Char('$')))
        return false;
    *out = result;
    return true;
}
