/*
 * Keeps the station's theme state in the "mttheme" node tree and derives Qt fonts, colours, icons
 * and style sheet text from the current theme. loadThemes imports a theme list, lays the cached
 * user choices over it, and only then connects the choice nodes to onChoiceChanged, which stores
 * the choices, re-renders every root module and emits themeChanged. The static getters read the
 * current theme through themeNode and scale by the sanitised zooms; genStyleSheet scales pixel
 * values first and then substitutes the $kind$key variables through variableValue. Resource icons
 * and drawn placeholders are cached in function-local statics.
 */
#include "thememanager.h"

#include "qrcpaths.h"

#include <core/doral.h>
#include <senk/bmodule.h>

#include <QApplication>
#include <QLayout>
#include <QWidget>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

namespace mestra {

namespace {
// Child names under the "mttheme" root node; the same names are the keys of the cached choices
// file.
const QString kRoot = QStringLiteral("mttheme");
const QString kCurrent = QStringLiteral("current");
const QString kSizeZoom = QStringLiteral("size_zoom");
const QString kFontZoom = QStringLiteral("font_zoom");
const QString kThemes = QStringLiteral("themes");

const QRegularExpression &variablePattern()
{
    // Group 1 is the kind, group 2 the key: "$image$tools/save" gives "image" and "tools/save".
    // Built once on first use.
    static const QRegularExpression re(
        QStringLiteral("\\$(font|color|image|border)\\$([A-Za-z0-9_/\\-]+)"));
    return re;
}

const QRegularExpression &pixelPattern()
{
    // Captures the number before "px", signed and possibly fractional: "-2.5px" gives "-2.5".
    static const QRegularExpression re(QStringLiteral("(-?\\d+(?:\\.\\d+)?)px"));
    return re;
}

double sane(double zoom)
{
    // A non-finite or out-of-range zoom (below 0.1 or above 10) reads as 1.0, so a stored 0 never
    // shrinks everything to nothing.
    return (std::isfinite(zoom) && zoom >= 0.1 && zoom <= 10.0) ? zoom : 1.0;
}

QString scalePixels(const QString &text, double zoom)
{
    // Zoom 1 returns the text as is; otherwise each match is scaled and rounded: at 1.5 "10px 3px"
    // gives "15px 5px".
    if (qFuzzyCompare(zoom, 1.0))
        return text;
    QString out;
    int last = 0;
    auto it = pixelPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.midRef(last, match.capturedStart() - last);
        out += QString::number(qRound(match.captured(1).toDouble() * zoom)) + QStringLiteral("px");
        last = match.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

// CSS font weights to Qt's scale.
int qtWeight(const QVariant &weight)
{
    const QString w = weight.toString().trimmed().toLower();
    if (w == QLatin1String("bold"))
        return QFont::Bold;
    if (w.isEmpty() || w == QLatin1String("normal"))
        return QFont::Normal;
    static const QList<QPair<int, int>> table = {
        {100, QFont::Thin},   {200, QFont::ExtraLight}, {300, QFont::Light},
        {400, QFont::Normal}, {500, QFont::Medium},     {600, QFont::DemiBold},
        {700, QFont::Bold},   {800, QFont::ExtraBold},  {900, QFont::Black}};
    // Numbers round up to the next CSS step: 450 gives Medium, above 900 gives Black; text that is
    // no number reads as 0 and gives Thin.
    const int css = w.toInt();
    for (const auto &row : table) {
        if (css <= row.first)
            return row.second;
    }
    return QFont::Black;
}

QColor parseColor(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression rgba(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*"
                       "(?:,\\s*([\\d.]+)\\s*)?\\)$"));
    const auto m = rgba.match(t);
    if (m.hasMatch()) {
        QColor c(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!m.captured(4).isEmpty()) {
            const double a = m.captured(4).toDouble();
            // An alpha up to 1 is a fraction ("0.5" gives 128); a larger one is taken as 0 to 255.
            c.setAlpha(a <= 1.0 ? qRound(a * 255) : qRound(a));
        }
        return c;
    }
    // Anything else goes to QColor's own parser ("#rrggbb", "#aarrggbb", colour names); text it
    // cannot read gives an invalid colour.
    return QColor(t);
}

QString iconFile(const QString &group, const QString &name)
{
    // PNG wins over SVG when both exist; empty when neither is found.
    for (const QString &ext : {QStringLiteral(".png"), QStringLiteral(".svg")}) {
        const QString found = QrcAliases::find(QStringLiteral("images/") + group
                                               + QLatin1Char('/') + name + ext);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// Drawn for icons that no library ships, so that a control never stays blank. Kept as
// images: a pixmap must not outlive the application object.
QPixmap placeholder(const QString &name)
{
    static QHash<QString, QImage> cache;
    // One image per name, drawn on first request and kept for the process; an empty name draws a
    // "?".
    const QString key = name.isEmpty() ? QStringLiteral("?") : name;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
        p.setBrush(QColor(0xe6, 0xe6, 0xe6));
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
        QFont font;
        font.setPixelSize(34);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, key.left(1).toUpper());
        p.end();
        it = cache.insert(key, image);
    }
    return QPixmap::fromImage(*it);
}

QString fontCss(const doral::ModuleObject *font)
{
    const QString family = font->cmobj(QStringLiteral("family"))->getString();
    // Fonts scale by the font zoom, not by the size zoom of scalePixels: 12 at font zoom 1.25
    // gives 15px.
    const int px = qRound(font->cmobj(QStringLiteral("size"))->getDouble(12)
                          * ThemeManager::fontZoom());
    QString weight = font->cmobj(QStringLiteral("weight"))->getString(QStringLiteral("normal"));
    if (weight.isEmpty())
        weight = QStringLiteral("normal");
    QString css;
    if (font->cmobj(QStringLiteral("italic"))->getBool())
        css += QStringLiteral("italic ");
    // CSS font shorthand such as italic 600 15px "Sans"; the weight stays as written because CSS,
    // not Qt's weight scale, reads it.
    css += weight + QLatin1Char(' ') + QString::number(px) + QStringLiteral("px");
    if (!family.isEmpty())
        css += QStringLiteral(" \"") + family + QLatin1Char('"');
    return css;
}
} // namespace

ThemeManager *ThemeManager::instance()
{
    // Created on first call and never deleted.
    static ThemeManager *manager = new ThemeManager;
    return manager;
}

bool ThemeManager::loadThemes(const QString &path)
{
    const QJsonValue list = doral::ModuleManager::readFromJson(path);
    if (!list.isObject() || !list.toObject().value(kThemes).isObject())
        return false;
    ThemeManager *self = instance();
    if (!doral::exists(doral::m(kRoot)))
        doral::ModuleManager::rootMobj()->set(self, kRoot, QVariant(), false);
    // Quiet while the list and the remembered choices go in: applied once below.
    self->m_loading = true;
    doral::m(kRoot)->importFromJson(self, list);

    // The user's last choices, where they still make sense.
    const QString cache = getCachePath(kRoot, QStringLiteral("mestra"));
    const QJsonObject cached = doral::ModuleManager::readFromJson(cache).toObject();
    doral::ModuleObject *node = doral::m(kRoot);
    const QString current = cached.value(kCurrent).toString();
    // A cached theme that the new list no longer has is ignored.
    if (getThemeNames().contains(current))
        node->set(self, kCurrent, current);
    for (const QString &zoom : {kSizeZoom, kFontZoom}) {
        // A cached zoom wins over the list's; the list's stays when nothing is cached, and 1.0
        // goes in when neither has one.
        if (cached.value(zoom).isDouble())
            node->set(self, zoom, cached.value(zoom).toDouble());
        else if (!node->hasCmobj(zoom))
            node->set(self, zoom, 1.0);
    }
    if (!getThemeNames().contains(node->cmobj(kCurrent)->getString()))
        node->set(self, kCurrent, getThemeNames().value(0));
    self->m_loading = false;
    self->m_loaded = true;
    // Connected only now, and with UniqueConnection, so repeated loads never add a second
    // connection.
    self->watchNodes();
    for (senk::BModule *module : senk::BModule::rootModules())
        module->renderAgain();
    emit self->themeChanged();
    return true;
}

bool ThemeManager::hasThemes()
{
    return instance()->m_loaded;
}

void ThemeManager::watchNodes()
{
    for (const QString &key : {kCurrent, kSizeZoom, kFontZoom}) {
        connect(doral::m(kRoot)->cmobj(key), &doral::ModuleObject::changed, this,
                &ThemeManager::onChoiceChanged, Qt::UniqueConnection);
    }
}

void ThemeManager::onChoiceChanged()
{
    // Changes made by loadThemes itself are applied once at its end.
    if (m_loading)
        return;
    storeChoices();
    // A sheet that changes on a widget not polished yet (a window or page not shown so far)
    // is not parsed again: the widgets below, polished already, keep the old rules (fonts of
    // the old zoom, colours of the old theme), and so do they when the page shows. Polished
    // first, every widget takes the new sheets as the modules set them.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->ensurePolished();
    for (senk::BModule *module : senk::BModule::rootModules())
        module->renderAgain();
    emit themeChanged();
    // A widget never shown yet (a page not opened so far) tells its layout nothing when its
    // font changes: the layout keeps the sizes of the old zoom and squeezes the texts when
    // the page shows. Every size may have changed, so every layout measures again.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QLayout *layout : window->findChildren<QLayout *>())
            layout->invalidate();
    }
}

