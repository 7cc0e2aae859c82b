/*
 * Helpers that build the two-column layout of a setting page: grouped controls on the left and
 * notes on the right. Call makeOptionColumns first, add groups and notes to the columns it
 * returns, and end with finishOptionColumns.
 */
#include "optionform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace plova {

namespace {
const int NotesSpacing = 18;
const int LeftStretch = 7;
const int RightStretch = 3;
} // namespace

OptionColumns makeOptionColumns(QWidget *content, const QString &layoutName)
{
    // Passing content installs this layout on the widget, which must not already have one.
    auto *row = new QHBoxLayout(content);
    row->setObjectName(layoutName);
    OptionColumns columns;
    columns.left = new QVBoxLayout;
    columns.right = new QVBoxLayout;
    columns.right->setSpacing(NotesSpacing);
    // The stretches 7 and 3 give the left column 70% of the row's spare width.
    row->addLayout(columns.left, LeftStretch);
    row->addLayout(columns.right, RightStretch);
    return columns;
}

void finishOptionColumns(const OptionColumns &columns)
{
    // The trailing stretches push the groups and notes to the top, so they are added after the
    // last item of each column.
    columns.left->addStretch(1);
    columns.right->addStretch(1);
}

QGroupBox *addOptionGroup(QVBoxLayout *column, const QString &objectName, const QString &title)
{
    // The box is created without a parent; adding it to the column's layout reparents it into the
    // page.
    auto *box = new QGroupBox(title);
    box->setObjectName(objectName);
    column->addWidget(box);
    return box;
}

QString optionNoteHtml(const QString &heading, const QString &bodyHtml)
{
    // Only the heading is escaped; bodyHtml is inserted as given, so it must already be HTML. A
    // single multi-argument arg call also keeps a "%2" inside the heading from being replaced by
    // the body.
    return QStringLiteral("<p style=\"font-weight:600;\">%1</p><p>%2</p>")
        .arg(heading.toHtmlEscaped(), bodyHtml);
}

QLabel *addOptionNote(QVBoxLayout *column, const QString &objectName, const QString &heading,
                      const QString &bodyHtml)
{
    auto *note = new QLabel(optionNoteHtml(heading, bodyHtml));
    note->setObjectName(objectName);
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(note);
    return note;
}

void markAsOperation(QWidget *button)
{
    button->setProperty("func", QStringLiteral("operation"));
}

} // namespace plova
