#ifndef TESTS_PLOVA_RSYNCDAEMON_H
#define TESTS_PLOVA_RSYNCDAEMON_H

// A real rsync service for tests that opens no port: rsync starts the service side itself
// through RSYNC_CONNECT_PROG, over a pipe. Module "hmi", user "mestra", a secrets file,
// no chroot, the current user and group. The service's folder and a workspace folder live
// in one temporary folder, unless the service is given a folder to serve (a controller
// simulator's disk).

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <unistd.h>

class RsyncDaemon
{
public:
    static constexpr const char *Password = "708294";

    explicit RsyncDaemon(const QByteArray &password = Password, const QString &served = QString())
        : m_served(served)
        , m_oldConnect(qgetenv("RSYNC_CONNECT_PROG"))
        , m_hadConnect(qEnvironmentVariableIsSet("RSYNC_CONNECT_PROG"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("remote"));
        QDir(m_dir.path()).mkpath(QStringLiteral("workspace"));
        writeConfig(password);
        setBandwidthLimit(0);
    }

    ~RsyncDaemon()
    {
        if (m_hadConnect)
            qputenv("RSYNC_CONNECT_PROG", m_oldConnect);
        else
            qunsetenv("RSYNC_CONNECT_PROG");
    }

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    // What the controller holds.
    QString remote() const
    {
        return m_served.isEmpty() ? m_dir.filePath(QStringLiteral("remote")) : m_served;
    }
    QString workspace() const { return m_dir.filePath(QStringLiteral("workspace")); }

    // Kibibytes per second the service sends at most; 0: no limit.
    void setBandwidthLimit(int kib)
    {
        QByteArray command = "rsync --config='" + QFile::encodeName(config()) + "' --daemon";
        if (kib > 0)
            command += " --bwlimit=" + QByteArray::number(kib);
        qputenv("RSYNC_CONNECT_PROG", command);
    }

    // Every regular file below folder (hidden ones too) with its content, by relative path.
    static QMap<QString, QByteArray> tree(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), read(path));
        }
        return files;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Writes content, creating the folders, and dates the file secondsAgo in the past
    // (rsync compares whole seconds).
    static bool write(const QString &path, const QByteArray &content, int secondsAgo = 0)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
            || !file.flush())
            return false;
        const QDateTime when = QDateTime::currentDateTime().addSecs(-secondsAgo);
        return file.setFileTime(when, QFileDevice::FileModificationTime);
    }

private:
    QString config() const { return m_dir.filePath(QStringLiteral("rsyncd.conf")); }

    void writeConfig(const QByteArray &password)
    {
        const QString secrets = m_dir.filePath(QStringLiteral("secrets"));
        QFile secretFile(secrets);
        if (secretFile.open(QIODevice::WriteOnly))
            secretFile.write("mestra:" + password + '\n');
        secretFile.close();
        // rsync refuses a secrets file that others can read.
        secretFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QFile conf(config());
        if (!conf.open(QIODevice::WriteOnly))
            return;
        conf.write("use chroot = no\n"
                   "[hmi]\n"
                   "path = " + QFile::encodeName(remote()) + "\n"
                   "read only = no\n"
                   "auth users = mestra\n"
                   "secrets file = " + QFile::encodeName(secrets) + "\n"
                   "uid = " + QByteArray::number(getuid()) + "\n"
                   "gid = " + QByteArray::number(getgid()) + "\n");
    }

    QTemporaryDir m_dir;
    QString m_served;
    QByteArray m_oldConnect;
    bool m_hadConnect;
};

#endif
