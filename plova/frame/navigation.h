#pragma once

#include "plovaglobal.h"

#include <QString>

class QObject;

namespace plova {

// Shows a module of the station, and optionally one of its pages: "mestra.sidetree.cur_root"
// becomes root first, then "mestra.sidetree.cur_<root>" becomes page (a side-tree key such as
// "project.coder"), both written with changer. An empty page leaves the page node alone.
PLOVA_EXPORT void navigateTo(QObject *changer, const QString &root,
                             const QString &page = QString());

} // namespace plova
