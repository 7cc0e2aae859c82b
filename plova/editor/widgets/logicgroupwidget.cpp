/*
 * Lays out control-flow buttons in two columns and turns a click into a ForceInsert of the
 * matching statement skeleton, taken from a small table or made from the button's own text.
 */
#include "logicgroupwidget.h"

#include <QGridLayout>
#include <QHash>
#include <QPushButton>

namespace {

// Buttons whose text is not the statement they insert; every other button inserts its text
// and a line break.
const QHash<QString, QString> &snippets()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("IF"), QStringLiteral("IF()\n\t\nENDIF\n")},
        {QStringLiteral("IF/ELSE"), QStringLiteral("IF()\n\t\nELSE\n\t\nENDIF\n")},
        {QStringLiteral("WHILE"), QStringLiteral("WHILE()\n\t\nENDWHILE\n")},
        {QStringLiteral("WaitUntil"), QStringLiteral("WaitUntil()\n")}};
    return table;
}

} // namespace

LogicGroupWidget::LogicGroupWidget(QWidget *parent)
    : BaseContentWidget(parent)
{
    static const char *const Buttons[] = {"IF",       "IF/ELSE", "ELSE",  "WHILE",
                                          "Wait ",    "WaitUntil", "Continue", "Pause",
                                          "Break",    "EXIT",    "RETURN"};
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    int i = 0;
    for (const char *text : Buttons) {
        auto *button = new QPushButton(QString::fromLatin1(text), this);
        connect(button, &QPushButton::clicked, this, &LogicGroupWidget::InsertLogic);
        // Two per row: the eleven buttons fill six rows, the last holding "RETURN" alone.
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
}

void LogicGroupWidget::InsertLogic()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    // Without a sending button, as on a direct call, nothing is emitted.
    if (!button)
        return;
    const QString text = button->text();
    // A text missing from the table inserts itself and a newline: "ELSE" gives "ELSE\n", and "Wait
    // " keeps its trailing blank.
    emit ForceInsert(snippets().value(text, text + QLatin1Char('\n')), -1);
}
