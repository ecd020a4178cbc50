// Ed25519 signatures of application updates, checked with OpenSSL's one-shot verification.
#include "UpdateSignature.h"

#include "platform/UserDefaults.h"

#include <QDebug>
#include <QFile>

#include <openssl/evp.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>

namespace jurnith::UpdateSignature {

namespace {

// The release key's public half; its private half never leaves the release machine.
constexpr char BuiltInPublicKey[] = "YjsYBSPuVMovRlD3DzZpk6APWriDVQdeL2wH5JKL+nw=";
constexpr qsizetype KeySize = 32;
constexpr qsizetype SignatureSize = 64;

// Together with ContextFree this lets unique_ptr release the OpenSSL objects on every way out of
// verifyDescriptor().
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

std::optional<QByteArray> decodeExactly(const QByteArray &base64, qsizetype size)
{
    // Only whitespace around the text is tolerated. A foreign character inside it fails the
    // decoding instead of being skipped, so a damaged key or signature cannot shrink into another
    // value that happens to decode.
    const auto decoded
        = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

QByteArray publicKey()
{
    const QString configured = UserDefaults().string(QStringLiteral("UpdatePublicKey"));
    const QByteArray text
        = configured.isEmpty() ? QByteArray(BuiltInPublicKey) : configured.toLatin1();
    // A configured key that does not decode to 32 bytes gives an empty array, not the built-in
    // key. verifyDescriptor() refuses that by its size check, so a mistyped setting makes every
    // verification fail.
    return decodeExactly(text, KeySize).value_or(QByteArray());
}

bool verifyFile(const QString &path, const QByteArray &signatureBase64, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot read the update" << path << file.errorString();
        return false;
    }
    // The file object lives until the call returns, which keeps the descriptor open for the whole
    // check.
    return verifyDescriptor(file.handle(), signatureBase64, key);
}

// The contents are read through a mapping, so the descriptor's read position does not move, and
// the descriptor stays open for the caller.
bool verifyDescriptor(int descriptor, const QByteArray &signatureBase64, const QByteArray &key)
{
    const std::optional<QByteArray> signature = decodeExactly(signatureBase64, SignatureSize);
    if (!signature || key.size() != KeySize) {
        qWarning().noquote() << "The update signature or key is malformed";
        return false;
    }
    struct stat info {};
    // Only a regular file has a size that covers its whole contents; a pipe or a device is refused
    // here, before its size is used.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        qWarning().noquote() << "Cannot read the update";
        return false;
    }
    const size_t size = size_t(info.st_size);
    // A private mapping of the descriptor's file: its pages are read from the file, not copied.
    void *mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : nullptr;
    // MAP_FAILED is not a null pointer, so it has to be caught before the pointer below takes
    // ownership and would later unmap it. A null here means an empty file, since mmap() rejects a
    // length of zero.
    if (mapped == MAP_FAILED) {
        qWarning().noquote() << "Cannot read the update";
        return false;
    }
    const std::unique_ptr<void, std::function<void(void *)>> mapping(
        mapped, [size](void *pages) {
            if (pages)
                ::munmap(pages, size);
        });
    const std::unique_ptr<EVP_PKEY, KeyFree> publicKey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
        size_t(key.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Gives an empty file a valid data pointer; with a size of 0 the byte itself is not part of
    // the message.
    static const unsigned char empty = 0;
    const auto *data = mapped ? static_cast<const unsigned char *>(mapped) : &empty;
    // The digest argument is null because Ed25519 does its own hashing, and the message must be
    // passed whole in one call. The results are compared with 1 because EVP_DigestVerify() reports
    // some errors as negative numbers, which would count as true in a plain test. A key or context
    // that could not be created ends the chain as unverified.
    const bool verified = publicKey && context
        && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) == 1
        && EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char *>(signature->constData()),
                            size_t(signature->size()), data, size)
            == 1;
    if (!verified)
        qWarning().noquote() << "The update does not carry a valid signature";
    return verified;
}

} // namespace jurnith::UpdateSignature
