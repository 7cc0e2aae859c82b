/*
 * Logs the station in to the controller and lets a user of level 2 or more change a user's
 * password. The constructor builds the widgets, makes a new selection clear the password field,
 * and hides the password-change group. init wires the bound node's user list to the combo box, and
 * a controller connection to an automatic login. It also wires the login answer's "user_level",
 * the shared level node and the password-change answer to their handlers. Both logins fill
 * m_userName and m_encodedPassword and call sendLogin; onLoginAnswer then publishes the level and
 * remembers a successful login for later automatic logins.
 */
#include "usergroup.h"

#include "robot.h"
#include "settingform.h"

#include <core/doral.h>
#include <core/translationmanager.h>
#include <mestra/controllermanager.h>
#include <mestra/managerhelper.h>
#include <mestra/settingmanager.h>
#include <os/aescipher.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plova {

namespace {

// Command path whose response node carries the login answer's "user_level".
const QString kLogin = QStringLiteral("system.user.login");
// Command path whose command node is watched for the answer to a password change.
const QString kModify = QStringLiteral("system.user.modify_password");
const QString kLevel = QStringLiteral("mestra.r.level");
// User that automatic login falls back to, with an empty password.
const QString kOperator = QStringLiteral("Operator");

// A user's name as shown: the controller's level names ("Operator", "Admin", "God") through
// the "user" context the status bar's names come from; a user of one's own keeps the name.
QString shownUser(const QString &name)
{
    return doral::translator()->dtr(QStringLiteral("user"), name);
}

mestra::ControllerManager *controller()
{
    return mestra::ControllerManager::instance();
}

QLineEdit *passwordEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Echo mode only hides the typed text on screen; encoding happens at sending time.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

UserGroup::UserGroup(QWidget *centre, Robot *module)
    : mestra::BaseSettingPage(QStringLiteral("user_group"), tr("User Group"), centre, module)
{
    buildForm();
    setTitle(label());
    // Connected in the constructor rather than in init, so every selection clears the typed
    // password and updates the "Selected User" label.
    connect(m_cmbUserLevel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UserGroup::onUserSelected);
    // Shown by onLevelChanged only once the level is 2 or more.
    m_grbModify->hide();
    // Lets Enter or Return in the password field trigger a login (see eventFilter).
    m_edtPassword->installEventFilter(this);
}

UserGroup::~UserGroup() = default;

void UserGroup::buildForm()
{
    QWidget *content = contentWgt();

    auto *grbUser = new QGroupBox(tr("User Level"), content);
    grbUser->setObjectName(QStringLiteral("grbUserLevel"));
    m_cmbUserLevel = new QComboBox(grbUser);
    m_cmbUserLevel->setObjectName(QStringLiteral("cmbUserLevel"));
    auto *userLayout = new QHBoxLayout(grbUser);
    userLayout->addWidget(m_cmbUserLevel, 1);

    auto *grbPassword = new QGroupBox(tr("Password"), content);
    grbPassword->setObjectName(QStringLiteral("grbPassword"));
    m_edtPassword = passwordEdit(QStringLiteral("edtPassword"), grbPassword);
    m_btnLogin = operationButton(QStringLiteral("btnLogin"), tr("Login"), grbPassword);
    auto *passwordLayout = new QHBoxLayout(grbPassword);
    passwordLayout->addWidget(m_edtPassword, 1);
    passwordLayout->addWidget(m_btnLogin);

    m_grbModify = new QGroupBox(tr("Modify Password"), content);
    m_grbModify->setObjectName(QStringLiteral("grbModify"));
    m_edtOldPassword = passwordEdit(QStringLiteral("edtOldPassword"), m_grbModify);
    m_edtNewPassword = passwordEdit(QStringLiteral("edtNewPassword"), m_grbModify);
    m_edtConfirmPassword = passwordEdit(QStringLiteral("edtConfirmPassword"), m_grbModify);
    // Placeholder until the first onUserSelected call replaces it with the selected user's shown
    // name.
    m_lblUser = new QLabel(tr("No user"), m_grbModify);
    m_lblUser->setObjectName(QStringLiteral("lblUser"));
    m_btnModify = operationButton(QStringLiteral("btnModify"), tr("Confirm"), m_grbModify);
    auto *modifyLayout = new QGridLayout(m_grbModify);
    modifyLayout->addWidget(new QLabel(tr("Selected User"), m_grbModify), 0, 0);
    modifyLayout->addWidget(m_lblUser, 0, 1);
    modifyLayout->addWidget(new QLabel(tr("Old Password"), m_grbModify), 1, 0);
    modifyLayout->addWidget(m_edtOldPassword, 1, 1);
    modifyLayout->addWidget(new QLabel(tr("New Password"), m_grbModify), 2, 0);
    modifyLayout->addWidget(m_edtNewPassword, 2, 1);
    modifyLayout->addWidget(new QLabel(tr("Confirm New Password"), m_grbModify), 3, 0);
    modifyLayout->addWidget(m_edtConfirmPassword, 3, 1);
    modifyLayout->addWidget(m_btnModify, 4, 1, Qt::AlignRight);
    modifyLayout->setColumnStretch(1, 1);

    m_lblNote = new QLabel(content);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setTextFormat(Qt::RichText);
    m_lblNote->setWordWrap(true);
    // Built from separately translated parts so that each right and level name translates on its
    // own.
    m_lblNote->setText(
        QStringLiteral("<p><b>%1</b></p><p><i>%2</i>: %3, %4<br/><i>%5</i>: %6, %7<br/>"
                       "<i>%8</i>: %9</p>")
            .arg(tr("User Group Rights"), tr("Operator"), tr("Run program"), tr("Bug report"),
                 tr("Admin"), tr("Edit program"), tr("Change robot settings"), tr("God"),
                 tr("All permissions to control the robot")));

    auto *top = new QHBoxLayout;
    top->addWidget(grbUser, 1);
    top->addWidget(grbPassword, 1);
    auto *layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(m_grbModify);
    layout->addWidget(m_lblNote);
    layout->addStretch(1);
}

QString UserGroup::encodePassword(const QString &password, const QString &macAddr)
{
    if (password.isEmpty())
        return QString();
    const QByteArray iv = platform::AesCipher::ivFromHex(
        mestra::SettingManager::getStr(QStringLiteral("password_iv")));
    return platform::AesCipher(platform::AesCipher::keyFromText(macAddr), iv)
        .encryptToHex(password);
}

QString UserGroup::encodePassword(const QString &password) const
{
    // The address is read on every call, so a changed controller address changes how every later
    // password is encoded.
    return encodePassword(password, doral::m(QStringLiteral("plova.robot.controller.mac_addr"))
                                        ->getString());
}

void UserGroup::init()
{
    autoBind(this, QStringLiteral("plova.robot.user"));
    // Refills the combo box whenever the controller's user list in the node changes.
    connect(mobj()->cmobj(QStringLiteral("user_list")), &doral::ModuleObject::changed, this,
            &UserGroup::fillUserList);
    connect(m_btnLogin, &QPushButton::clicked, this, &UserGroup::manualLogin);
    // The answer is taken from the change of its level value, not from the request call.
    connect(controller()->responseMobj(kLogin)->cmobj(QStringLiteral("user_level")),
            &doral::ModuleObject::changed, this, &UserGroup::onLoginAnswer);
    connect(doral::m(kLevel), &doral::ModuleObject::changed, this, &UserGroup::onLevelChanged);
    // Every new controller connection logs in again by itself.
    connect(controller(), &mestra::ControllerManager::rcConnected, this, &UserGroup::autoLogin);
    connect(m_btnModify, &QPushButton::clicked, this, &UserGroup::modifyPassword);
    connect(controller()->cmdMobj(kModify), &doral::ModuleObject::changed, this,
            &UserGroup::onPasswordModified);
}

void UserGroup::loadFromRC()
{
    controller()->request(QStringLiteral("system.user.query"));
}

bool UserGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the password field are looked at; Return and Enter both count.
    if (watched == m_edtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_btnLogin->click();
    }
    // The event is always passed on, so the field still receives the key.
    return mestra::BaseSettingPage::eventFilter(watched, event);
}

