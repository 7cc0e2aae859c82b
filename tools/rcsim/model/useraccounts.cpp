/*
 * Keeps three fixed users with clear passwords. What the station sends is compared by encoding the
 * stored password the same way, with a cipher keyed by the MAC address text and the shared vector.
 * login and modify both begin with an exact-name lookup; modify then decrypts the new password
 * instead of comparing it.
 */
#include "rcsim/model/useraccounts.h"

#include <os/aescipher.h>

namespace rcsim {

namespace {

// A new cipher is built on each call from the MAC text and the current vector, so a changed vector
// takes effect on the next call.
platform::AesCipher cipherFor(const QString &macAddr, const QString &ivHex)
{
    return platform::AesCipher(platform::AesCipher::keyFromText(macAddr),
                               platform::AesCipher::ivFromHex(ivHex));
}

} // namespace

UserAccounts::UserAccounts()
    : m_users{{QStringLiteral("Operator"), 1, QString()},
              {QStringLiteral("Admin"), 2, QStringLiteral("123456")},
              {QStringLiteral("God"), 3, QStringLiteral("123456")}}
{
}

QStringList UserAccounts::names() const
{
    QStringList names;
    for (const User &user : m_users)
        names << user.name;
    return names;
}

int UserAccounts::level(const QString &name) const
{
    const User *user = find(name);
    return user ? user->level : 0;
}

bool UserAccounts::setPassword(const QString &name, const QString &password)
{
    User *user = find(name);
    if (!user)
        return false;
    user->password = password;
    return true;
}

QString UserAccounts::password(const QString &name) const
{
    const User *user = find(name);
    return user ? user->password : QString();
}

void UserAccounts::setPasswordIv(const QString &hex)
{
    m_ivHex = hex;
}

QString UserAccounts::passwordIv() const
{
    // Reports the vector that ivFromHex actually yields, not the stored text.
    return QString::fromLatin1(platform::AesCipher::ivFromHex(m_ivHex).toHex());
}

QString UserAccounts::encode(const QString &password, const QString &macAddr) const
{
    // An empty password encodes to an empty text, so a user without a password logs in with an
    // empty encoded field.
    if (password.isEmpty())
        return QString();
    return cipherFor(macAddr, m_ivHex).encryptToHex(password);
}

int UserAccounts::login(const QString &name, const QString &encoded,
                        const QString &macAddr) const
{
    const User *user = find(name);
    // Unknown names and wrong passwords both give 0.
    if (!user || encode(user->password, macAddr) != encoded)
        return 0;
    return user->level;
}

bool UserAccounts::modify(const QString &name, const QString &oldEncoded,
                          const QString &newEncoded, const QString &macAddr)
{
    User *user = find(name);
    // An empty new password is refused here, before any decryption.
    if (!user || encode(user->password, macAddr) != oldEncoded || newEncoded.isEmpty())
        return false;
    bool ok = false;
    const QString clear = cipherFor(macAddr, m_ivHex).decryptFromHex(newEncoded, &ok);
    if (!ok)
        return false;
    user->password = clear;
    return true;
}

UserAccounts::User *UserAccounts::find(const QString &name)
{
    for (User &user : m_users) {
        if (user.name == name)
            return &user;
    }
    return nullptr;
}

const UserAccounts::User *UserAccounts::find(const QString &name) const
{
    // The const lookup reuses the non-const one.
    return const_cast<UserAccounts *>(this)->find(name);
}

} // namespace rcsim
