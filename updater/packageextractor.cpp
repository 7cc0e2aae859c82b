/*
 * Unpacks a zip archive into a target folder one entry at a time. Each entry is checked by
 * isSafeEntryName, for a case-folded duplicate, for a prefix against the canonical root, against
 * the running header-size total and for a canonical parent. Bytes are then copied with a per-entry
 * cap. Every failure goes through fail, which records the reason and deletes the target, so no
 * partial tree is left. topFolder is meant for a tree that extract produced.
 */
#include "packageextractor.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace doral_update {

bool PackageExtractor::isSafeEntryName(const QString &name)
{
    // Refuses Windows drive-relative names such as "C:x".
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || drive.match(name).hasMatch())
        return false;
    // Control characters, including NUL and DEL, are refused anywhere in the name.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QStringList parts = name.split(QLatin1Char('/'));
    // "app/bin/" splits into ["app", "bin", ""] and passes; "app//x" has an empty middle step and
    // is refused.
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
        // Only a folder entry may end in "/"; no empty step anywhere else.
        if (part.isEmpty() && i != parts.size() - 1)
            return false;
    }
    return true;
}

bool PackageExtractor::fail(const QString &target, const QString &why)
{
    m_error = why;
    QDir(target).removeRecursively();
    return false;
}

bool PackageExtractor::extract(const QString &archive, const QString &target)
{
    m_error.clear();
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
        return fail(target, target);
    if (!QDir().mkpath(target))
        return fail(target, target);
    // The canonical path resolves links in the target itself; the trailing slash keeps "/t2/x"
    // from matching root "/t".
    const QString root = QDir(target).canonicalPath() + QLatin1Char('/');

    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(target, archive);
    zip.setFileNameCodec("UTF-8");
    QSet<QString> seen;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return fail(target, archive);
        const QString name = info.name;
        if (!isSafeEntryName(name) || info.isSymbolicLink())
            return fail(target, name);
        const bool folder = name.endsWith(QLatin1Char('/'));
        const QString relative = folder ? name.chopped(1) : name;
        // Case folding makes "App/a.txt" and "app/A.TXT" collide, as they would on a
        // case-insensitive file system.
        const QString key = relative.toCaseFolded();
        if (seen.contains(key))
            return fail(target, name); // two entries for one path: which one would win?
        seen.insert(key);
        const QString path = QDir::cleanPath(root + relative);
        if (!path.startsWith(root))
            return fail(target, name);
        // The limit is checked against the header sizes before any byte of this entry is written.
        total += qint64(info.uncompressedSize);
        if (total > m_maxTotal)
            return fail(target, name);
        if (folder) {
            if (!QDir().mkpath(path))
                return fail(target, name);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(target, name);
        // A parent created for this entry must still lie inside (no earlier entry may have
        // turned a step into a link: links are refused above, so this is the last guard).
        if (!QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath().append('/')
                 .startsWith(root))
            return fail(target, name);
        QuaZipFile in(&zip);
        QFile out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(target, name);
        qint64 written = 0;
        char buffer[64 * 1024];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return fail(target, name);
            if (n == 0)
                break;
            written += n;
            // The header's size may lie: count what really comes out (the total above was
            // checked against the header's sizes).
            if (written > qint64(info.uncompressedSize) || out.write(buffer, n) != n)
                return fail(target, name);
        }
        in.close();
        // Keep the entry's mode bits (a program must stay executable); no mode: the default.
        const QFile::Permissions mode = info.getPermissions();
        // The high 16 bits of externalAttr hold a Unix mode; zero means none was recorded. Owner
        // read and write are always added, so the file can be replaced later.
        if ((info.externalAttr >> 16) != 0
            && !out.setPermissions(mode | QFile::ReadOwner | QFile::WriteOwner))
            return fail(target, name);
        out.close();
        // Closing checks the entry's CRC.
        if (in.getZipError() != UNZ_OK || written != qint64(info.uncompressedSize)
            || out.error() != QFileDevice::NoError)
            return fail(target, name);
    }
    // goToNextFile returns false both at the end and on a read error; this check tells the two
    // apart.
    if (zip.getZipError() != UNZ_OK)
        return fail(target, archive);
    return true;
}

QString PackageExtractor::topFolder(const QString &target)
{
    QDir dir(target);
    // Hidden folders count. Names are sorted ignoring case and the first is taken; plain files at
    // the top are ignored.
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                              QDir::Name | QDir::IgnoreCase);
    if (folders.isEmpty()) {
        m_error = QStringLiteral("no top folder");
        return QString();
    }
    const QString top = folders.first();
    const QDir topDir(dir.filePath(top));
    // For example, a top folder "app" holding "update" fails with the error "app/update".
    for (const char *reserved : {"update", "update-previous"}) {
        if (topDir.exists(QLatin1String(reserved))) {
            m_error = top + QLatin1Char('/') + QLatin1String(reserved);
            return QString();
        }
    }
    return top;
}

} // namespace doral_update
