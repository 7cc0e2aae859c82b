#include "crash/reportsink.h"

#include "crash/fixedtext.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crash {

namespace {

// A log entry: the prefix, one space, the text, one line end, as the station's own
// logger writes its lines.
constexpr char LogPrefix[] = "[S|";
constexpr char LogPrefixEnd[] = "] ";

// Longer pieces are cut, so that every log entry keeps its line end.
constexpr std::size_t MaxPieceLength = 1023;

int g_logFd = -1;
long g_utcOffsetSeconds = 0;

struct CivilDate
{
    long long year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a calendar date (proleptic Gregorian), without the C library's
// time-zone machinery, which is not safe inside a signal handler.
CivilDate civilFromDays(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {(long long)yearOfEra + era * 400 + (month <= 2), month, day};
}

// "MM/dd hh:mm:ss.zzz" in local time (the offset noted at install).
template <std::size_t N>
void appendTimestamp(FixedText<N> &text)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = (long long)now.tv_sec + g_utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    text.appendDecimal(date.month, 2).appendChar('/').appendDecimal(date.day, 2).appendChar(' ');
    text.appendDecimal(std::uint64_t(seconds / 3600), 2).appendChar(':');
    text.appendDecimal(std::uint64_t(seconds / 60 % 60), 2).appendChar(':');
    text.appendDecimal(std::uint64_t(seconds % 60), 2).appendChar('.');
    text.appendDecimal(std::uint64_t(now.tv_nsec / 1000000), 3);
}

} // namespace

void writeFully(int fd, const char *data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= std::size_t(written);
    }
}

void openReportLog(const char *folder, const char *path)
{
    ::mkdir(folder, 0755);
    g_logFd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local))
        g_utcOffsetSeconds = local.tm_gmtoff;
    // The clock's first call may resolve its symbol lazily: do it here, not in the handler.
    timespec warm{};
    clock_gettime(CLOCK_REALTIME, &warm);
}

void writePiece(const char *piece, std::size_t length)
{
    writeFully(STDOUT_FILENO, piece, length);
    if (g_logFd < 0)
        return;
    // A piece holds at most 1023 bytes; the entry adds the prefix and the line end.
    FixedText<1100> entry;
    entry.append(LogPrefix);
    appendTimestamp(entry);
    entry.append(LogPrefixEnd);
    for (std::size_t i = 0; i < length && i < MaxPieceLength; ++i) {
        if (piece[i] == '\r' && i + 1 < length && piece[i + 1] == '\n')
            ++i;
        else
            entry.appendChar(piece[i]);
    }
    entry.appendChar('\n');
    writeFully(g_logFd, entry.data(), entry.size());
}

void writePiece(const char *piece)
{
    writePiece(piece, std::strlen(piece));
}

} // namespace crash
