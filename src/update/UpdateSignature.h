// The signature check of a downloaded application update: Ed25519 over the whole archive.
#pragma once

#include <QByteArray>
#include <QString>

namespace jurnith {

namespace UpdateSignature {

// The public key that signs application updates: the setting "UpdatePublicKey" (base64 of the
// key's 32 bytes), else the built-in key. The update list never supplies it.
QByteArray publicKey();

// Whether signatureBase64 (base64 of 64 bytes) is the signature of the file's whole contents
// under the raw 32-byte public key.
bool verifyFile(const QString &path, const QByteArray &signatureBase64,
                const QByteArray &publicKey);
// The same check of what an open file descriptor holds: the caller goes on using that descriptor,
// so the bytes it uses are the bytes checked.
bool verifyDescriptor(int descriptor, const QByteArray &signatureBase64,
                      const QByteArray &publicKey);

} // namespace UpdateSignature

} // namespace jurnith
