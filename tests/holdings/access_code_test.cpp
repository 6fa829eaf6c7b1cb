// The access code of the statement import: a hash in the settings, the
// shipped default and a code of one's own, compared exactly.
#include "holdings/AccessCode.h"
#include "core/Passwords.h"
#include "platform/Settings.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(AccessCode, TheShippedDefaultOpensOnlyWithItsExactLetters)
{
    TestProgramFolder folder(false);
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("brelomun")));
    for (const char *other : {"Brelomun", "BRELOMUN", "brelomun ", "", "brelomu"})
        EXPECT_FALSE(accessCodeMatches(QString::fromLatin1(other))) << other;
    // Only the hash ships.
    QFile shipped(QStringLiteral(TOLVENA_DATA_DIR "/tolvena.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = shipped.readAll();
    EXPECT_FALSE(text.contains("brelomun"));
    EXPECT_TRUE(text.contains("accesscode=\"$argon2id$"));
}

TEST(AccessCode, ACodeOfOnesOwnReplacesTheDefault)
{
    TestProgramFolder folder(false);
    Settings::setValue(QLatin1String(AccessCodeKey), Passwords::hash(QStringLiteral("otra clave"), Passwords::minimumCost()));
    EXPECT_TRUE(accessCodeMatches(QStringLiteral("otra clave")));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("brelomun")));
    // A damaged setting opens for nothing.
    Settings::setValue(QLatin1String(AccessCodeKey), QStringLiteral("brelomun"));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("brelomun")));
}

} // namespace
