#pragma once

// Each test starts from the project template: the cache the test before left and its
// "plova.project" node are gone.

#include <core/doral.h>
#include <core/moduleobject.h>
#include <mestra/qrcpaths.h>

#include <QFile>
#include <QObject>

inline void forgetProject(QObject *changer)
{
    QFile::remove(mestra::getCachePath(QStringLiteral("project"), QStringLiteral("plova")));
    doral::m(QStringLiteral("plova"))->remove(changer, QStringLiteral("project"));
}
