#pragma once

// Whether the texts of a widget tree read: each text's colour, as the widget's palette has
// it after polish (the style sheet writes its colours there), is found drawn on the grab,
// and stands at 4.5 : 1 or more against what lies behind it (the most frequent colour of
// the text's place on the grab). Tab titles, which a style sheet colours per tab and not in
// the palette, are taken from the grab: the colour of most contrast that is drawn there.
// Disabled widgets are left out: their dim text says that they do nothing now.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBrush>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <cmath>

namespace readable {

inline double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

inline bool near(QRgb pixel, const QColor &colour, int tolerance = 24)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance
           && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The colours drawn in place on image, with how often.
inline QHash<QRgb, int> coloursIn(const QImage &image, const QRect &place)
{
    QHash<QRgb, int> counts;
    const QRect inside = place & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    return counts;
}

inline QColor mostFrequent(const QHash<QRgb, int> &counts)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// The text a widget shows, empty for one without text.
inline QString shownText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap(Qt::ReturnByValue).isNull() ? label->text() : QString();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QString();
}

// One fault: where, what text, ink on ground and the ratio or the missing ink.
inline QString fault(const QString &where, const QString &text, const QColor &ink,
                     const QColor &ground, const QString &what)
{
    return QStringLiteral("%1: \"%2\" %3 on %4 %5")
        .arg(where, text.left(40), ink.name(), ground.name(), what);
}

// The texts below root, drawn on grab (root's own grab, at its size), that do not read.
inline QStringList unreadableTexts(const QWidget *root, const QImage &grab, const QString &where)
{
    QStringList faults;
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : qAsConst(widgets)) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != root->window())
            continue;
        const QRect visible = widget->visibleRegion().boundingRect();
        if (visible.width() < 8 || visible.height() < 8)
            continue;
        // A widget its scrolling page shows in part may show none of its text.
        if (visible.height() < widget->height()
            && visible.height() < widget->fontMetrics().height())
            continue;
        const QRect place(widget->mapTo(root, visible.topLeft()), visible.size());
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                const QRect tabPlace(tabs->mapTo(root, tabs->tabRect(tab).topLeft()),
                                     tabs->tabRect(tab).size());
                const QHash<QRgb, int> counts = coloursIn(image, tabPlace);
                const QColor ground = mostFrequent(counts);
                QColor ink = ground;
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    if (it.value() >= 3 && contrast(QColor::fromRgb(it.key()), ground)
                                               > contrast(ink, ground))
                        ink = QColor::fromRgb(it.key());
                }
                if (contrast(ink, ground) < 4.5)
                    faults << fault(where, tabs->tabText(tab), ink, ground,
                                    QString::number(contrast(ink, ground), 'f', 2));
            }
            continue;
        }
        QString text;
        QColor ink;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            // The rows' text on the view's base; what each row draws is the model's: its own
            // colour where the row gives one, and the grab's ground where the base is
            // transparent (a view over its parent's background).
            if (!view->model() || view->model()->rowCount(view->rootIndex()) == 0)
                continue;
            const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
            text = first.data().toString();
            const QVariant own = first.data(Qt::ForegroundRole);
            ink = own.canConvert<QBrush>() && own.value<QBrush>().style() != Qt::NoBrush
                      ? own.value<QBrush>().color()
                      : view->palette().color(QPalette::Text);
            QColor base = view->palette().color(QPalette::Base);
            if (base.alpha() == 0)
                base = mostFrequent(coloursIn(image, place));
            if (!text.isEmpty() && contrast(ink, base) < 4.5)
                faults << fault(where, text, ink, base,
                                QString::number(contrast(ink, base), 'f', 2));
            continue;
        }
        if (qobject_cast<QHeaderView *>(widget))
            continue;
        text = shownText(widget);
        // Punctuation alone (a separating comma) has too few pixels to measure.
        if (!text.contains(QRegularExpression(QStringLiteral("[\\w]"))))
            continue;
        ink = widget->palette().color(widget->foregroundRole());
        const QHash<QRgb, int> counts = coloursIn(image, place);
        QColor ground = mostFrequent(counts);
        int drawn = 0;
        int all = 0;
        QHash<QRgb, int> notInk;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            all += it.value();
            if (near(it.key(), ink))
                drawn += it.value();
            else
                notInk.insert(it.key(), it.value());
        }
        // Large text on a shaded ground (a chooser at a large font zoom): the ink is the
        // single colour drawn most, over many shades of the ground. Ink over less than half
        // the place is text; the ground is then what is drawn most besides it. A place
        // filled with the ink's colour stays a fault.
        if (near(ground.rgb(), ink) && drawn * 2 < all && !notInk.isEmpty())
            ground = mostFrequent(notInk);
        const double ratio = contrast(ink, ground);
        if (ratio < 4.5)
            faults << fault(where, text, ink, ground, QString::number(ratio, 'f', 2));
        else if (drawn < 2)
            faults << fault(where, text, ink, ground, QStringLiteral("(ink not drawn)"));
    }
    return faults;
}

} // namespace readable
