#include "settingform.h"

#include <senk/doublespin.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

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
    return columns;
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
