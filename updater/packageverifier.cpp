/*
 * Provides the checks for a downloaded package: a streamed SHA-256 of a file, the digest taken
 * from the first word of sha256sum-style text, and an OpenSSL check of a SHA-256 signature against
 * a PEM public key. The file readers go through the file in pieces rather than loading it, and
 * each failure yields an empty result or false.
 */
#include "packageverifier.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace doral_update {

QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData pulls the whole device through the hash in pieces; false means a read failed, so a
    // partly read file never yields a digest.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

QByteArray sha256FromSumText(const QByteArray &text)
{
    // Without the multiline option, ^ anchors only at the start of the text, so just the first
    // word counts; the 64 digits must be followed by whitespace or the end, so a 65-digit word
    // fails.
    static const QRegularExpression word(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
    const QRegularExpressionMatch match = word.match(QString::fromLatin1(text.left(4096)));
    if (!match.hasMatch())
        return QByteArray();
    return QByteArray::fromHex(match.captured(1).toLatin1());
}

bool verifySignature(const QString &path, const QByteArray &signature, const QString &publicKeyPem,
                     QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile keyFile(publicKeyPem);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(publicKeyPem));
    const QByteArray pem = keyFile.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key)
        return fail(QStringLiteral("no public key in %1").arg(publicKeyPem));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return fail(QStringLiteral("verifier"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QByteArray chunk;
    while (!(chunk = file.read(1 << 20)).isEmpty()) {
        if (EVP_DigestVerifyUpdate(ctx.get(), chunk.constData(), size_t(chunk.size())) != 1)
            return fail(QStringLiteral("verifier"));
    }
    // read returns empty both at the end and on an error, so the loop alone cannot tell a failed
    // read from the whole file.
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1").arg(path));
    if (EVP_DigestVerifyFinal(ctx.get(),
                              reinterpret_cast<const unsigned char *>(signature.constData()),
                              size_t(signature.size()))
        != 1)
        return fail(QStringLiteral("bad signature"));
    return true;
}

} // namespace doral_update
