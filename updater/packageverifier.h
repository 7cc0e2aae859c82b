#ifndef DORAL_UPDATE_PACKAGEVERIFIER_H
#define DORAL_UPDATE_PACKAGEVERIFIER_H

#include <QByteArray>
#include <QString>

namespace doral_update {

// The SHA-256 digest of a file, read in pieces (empty when it cannot be read).
QByteArray fileSha256(const QString &path);

// The digest named by a ".sha256" file: its first word, in hexadecimal ("<hex>  <name>" as
// sha256sum writes it). Empty when the text holds no 64-digit hexadecimal word.
QByteArray sha256FromSumText(const QByteArray &text);

// True when signature is a valid SHA-256 signature of the file's bytes by the key in the PEM
// public key file (RSA or EC, as `openssl dgst -sha256 -sign` makes it).
bool verifySignature(const QString &file, const QByteArray &signature, const QString &publicKeyPem,
                     QString *error);

} // namespace doral_update

#endif // DORAL_UPDATE_PACKAGEVERIFIER_H
