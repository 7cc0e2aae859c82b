#pragma once

#include "frame/plovaglobal.h"

#include <mestra/basesettingpage.h>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plova {

class Robot;

// The user group page: logs the station in to the controller, by itself on every
// connection and by hand, and lets users of level 2 or more change a user's password. The
// level the controller answers goes to "mestra.r.level", which every page's availability
// reads. Passwords go out only encoded (encodePassword).
//
// The last successful login (user and encoded password) is kept in memory only: the user
// name is cached with the module's node, the password never. In engineering mode ("debug"
// in the product description) the automatic login repeats that login when this run has
// one; otherwise it logs in as "Operator" with an empty password.
class PLOVA_EXPORT UserGroup : public mestra::BaseSettingPage
{
    Q_OBJECT
public:
    UserGroup(QWidget *centre, Robot *module);
    ~UserGroup() override;

    // AES-256-CBC of the UTF-8 password under the SHA-256 of macAddr, with the vector of the
    // setting "password_iv" (empty or damaged: the default both sides share), as lower-case
    // hexadecimal text. An empty password stays empty.
    static QString encodePassword(const QString &password, const QString &macAddr);
    // The same under the MAC address of the controller's parameters
    // ("plova.robot.controller.mac_addr").
    QString encodePassword(const QString &password) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void init() override;
    void loadFromRC() override;

private:
    void buildForm();
    QString selectedUser() const;
    void autoLogin();
    void manualLogin();
    void sendLogin();
    void onLoginAnswer();
    void fillUserList();
    void onUserSelected();
    void onLevelChanged();
    void modifyPassword();
    void onPasswordModified(const QVariant &result);

    QComboBox *m_cmbUserLevel = nullptr;
    QLineEdit *m_edtPassword = nullptr;
    QPushButton *m_btnLogin = nullptr;
    QGroupBox *m_grbModify = nullptr;
    QLineEdit *m_edtOldPassword = nullptr;
    QLineEdit *m_edtNewPassword = nullptr;
    QLineEdit *m_edtConfirmPassword = nullptr;
    QLabel *m_lblUser = nullptr;
    QPushButton *m_btnModify = nullptr;
    QLabel *m_lblNote = nullptr;

    // The current or last login attempt.
    QString m_userName;
    QString m_encodedPassword;
    // The last successful login of this run.
    QString m_loggedUser;
    QString m_loggedPassword;
    bool m_hasLogin = false;
    QString m_modifiedUser;
};

} // namespace plova
