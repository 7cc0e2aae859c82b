/*
 * Keeps one process-wide list of resource aliases and builds paths from it: findIn tries
 * ":/<alias>/<relative>" for each given name in order and returns the first that exists. Template
 * and render lookups fall back to the primary alias's path when no alias has the file, qrcPath
 * falls back to a file beside the program, and cache paths never consult the aliases.
 */
#include "qrcpaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mestra {

namespace {
QStringList &aliases()
{
    // A function-local static, so the list is built on its first use, whichever call comes first.
    static QStringList list;
    return list;
}

QString resourcePath(const QString &alias, const QString &relative)
{
    return QStringLiteral(":/") + alias + QLatin1Char('/') + relative;
}

QString findIn(const QStringList &names, const QString &relative)
{
    for (const QString &alias : names) {
        const QString path = resourcePath(alias, relative);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// Gives a path even when nothing exists: with aliases {"a", "b"} and the file only under b,
// ":/b/<relative>"; under neither, ":/a/<relative>".
QString foundOrPrimary(const QString &relative)
{
    const QString found = QrcAliases::find(relative);
    return found.isEmpty() ? resourcePath(QrcAliases::primary(), relative) : found;
}
} // namespace

void QrcAliases::add(const QString &name)
{
    // Empty names and repeats are ignored, so each alias is searched once and keeps the place of
    // its first add.
    if (!name.isEmpty() && !aliases().contains(name))
        aliases().append(name);
}

void QrcAliases::remove(const QString &name)
{
    aliases().removeAll(name);
}

QStringList QrcAliases::names()
{
    return aliases();
}

QString QrcAliases::find(const QString &relative)
{
    return findIn(aliases(), relative);
}

QString QrcAliases::primary()
{
    return aliases().isEmpty() ? QStringLiteral("plova") : aliases().first();
}

QString getTemplatePath(const QString &name)
{
    return foundOrPrimary(QStringLiteral("template/") + name + QStringLiteral(".json"));
}

QString getCachePath(const QString &name, const QString &module)
{
    QString folder = QStringLiteral("./cache/");
    if (!module.isEmpty())
        folder += module + QLatin1Char('/');
    return folder + name + QStringLiteral(".json");
}

QString getRenderPath(const QString &group, const QString &name)
{
    // Group "menu" with an empty name gives "render/menu.json"; with name "main",
    // "render/menu/main.json".
    const QString relative = name.isEmpty()
        ? QStringLiteral("render/") + group + QStringLiteral(".json")
        : QStringLiteral("render/") + group + QLatin1Char('/') + name + QStringLiteral(".json");
    return foundOrPrimary(relative);
}

QString qrcPath(const QString &folder, const QString &ext, const QString &name,
                const QString &sub, const QString &module)
{
    QString relative = folder + QLatin1Char('/') + name;
    if (!sub.isEmpty())
        relative += QLatin1Char('/') + sub;
    relative += ext;
    // A given module narrows the search to that one name, whether or not it was registered.
    const QString found = findIn(module.isEmpty() ? aliases() : QStringList{module}, relative);
    if (!found.isEmpty())
        return found;
    // For folder "pics", name "cal", ext ".png" found nowhere: "<program dir>/pics/cal.png".
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

} // namespace mestra
