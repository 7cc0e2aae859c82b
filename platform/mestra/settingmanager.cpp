#include "settingmanager.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace mestra {

namespace {
QString &settingsFile()
{
    static QString path = QStringLiteral("config.ini");
    return path;
}

// Settings that hold for this run only: the JSON object in the environment variable
// DORAL_RUN_SETTINGS (scripts/run --sim points the station at its simulator so). Their keys
// are read and written in memory and never reach the file; an invalid value means absent.
QHash<QString, QVariant> &runSettings();

QVariant readRaw(const QString &key)
{
    const auto run = runSettings().constFind(key);
    if (run != runSettings().constEnd())
        return run.value();
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(SettingManager::group());
    const QVariant raw = settings.value(key);
    // An unquoted text with commas, written by hand, reads back as a list.
    if (raw.type() == QVariant::StringList)
        return raw.toStringList().join(QStringLiteral(", "));
    return raw;
}

// Objects and arrays are kept as compact JSON text; parse them back when the text is one.
QJsonValue parseComposite(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('{')) && !t.startsWith(QLatin1Char('[')))
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    return doc.array();
}
// The form a value takes in the file.
QVariant rawValue(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toVariant();
}

QHash<QString, QVariant> &runSettings()
{
    static QHash<QString, QVariant> values = [] {
        QHash<QString, QVariant> parsed;
        const QJsonObject given
            = QJsonDocument::fromJson(qgetenv("DORAL_RUN_SETTINGS")).object();
        for (auto it = given.begin(); it != given.end(); ++it)
            parsed.insert(it.key(), rawValue(it.value()));
        return parsed;
    }();
    return values;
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
    const QJsonValue v = parseComposite(readRaw(key).toString());
    return v.isObject() ? v.toObject() : def;
}

QJsonValue SettingManager::get(const QString &key, const QJsonValue &def)
{
    const QVariant raw = readRaw(key);
    if (!raw.isValid())
        return def;
    const QString text = raw.toString();
    const QJsonValue composite = parseComposite(text);
    return composite.isUndefined() ? QJsonValue(text) : composite;
}

bool SettingManager::set(const QString &key, const QJsonValue &value)
{
    const QVariant raw = rawValue(value);
    if (runSettings().contains(key)) {
        runSettings().insert(key, raw);
        return true;
    }
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(group());
    if (raw.isValid())
        settings.setValue(key, raw);
    else
        settings.remove(key);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace mestra
