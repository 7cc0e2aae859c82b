#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace host {

// Reads the product description key by key. An absent key (or a null value) gives the
// default. A value of the wrong type counts as absent too, and is reported once per run
// with one error line that names the description file and the key.
class ProductSection
{
public:
    // The top level of the loaded description.
    ProductSection();
    // The object under key in parent; empty when the key is absent or not an object.
    ProductSection(const ProductSection &parent, const QString &key);

    // Loads the description from its file (doral::productFile()). A file that exists but
    // holds no JSON object is reported; the station then starts with the defaults.
    static bool load();

    bool contains(const QString &key) const;
    QStringList keys() const;

    bool toBool(const QString &key, bool defaultValue) const;
    // Whole numbers only: 12.5 is of the wrong type.
    int toInt(const QString &key, int defaultValue) const;
    QString toString(const QString &key, const QString &defaultValue = QString()) const;
    QJsonArray toArray(const QString &key) const;
    QJsonObject toObject(const QString &key) const;

    // The dotted name of key in this section, as reports show it ("splash.enable").
    QString keyPath(const QString &key) const;

private:
    QJsonValue value(const QString &key) const;
    // The value of key when it has the expected type; Undefined otherwise (reported).
    QJsonValue typed(const QString &key, QJsonValue::Type type, const char *typeName) const;

    bool m_topLevel = true;
    QJsonObject m_object;
    QString m_path;
};

} // namespace host
