// The access code of the statement import: a hash in the settings, the
// shipped default and a code of one's own, compared exactly.
#include "holdings/AccessCode.h"
#include "core/Passwords.h"
#include "platform/Settings.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QProcess>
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

// The README's way to set a code of one's own: makedb --access-code reads the
// code from standard input and prints the settings line, which is pasted into
// the [import] group of the program folder's tolvena.ini.
TEST(AccessCode, MakedbPrintsTheLineThatSetsACodeOfOnesOwn)
{
    TestProgramFolder folder(false);
    const QString code = QStringLiteral("clave, ñandú");
    QProcess makedb;
    makedb.start(QStringLiteral(TOLVENA_MAKEDB), {QStringLiteral("--access-code")});
    ASSERT_TRUE(makedb.waitForStarted());
    makedb.write(code.toUtf8() + "\n");
    makedb.closeWriteChannel();
    ASSERT_TRUE(makedb.waitForFinished(60000));
    ASSERT_EQ(makedb.exitCode(), 0) << makedb.readAllStandardError().constData();
    const QByteArray line = makedb.readAllStandardOutput().trimmed();
    EXPECT_TRUE(line.startsWith("accesscode=\"$argon2id$")) << line.constData();
    EXPECT_FALSE(line.contains(code.toUtf8()));

    QFile ini(folder.file(QStringLiteral("tolvena.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[import]\n" + line + "\n");
    ini.close();
    EXPECT_TRUE(accessCodeMatches(code));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("brelomun")));
    EXPECT_FALSE(accessCodeMatches(QStringLiteral("clave")));

    // Nothing typed sets nothing.
    QProcess empty;
    empty.start(QStringLiteral(TOLVENA_MAKEDB), {QStringLiteral("--access-code")});
    ASSERT_TRUE(empty.waitForStarted());
    empty.closeWriteChannel();
    ASSERT_TRUE(empty.waitForFinished(60000));
    EXPECT_NE(empty.exitCode(), 0);
    EXPECT_TRUE(empty.readAllStandardOutput().isEmpty());
}

} // namespace
