/*
 * Reads and writes the autostart desktop entry for one name. setValue builds the file text with
 * escapeValue over quoteArgument and saves it whole; value reverses this, since readEntry
 * unescapes each value and splitCommand then splits Exec, and only a single argument counts. Every
 * public method first checks hasUsableName, so the file path never leaves the autostart folder.
 */
#include "os/startupentry.h"

#include <core/savefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace platform {

namespace {

// Only keys under this header are read; keys of any other group are skipped.
const QLatin1String EntryGroup("[Desktop Entry]");

// Characters that make an Exec argument need quotes, and those that must be escaped with a
// backslash inside the quotes (desktop entry rules).
const QString NeedsQuotes = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

// Escapes first, then doubles percent signs, since Exec treats % as a field code. Quotes are added
// when the original has any NeedsQuotes character or is empty, so /opt/x$ becomes "/opt/x\$" with
// quotes and an empty path becomes "".
QString quoteArgument(const QString &argument)
{
    QString out;
    for (const QChar c : argument) {
        if (EscapedInQuotes.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool quoted = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(),
                       [](QChar c) { return NeedsQuotes.contains(c); });
    return quoted ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

// Splits an Exec command into its arguments; false for an unbalanced quote.
bool splitCommand(const QString &command, QStringList *arguments)
{
    QString current;
    bool inQuotes = false;
    bool started = false;
    for (int i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        // Inside quotes a backslash takes the next character literally, undoing quoteArgument's
        // escapes; outside quotes it stays as typed.
        if (inQuotes && c == QLatin1Char('\\') && i + 1 < command.size()) {
            current += command.at(++i);
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            // started records that an argument exists even when its quotes hold nothing, so ""
            // gives one empty argument.
            started = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (started)
                arguments->append(current);
            current.clear();
            started = false;
        } else if (c == QLatin1Char('%') && i + 1 < command.size()
                   && command.at(i + 1) == QLatin1Char('%')) {
            // %% gives a single %; a lone % is kept as typed.
            current += command.at(++i);
            started = true;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments->append(current);
    // An unclosed quote makes the whole command invalid, so value reads as empty.
    return !inQuotes;
}

// A string value of a desktop entry: "\\" stands for one backslash.
QString escapeValue(const QString &value)
{
    QString out = value;
    // Backslashes are doubled before newlines are escaped, so the backslash added for \n is not
    // doubled as well.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
}

QString unescapeValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                 : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                 : next == QLatin1Char('s') ? QChar(QLatin1Char(' '))
                                            : next;
        } else {
            out += c;
        }
    }
    return out;
}

// The keys of the main group, values unescaped.
QHash<QString, QString> readEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inGroup = false;
    while (!in.atEnd()) {
        // Lines are trimmed, so indented keys and group headers still match.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == EntryGroup;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines with no '=' and lines starting with it; a repeated key replaces the
        // earlier value.
        if (!inGroup || line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        keys.insert(line.left(eq).trimmed(), unescapeValue(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

} // namespace

QString StartupEntry::programPath()
{
    // The absolute path of the running program rather than its first argument as typed:
    // a relative "./doral_program" would neither start from the session's folder nor
    // compare equal when the station is launched from elsewhere.
    const QString path = QCoreApplication::instance()
        ? QCoreApplication::applicationFilePath()
        : QDir::current().filePath(QStringLiteral("doral_program"));
    return QDir::toNativeSeparators(path);
}

QString StartupEntry::nameFor(const QString &programPath)
{
    // For example "/opt/app.v2.bin" gives "app".
    return QFileInfo(programPath).baseName();
}

StartupEntry::StartupEntry(const QString &name)
    : m_name(name)
{
}

QString StartupEntry::filePath() const
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/autostart/") + m_name + QStringLiteral(".desktop");
}

bool StartupEntry::hasUsableName() const
{
    // Rejecting '/', "." and ".." keeps the entry inside the autostart folder.
    return !m_name.isEmpty() && !m_name.contains(QLatin1Char('/'))
        && m_name != QLatin1String(".") && m_name != QLatin1String("..");
}

QString StartupEntry::value() const
{
    if (!hasUsableName())
        return QString();
    const QHash<QString, QString> keys = readEntry(filePath());
    // A hidden entry counts as absent.
    if (keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return QString();
    QStringList arguments;
    // A command with extra arguments is not taken as a program path, so isOn is false for it.
    if (!splitCommand(keys.value(QStringLiteral("Exec")), &arguments) || arguments.size() != 1)
        return QString();
    return arguments.constFirst();
}

bool StartupEntry::setValue(const QString &programPath)
{
    if (!hasUsableName() || programPath.isEmpty())
        return false;
    const QString path = filePath();
    // mkpath creates the autostart folder when missing and also succeeds when it already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString entry;
    QTextStream out(&entry);
    // The Exec argument is quoted and then escaped as a string value, the reverse of value's
    // unescape followed by splitCommand.
    out << EntryGroup << '\n'
        << "Type=Application\n"
        << "Name=" << escapeValue(m_name) << '\n'
        << "Exec=" << escapeValue(quoteArgument(programPath)) << '\n'
        << "Path=" << escapeValue(QFileInfo(programPath).absolutePath()) << '\n'
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    // Pushes the stream's buffer into entry before it is encoded to UTF-8.
    out.flush();
    return doral::saveWhole(path, entry.toUtf8());
}

bool StartupEntry::remove()
{
    if (!hasUsableName())
        return false;
    QFile file(filePath());
    // A missing file already counts as success.
    return !file.exists() || file.remove();
}

} // namespace platform
