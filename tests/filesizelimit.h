#pragma once

// Lowers the largest file this process, or another one of the test's, may write, as a full
// disk would, for as long as it lives. For this process a write past the limit fails (SIGXFSZ
// ignored) instead of ending the test; another process takes it as it handles SIGXFSZ itself.

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit of process only (a program the test started); ok tells whether it was set.
    FileSizeLimit(pid_t process, rlim_t bytes, bool *ok) : m_process(process)
    {
        *ok = prlimit(process, RLIMIT_FSIZE, nullptr, &m_saved) == 0;
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        *ok = *ok && prlimit(process, RLIMIT_FSIZE, &limit, nullptr) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_process > 0) {
            // Nothing to put back when the process has ended.
            prlimit(m_process, RLIMIT_FSIZE, &m_saved, nullptr);
            return;
        }
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    pid_t m_process = 0;
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};
