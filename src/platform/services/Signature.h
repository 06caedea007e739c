#pragma once
// Ed25519 detached signatures (OpenSSL): what proves that a downloaded file is ours.

#include <QByteArray>

namespace services {

struct Ed25519KeyPair {
    QByteArray privateKeyPem;   // PKCS#8 PEM, as `openssl genpkey -algorithm ed25519` writes it
    QByteArray publicKey;       // the raw 32 bytes
};

// True only when `signature` (64 bytes) is `publicKey`'s (32 raw bytes) signature of `message`.
bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);
// The 64-byte signature of `message`; empty when the key cannot be read.
QByteArray signEd25519(const QByteArray& privateKeyPem, const QByteArray& message);
// The raw public key of a PEM private key; empty when it cannot be read.
QByteArray ed25519PublicKey(const QByteArray& privateKeyPem);
Ed25519KeyPair generateEd25519KeyPair();

}  // namespace services
