#pragma once

#include "os/osglobal.h"

#include <QByteArray>
#include <QString>

namespace platform {

// AES-256 in CBC mode with PKCS7 padding, the cipher the controller expects for passwords.
// The key is derived from a text (the controller's MAC address); the initialisation vector
// is a setting shared with the controller, so it is passed in rather than built in.
class DORAL_OS_EXPORT AesCipher
{
public:
    static constexpr int KeySize = 32;
    static constexpr int BlockSize = 16;

    // The initialisation vector used when the settings hold none: the ASCII bytes of
    // "doral-station-iv", as 32 hexadecimal digits. The controller simulator uses the same
    // value, so both sides agree out of the box.
    static const char DefaultIvHex[];

    static QByteArray defaultIv();
    // The vector from its hexadecimal text form; the default when the text is not exactly
    // 16 bytes of hexadecimal digits (an empty or damaged setting).
    static QByteArray ivFromHex(const QString &hex);
    // SHA-256 digest of the UTF-8 bytes of the text.
    static QByteArray keyFromText(const QString &text);

    AesCipher(const QByteArray &key, const QByteArray &iv = defaultIv());

    // False when the key is not 32 bytes or the vector not 16; nothing is then encrypted.
    bool isValid() const;

    // PKCS7 always pads: n bytes give 16 * (n / 16 + 1) bytes. Empty on an invalid cipher.
    QByteArray encrypt(const QByteArray &plain) const;
    // *ok is false for a length that is not a whole number of blocks or a bad padding.
    QByteArray decrypt(const QByteArray &cipher, bool *ok = nullptr) const;

    // The UTF-8 bytes of the text, encrypted, as lower-case hexadecimal text.
    QString encryptToHex(const QString &text) const;
    // The reverse; *ok is false for text that is not hexadecimal or does not decrypt.
    QString decryptFromHex(const QString &hex, bool *ok = nullptr) const;

private:
    QByteArray run(const QByteArray &in, bool encrypting, bool *ok) const;

    QByteArray m_key;
    QByteArray m_iv;
};

} // namespace platform
