#pragma once

// Folder trees deeper than a path can name, made as another program may make them, and the
// descriptors a walk of one holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deeptree {

// The name of every folder on a deep tree's way down.
inline const char *level()
{
    return "level";
}

// root's own name followed by levels folders of the tree ("deep/level/level"), each named
// name.
inline QString place(const QString &root, int levels, const char *name = level())
{
    QString named = root;
    for (int i = 0; i < levels; ++i)
        named += QLatin1Char('/') + QLatin1String(name);
    return named;
}

namespace detail {
inline bool writeAt(int folder, const char *name, const QByteArray &bytes)
{
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}
} // namespace detail

// levels folders one in the other below root (made when missing), by descriptor: past a few
// hundred levels no path names the deepest ones. The deepest holds the file "bottom". With
// beside, each level also holds the file "other" and the folder "others" with a file in it,
// which a walk meets after it has climbed back from the level below. name: the folders' name
// (at most 255 bytes: a long one makes the path longer than PATH_MAX in a few levels).
inline bool make(const QString &root, int levels, bool beside = false,
                 const char *name = level())
{
    if (!QDir().mkpath(root))
        return false;
    int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = folder >= 0;
    for (int i = 0; ok && i < levels; ++i) {
        if (beside) {
            ok = detail::writeAt(folder, "other", "other")
                && ::mkdirat(folder, "others", 0755) == 0;
            const int others = ok ? ::openat(folder, "others", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                  : -1;
            ok = others >= 0 && detail::writeAt(others, "x", "x");
            if (others >= 0)
                ::close(others);
        }
        ok = ok && ::mkdirat(folder, name, 0755) == 0;
        const int below = ok ? ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(folder);
        folder = below;
        ok = folder >= 0;
    }
    ok = ok && detail::writeAt(folder, "bottom", "bottom");
    if (folder >= 0)
        ::close(folder);
    return ok;
}

// How many folders deep the tree at root goes down its "level" folders; -1 when root is no
// folder.
inline int depth(const QString &root)
{
    int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int levels = -1;
    while (folder >= 0) {
        ++levels;
        const int below = ::openat(folder, level(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = below;
    }
    return levels;
}

// The descriptors this process holds; -1 when not even one more can be opened to count them.
inline int openDescriptors()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(dir);
    return count - 1; // the listing's own
}

// Lowers the descriptors this process may hold to count (the usual limit is 1 024), for as
// long as it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t count)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = std::min(count, m_saved.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;

private:
    rlimit m_saved{};
};

// The most descriptors held at the moments note() is called, above those held when it was
// made; seen() is false once a count failed (every descriptor was taken).
class DescriptorPeak
{
public:
    DescriptorPeak()
        : m_before(openDescriptors())
    {
    }
    void note()
    {
        const int now = openDescriptors();
        m_failed = m_failed || now < 0;
        m_most = std::max(m_most, now - m_before);
    }
    bool seen() const { return m_before >= 0 && !m_failed; }
    int most() const { return m_most; }

private:
    int m_before;
    int m_most = 0;
    bool m_failed = false;
};

} // namespace deeptree
