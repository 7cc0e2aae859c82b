#ifndef PLOVA_LANGUAGE_KNINS_H
#define PLOVA_LANGUAGE_KNINS_H

#include "language/kndefines.h"

#include <QMetaType>
#include <QString>

// One recognised instruction line. Group and type mean nothing until a producer sets both.
struct KNIns
{
    int group = 0; // KNDefines::InsGroup
    int type = 0;  // KNDefines::InstructionType
    QString text;  // the statement line as read
};

Q_DECLARE_METATYPE(KNIns)

#endif
