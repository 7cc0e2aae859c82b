#pragma once

// Large record exchange files for the wizard tests and benches.

#include "wizardstation.h"

#include <core/moduleobject.h>
#include <core/treedata.h>

namespace exchangefile {

inline doral::ModuleObject *ioList()
{
    return wizardstation::Station::node(QStringLiteral("io._list"));
}

// An exchange file of count IO records "sig0", "sig1", ... as an export writes it.
inline bool writeIoFile(const QString &path, int count)
{
    doral::ModuleObject record(QStringLiteral("record"));
    record.copyFrom(nullptr, wizardstation::Station::node(QStringLiteral("io.default")));
    doral::TreeData file = doral::TreeData::emptyList(QStringLiteral("temp_list"));
    for (int i = 0; i < count; ++i) {
        record.set(nullptr, QStringLiteral("name"), QStringLiteral("sig%1").arg(i));
        file.appendSnapshot(&record, QLatin1Char('#') + QString::number(i));
    }
    return file.writeXmlFile(path, true);
}

} // namespace exchangefile
