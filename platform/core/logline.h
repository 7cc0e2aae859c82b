#ifndef DORAL_CORE_LOGLINE_H
#define DORAL_CORE_LOGLINE_H

#include <core/coreglobal.h>

#include <QDebug>
#include <QString>

namespace doral {

// Console colours of the log levels, 5 characters each; the reset is 4.
namespace LogColour {
inline const char *const Start = "\033[35m";
inline const char *const Info = "\033[36m";
inline const char *const Warning = "\033[33m";
inline const char *const Error = "\033[31m";
inline const char *const Debug = "\033[32m";
inline const char *const Reset = "\033[0m";
} // namespace LogColour

// "[L|MM/dd hh:mm:ss.zzz]" with the current time, L the level letter (S, I, W, E, d).
DORAL_CORE_EXPORT QString logPrefix(QChar level);
// The colour of a level letter; Info for an unknown letter.
DORAL_CORE_EXPORT QString logColour(QChar level);

// One log line built from streamed items and written when the object ends. Items are
// separated by one space after space() (the default) and joined directly after
// nospace(). The line is the prefix, the items and the suffix.
//
// The console side goes through qDebug(): colour (5 characters), the line, reset
// (4 characters), so a message handler can strip exactly those. The file side appends the
// line in UTF-8 to file + "." + extension, creating its folder.
class DORAL_CORE_EXPORT LogLine
{
public:
    LogLine(const LogLine &) = delete;
    LogLine &operator=(const LogLine &) = delete;

    LogLine &space() { m_space = true; return *this; }
    LogLine &nospace() { m_space = false; return *this; }

    LogLine &operator<<(const QString &text) { append(text); return *this; }
    LogLine &operator<<(const char *text) { append(QString::fromUtf8(text)); return *this; }
    LogLine &operator<<(QChar c) { append(QString(c)); return *this; }
    // Anything else in the form qDebug() prints it, without quotes.
    template <typename T>
    LogLine &operator<<(const T &value)
    {
        QString text;
        QDebug(&text).noquote().nospace() << value;
        append(text);
        return *this;
    }

    // The line as written to the file (no colour).
    QString line() const;

protected:
    LogLine(const QString &colour, const QString &prefix, const QString &suffix,
            const QString &file, bool console);
    ~LogLine();

private:
    void append(const QString &text);

    QString m_colour;
    QString m_prefix;
    QString m_suffix;
    QString m_path;
    QString m_items;
    bool m_console;
    bool m_space = true;
    bool m_first = true;
};

} // namespace doral

#endif
