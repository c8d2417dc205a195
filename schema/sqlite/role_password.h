#pragma once

#include <QByteArray>
#include <QString>

namespace korva::schema {

// A role password as stored: PBKDF2-HMAC-SHA256 of the UTF-8 password with a
// random salt. The password itself is never stored.
struct PasswordDigest {
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
};

inline constexpr int kPasswordIterations = 100000;

PasswordDigest digestPassword(const QString& password, int iterations = kPasswordIterations);
// Compares in constant time for a given digest length.
bool verifyPassword(const QString& password, const PasswordDigest& digest);

} // namespace korva::schema
