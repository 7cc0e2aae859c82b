/*
 * Builds a small modal form with user and password fields above the OK and Cancel buttons, which
 * are wired to accept and reject. ask runs the dialog and copies the fields out only when it is
 * accepted.
 */
#include "terminal/logindialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The dialog belongs to the terminal: its texts share the terminal's translations.
LoginDialog::LoginDialog(QWidget *parent) : QDialog(parent)
{
    auto *grid = new QGridLayout(this);
    m_user = new QLineEdit(this);
    m_password = new QLineEdit(this);
    // Only the display is masked; password() still returns the plain text that was typed.
    m_password->setEchoMode(QLineEdit::Password);
    const QString userText = QCoreApplication::translate("Terminal", "User");
    const QString passwordText = QCoreApplication::translate("Terminal", "Password");
    grid->addWidget(new QLabel(userText, this), 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(new QLabel(passwordText, this), 1, 0);
    grid->addWidget(m_password, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QCoreApplication::translate("Terminal", "OK"), this);
    m_cancel = new QPushButton(QCoreApplication::translate("Terminal", "Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    // The button row spans both grid columns in row 2; the stretch pushes OK and Cancel to the
    // right.
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

QString LoginDialog::user() const
{
    return m_user->text();
}

QString LoginDialog::password() const
{
    return m_password->text();
}

bool LoginDialog::ask(QWidget *parent, QString *user, QString *password)
{
    // On the stack: the dialog and its children are destroyed when ask returns, after the fields
    // have been read.
    LoginDialog dialog(parent);
    // exec blocks in a nested event loop until accept or reject. Closing the window counts as
    // rejected, which leaves *user and *password untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *user = dialog.user();
    *password = dialog.password();
    return true;
}
