#ifndef RCSIM_USERACCOUNTS_H
#define RCSIM_USERACCOUNTS_H

#include <QString>
#include <QStringList>
#include <QVector>

namespace rcsim {

// The controller's users and their passwords. The station never sends a password in clear
// text: it sends AES-256-CBC of the UTF-8 password under the SHA-256 of the controller's MAC
// address, with an initialisation vector both sides share, as lower-case hexadecimal text.
// The accounts keep clear passwords and encode them the same way to compare.
class UserAccounts
{
public:
    // "Operator" (level 1, empty password), "Admin" (2) and "God" (3), both "123456".
    UserAccounts();

    QStringList names() const;
    // 0 for an unknown user.
    int level(const QString &name) const;
    bool setPassword(const QString &name, const QString &password);
    QString password(const QString &name) const;

    // Hexadecimal text; empty or damaged text means the station's default vector.
    void setPasswordIv(const QString &hex);
    QString passwordIv() const;
    // The password as the station encodes it for the MAC address (empty stays empty).
    QString encode(const QString &password, const QString &macAddr) const;
    // The level for a matching pair, else 0.
    int login(const QString &name, const QString &encoded, const QString &macAddr) const;
    // True when the old password matches and the new one decodes; then it is stored.
    bool modify(const QString &name, const QString &oldEncoded, const QString &newEncoded,
                const QString &macAddr);

private:
    struct User
    {
        QString name;
        int level;
        QString password;
    };
    User *find(const QString &name);
    const User *find(const QString &name) const;

    QVector<User> m_users;
    QString m_ivHex;
};

} // namespace rcsim

#endif // RCSIM_USERACCOUNTS_H
