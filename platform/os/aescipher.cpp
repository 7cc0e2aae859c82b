/*
 * Wraps OpenSSL's EVP interface for AES-256-CBC with PKCS7 padding over a fixed key and vector
 * held by the object. Both encrypt and decrypt go through run, which checks the sizes, sets up a
 * fresh context on each call and writes into a buffer one block larger than the input. The hex
 * helpers convert only at the text boundary, and ivFromHex falls back to the default vector for
 * any malformed setting.
 */
#include "os/aescipher.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace platform {

const char AesCipher::DefaultIvHex[] = "646f72616c2d73746174696f6e2d6976";

QByteArray AesCipher::defaultIv()
{
    return QByteArray::fromHex(DefaultIvHex);
}

QByteArray AesCipher::ivFromHex(const QString &hex)
{
    // The anchored pattern accepts exactly 32 hexadecimal digits, that is 16 bytes, after
    // trimming; a 0x prefix or 30 digits fall back to the default.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    const QString trimmed = hex.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return defaultIv();
    return QByteArray::fromHex(trimmed.toLatin1());
}

QByteArray AesCipher::keyFromText(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

AesCipher::AesCipher(const QByteArray &key, const QByteArray &iv)
    : m_key(key)
    , m_iv(iv)
{
}

bool AesCipher::isValid() const
{
    return m_key.size() == KeySize && m_iv.size() == BlockSize;
}

QByteArray AesCipher::encrypt(const QByteArray &plain) const
{
    return run(plain, true, nullptr);
}

QByteArray AesCipher::decrypt(const QByteArray &cipher, bool *ok) const
{
    return run(cipher, false, ok);
}

QString AesCipher::encryptToHex(const QString &text) const
{
    return QString::fromLatin1(encrypt(text.toUtf8()).toHex());
}

QString AesCipher::decryptFromHex(const QString &hex, bool *ok) const
{
    // Requires an even count of hex digits with nothing else, since fromHex would skip stray
    // characters; empty text matches and then fails in run as empty input.
    static const QRegularExpression pattern(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!pattern.match(hex).hasMatch()) {
        if (ok)
            *ok = false;
        return QString();
    }
    return QString::fromUtf8(decrypt(QByteArray::fromHex(hex.toLatin1()), ok));
}

QByteArray AesCipher::run(const QByteArray &in, bool encrypting, bool *ok) const
{
    if (ok)
        *ok = false;
    // The bound keeps in.size() + BlockSize on the buffer allocation below from overflowing int.
    if (!isValid() || in.size() > INT_MAX - BlockSize)
        return QByteArray();
    // CBC with padding always yields a non-zero multiple of 16 bytes, so any other length is
    // rejected before OpenSSL sees it.
    if (!encrypting && (in.isEmpty() || in.size() % BlockSize != 0))
        return QByteArray();

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    const auto *key = reinterpret_cast<const unsigned char *>(m_key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(m_iv.constData());
    // Padding is on by default: PKCS7 in both directions.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv,
                                  encrypting ? 1 : 0) != 1) {
        return QByteArray();
    }

    // Padding adds at most one block (16 bytes in give 32 out), so this buffer holds the output of
    // both Update and Final.
    QByteArray out(in.size() + BlockSize, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &written,
                         reinterpret_cast<const unsigned char *>(in.constData()), in.size()) != 1
        || EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) {
        return QByteArray();
    }
    // Final writes after Update's output; when decrypting it strips the padding, so the result is
    // shorter than the buffer.
    out.resize(written + last);
    if (ok)
        *ok = true;
    return out;
}

} // namespace platform
