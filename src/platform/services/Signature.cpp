/*
 * Signs and verifies Ed25519 messages with OpenSSL, reads the private key from PEM, and derives or
 * generates key pairs. Every OpenSSL object is held in a unique_ptr with its free function, so
 * each early return releases it. Failures give false or an empty result rather than throwing.
 */
#include "platform/services/Signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace services {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }

Key readPrivateKey(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())), &BIO_free);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // A PEM key of any other type is dropped, so callers see it as unreadable.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

}  // namespace

bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    // Ed25519 public keys are 32 raw bytes and signatures 64; any other size fails before OpenSSL
    // is called.
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), 32), &EVP_PKEY_free);
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, hence the null digest, and is used one-shot through
    // EVP_DigestVerify rather than with update calls.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Any result but 1, including an error, counts as a bad signature.
    return EVP_DigestVerify(context.get(), bytes(signature), 64, bytes(message),
                            static_cast<size_t>(message.size())) == 1;
}

QByteArray signEd25519(const QByteArray& privateKeyPem, const QByteArray& message)
{
    const Key key = readPrivateKey(privateKeyPem);
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    QByteArray signature(64, '\0');
    size_t length = 64;
    // length comes back as the signature's size, and anything but 64 is treated as failure.
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes(message),
                       static_cast<size_t>(message.size())) != 1
        || length != 64)
        return {};
    return signature;
}

QByteArray ed25519PublicKey(const QByteArray& privateKeyPem)
{
    const Key key = readPrivateKey(privateKeyPem);
    QByteArray raw(32, '\0');
    size_t length = 32;
    // Gives the raw 32-byte public key, or an empty result when the PEM is unreadable or not
    // Ed25519.
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1
        || length != 32)
        return {};
    return raw;
}

Ed25519KeyPair generateEd25519KeyPair()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &generated) != 1)
        return {};
    const Key key(generated, &EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
    char* data = nullptr;
    // The data pointer belongs to the BIO, so it is copied into privateKeyPem before the BIO is
    // freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    Ed25519KeyPair pair;
    pair.privateKeyPem = QByteArray(data, static_cast<qsizetype>(size));
    // The public key is read back from the PEM just written, so both halves come from the same
    // key; publicKey is empty if that read fails.
    pair.publicKey = ed25519PublicKey(pair.privateKeyPem);
    return pair;
}

}  // namespace services
