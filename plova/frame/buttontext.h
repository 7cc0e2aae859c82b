#pragma once

#include <QString>

namespace plova {

// The text for a button, check box or menu entry that shows a name or a message as it is
// (a task's, a module's, a controller's): such a control takes "&" for the mark of a
// shortcut, hides it and would click on Alt and the next letter. Doubled, it shows as one.
inline QString buttonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace plova
