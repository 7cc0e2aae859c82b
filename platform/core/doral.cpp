/*
 * Implements the core free functions: the module manager and node lookup, dotted path building,
 * list element names and a salted MD5 digest.
 */
#include <core/doral.h>

#include <QCryptographicHash>

namespace doral {

namespace {

// For example, "a", "" and "b" give "a.b"; when every part is empty the result is an empty name.
QString joined(std::initializer_list<const QString *> parts)
{
    QString name;
    for (const QString *part : parts) {
        if (part->isEmpty())
            continue;
        if (!name.isEmpty())
            name += QLatin1Char('.');
        name += *part;
    }
    return name;
}

} // namespace

ModuleManager *m()
{
    return ModuleManager::instance();
}

ModuleObject *m(const QString &path, ModuleObject *base)
{
    return (base ? base : ModuleManager::rootMobj())->rmobj(path);
}

QString mName(const QString &a, const QString &b)
{
    return joined({&a, &b});
}

QString mName(const QString &a, const QString &b, const QString &c)
{
    return joined({&a, &b, &c});
}

QString mName(const QString &a, const QString &b, const QString &c, const QString &d)
{
    return joined({&a, &b, &c, &d});
}

QString mIndex(int n, const QString &base)
{
    // For example, n 3 with base "list" gives "list.#3", and with no base it gives just "#3".
    const QString element = QLatin1Char('#') + QString::number(n);
    return base.isEmpty() ? element : base + QLatin1Char('.') + element;
}

bool exists(const ModuleObject *node)
{
    return node && !node->isEmptyMobj();
}

QString md5(const QByteArray &data, const QByteArray &salt)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The salt is hashed before the data, so md5(d, s) equals the unsalted digest of s followed by
    // d.
    hash.addData(salt);
    hash.addData(data);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace doral
