#include "platform/TextFile.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(TextFile, ReadsEveryLineEndingAndWindows1252)
{
    TestProgramFolder folder(false);
    QFile f(folder.file("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("uno\r\ndos\rtres\nEspa\xf1" "a \x80\r\n");
    f.close();
    QStringList lines;
    ASSERT_TRUE(readTextLines(folder.file("a.txt"), &lines));
    EXPECT_EQ(lines, QStringList({"uno", "dos", "tres", QStringLiteral("España €")}));
    EXPECT_FALSE(readTextLines(folder.file("none.txt"), &lines));

    ASSERT_TRUE(writeTextLines(folder.file("b.txt"), {QStringLiteral("Año"), "x"}));
    QFile b(folder.file("b.txt"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("A\xf1o\r\nx\r\n"));
}

TEST(TextFile, EmptyLinesInsideAreKept)
{
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(splitLines(""), QStringList());
}
