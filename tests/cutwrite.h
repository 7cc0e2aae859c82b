#pragma once

// Writes of another process, cut short or under way. cutWrite: what a write killed midway
// leaves behind: doral::replaceFile of path runs in a child process, which is killed
// (SIGKILL) once the writer has put its bytes in the temporary, before the rename. Returns
// the name of the temporary left in path's folder; empty when the write was not cut as
// meant (the test then fails on it). HeldWrite: such a write held at that moment, on a
// pipe, until the test lets it go on or kills it (HeldChild: any work held so).
// raceChildren: work of several processes at once, beside the test's own.

#include <core/regularfile.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QVector>

#include <csignal>
#include <ctime>
#include <functional>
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

// Runs work(i) for i from 0 to count - 1, each in a child process of its own, while the
// test calls meanwhile() over and over, until every child has ended or deadlineMs has passed:
// the children still running are then killed, so a hung child fails the test at once rather
// than using its whole time-out. How many children did not end with true (or could not be
// started); -1 when the deadline passed.
inline int raceChildren(int count, const std::function<bool(int)> &work,
                        const std::function<void()> &meanwhile, int deadlineMs)
{
    QVector<pid_t> children;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            // A forked child goes on from the parent's random generator: every child would
            // pick the same temporary names in the same order, which separate programs never
            // do, and a QTemporaryDir that gives up a name it made removes that name, by then
            // perhaps another child's new folder. Each child skips ahead to names of its own.
            for (int n = (i + 1) * 100000; n > 0; --n)
                QRandomGenerator::global()->generate();
            ::_exit(work(i) ? 0 : 1);
        }
        if (child < 0)
            ++failed;
        else
            children.append(child);
    }
    const QDeadlineTimer deadline(deadlineMs);
    while (!children.isEmpty()) {
        if (deadline.hasExpired()) {
            for (const pid_t child : qAsConst(children)) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
            return -1;
        }
        meanwhile();
        for (int i = children.size() - 1; i >= 0; --i) {
            int status = 0;
            if (::waitpid(children.at(i), &status, WNOHANG) == children.at(i)) {
                failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
                children.remove(i);
            }
        }
    }
    return failed;
}

// Work of another process, held at a chosen moment: work runs in a child process, which it
// ends with its result (exit status 0 when true), and calls hold() where it is to be held.
// hold() tells the test, then waits until the test lets the child go on (finish(), hold()
// then true) or kills it. The constructor returns once the child is held or has ended; the
// destructor kills a child still held.
class HeldChild
{
public:
    explicit HeldChild(const std::function<bool(const std::function<bool()> &hold)> &work)
    {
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
            const auto hold = [&] {
                char answer = 0;
                return ::write(ready[1], "r", 1) == 1 && ::read(go[0], &answer, 1) == 1
                       && answer == 'g';
            };
            ::_exit(work(hold) ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char answer = 0;
        // The end closes when the child ends: work that ends before it is held reads 0.
        m_held = m_child > 0 && ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
    }
    ~HeldChild()
    {
        kill();
        if (m_go >= 0)
            ::close(m_go);
    }
    HeldChild(const HeldChild &) = delete;
    HeldChild &operator=(const HeldChild &) = delete;

    // Whether the child reached hold() and waits there.
    bool isHeld() const { return m_held; }
    // Lets the work go on; true when it ended with true.
    bool finish()
    {
        if (m_child <= 0 || ::write(m_go, "g", 1) != 1)
            return false;
        return ended(false);
    }
    // Kills the child (SIGKILL); true when it died of it.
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

    pid_t m_child = -1;
    int m_go = -1;
    bool m_held = false;
};

// doral::replaceFile of path in a child process, held once its bytes are in the temporary
// (flushed, before the rename) until finish() or kill(). The destructor kills a child still
// held.
class HeldWrite
{
public:
    explicit HeldWrite(const QString &path, const QByteArray &bytes = "held")
        : m_folder(QFileInfo(path).dir())
        , m_before(cutwrite::entries(m_folder))
        , m_child([&](const std::function<bool()> &hold) {
            return doral::replaceFile(path, [&](QFileDevice *out) {
                return out->write(bytes) == bytes.size() && out->flush() && hold();
            });
        })
    {
        if (m_child.isHeld())
            m_temporary = cutwrite::added(m_folder, m_before);
    }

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
    bool finish() { return m_child.finish(); }
    // Kills the writer (SIGKILL); true when it died of it.
    bool kill() { return m_child.kill(); }

private:
    QDir m_folder;
    QStringList m_before;
    HeldChild m_child;
    QString m_temporary;
};
