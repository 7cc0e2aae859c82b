#pragma once

#include "mestra_global.h"

#include <QString>

class QMessageBox;
class QWidget;

namespace mestra {

// Message boxes that a caller keeps and fills itself.
class MESTRA_EXPORT MsgManager
{
public:
    enum Type { Info = 0, Warning = 1, Error = 2, Question = 3 };

    // The type a kind names by its first letter: q question, w warning, e error, anything
    // else information.
    static Type typeOfKind(const QString &kind);

    // A new, not yet shown box of that type with text (plain text, also when set later)
    // and no buttons (the caller adds them), owned by parent.
    static QMessageBox *buildMsgBox(QWidget *parent, int type, const QString &text);
    // Gives the box the theme's look (style description "msgbox" of group "widget") and
    // shows it centred on its parent's window, or on the screen without a parent. A modal
    // box gets its modality before, and exec() after this.
    static void present(QMessageBox *box);

private:
    MsgManager() = delete;
};

} // namespace mestra
