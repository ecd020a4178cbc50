// Test signing keys.
#include "SigningKey.h"

#include <QFile>

#include <openssl/evp.h>

namespace jurnith::test {

// Makes a fresh Ed25519 key pair in memory, hands out its public half and signs files with the
// private one. If generation fails the key stays null, and both methods then return an empty
// array, so callers should check for that.
SigningKey::SigningKey()
{
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY *key = nullptr;
    if (context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &key) == 1)
        key_ = key;
    EVP_PKEY_CTX_free(context);
}

SigningKey::~SigningKey()
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(key_));
}

QByteArray SigningKey::publicKey() const
{
    // Ed25519 public keys are always 32 bytes in raw form.
    QByteArray raw(32, '\0');
    size_t length = size_t(raw.size());
    if (!key_
        || EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY *>(key_),
                                       reinterpret_cast<unsigned char *>(raw.data()), &length)
            != 1)
        return {};
    return raw;
}

QByteArray SigningKey::signFile(const QString &path) const
{
    QFile file(path);
    if (!key_ || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing; OpenSSL therefore signs the whole
    // file in one call, not in pieces.
    const bool signed_ = context
        && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(key_))
            == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(data.constData()),
                          size_t(data.size()))
            == 1;
    EVP_MD_CTX_free(context);
    return signed_ ? signature.toBase64() : QByteArray();
}

} // namespace jurnith::test
