#pragma once

#include <core/doral.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// A temporary run folder, the working folder while the object lives, as the station has
// it: the product description, config.ini, libraries and the log "./log/global.log".
class RunFolder
{
public:
    RunFolder() : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~RunFolder() { QDir::setCurrent(m_previous); }

    QString path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

    bool writeFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes "./product.json" and makes it the station's description.
    void setProduct(const QJsonObject &product) const
    {
        setProductText(QJsonDocument(product).toJson());
    }
    void setProductText(const QByteArray &text) const
    {
        writeFile(QStringLiteral("product.json"), text);
        doral::loadProduct(QStringLiteral("./product.json"));
    }

    // A copy of a library under another name (a library of its own for the loader).
    bool copyLibrary(const QString &library, const QString &name) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        return QFile::copy(library, path(name));
    }

    // The host log's error lines without their "[E|time] " prefix.
    QStringList errorLines() const
    {
        static const QRegularExpression prefix(QStringLiteral("^\\[E\\|[^\\]]*\\] "));
        QStringList lines;
        const QString log = QString::fromUtf8(readFile(QStringLiteral("log/global.log")));
        for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(prefix))
                lines.append(QString(line).remove(prefix));
        }
        return lines;
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
