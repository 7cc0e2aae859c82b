#pragma once

// The project the archive benches pack and unpack: program files spread evenly over folders
// "f000", "f001", ... of the project, each a point per line with varying numbers, so that
// they compress as a project's files do.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace benchproject {

struct Shape
{
    const char *title;
    int files;
    int folders;
    int kib;
};

// Program text of kib KiB, different for every index.
inline QByteArray fileText(int index, int kib)
{
    QByteArray text = "MODULE m\n";
    quint32 seed = 2654435761u * quint32(index + 1);
    while (text.size() < kib * 1024) {
        seed = seed * 1664525u + 1013904223u;
        text += QByteArray("    CONST robtarget p") + QByteArray::number(seed % 100000)
            + " := [[" + QByteArray::number(seed % 1000) + '.'
            + QByteArray::number((seed >> 10) % 1000) + ", " + QByteArray::number(seed >> 22)
            + ", 512.5],[1,0,0,0]];\n";
    }
    text.resize(kib * 1024);
    return text;
}

// The project of shape written into folder; false when a file cannot be written.
inline bool writeProject(const QString &folder, const Shape &shape)
{
    for (int i = 0; i < shape.files; ++i) {
        const int sub = int(qint64(i) * shape.folders / shape.files);
        const QString file = QDir(folder).filePath(QString::asprintf("f%03d/m%05d.mod", sub, i));
        if (!QDir().mkpath(QFileInfo(file).path()))
            return false;
        QFile out(file);
        const QByteArray text = fileText(i, shape.kib);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
    }
    return true;
}

} // namespace benchproject
