#pragma once

// Zip archives made by the tests, hostile ones included.

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace ziptools {

struct Entry
{
    QString name;
    QByteArray data;
    bool symlink = false; // data is the link's target
};

inline bool makeZip(const QString &path, const QList<Entry> &entries)
{
    QuaZip zip(path);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        info.externalAttr = (entry.symlink ? 0120777u : 0100644u) << 16;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info))
            return false;
        file.write(entry.data);
        file.close();
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// Every path below folder (relative, "/" after folders), sorted.
inline QStringList tree(const QString &folder)
{
    QStringList paths;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const QDir root(folder);
    while (walk.hasNext()) {
        const QFileInfo entry(walk.next());
        paths.append(root.relativeFilePath(entry.filePath())
            + (entry.isDir() && !entry.isSymLink() ? QStringLiteral("/") : QString()));
    }
    paths.sort();
    return paths;
}

inline QStringList entryNames(const QString &archive)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return {QStringLiteral("<unreadable>")};
    // Read through the entries' infos: the plain name list cuts a name at 256 bytes.
    QStringList names;
    for (const QuaZipFileInfo64 &info : zip.getFileInfoList64())
        names.append(info.name);
    names.sort();
    return names;
}

// The bytes of the entry name in archive; "<missing>" when it holds no such entry. Found
// through the entries' infos, as entryNames finds them: a long name is found too.
inline QByteArray entryData(const QString &archive, const QString &name)
{
    QuaZip zip(archive);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return "<missing>";
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info) || info.name != name)
            continue;
        QuaZipFile file(&zip);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return "<missing>";
}

// size bytes (a multiple of 4) that compression does not shrink: an archive of them
// outgrows a limit of about that size.
inline QByteArray incompressible(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          size / int(sizeof(quint32)));
    return bytes;
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace ziptools
