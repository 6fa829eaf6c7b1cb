/*
 * Checks the password and token helpers from outside: an Argon2id hash carries its own salt,
 * verifies only the exact password and never holds it, and tokens are fresh 64-character strings
 * whose digests match only when equal.
 */
#include "core/Passwords.h"

#include <gtest/gtest.h>

TEST(Passwords, AHashVerifiesOnlyItsOwnPasswordAndNeverHoldsItInTheClear)
{
    const QString h = Passwords::hash(QStringLiteral("cañón'1\""), Passwords::minimumCost());
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(h.contains(QStringLiteral("cañón")));
    EXPECT_TRUE(Passwords::verify(h, QStringLiteral("cañón'1\"")));
    EXPECT_FALSE(Passwords::verify(h, QStringLiteral("CAÑÓN'1\"")));
    // An empty password is refused against a real hash, so a blank login field never matches.
    EXPECT_FALSE(Passwords::verify(h, QString()));
    // Salted: the same password hashes differently each time.
    EXPECT_NE(h, Passwords::hash(QStringLiteral("cañón'1\""), Passwords::minimumCost()));
    // Anything that is not a hash never verifies, not even against itself.
    for (const QString &bad : {QString(), QStringLiteral("secreto"), QStringLiteral("$argon2id$garbage")})
        EXPECT_FALSE(Passwords::verify(bad, bad)) << bad.toStdString();
}

TEST(Passwords, TokensAreFreshAndTheirDigestsCompareExactly)
{
    const QString a = Passwords::newToken();
    const QString b = Passwords::newToken();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 64);
    EXPECT_TRUE(Passwords::sameDigest(Passwords::tokenDigest(a), Passwords::tokenDigest(a)));
    EXPECT_FALSE(Passwords::sameDigest(Passwords::tokenDigest(a), Passwords::tokenDigest(b)));
    // Two empty digests do not count as the same, so an absent digest never matches an absent
    // token.
    EXPECT_FALSE(Passwords::sameDigest(QString(), QString()));
}
