#ifndef TESTS_PLOVA_LANGUAGE_ANALYSISTREE_H
#define TESTS_PLOVA_LANGUAGE_ANALYSISTREE_H

// The analysis tree as text, read only through the analyser's readers: one line per node,
// "path = value" ("path" alone for a node without value), depth first in tree order. Records
// are spelled out field by field, and a pointer shows the path of the node it points at.

#include "language/knanalyser.h"
#include "language/kndefines.h"
#include "language/knfunc.h"
#include "language/kngrammar.h"
#include "language/knins.h"
#include "language/knvar.h"

#include <core/moduleobject.h>

#include <QStringList>
#include <QVariant>

namespace analysistree {

inline QString elementsText(const KNVar &var)
{
    QStringList texts;
    const int d1 = var.dims.value(0), d2 = d1 ? var.dims.value(1) : 0;
    const int d3 = d2 ? var.dims.value(2) : 0;
    for (int i = d1 ? 1 : 0; i <= d1; ++i) {
        for (int j = d2 ? 1 : 0; j <= d2; ++j) {
            for (int k = d3 ? 1 : 0; k <= d3; ++k) {
                if (var.elements.contains(KNVar::elementKey(i, j, k))) {
                    texts.append(QStringLiteral("%1,%2,%3=%4").arg(i).arg(j).arg(k).arg(
                        var.elements.value(KNVar::elementKey(i, j, k))));
                }
            }
        }
    }
    return texts.join(QLatin1Char(' '));
}

inline QString pointerTarget(const doral::ModuleObject *node)
{
    QStringList steps;
    for (const doral::ModuleObject *n = node; n && !n->isEmptyMobj(); n = n->pmobj()) {
        if (n->pmobj()->isEmptyMobj())
            break; // the root "kn" is left out, as in the readers' paths
        steps.prepend(n->name());
    }
    return steps.join(QLatin1Char('.'));
}

inline QString render(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<KNVar>()) {
        const KNVar var = value.value<KNVar>();
        return QStringLiteral("KNVar %1 %2 %3 %4 [%5,%6,%7] %8")
            .arg(KNGrammar::enumKey(QStringLiteral("ScopeType"), var.scope),
                 KNGrammar::enumKey(QStringLiteral("StorageType"), var.storage),
                 KNGrammar::dataTypeName(var.type), var.name)
            .arg(var.dims.value(0))
            .arg(var.dims.value(1))
            .arg(var.dims.value(2))
            .arg(elementsText(var))
            .trimmed();
    }
    if (value.userType() == qMetaTypeId<KNFunc>()) {
        const KNFunc func = value.value<KNFunc>();
        return QStringLiteral("KNFunc %1 %2 %3")
            .arg(KNGrammar::enumKey(QStringLiteral("ScopeType"), func.scope),
                 KNGrammar::enumKey(QStringLiteral("FuncType"), func.type), func.name);
    }
    if (value.userType() == qMetaTypeId<KNIns>()) {
        const KNIns ins = value.value<KNIns>();
        return QStringLiteral("KNIns %1 %2 %3")
            .arg(KNGrammar::enumKey(QStringLiteral("InsGroup"), ins.group),
                 KNGrammar::instructionTypeName(ins.type), ins.text);
    }
    if (value.userType() == qMetaTypeId<doral::ModuleObject *>())
        return QStringLiteral("-> ") + pointerTarget(value.value<doral::ModuleObject *>());
    if (value.userType() == QMetaType::QString)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.userType() == QMetaType::Int)
        return QString::number(value.toInt());
    return QStringLiteral("?") + QString::fromLatin1(value.typeName());
}

// Every node below path (path itself not included).
inline QStringList dump(const KNAnalyser &analyser, const QString &path)
{
    QStringList lines;
    for (const QString &name : analyser.names(path)) {
        const QString child = path.isEmpty() ? name : path + QLatin1Char('.') + name;
        const QVariant value = analyser.value(child);
        lines.append(value.isValid() ? child + QStringLiteral(" = ") + render(value) : child);
        lines.append(dump(analyser, child));
    }
    return lines;
}

} // namespace analysistree

#endif
