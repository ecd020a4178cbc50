// An Ed25519 key pair made for a test, which signs files as the release machine does.
#pragma once

#include <QByteArray>
#include <QString>

namespace jurnith::test {

class SigningKey
{
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;

    // The raw 32 bytes of the public key, and as base64 (the setting's form).
    QByteArray publicKey() const;
    // base64 of the signature of a file's whole contents; empty when it cannot be read.
    QByteArray signFile(const QString &path) const;

private:
    void *key_ = nullptr; // EVP_PKEY
};

} // namespace jurnith::test
