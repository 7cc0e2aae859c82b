/*
 * Builds the splash screen's look from the product description's "splash" object. Each setting is
 * read through ProductSection with its own default, so an absent or mistyped key leaves that
 * default in place. fromProduct opens the "splash" section under the top level and hands it to
 * fromSection. colorFromText and decorate turn the colour text and each message into what the
 * splash shows.
 */
#include "splashstyle.h"

#include "hostresources.h"
#include "productsection.h"

namespace host {

QString builtInSplashPixmap()
{
    initHostResources();
    return QStringLiteral(":/doral/splash.png");
}

SplashStyle SplashStyle::fromProduct()
{
    return fromSection(ProductSection(ProductSection(), QStringLiteral("splash")));
}

SplashStyle SplashStyle::fromSection(const ProductSection &splash)
{
    SplashStyle style;
    style.enabled = splash.toBool(QStringLiteral("enable"), true);
    style.pixmap = splash.toString(QStringLiteral("pixmap"), builtInSplashPixmap());
    // A family that is not installed falls back to the toolkit's choice without a word.
    style.font = QFont(splash.toString(QStringLiteral("font_family"),
                                       QStringLiteral("Microsoft YaHei UI")),
                       splash.toInt(QStringLiteral("font_size"), -1),
                       splash.toInt(QStringLiteral("font_weight"), -1),
                       splash.toBool(QStringLiteral("font_italic"), false));
    style.spaceLine = splash.toInt(QStringLiteral("space_line"), 0);
    const bool center = splash.toBool(QStringLiteral("center"), false);
    // Messages sit on the bottom edge either way; "center" only chooses the horizontal placement.
    style.alignment = Qt::AlignBottom | (center ? Qt::AlignHCenter : Qt::AlignLeft);
    style.color = colorFromText(splash.toString(QStringLiteral("color")));
    return style;
}

QColor SplashStyle::colorFromText(const QString &text)
{
    if (text.isEmpty())
        return QColor(Qt::white);
    bool ok = false;
    // Parsed as base 16 with no prefix: "ff8000" gives 0xff8000. QColor(QRgb) ignores the alpha
    // byte, so the colour is opaque even though that byte is 0.
    const uint rgb = text.toUInt(&ok, 16);
    return ok ? QColor(QRgb(rgb)) : QColor(Qt::black);
}

QString SplashStyle::decorate(const QString &text) const
{
    // A negative spaceLine counts as zero: -2 gives no breaks, while 2 gives the text followed by
    // two line breaks.
    return text + QString(qMax(0, spaceLine), QLatin1Char('\n'));
}

} // namespace host
