#ifndef DORAL_TERMINAL_LOGINDIALOG_H
#define DORAL_TERMINAL_LOGINDIALOG_H

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the user name and password of the terminal's root mode.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent = nullptr);

    QString user() const;
    QString password() const;
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Shows the dialog modally on parent; false when it was cancelled.
    static bool ask(QWidget *parent, QString *user, QString *password);

private:
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

#endif
