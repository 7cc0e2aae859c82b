#include "settingmanager.h"

#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <QSettings>

namespace mestra {

namespace {
QString &settingsFile()
{
    static QString path = QStringLiteral("config.ini");
    return path;
}

Q_LOGGING_CATEGORY(lcSettings, "mestra.settings")

bool looksComposite(const QString &text)
{
    return text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('['));
}

// The value text of key in group of the INI file exactly as the file holds it; null when
// the file or the key is absent. QSettings takes double quotes for its own and splits an
// unquoted value at its commas, so JSON written by hand is whole only here.
QString fileText(const QString &path, const QString &group, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString section = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == section;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

// Objects and arrays are kept as compact JSON text; parse them back when the text is one.
QJsonValue parseComposite(const QString &text)
{
    const QString t = text.trimmed();
    if (!looksComposite(t))
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    return doc.array();
}

QString compactJson(const QJsonValue &value)
{
    const QJsonDocument doc = value.isObject() ? QJsonDocument(value.toObject())
                                               : QJsonDocument(value.toArray());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// Once per key and text, so that a value read again and again does not flood the log.
void warnNotJson(const QString &key, const QString &text)
{
    static QSet<QString> told;
    const QString what = key + QLatin1Char('=') + text;
    if (told.contains(what))
        return;
    told.insert(what);
    qCWarning(lcSettings).noquote()
        << QStringLiteral("setting \"%1\" in %2 is not valid JSON; its text is kept: %3")
               .arg(key, settingsFile(), text);
}

// A double quote that QSettings did not write: it escapes its own inside a value.
bool hasBareQuote(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\')))
            return true;
    }
    return false;
}

// The stored text of a key in the settings' current group. A value written by hand as JSON
// (bare double quotes, or commas that QSettings splits at) is taken as the file's line holds
// it and reported through handWritten; anything else as QSettings reads it (an unquoted text
// with commas joined again).
QString storedText(const QSettings &settings, const QString &key, bool *handWritten = nullptr)
{
    const QVariant value = settings.value(key);
    const QString line = fileText(settings.fileName(), settings.group(), key);
    const bool byHand = looksComposite(line)
                        && (value.type() == QVariant::StringList || hasBareQuote(line));
    if (handWritten)
        *handWritten = byHand;
    if (byHand)
        return line;
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QVariant readRaw(const QString &key)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(SettingManager::group());
    if (!settings.contains(key))
        return QVariant();
    return storedText(settings, key);
}

// The value of a stored text: an object or array when it is JSON, else the text itself
// (with a warning when it only looks like JSON).
QJsonValue valueOf(const QString &key, const QString &text)
{
    const QJsonValue composite = parseComposite(text);
    if (!composite.isUndefined())
        return composite;
    if (looksComposite(text.trimmed()))
        warnNotJson(key, text);
    return text;
}
} // namespace

SettingManager *SettingManager::instance()
{
    static SettingManager manager;
    return &manager;
}

QString SettingManager::file()
{
    return settingsFile();
}

void SettingManager::setFile(const QString &path)
{
    settingsFile() = path;
}

bool SettingManager::contains(const QString &key)
{
    return readRaw(key).isValid();
}

QString SettingManager::getStr(const QString &key, const QString &def)
{
    const QVariant raw = readRaw(key);
    return raw.isValid() ? raw.toString() : def;
}

int SettingManager::getInt(const QString &key, int def)
{
    bool ok = false;
    const int v = readRaw(key).toString().trimmed().toInt(&ok);
    return ok ? v : def;
}

bool SettingManager::getBool(const QString &key, bool def)
{
    const QString t = readRaw(key).toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return def;
}

QJsonObject SettingManager::getObj(const QString &key, const QJsonObject &def)
{
    const QVariant raw = readRaw(key);
    const QJsonValue v = raw.isValid() ? valueOf(key, raw.toString()) : QJsonValue();
    return v.isObject() ? v.toObject() : def;
}

QJsonValue SettingManager::get(const QString &key, const QJsonValue &def)
{
    const QVariant raw = readRaw(key);
    return raw.isValid() ? valueOf(key, raw.toString()) : def;
}

void SettingManager::quoteJsonValues(QSettings &settings)
{
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        bool handWritten = false;
        const QString text = storedText(settings, key, &handWritten);
        if (!handWritten)
            continue;
        // Set as a text, QSettings escapes its quotes and quotes it where it holds commas,
        // so it reads back unchanged.
        const QJsonValue value = valueOf(key, text);
        settings.setValue(key, value.isString() ? text : compactJson(value));
    }
}

bool SettingManager::set(const QString &key, const QJsonValue &value)
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(group());
    // QSettings rewrites the whole file: values written by hand must survive it.
    quoteJsonValues(settings);
    if (value.isNull() || value.isUndefined()) {
        settings.remove(key);
    } else if (value.isObject() || value.isArray()) {
        settings.setValue(key, compactJson(value));
    } else if (value.isBool()) {
        settings.setValue(key, value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    } else {
        settings.setValue(key, value.toVariant());
    }
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace mestra
