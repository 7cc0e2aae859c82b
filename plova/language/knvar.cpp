/*
 * Holds a variable's initial element texts in a hash keyed by a packed 64-bit index and renders
 * its shape and value as declaration text. A missing element falls back to the grammar's default
 * literal of the type, and valueText nests one brace level for each present dimension.
 */
#include "language/knvar.h"

#include "language/kngrammar.h"

#include <functional>

// Packs the triple in base one million, so (2, 3, 0) gives (2*1000000+3)*1000000+0 =
// 2000003000000.
qint64 KNVar::elementKey(int d1, int d2, int d3)
{
    constexpr qint64 base = 1000000;
    return (qint64(d1) * base + d2) * base + d3;
}

void KNVar::setDimensions(int d1, int d2, int d3)
{
    dims = {d1, d2, d3};
}

void KNVar::setElement(const QString &text, int d1, int d2, int d3)
{
    elements.insert(elementKey(d1, d2, d3), text);
}

QString KNVar::element(int d1, int d2, int d3) const
{
    return element(d1, d2, d3, KNGrammar::shared());
}

QString KNVar::element(int d1, int d2, int d3, const KNGrammar *grammar) const
{
    const auto it = elements.constFind(elementKey(d1, d2, d3));
    if (it != elements.cend())
        return it.value();
    return grammar ? grammar->defaultValue(type) : QString();
}

// Stops at the first size below 1, so dims {2, 3, 0} give "[2][3]" and {3, 0, 4} give only "[3]".
QString KNVar::dimensionText() const
{
    QString text;
    for (int size : dims) {
        if (size < 1)
            break;
        text += QLatin1Char('[') + QString::number(size) + QLatin1Char(']');
    }
    return text;
}

QString KNVar::valueText() const
{
    return valueText(KNGrammar::shared());
}

QString KNVar::valueText(const KNGrammar *grammar) const
{
    if (!grammar || grammar->pattern(KNGrammar::dataTypeElementKey(type)).isEmpty())
        return QString();
    const int d1 = dims.value(0), d2 = dims.value(1), d3 = dims.value(2);
    // A variable without dimensions is the single element stored at (0, 0, 0).
    if (d1 == 0)
        return element(0, 0, 0, grammar);

    // The default literal is looked up once, not once per missing element.
    const QString fallback = grammar->defaultValue(type);
    const auto at = [&](int i, int j, int k) {
        return elements.value(elementKey(i, j, k), fallback);
    };
    const auto list = [](QString &text, int count, const std::function<void(int)> &part) {
        text += QLatin1Char('{');
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                text += QLatin1Char(',');
            part(i);
        }
        text += QLatin1Char('}');
    };
    QString text;
    list(text, d1, [&](int i) {
        // A zero d2 ends the nesting whatever d3 holds, so d1 = 2 with d2 = 0 gives "{a,b}" from
        // the elements at (1,0,0) and (2,0,0).
        if (d2 == 0) {
            text += at(i, 0, 0);
            return;
        }
        list(text, d2, [&](int j) {
            if (d3 == 0) {
                text += at(i, j, 0);
                return;
            }
            list(text, d3, [&](int k) { text += at(i, j, k); });
        });
    });
    return text;
}
