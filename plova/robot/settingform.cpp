#include "settingform.h"

#include <senk/doublespin.h>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>
#include <QVector>

namespace plova {

namespace {

// A style sheet's "min-width" becomes the widget's minimum width, which a layout takes over
// the width of its text: the layout could cut the text to fit a narrow page.
class WholeWidthItem : public QWidgetItem
{
public:
    using QWidgetItem::QWidgetItem;

    QSize minimumSize() const override
    {
        if (isEmpty())
            return QSize(0, 0);
        return QWidgetItem::minimumSize().expandedTo(QSize(sizeHint().width(), 0));
    }
};

// Lays out columns side by side while the widget they fill has the width for them, and one
// below the other when it has not (a page area narrowed by the side panel or a large font):
// a page scrolled sideways to reach its second column, or a note squeezed to a word a line,
// reads worse than one scrolled down.
class StackWhenNarrow : public QObject
{
public:
    StackWhenNarrow(QBoxLayout *columns, int lastColumnLines)
        : QObject(columns), m_columns(columns), m_lastColumnLines(lastColumnLines)
    {
        for (int i = 0; i < columns->count(); ++i)
            m_stretches.append(columns->stretch(i));
        columns->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            arrange(m_columns->parentWidget());
        return false;
    }

private:
    // The width widget has for its columns: its own, less what the scroll area it lies in
    // needs beyond its view (a widget at its least width in a page that scrolls sideways has
    // none to spare). The view is watched too: it narrows while such a widget keeps its size.
    int available(const QWidget *widget)
    {
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(parent);
            if (!area || !area->widget())
                continue;
            if (m_view != area->viewport()) {
                m_view = area->viewport();
                m_view->installEventFilter(this);
            }
            return widget->width() - qMax(0, area->widget()->width() - m_view->width());
        }
        return widget->width();
    }

    // The height of a line of the column's text (its first widget's font, which a large
    // font zoom makes larger than widget's own).
    static int lineHeight(QLayoutItem *column, const QWidget *widget)
    {
        const QWidget *text = column->widget();
        for (int i = 0; !text && column->layout() && i < column->layout()->count(); ++i)
            text = column->layout()->itemAt(i)->widget();
        return (text ? text : widget)->fontMetrics().height();
    }

    void arrange(QWidget *widget)
    {
        const int count = m_columns->count();
        const QMargins margins = m_columns->contentsMargins();
        int need = margins.left() + margins.right() + qMax(0, m_columns->spacing()) * (count - 1);
        for (int i = 0; i < count; ++i) {
            QLayoutItem *column = m_columns->itemAt(i);
            int least = column->minimumSize().width();
            if (i == count - 1)
                least = qMax(least, m_lastColumnLines * lineHeight(column, widget));
            need += least;
        }
        const bool beside = available(widget) >= need;
        const QBoxLayout::Direction direction =
            beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_columns->direction() == direction)
            return;
        // One below the other, the room left below goes after the last column, not between
        // two of them (and none to a row of fields, which does not grow in height).
        for (int i = 0; i < count; ++i) {
            const bool grows = m_columns->itemAt(i)->expandingDirections() & Qt::Vertical;
            m_columns->setStretch(i, beside ? m_stretches.value(i)
                                            : int(i == count - 1 && grows));
        }
        m_columns->setDirection(direction);
    }

    QBoxLayout *m_columns;
    QPointer<QWidget> m_view;
    int m_lastColumnLines;
    QVector<int> m_stretches;
};

} // namespace

QPushButton *operationButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("func", QStringLiteral("operation"));
    return button;
}

QGroupBox *settingGroup(const QString &objectName, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    return box;
}

SettingColumns settingColumns(QWidget *content, const QString &noteHtml)
{
    SettingColumns columns;
    auto *layout = new QHBoxLayout(content);
    columns.left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns.note = new QLabel(noteHtml, content);
    columns.note->setObjectName(QStringLiteral("lblNote"));
    columns.note->setTextFormat(Qt::RichText);
    columns.note->setWordWrap(true);
    right->addWidget(columns.note);
    right->addStretch(1);
    layout->addLayout(columns.left, 7);
    layout->addLayout(right, 3);
    // A note line holds a dozen words or so.
    stackWhenNarrow(layout, 12);
    return columns;
}

void stackWhenNarrow(QBoxLayout *columns, int lastColumnLines)
{
    if (columns && columns->parentWidget())
        new StackWhenNarrow(columns, lastColumnLines);
}

QHBoxLayout *leadingRow(std::initializer_list<QWidget *> widgets, QWidget *parent)
{
    auto *row = new QHBoxLayout(parent);
    for (QWidget *widget : widgets)
        addWhole(row, widget);
    row->addStretch(1);
    return row;
}

// Added as usual first (the layout takes the widget in: parent, visibility), then held by
// the item that keeps its width.
void addWhole(QBoxLayout *layout, QWidget *widget)
{
    layout->addWidget(widget);
    const int index = layout->indexOf(widget);
    delete layout->takeAt(index);
    layout->insertItem(index, new WholeWidthItem(widget));
}

void addWhole(QGridLayout *grid, QWidget *widget, int row, int column, int rowSpan,
              int columnSpan)
{
    grid->addWidget(widget, row, column, rowSpan, columnSpan);
    delete grid->takeAt(grid->indexOf(widget));
    grid->addItem(new WholeWidthItem(widget), row, column, rowSpan, columnSpan);
}

senk::DoubleSpin *numberField(const QString &objectName, double minimum, double maximum,
                              int decimals, QWidget *parent)
{
    auto *spin = new senk::DoubleSpin(parent);
    spin->setObjectName(objectName);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    return spin;
}

} // namespace plova
