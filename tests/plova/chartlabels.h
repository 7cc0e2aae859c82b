#pragma once

// The texts a chart draws (titles, axis labels, slice and bar labels) read whole: the chart
// library shortens a label that has too little room ("12-..."), hides a slice label that
// would stand outside the chart, and places labels over each other when their ticks stand
// close. What it draws are text items of the view's scene, measured here where they stand
// (turned labels by their turned outline).

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

namespace charts {

inline QStringList labelFaults(const QWidget *root, const QString &where)
{
    QStringList faults;
    for (auto *view : root->findChildren<QtCharts::QChartView *>()) {
        if (!view->isVisible() || !view->scene())
            continue;
        const QString chart = view->objectName();
        const QPolygonF shownArea = view->mapToScene(view->viewport()->rect());
        QList<QGraphicsTextItem *> texts;
        QList<QPolygonF> outlines;
        for (QGraphicsItem *item : view->scene()->items()) {
            auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
            if (!text || !text->isVisible() || text->toPlainText().trimmed().isEmpty())
                continue;
            // The line's box less its leading: boxes of neighbours may touch where their
            // letters do not.
            const qreal margin = text->document()->documentMargin() + 2;
            texts << text;
            outlines << text->mapToScene(
                text->boundingRect().adjusted(margin, margin, -margin, -margin));
        }
        for (int i = 0; i < texts.size(); ++i) {
            const QString shown = texts.at(i)->toPlainText();
            if (shown.endsWith(QLatin1String("...")) || shown.endsWith(QChar(0x2026)))
                faults << QStringLiteral("%1: chart %2 cuts \"%3\"").arg(where, chart, shown);
            if (!shownArea.boundingRect().contains(outlines.at(i).boundingRect()))
                faults << QStringLiteral("%1: chart %2 draws \"%3\" outside its view")
                              .arg(where, chart, shown);
            QPainterPath one;
            one.addPolygon(outlines.at(i));
            for (int j = i + 1; j < texts.size(); ++j) {
                QPainterPath other;
                other.addPolygon(outlines.at(j));
                // Touching boxes are no overlap; a pixel's depth of letters is.
                const QRectF common = one.intersected(other).boundingRect();
                if (common.width() > 1 && common.height() > 1)
                    faults << QStringLiteral("%1: chart %2 draws \"%3\" over \"%4\"")
                                  .arg(where, chart, shown, texts.at(j)->toPlainText());
            }
        }
        for (QtCharts::QAbstractSeries *series : view->chart()->series()) {
            auto *pie = qobject_cast<QtCharts::QPieSeries *>(series);
            if (!pie)
                continue;
            for (QtCharts::QPieSlice *slice : pie->slices()) {
                if (!slice->isLabelVisible() || slice->label().isEmpty())
                    continue;
                const bool drawn = std::any_of(texts.begin(), texts.end(), [slice](auto *text) {
                    return text->toPlainText() == slice->label();
                });
                if (!drawn)
                    faults << QStringLiteral("%1: chart %2 hides the slice label \"%3\"")
                                  .arg(where, chart, slice->label());
            }
        }
    }
    return faults;
}

} // namespace charts
