#include "settingmanager.h"

#include "settingsfile.h"

#include <core/regularfile.h>

#include <QHash>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <sys/stat.h>
#include <time.h>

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
    // Opened without a wait, and only as a regular file: what stands there by now may be
    // something else than the file QSettings read.
    QFile file(path);
    if (!doral::openRegularFile(&file))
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

// The settings file as a stat sees it: another file, or the same one written, looks
// different.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    bool operator==(const FileStamp &other) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == other.exists && device == other.device && inode == other.inode
               && size == other.size && same(modified, other.modified)
               && same(changed, other.changed);
    }
};

FileStamp stampOf(const QByteArray &path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

// File times advance in steps of a clock tick (milliseconds): a file written again within
// the same tick, at the same size and in place, would show the same stamp. Values of a file
// changed that recently are not kept.
bool settledFor(const FileStamp &stamp)
{
    if (!stamp.exists)
        return true;
    timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const qint64 ageMs = qint64(now.tv_sec - stamp.changed.tv_sec) * 1000
                         + (now.tv_nsec - stamp.changed.tv_nsec) / 1000000;
    return ageMs >= 100;
}

// Values as read from the file, while the file stays as it was then: a setting read for
// every controller request costs a stat, not a parse of the file. Any write to the file,
// through set() or by anyone else, makes the next read go to the file again.
struct ReadCache {
    QMutex mutex;
    QString path;
    QByteArray encodedPath;
    FileStamp stamp;
    // An invalid value: the key is absent.
    QHash<QString, QVariant> values;
};

ReadCache &readCache()
{
    static ReadCache cache;
    return cache;
}

void forgetReads()
{
    ReadCache &cache = readCache();
    const QMutexLocker lock(&cache.mutex);
    cache.values.clear();
    cache.stamp = FileStamp();
}

QVariant readFromFile(const QString &key)
{
    // QSettings would wait at a FIFO, or read a device without end.
    if (!settingsFileReadable(settingsFile()))
        return QVariant();
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.beginGroup(SettingManager::group());
    if (!settings.contains(key))
        return QVariant();
    return storedText(settings, key);
}

QVariant readRaw(const QString &key)
{
    const auto run = runSettings().constFind(key);
    if (run != runSettings().constEnd())
        return run.value();
    ReadCache &cache = readCache();
    const QString path = settingsFile();
    FileStamp stamp;
    {
        const QMutexLocker lock(&cache.mutex);
        if (cache.path != path) {
            cache.path = path;
            cache.encodedPath = QFile::encodeName(path);
            cache.values.clear();
        }
        stamp = stampOf(cache.encodedPath);
        if (stamp == cache.stamp) {
            const auto kept = cache.values.constFind(key);
            if (kept != cache.values.constEnd())
                return kept.value();
        } else {
            cache.values.clear();
            cache.stamp = stamp;
        }
    }
    const QVariant value = readFromFile(key);
    if (settledFor(stamp)) {
        const QMutexLocker lock(&cache.mutex);
        if (cache.path == path && cache.stamp == stamp)
            cache.values.insert(key, value);
    }
    return value;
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

// The form a value takes in the file.
QVariant rawValue(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (value.isObject() || value.isArray())
        return compactJson(value);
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

bool SettingManager::set(const QString &key, const QJsonValue &value, QString *why)
{
    if (runSettings().contains(key)) {
        runSettings().insert(key, rawValue(value));
        return true;
    }
    return setIn(settingsFile(), key, value, why);
}

bool SettingManager::setIn(const QString &path, const QString &key, const QJsonValue &value,
                           QString *why)
{
    const QVariant raw = rawValue(value);
    QString reason;
    const bool saved = saveSettingsFile(
        path,
        [&key, &raw](QSettings &settings) {
            settings.beginGroup(group());
            // QSettings renders the whole file: values written by hand must survive it.
            quoteJsonValues(settings);
            if (raw.isValid())
                settings.setValue(key, raw);
            else
                settings.remove(key);
            settings.endGroup();
        },
        &reason);
    forgetReads();
    if (saved)
        return true;
    logSettingsError(QStringLiteral("cannot save settings file %1 (setting \"%2\"): %3; the "
                                    "file stays as it was")
                         .arg(path, key, reason));
    if (why)
        *why = reason;
    return false;
}

} // namespace mestra
