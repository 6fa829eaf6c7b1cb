// Password hashing for the users table and the remembered-login token.
// Passwords are kept only as Argon2id hashes; the remembered login is a random
// token whose digest is stored, so neither reveals what the user typed.
#pragma once

#include <QByteArray>
#include <QString>

namespace Passwords {

// Work factors of the hash. Production uses the interactive limits; tests
// lower them so that hashing stays fast.
struct Cost {
    unsigned long long opsLimit;
    size_t memLimit;
};
Cost interactiveCost();
Cost minimumCost();

// The cost used by hash() when none is given (interactive unless changed).
Cost defaultCost();
void setDefaultCost(const Cost &cost);

// An encoded Argon2id hash of the password (salt and parameters included).
// Throws std::runtime_error when the library cannot hash (out of memory).
QString hash(const QString &password, const Cost &cost = defaultCost());
// True when the password matches an encoded hash; false for anything that
// is not such a hash (an empty or damaged value never verifies).
bool verify(const QString &encodedHash, const QString &password);

// A fresh random token (hex text) and the digest that is stored for it.
QString newToken();
QString tokenDigest(const QString &token);
// Compares two digests in constant time.
bool sameDigest(const QString &a, const QString &b);

} // namespace Passwords
