#pragma once

#include "frame/plovaglobal.h"

#include <QString>

class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace plova {

// The form every option page shares: settings in group boxes on the left, notes that explain
// them on the right, the columns in the ratio 7 : 3.
struct OptionColumns
{
    QVBoxLayout *left = nullptr;
    QVBoxLayout *right = nullptr;
};

// Lays the two columns out in content (a horizontal layout named layoutName); the caller adds
// the group boxes and notes, then closes both columns with finishOptionColumns.
PLOVA_EXPORT OptionColumns makeOptionColumns(QWidget *content, const QString &layoutName);
// Ends both columns with a spacer, so that the boxes and notes stand at the top.
PLOVA_EXPORT void finishOptionColumns(const OptionColumns &columns);

// A group box added to the column.
PLOVA_EXPORT QGroupBox *addOptionGroup(QVBoxLayout *column, const QString &objectName,
                                       const QString &title);

// A note: a bold heading paragraph and a paragraph of text (bodyHtml is rich text, for a
// link; the heading is plain text), word-wrapped, aligned left and top.
PLOVA_EXPORT QLabel *addOptionNote(QVBoxLayout *column, const QString &objectName,
                                   const QString &heading, const QString &bodyHtml);
// The note's rich text.
PLOVA_EXPORT QString optionNoteHtml(const QString &heading, const QString &bodyHtml);

// Buttons that perform an operation take the operation look of the style descriptions.
PLOVA_EXPORT void markAsOperation(QWidget *button);

} // namespace plova
