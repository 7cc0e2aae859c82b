#pragma once

// What the IO signal tests build their fixtures with.

#include <core/doral.h>
#include <core/modulemanager.h>

#include <QJsonObject>

namespace iorecords {

// The node at path, made when missing.
inline doral::ModuleObject *node(const QString &path)
{
    if (!doral::exists(doral::m(path)))
        doral::ModuleManager::rootMobj()->set(nullptr, path, QVariant());
    return doral::m(path);
}

// An IO signal record.
inline QJsonObject signal(const QString &name, int type, int board, int start, int end)
{
    return {{"id", 0},        {"name", name},   {"description", ""}, {"type", type},
            {"board", board}, {"start", start}, {"end", end}};
}

} // namespace iorecords
