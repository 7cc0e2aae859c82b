#ifndef TEMPLATEREADER_H
#define TEMPLATEREADER_H

// Small readers for the embedded JSON templates. QJsonObject sorts its keys, so the order in
// which a file writes its members is read from the raw text.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace templates {

inline const QByteArray &byteOrderMark()
{
    static const QByteArray bom("\xEF\xBB\xBF");
    return bom;
}

inline QByteArray readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readResource(path)).object();
}

// "a.b.#2.c": object members by name, array elements by "#index".
inline QJsonValue valueAt(QJsonValue value, const QString &path)
{
    const QStringList steps = path.split(QLatin1Char('.'));
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('#')) && value.isArray())
            value = value.toArray().at(step.midRef(1).toInt());
        else if (value.isObject() && value.toObject().contains(step))
            value = value.toObject().value(step);
        else
            return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

// A JSON value written as text: "[1,2]", "null", "\"text\"".
inline QJsonValue jsonValue(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

// Names of the members of the outermost object, in the order the text writes them.
inline QStringList topLevelKeys(const QByteArray &text)
{
    QStringList keys;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    int stringStart = -1;
    QByteArray lastString;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                lastString = text.mid(stringStart, i - stringStart);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            stringStart = i + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':' && depth == 1) {
            keys << QString::fromUtf8(lastString);
        }
    }
    return keys;
}

} // namespace templates

#endif // TEMPLATEREADER_H
