#pragma once

// Writes of another process, cut short or under way. cutWrite: what a write killed midway
// leaves behind: doral::replaceFile of path runs in a child process, which is killed
// (SIGKILL) once the writer has put its bytes in the temporary, before the rename. Returns
// the name of the temporary left in path's folder; empty when the write was not cut as
// meant (the test then fails on it). HeldWrite: such a write held at that moment, on a
// pipe, until the test lets it go on or kills it.

#include <core/regularfile.h>

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cutwrite {

inline QStringList entries(const QDir &folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                            | QDir::NoDotAndDotDot);
}

// The one name in folder now that was not among before; empty when there is not exactly one.
inline QString added(const QDir &folder, const QStringList &before)
{
    QStringList left = entries(folder);
    for (const QString &name : before)
        left.removeAll(name);
    return left.size() == 1 ? left.first() : QString();
}

} // namespace cutwrite

inline QString cutWrite(const QString &path, const QByteArray &bytes = "cut short")
{
    const QDir folder = QFileInfo(path).dir();
    const QStringList before = cutwrite::entries(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        doral::replaceFile(path, [&bytes](QFileDevice *out) {
            if (out->write(bytes) == bytes.size() && out->flush())
                ::raise(SIGKILL);
            return false;
        });
        ::_exit(1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)
        || WTERMSIG(status) != SIGKILL) {
        return QString();
    }
    return cutwrite::added(folder, before);
}

// doral::replaceFile of path in a child process, held once its bytes are in the temporary
// (flushed, before the rename) until finish() or kill(). The destructor kills a child still
// held.
class HeldWrite
{
public:
    explicit HeldWrite(const QString &path, const QByteArray &bytes = "held")
        : m_folder(QFileInfo(path).dir())
    {
        const QStringList before = cutwrite::entries(m_folder);
        int ready[2];
        int go[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(go, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const bool done = doral::replaceFile(path, [&](QFileDevice *out) {
                char answer = 0;
                return out->write(bytes) == bytes.size() && out->flush()
                       && ::write(ready[1], "r", 1) == 1 && ::read(go[0], &answer, 1) == 1
                       && answer == 'g';
            });
            ::_exit(done ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char answer = 0;
        // The end closes when the child ends: a write that fails before it is held reads 0.
        if (m_child > 0 && ::read(ready[0], &answer, 1) == 1)
            m_temporary = cutwrite::added(m_folder, before);
        ::close(ready[0]);
    }
    ~HeldWrite()
    {
        kill();
        if (m_go >= 0)
            ::close(m_go);
    }
    HeldWrite(const HeldWrite &) = delete;
    HeldWrite &operator=(const HeldWrite &) = delete;

    // The temporary's name in path's folder; empty when the write was not held as meant.
    QString temporary() const { return m_temporary; }
    // Sets the temporary's times an hour back, as a write stalled that long would leave them.
    bool backdate() const
    {
        const struct timespec old{::time(nullptr) - 3600, 0};
        const struct timespec times[2] = {old, old};
        return !m_temporary.isEmpty()
               && ::utimensat(AT_FDCWD,
                              QFile::encodeName(m_folder.filePath(m_temporary)).constData(),
                              times, AT_SYMLINK_NOFOLLOW) == 0;
    }
    // Lets the write go on; true when it was reported done.
    bool finish()
    {
        if (m_child <= 0 || ::write(m_go, "g", 1) != 1)
            return false;
        return ended(false);
    }
    // Kills the writer (SIGKILL); true when it died of it.
    bool kill()
    {
        if (m_child <= 0)
            return false;
        ::kill(m_child, SIGKILL);
        return ended(true);
    }

private:
    bool ended(bool killed)
    {
        int status = 0;
        const bool reaped = ::waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        if (killed)
            return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    QDir m_folder;
    pid_t m_child = -1;
    int m_go = -1;
    QString m_temporary;
};
