#pragma once

#include <QHash>
#include <QString>

class QObject;

namespace senk {
class BModule;
}

namespace host {

// The entry functions of the module libraries, by path text as the product description
// writes it. A library that loaded stays here with its "newModule" (null when it has none);
// a library that failed to load is not kept, so the next request tries it again. Nothing
// unloads a library.
class ModuleLibraries
{
public:
    using Entry = senk::BModule *(*)(QObject *parent);
    enum Lookup { LoadFailed, NoEntry, Found };

    Lookup entry(const QString &path, Entry *entry);
    bool isCached(const QString &path) const { return m_entries.contains(path); }

    // A relative path is taken against the working folder, never through the dynamic
    // loader's search path; the platform's file suffix may be left out.
    static QString resolve(const QString &path);

private:
    QHash<QString, Entry> m_entries;
};

} // namespace host
