/*
 * Tests the text file helpers. Reading accepts CRLF, CR and LF line ends and decodes bytes as
 * Windows-1252, and a missing file yields false. Writing produces Windows-1252 with CRLF after
 * every line, and splitting keeps empty lines inside the text. Text from other programs is read as
 * UTF-8 only when all of it is valid UTF-8, otherwise as Windows-1252.
 */
#include "platform/TextFile.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(TextFile, ReadsEveryLineEndingAndWindows1252)
{
    TestProgramFolder folder(false);
    QFile f(folder.file("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three different line ends in one file, plus the Windows-1252 bytes for ñ and €.
    f.write("uno\r\ndos\rtres\nEspa\xf1" "a \x80\r\n");
    f.close();
    QStringList lines;
    ASSERT_TRUE(readTextLines(folder.file("a.txt"), &lines));
    EXPECT_EQ(lines, QStringList({"uno", "dos", "tres", QStringLiteral("España €")}));
    EXPECT_FALSE(readTextLines(folder.file("none.txt"), &lines));

    ASSERT_TRUE(writeTextLines(folder.file("b.txt"), {QStringLiteral("Año"), "x"}));
    QFile b(folder.file("b.txt"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The last line also ends in CRLF.
    EXPECT_EQ(b.readAll(), QByteArray("A\xf1o\r\nx\r\n"));
}

TEST(TextFile, EmptyLinesInsideAreKept)
{
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    // Empty input gives no lines, not one empty line.
    EXPECT_EQ(splitLines(""), QStringList());
}

TEST(TextFile, TextFromOtherProgramsIsUtf8WhenValidElseWindows1252)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8", "ENAG\xC3\x81S \xE2\x82\xAC", QStringLiteral("ENAGÁS €")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "ENAG\xC3\x81S", QStringLiteral("ENAGÁS")},
        {"windows-1252", "ENAG\xC1S \x80", QStringLiteral("ENAGÁS €")},
        {"a UTF-8 sequence cut off at the end", "ENAG\xC3\x81S\xC3", QStringLiteral("ENAGÃ\u0081SÃ")},
        {"plain ASCII", "TEF,1", QStringLiteral("TEF,1")},
        {"empty", "", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeUtf8OrWindows1252(c.bytes), c.text) << c.what;
}
