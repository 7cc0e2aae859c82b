/*
 * Loads module libraries by the product description's path text and caches each loaded library's
 * newModule entry, so repeated requests for one path load and resolve it once; a failed load is
 * reported without caching.
 */
#include "modulelibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace host {

ModuleLibraries::Lookup ModuleLibraries::entry(const QString &path, Entry *entry)
{
    auto cached = m_entries.constFind(path);
    if (cached == m_entries.constEnd()) {
        QLibrary library(resolve(path));
        if (!library.load()) {
            // The reason (missing file, missing dependency, ...) is for the developer.
            qWarning("%s", qPrintable(library.errorString()));
            return LoadFailed;
        }
        // A library without the symbol is cached as null, so later requests answer NoEntry without
        // loading it again.
        cached = m_entries.insert(
            path, reinterpret_cast<Entry>(library.resolve("newModule")));
    }
    *entry = cached.value();
    return *entry ? Found : NoEntry;
}

QString ModuleLibraries::resolve(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace host
