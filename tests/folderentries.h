#pragma once

// What a test compares to show that a folder was left as it was.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Every entry below folder with what it is: a file's content, "<folder>", or "<fifo>" for
// anything else (never opened: a FIFO would block the read), sorted.
inline QStringList describedEntries(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QString what = QStringLiteral("<fifo>");
        if (entry.isDir()) {
            what = QStringLiteral("<folder>");
        } else if (entry.isFile()) {
            QFile file(entry.filePath());
            what = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                  : QStringLiteral("<unreadable>");
        }
        entries.append(QDir(folder).relativeFilePath(entry.filePath()) + QLatin1Char('=') + what);
    }
    entries.sort();
    return entries;
}
