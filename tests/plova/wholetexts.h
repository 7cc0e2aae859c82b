#pragma once

// Whether a page shows its texts whole: every visible button and every visible label that
// does not wrap is at least as wide as its smallest size, every header section and every
// tab is as wide as its title, so no text of it is cut. A text cut short on purpose carries
// its whole text as tooltip.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

// The texts below root that are cut, each after where (the page or step named in a failure).
inline QStringList cutTexts(const QWidget *root, const QString &where)
{
    QStringList cut;
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty()
            && button->width() < button->minimumSizeHint().width())
            cut << where + QLatin1String(": ") + button->text();
    }
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->minimumSizeHint().width())
            cut << where + QLatin1String(": ") + label->text();
    }
    return cut;
}

// The header titles and tab titles below root that do not fit their section or tab and
// have no tooltip with their whole text.
inline QStringList cutHeadersAndTabs(const QWidget *root, const QString &where)
{
    QStringList cut;
    for (const QHeaderView *header : root->findChildren<QHeaderView *>()) {
        const QAbstractItemModel *model = header->model();
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !model)
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text =
                model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            const QString tip =
                model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
            if (text.isEmpty() || tip == text)
                continue;
            // The widest line of the title (word of a title the header wraps) and the
            // header's margins on both sides. Chinese breaks between any two characters.
            const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
            QStringList pieces = text.split(wraps ? QRegularExpression(QStringLiteral("\\s+"))
                                                  : QRegularExpression(QStringLiteral("\n")));
            int widest = 0;
            for (const QString &piece : qAsConst(pieces)) {
                const bool ideographs = piece.contains(QRegularExpression(
                    QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
                const QString shown = wraps && ideographs ? piece.left(1) : piece;
                widest = qMax(widest, header->fontMetrics().horizontalAdvance(shown));
            }
            if (header->sectionSize(section) < widest + 2 * margin)
                cut << where + QLatin1String(": header ") + text;
        }
    }
    for (const QTabBar *tabs : root->findChildren<QTabBar *>()) {
        if (!tabs->isVisible())
            continue;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QString text = tabs->tabText(tab);
            if (text.isEmpty() || tabs->tabToolTip(tab) == text || !tabs->isTabVisible(tab))
                continue;
            const int icon = tabs->tabIcon(tab).isNull() ? 0 : tabs->iconSize().width() + 4;
            const int need = tabs->fontMetrics().horizontalAdvance(QString(text).remove('&'))
                             + icon;
            if (tabs->tabRect(tab).width() < need)
                cut << where + QLatin1String(": tab ") + text;
        }
    }
    return cut;
}

// Views below root that hold more width than they show with no way to scroll to the rest:
// a view whose sideways scroll bar is switched off yet has a range (what was scrolled past
// either edge no one can reach), or a scroll area whose content runs past the view's right
// edge while no scroll bar shows.
inline QStringList hiddenSideways(const QWidget *root, const QString &where)
{
    QStringList hidden;
    for (const QAbstractScrollArea *view : root->findChildren<QAbstractScrollArea *>()) {
        const QScrollBar *bar = view->horizontalScrollBar();
        if (!view->isVisible() || bar->isVisible())
            continue;
        if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && bar->maximum() > 0) {
            hidden << QStringLiteral("%1: %2 hides %3 px sideways (scrolled by %4)")
                          .arg(where, view->objectName())
                          .arg(bar->maximum())
                          .arg(bar->value());
            continue;
        }
        const auto *area = qobject_cast<const QScrollArea *>(view);
        const QWidget *content = area ? area->widget() : nullptr;
        if (!content || !content->isVisible())
            continue;
        const int past = content->geometry().right() - area->viewport()->width() + 1;
        if (past > 0)
            hidden << QStringLiteral("%1: %2 px of %3 lie past its right edge")
                          .arg(where)
                          .arg(past)
                          .arg(area->objectName());
    }
    return hidden;
}

// The entries of word-wrapping lists below root that are shown in part: over the list's
// edge, or with a text that takes more lines than their row shows (a long message cut at
// its top and bottom). The text is wrapped at the width the style gives it, as the list
// draws it.
inline QStringList cutEntries(const QWidget *root, const QString &where)
{
    QStringList cut;
    for (const QListView *view : root->findChildren<QListView *>()) {
        const QAbstractItemModel *model = view->model();
        if (!view->isVisible() || !view->wordWrap() || !model)
            continue;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, view->modelColumn(), view->rootIndex());
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = view->visualRect(index);
            option.text = index.data(Qt::DisplayRole).toString();
            option.font = qvariant_cast<QFont>(index.data(Qt::FontRole)).resolve(view->font());
            option.features = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay;
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            if (!icon.isNull()) {
                option.features |= QStyleOptionViewItem::HasDecoration;
                option.icon = icon;
                const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr,
                                                             view);
                option.decorationSize = icon.actualSize(
                    view->iconSize().isValid() ? view->iconSize() : QSize(small, small));
            }
            if (!option.rect.isValid() || option.text.isEmpty())
                continue;
            // Scrolled away whole is kept; part of it over the top or bottom edge is cut.
            const int top = option.rect.top();
            const int bottom = option.rect.bottom();
            const int shown = view->viewport()->height();
            if (bottom >= 0 && top < shown && (top < 0 || bottom >= shown)) {
                cut << QStringLiteral("%1: entry \"%2\" lies over the edge")
                           .arg(where, option.text.left(40));
                continue;
            }
            const QRect text =
                view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
            const int margin =
                view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WordWrap);
            QTextLayout layout(option.text, option.font);
            layout.setTextOption(wrap);
            qreal height = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid();
                 line = layout.createLine()) {
                line.setLineWidth(text.width() - 2 * margin);
                line.setPosition(QPointF(0, height));
                height += line.height();
            }
            layout.endLayout();
            if (std::ceil(height) > text.height())
                cut << QStringLiteral("%1: entry \"%2\" needs %3 px, shows %4")
                           .arg(where, option.text.left(40))
                           .arg(std::ceil(height))
                           .arg(text.height());
        }
    }
    return cut;
}
