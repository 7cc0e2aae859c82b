#ifndef PLOVA_LANGUAGE_KNFUNC_H
#define PLOVA_LANGUAGE_KNFUNC_H

#include "language/kndefines.h"

#include <QMetaType>
#include <QString>

// One routine of a program module: its scope, its kind and its name.
struct KNFunc
{
    int scope = KNDefines::GLOBAL; // KNDefines::ScopeType
    int type = KNDefines::PROC;    // KNDefines::FuncType
    QString name;
};

Q_DECLARE_METATYPE(KNFunc)

#endif
