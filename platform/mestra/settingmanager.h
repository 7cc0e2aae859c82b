#pragma once

#include "mestra_global.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QSettings;

namespace mestra {

// The station settings: keys of group "common" in an INI file ("config.ini" in the working
// folder unless setFile says otherwise), the same file and group from which the host reads
// "language". Texts, numbers and truth values are stored as they are; objects and arrays
// as compact JSON text in double quotes. A value written by hand as JSON without quotes
// (server={"ip":"127.0.0.1","port":5150}) reads as the object too, and the next write
// quotes it. A write saves the file whole or leaves it byte for byte as it was: QSettings
// renders it in a scratch folder of the process's own, the rendering is read back, and its
// bytes replace the file through doral::saveWhole (see settingsfile.h); every QSettings on
// the file in the process then sees the new value. The save runs under the lock QSettings
// takes for its own ("config.ini.lock"), so a second writer of the file keeps its keys. A
// FIFO, device or folder at the file's name is never opened: reads give their defaults
// (said once in the station log) and writes refuse it.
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
    // Null or undefined removes the key. False when the file could not be saved whole: it
    // stays as it was, and the reason (the system's, such as "No space left on device", where
    // it names one) is in why and in a line of the station's log naming the file.
    static bool set(const QString &key, const QJsonValue &value, QString *why = nullptr);
    // set in the settings file at path, whatever file() is and whatever the run settings
    // hold: the host's language at start.
    static bool setIn(const QString &path, const QString &key, const QJsonValue &value,
                      QString *why = nullptr);
    // Before anything else writes the file through settings (in its current group): JSON
    // written there by hand without quotes is set again in the quoted form, so that
    // QSettings, which takes its quotes and splits it at commas, writes it back unchanged.
    // A text that only looks like JSON keeps its text (and is reported).
    static void quoteJsonValues(QSettings &settings);

    static QString file();
    static void setFile(const QString &path);
    static QString group() { return QStringLiteral("common"); }

private:
    SettingManager() = default;
};

} // namespace mestra
