#include "fileutils.h"

#include <core/regularfile.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mestra {

namespace {
const QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System;

bool isTooBroad(const QString &path)
{
    if (path.trimmed().isEmpty())
        return true;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QDir(absolute).isRoot() || QDir(absolute) == QDir::current()
           || QDir(absolute) == QDir::home();
}

bool isInside(const QString &inner, const QString &outer)
{
    const QString a = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(outer).absoluteFilePath());
    return a == b || a.startsWith(b + QLatin1Char('/'));
}
} // namespace

bool rmAll(const QString &path)
{
    if (isTooBroad(path))
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool visitFiles(const QString &path, const std::function<bool(const QFileInfo &)> &visit)
{
    const QFileInfo info(path);
    if (info.isFile())
        return visit(info);
    if (!info.isDir())
        return true;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!visit(it.fileInfo()))
            return false;
    }
    return true;
}

int pathCount(const QString &path)
{
    int count = 0;
    visitFiles(path, [&count](const QFileInfo &) {
        ++count;
        return true;
    });
    return count;
}

qint64 pathSize(const QString &path)
{
    qint64 size = 0;
    visitFiles(path, [&size](const QFileInfo &info) {
        size += info.size();
        return true;
    });
    return size;
}

QString firstLink(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.fileName();
    if (!info.isDir())
        return QString();
    const QDir root(info.absoluteFilePath());
    QDirIterator it(path, kEverything, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink()) {
            return info.fileName() + QLatin1Char('/')
                + root.relativeFilePath(it.fileInfo().absoluteFilePath());
        }
    }
    return QString();
}

bool copyFile(const QString &from, const QString &to, bool cover)
{
    // A link would copy whatever it points at, any file the station may read. Opened once
    // without following one: a file swapped for a link after it was listed is refused too.
    QFile in(from);
    if (!doral::openRegularFile(&in, nullptr, doral::FileLink::Refuse))
        return false;
    // A link at the target would have the copy written wherever it points.
    const QFileInfo target(to);
    if (target.isSymLink())
        return false;
    if (target.exists()) {
        if (!cover)
            return false;
        if (QFileInfo(from).canonicalFilePath() == target.canonicalFilePath())
            return true;
    }
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // Set through the open file: a change by name after the rename would follow a link put
    // in its place meanwhile.
    if (in.error() != QFileDevice::NoError || !out.setPermissions(in.permissions())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool copyDirectoryFiles(const QString &from, const QString &to, bool cover,
                        const std::function<bool()> &goOn)
{
    const QFileInfo source(from);
    if (!source.isDir() || source.isSymLink() || isInside(to, from))
        return false;
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries = QDir(from).entryInfoList(kEverything, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (goOn && !goOn())
            return false;
        const QFileInfo target(QDir(to).filePath(entry.fileName()));
        // A link in the target is neither written through nor entered.
        if (entry.isSymLink() || target.isSymLink()) {
            ok = false;
        } else if (entry.isDir()) {
            ok = copyDirectoryFiles(entry.filePath(), target.filePath(), cover, goOn) && ok;
        } else if (target.exists() && !cover) {
            continue;
        } else {
            ok = copyFile(entry.filePath(), target.filePath(), cover) && ok;
        }
    }
    return ok;
}

} // namespace mestra
