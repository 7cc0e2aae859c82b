/*
 * Builds log lines: logPrefix stamps a level letter with the local time, logColour maps that
 * letter to a console colour, and LogLine gathers streamed items and writes the finished line in
 * its destructor. Output goes to the console through qDebug and/or is appended to a file, and all
 * file appends share one mutex.
 */
#include <core/logline.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace doral {

namespace {

// Lines from several threads must not interleave inside one file.
QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}

void appendToFile(const QString &path, const QString &line)
{
    QMutexLocker lock(&fileMutex());
    // The folder is created on every append; if the open fails, the line is dropped without
    // notice.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

QString logPrefix(QChar level)
{
    const QString time =
        QDateTime::currentDateTime().toString(QStringLiteral("MM/dd hh:mm:ss.zzz"));
    return QLatin1Char('[') + level + QLatin1Char('|') + time + QLatin1Char(']');
}

QString logColour(QChar level)
{
    // Lowercase 'd' selects Debug; 'I' and any other letter fall to Info.
    switch (level.unicode()) {
    case 'S': return QString::fromLatin1(LogColour::Start);
    case 'W': return QString::fromLatin1(LogColour::Warning);
    case 'E': return QString::fromLatin1(LogColour::Error);
    case 'd': return QString::fromLatin1(LogColour::Debug);
    default: return QString::fromLatin1(LogColour::Info);
    }
}

LogLine::LogLine(const QString &colour, const QString &prefix, const QString &suffix,
                 const QString &file, bool console)
    : m_colour(colour.isEmpty() ? QString::fromLatin1(LogColour::Info) : colour)
    , m_prefix(prefix)
    , m_suffix(suffix)
    , m_path(file)
    , m_console(console)
{
    // A console line always carries a colour code, so a handler can strip the framing.
}

LogLine::~LogLine()
{
    // Built once, so the console and the file get the same text.
    const QString text = line();
    if (m_console)
        qDebug().noquote() << (m_colour + text + QLatin1String(LogColour::Reset));
    if (!m_path.isEmpty())
        appendToFile(m_path, text);
}

QString LogLine::line() const
{
    QString text = m_prefix;
    if (!m_items.isEmpty()) {
        // The space setting at destruction decides these joins, e.g. prefix "P", items "a b",
        // suffix "S" give "P a b S".
        if (m_space && !text.isEmpty())
            text += QLatin1Char(' ');
        text += m_items;
    }
    if (!m_suffix.isEmpty()) {
        if (m_space && !text.isEmpty())
            text += QLatin1Char(' ');
        text += m_suffix;
    }
    return text;
}

void LogLine::append(const QString &text)
{
    // The setting is checked per item, so nospace() affects only later items.
    if (!m_first && m_space)
        m_items += QLatin1Char(' ');
    m_items += text;
    m_first = false;
}

} // namespace doral
