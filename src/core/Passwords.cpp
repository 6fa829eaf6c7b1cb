/*
 * Wraps libsodium: Argon2id password hashes with a settable default cost, random hex tokens with
 * their generic-hash digests, and a constant-time digest comparison. Each hashing or random
 * function starts the library first.
 */
#include "core/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {

void ensureInit()
{
    // The static is set once, so sodium_init runs a single time; a failed start is remembered and
    // every later call throws.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium cannot start");
}

Passwords::Cost &current()
{
    // Starts at the interactive limits; setDefaultCost changes it for every later hash() called
    // without a cost.
    static Passwords::Cost c = Passwords::interactiveCost();
    return c;
}

} // namespace

namespace Passwords {

Cost interactiveCost() { return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE}; }
Cost minimumCost() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }
Cost defaultCost() { return current(); }
void setDefaultCost(const Cost &cost) { current() = cost; }

QString hash(const QString &password, const Cost &cost)
{
    ensureInit();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), cost.opsLimit,
                              cost.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing failed");
    return QString::fromLatin1(out);
}

bool verify(const QString &encodedHash, const QString &password)
{
    ensureInit();
    const QByteArray h = encodedHash.toLatin1();
    // Turns away an empty value, one too long to fit the library's buffer with its terminator, or
    // one without the Argon2 prefix, so marker texts never reach the verifier.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES || !h.startsWith("$argon2"))
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

QString newToken()
{
    ensureInit();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // The 32 random bytes become 64 hex characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

QString tokenDigest(const QString &token)
{
    ensureInit();
    const QByteArray in = token.toLatin1();
    unsigned char out[crypto_generichash_BYTES];
    // Unkeyed, with a 32-byte output, so each digest is 64 hex characters.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(in.constData()),
                       static_cast<unsigned long long>(in.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

bool sameDigest(const QString &a, const QString &b)
{
    const QByteArray x = a.toLatin1();
    const QByteArray y = b.toLatin1();
    // Empty digests never match, not even each other, and a difference in length ends the check
    // before any byte is compared.
    if (x.isEmpty() || x.size() != y.size())
        return false;
    return sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

} // namespace Passwords