// The user's own name, not its shown (possibly translated) text, goes to the controller.
QString UserGroup::selectedUser() const
{
    // Item data holds the controller's name (set by fillUserList). With no items, both data and
    // text are empty, and callers refuse the action.
    const QString name = m_cmbUserLevel->currentData().toString();
    return name.isEmpty() ? m_cmbUserLevel->currentText() : name;
}

void UserGroup::autoLogin()
{
    // Engineering mode is read from the product description on each connection; it is off when the
    // value is missing.
    const bool engineering = doral::productValue(QStringLiteral("debug")).toBool(false);
    // m_hasLogin is set only by a successful answer, so the first automatic login of a run is
    // always as Operator.
    if (engineering && m_hasLogin) {
        m_userName = m_loggedUser;
        m_encodedPassword = m_loggedPassword;
    } else {
        m_userName = kOperator;
        m_encodedPassword.clear();
    }
    sendLogin();
}

void UserGroup::manualLogin()
{
    const QString user = selectedUser();
    // Empty while the combo box has no users, for example before the user list has arrived.
    if (user.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"),
                                        tr("Please select a user."));
        return;
    }
    m_userName = user;
    // The typed password leaves this page only in encoded form; an empty field gives an empty
    // string.
    m_encodedPassword = encodePassword(m_edtPassword->text());
    sendLogin();
}

