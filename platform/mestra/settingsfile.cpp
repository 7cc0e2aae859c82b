#include "settingsfile.h"

#include <core/logger.h>
#include <core/regularfile.h>
#include <core/savefile.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace mestra {

namespace {

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

QString notWritten()
{
    return doral::fileReason(QT_TRANSLATE_NOOP("doral", "not written"));
}

std::atomic<int> lockBound{DefaultSettingsLockBound};

// The lock QSettings takes for its own saves of the file, and so the one every writer of it
// honours: a QLockFile at the file's absolute name + ".lock", beside a link at the name
// rather than beside the file it points at, with QLockFile's rule for a stale lock (its
// process no longer runs, or it is older than 30 s and no process holds it open). Taken
// within lockBound ms, tried again at short steps rather than QLockFile's own doubling
// pauses, which would let a writer saving one key after another keep it from a person's
// change for seconds. False with the reason: the lock named (as name, the settings' path as
// the caller gave it + ".lock") when another process holds it throughout, the system's when
// the lock file cannot be made.
bool takeLock(QLockFile *lock, const QString &name, QString *why)
{
    const QDeadlineTimer deadline(lockBound.load());
    int pause = 2;
    for (;;) {
        errno = 0;
        if (lock->tryLock(0))
            return true;
        // A lock file that could not be made: its open or write failed, errno still says why.
        if (lock->error() != QLockFile::LockFailedError) {
            const int error = errno;
            return fail(why, error != 0 && error != EEXIST
                                 ? QString::fromLocal8Bit(std::strerror(error))
                                 : notWritten());
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            return fail(why, doral::fileReason(QT_TRANSLATE_NOOP(
                                 "doral", "held by another program: %1"))
                                 .arg(QDir::toNativeSeparators(name)));
        }
        QThread::msleep(ulong(qMin<qint64>(pause, left)));
        pause = qMin(pause * 2, 50);
    }
}

// What QSettings compares to tell whether a file changed since it last read it.
struct SettingsStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
};

SettingsStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    SettingsStamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

// The file at path (a link followed, as QSettings reads) copied to copy; an absent file
// gives an empty copy. A file that cannot be read fails: what it holds is never lost.
bool copyTo(const QString &copy, const QString &path, QString *why)
{
    QByteArray bytes;
    if (QFileInfo::exists(path) && !doral::readRegularFile(path, &bytes, why))
        return false;
    doral::WholeWrites<QFile> out(copy);
    if (!out.open(QIODevice::WriteOnly))
        return fail(why, out.errorString());
    if (out.write(bytes) != bytes.size() || !out.flushAll())
        return fail(why, out.reason());
    return true;
}

// Every value by its full key. Compared as QVariant compares: a number set equals the text
// it reads back as.
QVariantMap everyValue(const QSettings &settings)
{
    QVariantMap values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        values.insert(key, settings.value(key));
    return values;
}

// The settings as QSettings renders them, with change made: the bytes of a rendering that
// read back whole. QSettings renders in a scratch folder of this process's own, readable by
// the user only, in the system's temporary folder: nothing but the final save touches the
// settings' folder, and a kill leaves the scratch where the system clears it.
bool render(const QString &path, const std::function<void(QSettings &)> &change,
            QByteArray *bytes, QString *why)
{
    const QTemporaryDir scratch(
        QDir(QDir::tempPath()).filePath(QStringLiteral("doral-settings-XXXXXX")));
    if (!scratch.isValid())
        return fail(why, scratch.errorString());
    const QString rendered = scratch.filePath(QStringLiteral("rendered.ini"));
    if (!copyTo(rendered, path, why))
        return false;
    QVariantMap meant;
    {
        QSettings settings(rendered, QSettings::IniFormat);
        change(settings);
        settings.sync();
        // A format error only says that lines QSettings could not read were left out.
        if (settings.status() == QSettings::AccessError)
            return fail(why, notWritten());
        meant = everyValue(settings);
    }
    // Read back under a name that no QSettings of the process has opened: under the name it
    // wrote, QSettings would give back the copy it kept of its own save rather than read the
    // file, which may have come out short.
    const QString readBack = scratch.filePath(QStringLiteral("read-back.ini"));
    if (!QFile::rename(rendered, readBack))
        return fail(why, notWritten());
    if (everyValue(QSettings(readBack, QSettings::IniFormat)) != meant)
        return fail(why, notWritten());
    return doral::readRegularFile(readBack, bytes, why);
}

// Every QSettings of the process on a file shares one copy of it, which QSettings reads
// again only when the file's size or time of change (to the millisecond) is no longer what
// it was: a file replaced at the same size within one step of the file clock would go
// unseen. The new file then gets a later time, and a QSettings opened on it reads it into
// that copy, so that one open all along (the host's) holds the new values, as when its own
// save wrote them.
void showToSettings(const QString &path, const SettingsStamp &before)
{
    const SettingsStamp after = stampOf(path);
    if (before.exists && after.size == before.size && after.modified == before.modified) {
        const qint64 ms = before.modified.toMSecsSinceEpoch() + 1;
        timespec times[2] = {{0, UTIME_OMIT}, {}};
        times[1].tv_sec = ms / 1000;
        times[1].tv_nsec = (ms % 1000) * 1000000;
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
    const QSettings opened(path, QSettings::IniFormat);
    Q_UNUSED(opened)
}

} // namespace

void setSettingsLockBound(int ms)
{
    lockBound.store(ms);
}

bool settingsFileReadable(const QString &path)
{
    struct stat info;
    // Nothing there, or nothing that can be looked at, reads as its defaults without a wait.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker locked(&mutex);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!told.contains(absolute)) {
        told.insert(absolute);
        logSettingsError(
            QStringLiteral("settings file \"%1\" cannot be read: %2; the station starts with "
                           "the default settings and leaves it as it is")
                .arg(path, doral::fileReason(QT_TRANSLATE_NOOP("doral", "not a regular file"))));
    }
    return false;
}

void logSettingsError(const QString &text)
{
    const QChar error = QLatin1Char('E');
    doral::QFLog(doral::logColour(error), doral::logPrefix(error), QString(),
                 QStringLiteral("./log/global"))
        << text;
}

bool saveSettingsFile(const QString &path, const std::function<void(QSettings &)> &change,
                      QString *why)
{
    // Held from before the copy until the new file is in place and seen: a second writer
    // (another station on the folder, any QSettings saving it) renders from this one's file,
    // never from the one this one is about to replace.
    const QString lockName = path + QStringLiteral(".lock");
    QLockFile lock(QFileInfo(lockName).absoluteFilePath());
    if (!takeLock(&lock, lockName, why))
        return false;
    const SettingsStamp before = stampOf(path);
    QByteArray bytes;
    if (!render(path, change, &bytes, why) || !doral::saveWhole(path, bytes, why))
        return false;
    showToSettings(path, before);
    return true;
}

} // namespace mestra
