/*
 * Holds the product description, one JSON object shared by all threads under one mutex.
 * loadProduct reads it again on demand, and productValue reads it on first use. The file comes
 * from --product=, else DORAL_PRODUCT, else ./product.json.
 */
#include <core/doral.h>
#include <core/qlog.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace doral {

namespace {

struct Product
{
    QMutex mutex;
    bool loaded = false;
    QJsonObject description;
};

Product &product()
{
    static Product p;
    return p;
}

// Reads file into the description; the caller holds the mutex.
bool load(Product &p, const QString &file)
{
    // Marked loaded before reading, so a missing or broken file is not tried again by each
    // productValue. The description stays empty then.
    p.loaded = true;
    p.description = QJsonObject();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        QLog(logColour(QLatin1Char('W')), logPrefix(QLatin1Char('W')))
            << "no product description:" << file;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    if (!document.isObject()) {
        QLog(logColour(QLatin1Char('E')), logPrefix(QLatin1Char('E')))
            << "product description" << file << "unreadable:" << error.errorString();
        return false;
    }
    p.description = document.object();
    return true;
}

} // namespace

QString productFile()
{
    const QString option = QStringLiteral("--product=");
    // Without an application object no arguments can be read, so only the environment counts.
    if (QCoreApplication::instance()) {
        const QStringList arguments = QCoreApplication::arguments();
        for (const QString &argument : arguments) {
            // A bare --product= is passed over, and the first option with a value wins.
            if (argument.startsWith(option) && argument.size() > option.size())
                return argument.mid(option.size());
        }
    }
    const QString fromEnvironment = qEnvironmentVariable("DORAL_PRODUCT");
    return fromEnvironment.isEmpty() ? QStringLiteral("./product.json") : fromEnvironment;
}

bool loadProduct(const QString &file)
{
    Product &p = product();
    QMutexLocker lock(&p.mutex);
    return load(p, file.isEmpty() ? productFile() : file);
}

QJsonValue productValue(const QString &key)
{
    Product &p = product();
    QMutexLocker lock(&p.mutex);
    // Only the first call reads the file; later ones use the kept object.
    if (!p.loaded)
        load(p, productFile());
    const QJsonValue value = p.description.value(key);
    // A key missing from the description gives null, never undefined.
    return value.isUndefined() ? QJsonValue() : value;
}

} // namespace doral
