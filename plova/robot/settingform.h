#pragma once

#include "frame/plovaglobal.h"

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace senk {
class DoubleSpin;
}

namespace plova {

// A push button that starts an action on the controller (login, reboot, a calibration
// step): the setting page style gives buttons whose "func" is "operation" their own look.
PLOVA_EXPORT QPushButton *operationButton(const QString &objectName, const QString &text,
                                          QWidget *parent);

// A titled group of a setting page's form.
PLOVA_EXPORT QGroupBox *settingGroup(const QString &objectName, const QString &title,
                                     QWidget *parent);

// The two columns of a page with a note beside its form: the form on the left, the note
// ("lblNote", word-wrapped rich text) on the right, in the width ratio 7 : 3; where the
// content is too narrow for the form and a readable note, the note goes below the form.
// Both columns end in a stretch; the form's groups go in before it.
struct PLOVA_EXPORT SettingColumns {
    QVBoxLayout *left = nullptr;
    QLabel *note = nullptr;
};
PLOVA_EXPORT SettingColumns settingColumns(QWidget *content, const QString &noteHtml);

// Lays out the column layouts of columns side by side while the widget columns fills has
// the width for all of them, else one below the other, so that the page scrolls down rather
// than sideways. lastColumnLines: the least width of the last column beside the others, as
// many times the height of a text line (0: its own minimum).
PLOVA_EXPORT void stackWhenNarrow(QBoxLayout *columns, int lastColumnLines = 0);

// A row of widgets at the left, a stretch after them; none narrower than it asks to be.
PLOVA_EXPORT QHBoxLayout *leadingRow(std::initializer_list<QWidget *> widgets,
                                     QWidget *parent = nullptr);

// Adds widget to a layout that never makes it narrower than it asks to be: a button whose
// style gives it a smaller minimum width than its text keeps the whole text, and the form
// grows (and its page scrolls) instead.
PLOVA_EXPORT void addWhole(QBoxLayout *layout, QWidget *widget);
PLOVA_EXPORT void addWhole(QGridLayout *grid, QWidget *widget, int row, int column,
                           int rowSpan = 1, int columnSpan = 1);

// A number field without step buttons.
PLOVA_EXPORT senk::DoubleSpin *numberField(const QString &objectName, double minimum,
                                           double maximum, int decimals, QWidget *parent);

} // namespace plova
