#ifndef DORAL_UPDATE_PACKAGEEXTRACTOR_H
#define DORAL_UPDATE_PACKAGEEXTRACTOR_H

#include <QString>

namespace doral_update {

// Unpacks an update package entry by entry into a fresh folder, refusing the whole package when
// any entry could land outside it or the archive is damaged. A package holds one top folder
// (the program folder of the new version).
class PackageExtractor
{
public:
    static constexpr qint64 DefaultMaxTotal = qint64(2) * 1024 * 1024 * 1024;

    // Extracts archive into target (created; must not exist). On refusal target is removed
    // and errorString() says why, naming the entry.
    bool extract(const QString &archive, const QString &target);

    // The top folder to install: the first folder at the top of the extracted tree, by name
    // ignoring case. Empty (with errorString()) when there is none or it holds the updater's
    // own folders.
    QString topFolder(const QString &target);

    QString errorString() const { return m_error; }
    void setMaxTotal(qint64 bytes) { m_maxTotal = bytes; }

    // True when the entry name may be written below a target folder.
    static bool isSafeEntryName(const QString &name);

private:
    bool fail(const QString &target, const QString &why);
    QString m_error;
    qint64 m_maxTotal = DefaultMaxTotal;
};

} // namespace doral_update

#endif // DORAL_UPDATE_PACKAGEEXTRACTOR_H
