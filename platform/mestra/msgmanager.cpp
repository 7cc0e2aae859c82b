/*
 * Maps a kind string to one of four box types, builds boxes with the type's icon and translated
 * title, and presents them in the theme's style, centred. Titles are only marked for extraction in
 * the table and translated when a box is built, so the catalogue installed at that moment applies.
 * present must show the box before moving it, since the box's final size is known only once shown.
 */
#include "msgmanager.h"

#include "qrcpaths.h"
#include "thememanager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace mestra {

namespace {
struct TypeLook {
    QMessageBox::Icon icon;
    const char *title;
};

TypeLook lookOf(int type)
{
    // Any type value outside the three named cases, Info included, gets the information look.
    switch (type) {
    case MsgManager::Warning:
        return {QMessageBox::Warning, QT_TRANSLATE_NOOP("mestra", "Warning")};
    case MsgManager::Error:
        return {QMessageBox::Critical, QT_TRANSLATE_NOOP("mestra", "Error")};
    case MsgManager::Question:
        return {QMessageBox::Question, QT_TRANSLATE_NOOP("mestra", "Question")};
    default:
        return {QMessageBox::Information, QT_TRANSLATE_NOOP("mestra", "Information")};
    }
}
} // namespace

MsgManager::Type MsgManager::typeOfKind(const QString &kind)
{
    // Example: " Warn" trims and lowers to "warn", giving Warning; an empty kind gives Info.
    const QString k = kind.trimmed().toLower();
    if (k.startsWith(QLatin1Char('q')))
        return Question;
    if (k.startsWith(QLatin1Char('w')))
        return Warning;
    if (k.startsWith(QLatin1Char('e')))
        return Error;
    return Info;
}

QMessageBox *MsgManager::buildMsgBox(QWidget *parent, int type, const QString &text)
{
    const TypeLook look = lookOf(type);
    auto *box = new QMessageBox(parent);
    box->setIcon(look.icon);
    box->setWindowTitle(QCoreApplication::translate("mestra", look.title));
    // Markup in the text then shows as literal characters rather than being rendered.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::NoButton);
    return box;
}

void MsgManager::present(QMessageBox *box)
{
    box->setStyleSheet(ThemeManager::genStyleSheet(
        getRenderPath(QStringLiteral("widget"), QStringLiteral("msgbox"))));
    // A message box takes its final size only while it is shown, after the dialog placed it
    // by its size before: shown first, it is then centred by the size it really has.
    box->show();
    // The parent's top-level window, so a box parented to a child widget centres on the whole
    // window.
    QWidget *parent = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    QScreen *screen = QGuiApplication::primaryScreen();
    QPoint centre;
    if (parent)
        centre = parent->frameGeometry().center();
    else if (screen)
        centre = screen->availableGeometry().center();
    else
        return;
    const QRect frame = box->frameGeometry();
    // Example: centre (800, 450) and a frame of 400×200 move the box to (600, 350).
    box->move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

} // namespace mestra
