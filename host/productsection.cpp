/*
 * Reads typed values from the product description: the top level through the core's loaded
 * description, or a nested object copied out by the parent-and-key constructor, which also records
 * the dotted key path for messages. Each typed reader turns null or absence into the caller's
 * default (an empty array or object for toArray and toObject), and a value of another type into
 * that default plus one error report per file and key.
 */
#include "productsection.h"

#include "hostlog.h"

#include <core/doral.h>

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <limits>

namespace host {

namespace {

// One report per description file and key, however often the key is read.
void reportWrongType(const QString &key, const char *typeName)
{
    // Kept for the process's life; the id joins the absolute file path and the key path with a
    // newline, so one key in two description files is reported twice.
    static QSet<QString> reported;
    const QString file = doral::productFile();
    const QString id = QFileInfo(file).absoluteFilePath() + QLatin1Char('\n') + key;
    if (!reported.contains(id)) {
        reported.insert(id);
        reportError(QStringLiteral("product description \"%1\": key \"%2\" is not %3; "
                                   "the default applies")
                        .arg(file, key, QLatin1String(typeName)));
    }
}

bool isWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // Example: 3.0 passes, while 3.5 and 3e10 fail, so the int conversion in toInt never truncates
    // or overflows.
    return std::floor(number) == number && number >= std::numeric_limits<int>::min()
        && number <= std::numeric_limits<int>::max();
}

} // namespace

ProductSection::ProductSection() = default;

// A missing or non-object child gives an empty section (the latter reported once), so every read
// through it falls back to its default.
ProductSection::ProductSection(const ProductSection &parent, const QString &key)
    : m_topLevel(false)
    , m_object(parent.toObject(key))
    , m_path(parent.keyPath(key))
{
}

bool ProductSection::load()
{
    const QString file = doral::productFile();
    if (doral::loadProduct(file))
        return true;
    // The core layer has said why on the console; the log file keeps it too.
    if (QFileInfo::exists(file)) {
        logError(QStringLiteral("product description \"%1\" is not a JSON object; "
                                   "the station starts with the defaults")
                        .arg(file));
    }
    return false;
}

QJsonValue ProductSection::value(const QString &key) const
{
    const QJsonValue value = m_topLevel ? doral::productValue(key) : m_object.value(key);
    // A JSON null counts as absent, so "key": null takes the default without a wrong-type report.
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

QJsonValue ProductSection::typed(const QString &key, QJsonValue::Type type,
                                 const char *typeName) const
{
    const QJsonValue found = value(key);
    if (found.isUndefined() || found.type() == type)
        return found;
    reportWrongType(keyPath(key), typeName);
    return QJsonValue(QJsonValue::Undefined);
}

bool ProductSection::contains(const QString &key) const
{
    return !value(key).isUndefined();
}

QStringList ProductSection::keys() const
{
    return m_object.keys();
}

QString ProductSection::keyPath(const QString &key) const
{
    // Example: section "ui" and key "topmenu" give "ui.topmenu"; the top level has an empty path,
    // giving the key alone.
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

bool ProductSection::toBool(const QString &key, bool defaultValue) const
{
    return typed(key, QJsonValue::Bool, "a truth value").toBool(defaultValue);
}

int ProductSection::toInt(const QString &key, int defaultValue) const
{
    const QJsonValue found = value(key);
    if (found.isUndefined())
        return defaultValue;
    if (!isWholeNumber(found)) {
        reportWrongType(keyPath(key), "a whole number");
        return defaultValue;
    }
    return int(found.toDouble());
}

QString ProductSection::toString(const QString &key, const QString &defaultValue) const
{
    return typed(key, QJsonValue::String, "a text").toString(defaultValue);
}

QJsonArray ProductSection::toArray(const QString &key) const
{
    return typed(key, QJsonValue::Array, "an array").toArray();
}

QJsonObject ProductSection::toObject(const QString &key) const
{
    return typed(key, QJsonValue::Object, "an object").toObject();
}

} // namespace host
