/*
 * Derives and checks role-password digests with PBKDF2-HMAC-SHA256. A 16-byte random salt, the
 * 32-byte derived key and the iteration count are stored together. Verification recomputes the key
 * from the stored salt and count and compares it with the stored hash.
 */
#include "role_password.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace korva::schema {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32; // one SHA-256 block of output

// PBKDF2 (RFC 8018) with HMAC-SHA256, one output block.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The big-endian block index 1 that PBKDF2 appends to the salt for the first output block.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        // Each round's output is XORed into the key, byte by byte.
        for (int b = 0; b < kHashBytes; ++b) out[b] = char(out[b] ^ u[b]);
    }
    return out;
}

} // namespace

PasswordDigest digestPassword(const QString& password, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The salt is filled as four 32-bit words taken from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return {salt, pbkdf2Sha256(password.toUtf8(), salt, iterations), iterations};
}

bool verifyPassword(const QString& password, const PasswordDigest& digest) {
    // A digest with no salt, a hash of another length or no iterations never matches, as for a
    // role with no password.
    if (digest.salt.isEmpty() || digest.hash.size() != kHashBytes || digest.iterations <= 0) return false;
    const QByteArray candidate = pbkdf2Sha256(password.toUtf8(), digest.salt, digest.iterations);
    unsigned char difference = 0;
    // All bytes are compared, so the time taken does not depend on where the first difference
    // lies.
    for (int b = 0; b < kHashBytes; ++b) difference |= static_cast<unsigned char>(candidate[b] ^ digest.hash[b]);
    return difference == 0;
}

} // namespace korva::schema
