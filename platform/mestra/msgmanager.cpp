#include "msgmanager.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace mestra {

namespace {
struct TypeLook {
    QMessageBox::Icon icon;
    const char *title;
};

TypeLook lookOf(int type)
{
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

QMessageBox *MsgManager::buildMsgBox(QWidget *parent, int type, const QString &text)
{
    const TypeLook look = lookOf(type);
    auto *box = new QMessageBox(parent);
    box->setIcon(look.icon);
    box->setWindowTitle(QCoreApplication::translate("mestra", look.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::NoButton);
    return box;
}

} // namespace mestra