void UserGroup::sendLogin()
{
    // Both login paths end here; m_userName stays set so the answer handler knows who was tried.
    controller()->request(QStringLiteral("system"), QStringLiteral("user.login"),
                          QJsonObject{{QStringLiteral("user_name"), m_userName},
                                      {QStringLiteral("password"), m_encodedPassword}});
}

void UserGroup::onLoginAnswer()
{
    const int level = controller()->responseMobj(kLogin)
                          ->cmobj(QStringLiteral("user_level"))
                          ->getInt();
    doral::ModuleObject *root = doral::ModuleManager::rootMobj();
    // Level 0 means the login was refused.
    if (level == 0) {
        mestra::ManagerHelper::throwLog(this, QStringLiteral("warning"), tr("Login failed."));
        // A connected station never stays without a level.
        if (controller()->isConnected() && doral::m(kLevel)->getInt() == 0)
            root->set(this, kLevel, 1);
        return;
    }
    mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                    tr("User level changed to %1").arg(shownUser(m_userName)));
    // The level goes to the root node under "mestra.r.level", which the level handler and the
    // other pages read.
    root->set(this, kLevel, level);
    // Remembered only after success; autoLogin reuses these in engineering mode.
    m_loggedUser = m_userName;
    m_loggedPassword = m_encodedPassword;
    m_hasLogin = true;
    mobj()->set(this, QStringLiteral("user"), m_userName);
    // Brings the combo box to the user just logged in, for example after the automatic Operator
    // login. The index change triggers onUserSelected, which clears the password field.
    if (selectedUser() != m_userName) {
        const int index = m_cmbUserLevel->findData(m_userName);
        if (index >= 0)
            m_cmbUserLevel->setCurrentIndex(index);
        else
            m_cmbUserLevel->setCurrentText(m_userName);
    }
}

void UserGroup::fillUserList()
{
    // On the first fill nothing has been tried yet, so the user last stored in the node is
    // preselected.
    if (m_userName.isEmpty())
        m_userName = mobj()->cmobj(QStringLiteral("user"))->getString();
    // Blocked so that clearing and adding items do not call onUserSelected for each step; it is
    // called once at the end.
    const QSignalBlocker blocker(m_cmbUserLevel);
    m_cmbUserLevel->clear();
    const QVariantList names = mobj()->cmobj(QStringLiteral("user_list"))->get().toList();
    for (const QVariant &name : names) {
        const QString text = name.toString();
        m_cmbUserLevel->addItem(shownUser(text), text);
    }
    // If the user is not in the list, the first item added stays current.
    const int index = m_cmbUserLevel->findData(m_userName);
    if (index >= 0)
        m_cmbUserLevel->setCurrentIndex(index);
    onUserSelected();
}

void UserGroup::onUserSelected()
{
    m_edtPassword->clear();
    m_lblUser->setText(m_cmbUserLevel->currentText());
}

void UserGroup::onLevelChanged()
{
    // Every level change clears the three fields, so passwords typed under one user do not survive
    // a change of user.
    m_grbModify->setVisible(doral::m(kLevel)->getInt() >= 2);
    m_edtOldPassword->clear();
    m_edtNewPassword->clear();
    m_edtConfirmPassword->clear();
}

void UserGroup::modifyPassword()
{
    // The target is the selected user, which need not be the one logged in.
    const QString user = selectedUser();
    const QString warning = QStringLiteral("warning");
    if (user.isEmpty()) {
        mestra::ManagerHelper::throwLog(this, warning, tr("Please select a user."));
        return;
    }
    if (m_edtOldPassword->text().isEmpty() || m_edtNewPassword->text().isEmpty()) {
        mestra::ManagerHelper::throwLog(this, warning, tr("Please input the password."));
        return;
    }
    // Checked only after both fields are non-empty, so an empty confirmation is already refused
    // above.
    if (m_edtConfirmPassword->text() != m_edtNewPassword->text()) {
        mestra::ManagerHelper::throwLog(this, warning, tr("Password does not match."));
        return;
    }
    // Kept for the success message, since the selection may change before the answer arrives.
    m_modifiedUser = user;
    controller()->request(
        QStringLiteral("system"), QStringLiteral("user.modify_password"),
        QJsonObject{{QStringLiteral("user_name"), user},
                    {QStringLiteral("old_password"), encodePassword(m_edtOldPassword->text())},
                    {QStringLiteral("new_password"), encodePassword(m_edtNewPassword->text())}});
}

void UserGroup::onPasswordModified(const QVariant &result)
{
    // A false answer shows nothing here.
    if (!result.toBool())
        return;
    mestra::ManagerHelper::throwLog(this, QStringLiteral("info"),
                                    tr("Password of %1 changed successfully!")
                                        .arg(m_modifiedUser));
    // Only the login field is cleared; the three change fields are cleared on the next level
    // change.
    m_edtPassword->clear();
}

} // namespace plova
