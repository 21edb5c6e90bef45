/*
 * Signs and checks update lists with Ed25519 through OpenSSL's EVP interface. Each OpenSSL object
 * is held by a unique_ptr with a matching free functor, so every early return releases what was
 * made. Keys travel as PEM for the private half and as 32 raw bytes for the public half. SignList
 * produces the signature file's text, and VerifyListSignature takes that text back, checks its
 * shape and the key's length, then verifies the signature over the list's exact bytes.
 */
#include "online/updatesignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {
// Ed25519 fixes both sizes: a raw public key is 32 bytes and a signature 64.
constexpr int KeyBytes = 32;
constexpr int SignatureBytes = 64;

struct FreeKey
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct FreeContext
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct FreeKeyContext
{
    void operator()(EVP_PKEY_CTX *context) const { EVP_PKEY_CTX_free(context); }
};
struct FreeBio
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using TKey = std::unique_ptr<EVP_PKEY, FreeKey>;

// Returns null both for unparsable text and for a parsable key of another algorithm, so an RSA or
// EC key can never reach the Ed25519 calls.
TKey readPrivateKey(const QByteArray &pem)
{
    std::unique_ptr<BIO, FreeBio> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    TKey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

// `length` goes in as the buffer size and comes back as the bytes written; any result other than
// 32 bytes gives an empty array, which callers treat as failure.
QByteArray rawPublicKey(EVP_PKEY *key)
{
    QByteArray raw(KeyBytes, '\0');
    size_t length = size_t(raw.size());
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(raw.data()), &length) != 1
        || length != size_t(KeyBytes))
        return {};
    return raw;
}

// Always returns false, so a failing check can `return setReason(...)` in one step; `reason` may
// be null.
bool setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}
} // namespace

QString SignatureFileName(const QString &listName)
{
    return listName + QStringLiteral(".sig");
}

QByteArray PublisherKey()
{
    // Callers take the result as raw key bytes; VerifyListSignature refuses it unless it decodes
    // to exactly 32 bytes.
    return QByteArray::fromBase64(QByteArrayLiteral(LORMEN_UPDATE_KEY));
}

std::optional<TSigningKeys> MakeSigningKeys()
{
    std::unique_ptr<EVP_PKEY_CTX, FreeKeyContext> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY *made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1)
        return std::nullopt;
    // `made` is owned by `key` from here on, so it is freed even if writing the PEM fails.
    const TKey key(made);
    std::unique_ptr<BIO, FreeBio> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;
    char *data = nullptr;
    // `data` points into the BIO's own buffer; the QByteArray below takes a copy before `bio` is
    // freed at the end of the function.
    const long length = BIO_get_mem_data(bio.get(), &data);
    TSigningKeys keys{QByteArray(data, int(length)), rawPublicKey(key.get())};
    if (keys.PublicKey.isEmpty())
        return std::nullopt;
    return keys;
}

QByteArray PublicKeyOf(const QByteArray &privatePem)
{
    const TKey key = readPrivateKey(privatePem);
    return key ? rawPublicKey(key.get()) : QByteArray();
}

// Ed25519 has no separate digest, so the digest argument is null and the whole list is signed in
// one EVP_DigestSign call.
QByteArray SignList(const QByteArray &privatePem, const QByteArray &list)
{
    const TKey key = readPrivateKey(privatePem);
    std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(SignatureBytes, '\0');
    size_t length = size_t(signature.size());
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(list.constData()), size_t(list.size()))
            != 1
        || length != size_t(SignatureBytes))
        return {};
    // 64 signature bytes become 88 base64 characters, followed by one line end.
    return signature.toBase64() + '\n';
}

bool VerifyListSignature(const QByteArray &list, const QByteArray &signatureFile, const QByteArray &publicKey,
                         QString *reason)
{
    // Trimming accepts the trailing line end that SignList writes; with
    // AbortOnBase64DecodingErrors any stray character fails the decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(signatureFile.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != SignatureBytes)
        return setReason(reason, QStringLiteral("the signature file does not hold one base64 signature"));
    if (publicKey.size() != KeyBytes)
        return setReason(reason, QStringLiteral("the publisher's key is not an Ed25519 key"));
    const TKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                               size_t(publicKey.size())));
    std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return setReason(reason, QStringLiteral("the publisher's key is not an Ed25519 key"));
    // The signature covers the list byte for byte, so any change, including different line ends,
    // makes the check fail.
    if (EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                         size_t(decoded.decoded.size()), reinterpret_cast<const unsigned char *>(list.constData()),
                         size_t(list.size()))
        != 1)
        return setReason(reason, QStringLiteral("the signature does not match the list and the publisher's key"));
    return true;
}
