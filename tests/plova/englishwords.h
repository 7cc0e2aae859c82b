#pragma once

// Whether a Chinese text still holds English words: a word of two or more Latin letters that
// is none of the names that stay as they are (acronyms, units, product and key names) and
// no identifier (a name with a digit or an underscore, as "wobj0" or "task_1").

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace english {

// The names a Chinese text keeps.
inline const QSet<QString> &allowedNames()
{
    static const QSet<QString> names{
        // acronyms
        "RC", "IO", "TCP", "IP", "DH", "DNS", "DHCP", "DI", "DO", "GI", "GO", "AI", "AO",
        "ID", "MAC", "MES", "PLC", "PC", "PP", "JWD", "KN", "XML", "JSON", "NULL", "TRAP",
        "XYZ", "XYZABC", "UTC", "CPU", "USB", "HMI", "LAN", "OK",
        // units and the symbols of quantities (moments of inertia about the axes)
        "mm", "kg", "kgm", "Nm", "ms", "KB", "Kb", "MB", "GB", "GiB", "rad", "deg",
        "ix", "iy", "iz",
        // products, languages and keys
        "Doral", "Plova", "Velkan", "Modbus", "Windows", "English", "Ctrl", "Alt", "Shift",
        "Up", "Down", "Main", "main", "zip", "zkt", "xml",
        // html of rich texts
        "h1", "h2", "h3", "p", "b", "br", "i",
    };
    return names;
}

// The English words of text; the words of also, and words in straight double quotes (what
// a person types, as a command word), are left as they are, and so are a word in capitals
// (an acronym or a controller's name) and a file name ("plova.log": data, not a text).
inline QStringList wordsIn(const QString &text, const QStringList &also = QStringList())
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression fileName(
        QStringLiteral("[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*\\.[A-Za-z][A-Za-z0-9]{0,4}\\b"));
    QStringList found;
    for (auto match = word.globalMatch(QString(text).remove(quoted).remove(fileName));
         match.hasNext();) {
        const QString name = match.next().captured();
        if (name.size() < 2 || allowedNames().contains(name) || also.contains(name)
            || name == name.toUpper()
            || name.contains(QRegularExpression(QStringLiteral("[0-9_]"))))
            continue;
        found << name;
    }
    return found;
}

} // namespace english
