// A file from outside is read whole within its cap, and not at all past it.
#include "platform/OutsideFile.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Both readOutsideFile and openOutsideFile must give each case's status: an empty file and one
// exactly at the cap are Read, one byte over is TooLarge, and a missing name or a folder is
// Unreadable.
TEST(OutsideFile, ReadWholeWithinTheCapAndNotAtAllPastIt)
{
    TestProgramFolder folder(false);
    const qint64 cap = 100'000;
    // Writes size bytes of 'x'; the QFile closes as the lambda returns, so the bytes are on disk
    // before a case uses them.
    const auto file = [&](const char *name, qint64 size) {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    };
    QDir(folder.path()).mkdir(QStringLiteral("carpeta"));
    const struct {
        QString path;
        OutsideFile status;
        qsizetype bytes;
    } cases[] = {
        {file("vacio", 0), OutsideFile::Read, 0},
        {file("justo", cap), OutsideFile::Read, cap},
        {file("grande", cap + 1), OutsideFile::TooLarge, 0},
        {folder.file("falta"), OutsideFile::Unreadable, 0},
        {folder.file("carpeta"), OutsideFile::Unreadable, 0},
    };
    for (const auto &c : cases) {
        // Seeded with other bytes, so the next check shows that any status but Read leaves the
        // buffer empty.
        QByteArray bytes = "antes";
        EXPECT_EQ(readOutsideFile(c.path, cap, &bytes), c.status) << c.path.toStdString();
        EXPECT_EQ(bytes, QByteArray(c.bytes, 'x')) << c.path.toStdString();
        QFile f(c.path);
        EXPECT_EQ(openOutsideFile(f, cap), c.status) << c.path.toStdString();
        EXPECT_EQ(f.isOpen(), c.status == OutsideFile::Read) << c.path.toStdString();
    }
}
