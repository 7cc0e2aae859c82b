#pragma once

#include "mestra_global.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace mestra {

// The station settings: keys of group "common" in an INI file ("config.ini" in the working
// folder unless setFile says otherwise), the same file and group from which the host reads
// "language". Texts, numbers and truth values are stored as they are; objects and arrays
// as compact JSON text. Writes go through QSettings, which replaces the file atomically.
// The keys of the JSON object in the environment variable DORAL_RUN_SETTINGS hold for the
// process's run only: they are read and written in memory and never reach the file.
class MESTRA_CORE_EXPORT SettingManager
{
public:
    // Every operation is static; the instance only serves callers that reach the managers
    // through ManagerHelper.
    static SettingManager *instance();

    static QString getStr(const QString &key, const QString &def = QString());
    static int getInt(const QString &key, int def = 0);
    static bool getBool(const QString &key, bool def = false);
    static QJsonObject getObj(const QString &key, const QJsonObject &def = QJsonObject());
    // The stored value as JSON: objects and arrays parsed, anything else as text; def when
    // the key is absent.
    static QJsonValue get(const QString &key, const QJsonValue &def = QJsonValue());
    static bool contains(const QString &key);
    // Null or undefined removes the key. False when the file could not be written.
    static bool set(const QString &key, const QJsonValue &value);

    static QString file();
    static void setFile(const QString &path);
    static QString group() { return QStringLiteral("common"); }

private:
    SettingManager() = default;
};

} // namespace mestra
