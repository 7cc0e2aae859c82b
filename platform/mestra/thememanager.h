#pragma once

#include "mestra_global.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>

namespace doral {
class ModuleObject;
}

namespace mestra {

// The station's themes: sizes, fonts, colours, borders, images and icons, and style
// sheets built from style descriptions.
//
// A theme list file is imported into the node "mttheme":
//   {"current": name, "size_zoom": 1.0, "font_zoom": 1.0,
//    "themes": {name: {"label": text,
//                      "font":   {key: {"family", "size" (px), "weight" (400, 600, "bold"),
//                                       "italic"}},
//                      "color":  {key: "#rrggbb" | "#aarrggbb" | "rgba(r,g,b,a)"},
//                      "border": {key: "1px solid #cccccc"},
//                      "image":  {"group/name": resource path},
//                      "icon_size": {key: width * 100000 + height}}}}
// The user's choices ("current" and the two zooms) are kept in
// getCachePath("mttheme", "mestra") and restored over the list. A change of
// "mttheme.current", "mttheme.size_zoom" or "mttheme.font_zoom" (by anyone) is stored
// and re-runs render over the whole module tree.
//
// Style descriptions are JSON arrays of rules {"name": selector, property: value, ...};
// values may hold "$font$key", "$color$key", "$image$key" and "$border$key", and every
// "Npx" in them is scaled by the size zoom. Icons are the current theme's "image" entry
// "<group>/<name>" when that file exists (a light theme's dark pictures), else
// ":/<alias>/images/<group>/<name>.png" (or .svg); a missing icon gives a drawn placeholder
// with the name's initial, never a blank. Widgets that show theme icons take them again on
// a theme change (see setThemeIcon in widgethelpers.h).
class MESTRA_EXPORT ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager *instance();

    // Imports a theme list and restores the cached choices; false when the file is no
    // JSON object (nothing changes then).
    static bool loadThemes(const QString &path);
    static bool hasThemes();

    static QStringList getThemeNames();
    static QString getThemeLabel(const QString &name);
    static QString curThemeName();
    // False for a theme that is not in the list.
    static bool setCurrentTheme(const QString &name);
    static double sizeZoom();
    static double fontZoom();

    // n design units scaled by the size zoom.
    static int getSize(double n);
    static QFont getFont(const QString &name);
    static QColor getColor(const QString &name);
    // The file an icon comes from; empty when it is drawn as a placeholder.
    static QString iconPath(const QString &group, const QString &name);
    static QIcon getIcon(const QString &group, const QString &name);
    static QPixmap getIconPixmap(const QString &group, const QString &name);
    // The size stored as width * 100000 + height; invalid when the theme has none.
    static QSize getIconSize(const QString &name);

    static QString genStyleSheet(const QString &path);
    // The text with every theme variable replaced by its value (no other scaling).
    static QString buildStyleFromStr(const QString &text);

    // The variables ("$kind$key") a text uses, and whether a theme defines one.
    static QStringList variablesIn(const QString &text);
    static bool defines(const QString &theme, const QString &variable);

signals:
    void themeChanged();

private:
    ThemeManager() = default;
    void watchNodes();
    void onChoiceChanged();
    void storeChoices() const;
    static doral::ModuleObject *themeNode(const QString &name = QString());
    static QString variableValue(const QString &kind, const QString &key);

    bool m_loaded = false;
    bool m_loading = false;
};

} // namespace mestra
