#ifndef PLOVA_LANGUAGE_KNVAR_H
#define PLOVA_LANGUAGE_KNVAR_H

#include "language/kndefines.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

class KNGrammar;

// One variable declaration of a program module. Element texts are the literal initial values,
// addressed by 1-based indices (0, 0, 0 for a variable without dimensions).
struct PLOVA_LANGUAGE_EXPORT KNVar
{
    int scope = KNDefines::GLOBAL;  // KNDefines::ScopeType
    int storage = KNDefines::VAR;   // KNDefines::StorageType
    int type = KNDefines::NONE;     // KNDefines::DataType
    QString name;
    QList<int> dims{0, 0, 0};       // d1, d2, d3; 0 means the dimension is absent
    QHash<qint64, QString> elements; // keyed by elementKey

    // Distinct for every index triple up to 999999 per dimension: arrays of one dimension
    // may hold any number of elements, so the key is wider than an int.
    static qint64 elementKey(int d1, int d2, int d3);

    void setDimensions(int d1, int d2, int d3);
    void setElement(const QString &text, int d1, int d2, int d3);

    // The stored text, else the grammar's default literal of the type. The forms without a
    // grammar use the shared one (KNGrammar::shared); without any grammar they give only
    // stored texts.
    QString element(int d1, int d2, int d3) const;
    QString element(int d1, int d2, int d3, const KNGrammar *grammar) const;

    QString dimensionText() const;

    // The initial-value literal: one element, or the elements in nested braces without blanks.
    // Empty for a type without element pattern.
    QString valueText() const;
    QString valueText(const KNGrammar *grammar) const;
};

Q_DECLARE_METATYPE(KNVar)

#endif
