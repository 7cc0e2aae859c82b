#include "settingmanager.h"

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

QVariant readRaw(const QString &key)
{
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
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(group());
    if (value.isNull() || value.isUndefined()) {
        settings.remove(key);
    } else if (value.isObject()) {
        const QJsonDocument doc(value.toObject());
        settings.setValue(key, QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
    } else if (value.isArray()) {
        const QJsonDocument doc(value.toArray());
        settings.setValue(key, QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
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