void ThemeManager::storeChoices() const
{
    const QString file = getCachePath(kRoot, QStringLiteral("mestra"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Stores the sanitised values that sizeZoom and fontZoom return, not the raw node contents.
    const QJsonObject choices{{kCurrent, curThemeName()},
                              {kSizeZoom, sizeZoom()},
                              {kFontZoom, fontZoom()}};
    if (!doral::ModuleManager::writeToJson(file, choices))
        qWarning("mestra: could not store the theme choices in %s", qPrintable(file));
}

QStringList ThemeManager::getThemeNames()
{
    return doral::m(kRoot)->cmobj(kThemes)->cmobjNames();
}

QString ThemeManager::getThemeLabel(const QString &name)
{
    // A theme without a label shows its name.
    return themeNode(name)->cmobj(QStringLiteral("label"))->getString(name);
}

QString ThemeManager::curThemeName()
{
    return doral::m(kRoot)->cmobj(kCurrent)->getString();
}

bool ThemeManager::setCurrentTheme(const QString &name)
{
    if (!getThemeNames().contains(name))
        return false;
    doral::m(kRoot)->set(instance(), kCurrent, name);
    return true;
}

double ThemeManager::sizeZoom()
{
    return sane(doral::m(kRoot)->cmobj(kSizeZoom)->getDouble(1.0));
}

double ThemeManager::fontZoom()
{
    return sane(doral::m(kRoot)->cmobj(kFontZoom)->getDouble(1.0));
}

doral::ModuleObject *ThemeManager::themeNode(const QString &name)
{
    // An empty name means the current theme.
    return doral::m(kRoot)->cmobj(kThemes)->cmobj(name.isEmpty() ? curThemeName() : name);
}

int ThemeManager::getSize(double n)
{
    // Design units times the size zoom, rounded: 24 at 1.25 gives 30.
    return qRound(n * sizeZoom());
}

QFont ThemeManager::getFont(const QString &name)
{
    doral::ModuleObject *fonts = themeNode()->cmobj(QStringLiteral("font"));
    doral::ModuleObject *entry = fonts->cmobj(name);
    // A font key the theme lacks falls back to its "default" font; without that too, Qt's default
    // font comes back unchanged.
    if (!doral::exists(entry))
        entry = fonts->cmobj(QStringLiteral("default"));
    QFont font;
    if (!doral::exists(entry))
        return font;
    const QString family = entry->cmobj(QStringLiteral("family"))->getString();
    if (!family.isEmpty())
        font.setFamily(family);
    // Never below one pixel: a size of 0.4 would otherwise round to 0.
    font.setPixelSize(qMax(1, qRound(entry->cmobj(QStringLiteral("size"))->getDouble(12)
                                      * fontZoom())));
    font.setWeight(qtWeight(entry->cmobj(QStringLiteral("weight"))->get()));
    font.setItalic(entry->cmobj(QStringLiteral("italic"))->getBool());
    return font;
}

QColor ThemeManager::getColor(const QString &name)
{
    return parseColor(themeNode()->cmobj(QStringLiteral("color"))->cmobj(name)->getString());
}

QString ThemeManager::iconPath(const QString &group, const QString &name)
{
    // A theme names its own picture where the shared one would not read on its colours.
    const QString own = themeNode()
                            ->cmobj(QStringLiteral("image"))
                            ->cmobj(group + QLatin1Char('/') + name)
                            ->getString();
    // The theme's own file counts only when it exists; otherwise the shared resource icon is
    // searched.
    if (!own.isEmpty() && QFileInfo::exists(own))
        return own;
    return iconFile(group, name);
}

QIcon ThemeManager::getIcon(const QString &group, const QString &name)
{
    const QString file = iconPath(group, name);
    if (file.isEmpty())
        return QIcon(placeholder(name));
    // An icon reads and decodes its file when it is made, and the pages ask for the same few
    // dozen pictures hundreds of times while they are built. A picture built into the program
    // never changes, so each is read once and shared (a copy that gets changed detaches);
    // files on disk are read each time, as a theme may replace them.
    if (!file.startsWith(QLatin1Char(':')) || QThread::currentThread() != qApp->thread())
        return QIcon(file);
    static QHash<QString, QIcon> shared;
    auto it = shared.constFind(file);
    if (it == shared.constEnd()) {
        const QIcon icon(file);
        // A null icon is not cached, so a later call tries the file again.
        if (icon.isNull())
            return icon;
        it = shared.insert(file, icon);
    }
    return *it;
}

QPixmap ThemeManager::getIconPixmap(const QString &group, const QString &name)
{
    const QString file = iconPath(group, name);
    QPixmap pixmap = file.isEmpty() ? QPixmap() : QPixmap(file);
    // A file that fails to load also gives the placeholder.
    return pixmap.isNull() ? placeholder(name) : pixmap;
}

QSize ThemeManager::getIconSize(const QString &name)
{
    doral::ModuleObject *entry = themeNode()->cmobj(QStringLiteral("icon_size"))->cmobj(name);
    if (!doral::exists(entry))
        return QSize();
    const qint64 v = qint64(entry->getDouble(0));
    // 48 * 100000 + 32 = 4800032 gives width 48 and height 32.
    return QSize(int(v / 100000), int(v % 100000));
}

QString ThemeManager::variableValue(const QString &kind, const QString &key)
{
    doral::ModuleObject *entry = themeNode()->cmobj(kind)->cmobj(key);
    if (kind == QLatin1String("font"))
        return doral::exists(entry) ? fontCss(entry) : QString();
    if (kind == QLatin1String("border"))
        return scalePixels(entry->getString(), sizeZoom());
    if (kind == QLatin1String("image")) {
        QString path = entry->getString();
        if (path.isEmpty()) {
            const int slash = key.indexOf(QLatin1Char('/'));
            // With no path in the theme, the key "group/name" is split at its first slash and
            // looked up like an icon.
            path = iconFile(key.left(slash), key.mid(slash + 1));
        }
        if (path.isEmpty() || path.startsWith(QLatin1String("url(")))
            return path;
        // Wrapped in url() for the sheet unless the theme already wrote it so.
        return QStringLiteral("url(") + path + QLatin1Char(')');
    }
    return entry->getString();
}

QString ThemeManager::buildStyleFromStr(const QString &text)
{
    QString out;
    int last = 0;
    auto it = variablePattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.midRef(last, match.capturedStart() - last);
        const QString value = variableValue(match.captured(1), match.captured(2));
        // A variable with no value is replaced by nothing and only logged.
        if (value.isEmpty())
            qWarning("mestra: theme %s has no %s", qPrintable(curThemeName()),
                     qPrintable(match.captured(0)));
        out += value;
        last = match.capturedEnd();
    }
    out += text.midRef(last);
    return out;
}

QString ThemeManager::genStyleSheet(const QString &path)
{
    const QJsonValue doc = doral::ModuleManager::readFromJson(path);
    // A single rule object is taken as a list of one.
    const QJsonArray rules = doc.isArray() ? doc.toArray() : QJsonArray{doc};
    QString sheet;
    for (const QJsonValue &ruleValue : rules) {
        const QJsonObject rule = ruleValue.toObject();
        const QString selector = rule.value(QStringLiteral("name")).toString();
        if (selector.isEmpty())
            continue;
        QStringList declarations;
        for (auto it = rule.begin(); it != rule.end(); ++it) {
            if (it.key() == QLatin1String("name"))
                continue;
            // Numbers are written back as text; each value is scaled for px first and its
            // variables filled in after, so values inserted from the theme are not scaled again.
            const QString raw = it.value().isDouble() ? QString::number(it.value().toDouble())
                                                      : it.value().toString();
            declarations.append(it.key() + QLatin1Char(':')
                                + buildStyleFromStr(scalePixels(raw, sizeZoom())));
        }
        // QJsonObject keeps keys sorted, so declarations come out alphabetically:
        // {"name":"QLabel","padding":"4px","color":"$color$text"} at zoom 1.5 gives
        // QLabel{color:<the colour>;padding:6px;}.
        sheet += selector + QLatin1Char('{') + declarations.join(QLatin1Char(';'))
                 + QStringLiteral(";}\n");
    }
    return sheet;
}

QStringList ThemeManager::variablesIn(const QString &text)
{
    QStringList found;
    auto it = variablePattern().globalMatch(text);
    while (it.hasNext()) {
        const QString v = it.next().captured(0);
        // Each variable once, in order of first appearance.
        if (!found.contains(v))
            found.append(v);
    }
    return found;
}

bool ThemeManager::defines(const QString &theme, const QString &variable)
{
    // The match is not anchored, so a longer text is judged by its first variable; an empty theme
    // name checks the current theme.
    const auto match = variablePattern().match(variable);
    if (!match.hasMatch())
        return false;
    return doral::exists(themeNode(theme)->cmobj(match.captured(1))->cmobj(match.captured(2)));
}

} // namespace mestra
