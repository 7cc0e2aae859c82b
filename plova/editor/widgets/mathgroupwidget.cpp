/*
 * Shows the math function calls as buttons in two columns, each click emitting ForceInsert with
 * the button's text unchanged and no line break.
 */
#include "mathgroupwidget.h"

#include <QGridLayout>
#include <QPushButton>

MathGroupWidget::MathGroupWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    static const char *const Columns[2][10] = {
        {"sin()", "tan()", "asin()", "atan()", "sinh()", "tanh()", "ln()", "pow()", "ceil()",
         "abs()"},
        {"cos()", "cot()", "acos()", "cosh()", "exp()", "log10()", "sqrt()", "floor()", "rand()",
         nullptr}};
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    for (int column = 0; column < 2; ++column) {
        // The second column holds nine names; its null entry ends the loop before the tenth row.
        for (int row = 0; row < 10 && Columns[column][row]; ++row) {
            auto *button = new QPushButton(QString::fromLatin1(Columns[column][row]), this);
            connect(button, &QPushButton::clicked, this, &MathGroupWidget::InsertMath);
            grid->addWidget(button, row, column);
        }
    }
}

void MathGroupWidget::InsertMath()
{
    // A call without a sending button emits nothing.
    if (auto *button = qobject_cast<QPushButton *>(sender()))
        emit ForceInsert(button->text(), -1);
}
