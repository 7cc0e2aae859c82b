#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace host {

class ProductSection;

// How the splash screen looks, from the product description's "splash" object.
struct SplashStyle
{
    bool enabled = true;
    QString pixmap;
    QFont font;
    // Line breaks appended below every message, lifting it above the bottom edge.
    int spaceLine = 0;
    Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignLeft;
    QColor color = Qt::white;

    static SplashStyle fromProduct();
    static SplashStyle fromSection(const ProductSection &splash);
    // Six hexadecimal digits, red first; empty text gives white, text that is no
    // hexadecimal number black. Always opaque.
    static QColor colorFromText(const QString &text);
    // The message as shown: text followed by spaceLine line breaks.
    QString decorate(const QString &text) const;
};

// The splash picture every station carries.
QString builtInSplashPixmap();

} // namespace host
