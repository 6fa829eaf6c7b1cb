// The program's own state file: entries kept across writes, owner-only
// permissions whatever the file had before, and a failed write that leaves
// the old file as it was.
#include "platform/StateFile.h"
#include "support/FileBytes.h"
#include "support/FileSafety.h"
#include "support/QStringPrinter.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(StateFile, EntriesAreKeptReplacedAndRemovedInAnOwnerOnlyFile)
{
    TestProgramFolder folder(false);
    const QString path = folder.file(QStringLiteral("tolvena.state"));
    EXPECT_EQ(StateFile::path(), path);
    EXPECT_EQ(StateFile::value(QStringLiteral("login/token")), QString());

    // A file left readable by others becomes owner-only at the next write.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("otra/clave=uno=dos\r\nroto\n");
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    }
    EXPECT_EQ(StateFile::value(QStringLiteral("otra/clave")), QStringLiteral("uno=dos"));
    StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("ab12"));
    EXPECT_EQ(modeOf(path), 0600u);
    StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("cd34"));
    EXPECT_EQ(StateFile::value(QStringLiteral("login/token")), QStringLiteral("cd34"));
    EXPECT_EQ(StateFile::value(QStringLiteral("otra/clave")), QStringLiteral("uno=dos"));
    StateFile::setValue(QStringLiteral("otra/clave"), QString());
    EXPECT_EQ(bytesOf(path), QByteArray("login/token=cd34\n"));

    // A new file is owner-only from the start.
    QFile::remove(path);
    StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("ef56"));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(StateFile, AnEntryThatCannotBeWrittenWholeIsRefusedAndTheFileStays)
{
    TestProgramFolder folder(false);
    StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("ab12"));
    const QByteArray before = bytesOf(StateFile::path());
    ASSERT_EQ(before, QByteArray("login/token=ab12\n"));
    EXPECT_THROW(StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("x\ny=z")), std::invalid_argument);
    EXPECT_THROW(StateFile::setValue(QStringLiteral("a=b"), QStringLiteral("c")), std::invalid_argument);
    EXPECT_EQ(bytesOf(StateFile::path()), before);

    // A folder in the state file's place cannot be replaced: the write fails aloud.
    ASSERT_TRUE(QFile::remove(StateFile::path()));
    ASSERT_TRUE(QDir().mkdir(StateFile::path()));
    EXPECT_THROW(StateFile::setValue(QStringLiteral("login/token"), QStringLiteral("cd34")), std::runtime_error);
    EXPECT_TRUE(QFileInfo(StateFile::path()).isDir());
}

} // namespace
