#include "text/TextConversions.h"

#include <QDate>
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(TextConversions, SingleCharacterSubstitutions)
{
    EXPECT_EQ(CommaToPoint("1.234,5"), "1.234.5");
    EXPECT_EQ(CommaToPoint(""), "");
    EXPECT_EQ(SlashToDash(QStringLiteral("01/05/06")), "01-05-06");
    EXPECT_EQ(SlashToDash(QDate(2006, 1, 5)), "05-01-2006");
    EXPECT_EQ(SlashToDash(QVariant()), "");
}

TEST(TextConversions, NullToTextShowsValuesAsTheRegionalSettingsDo)
{
    EXPECT_EQ(NullToText(QVariant()), "");
    EXPECT_EQ(NullToText(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(NullToText(12.5), "12,5");
    EXPECT_EQ(NullToText(qint64(7)), "7");
    EXPECT_EQ(NullToText(QStringLiteral("Compra 10")), "Compra 10");
    EXPECT_EQ(NullToText(QDate(2006, 12, 13)), "13/12/2006");
}

TEST(TextConversions, ReplaceAllLeavesNoOccurrenceAndWritesBack)
{
    QString text = "aabb";
    EXPECT_EQ(ReplaceAll(text, "ab", ""), "");
    EXPECT_EQ(text, "");

    // The news reader's two steps: line feeds to a marker, markers to CR LF.
    QString page = "uno\ndos\n";
    ReplaceAll(page, "\n", QString(QChar(1)));
    ReplaceAll(page, QString(QChar(1)), "\r\n");
    EXPECT_EQ(page, "uno\r\ndos\r\n");

    QString month = "12-Jan-06 Jan";
    EXPECT_EQ(ReplaceAll(month, "Jan", "01"), "12-01-06 01");

    QString cased = "ABab";
    EXPECT_EQ(ReplaceAll(cased, "ab", "-"), "AB-");

    QString empty = "abc";
    EXPECT_EQ(ReplaceAll(empty, "", "x"), "abc");
}

TEST(TextConversions, ReplaceAllEndsWhenTheReplacementHoldsTheSearchText)
{
    QString a = "aXa";
    EXPECT_EQ(ReplaceAll(a, "a", "aa"), "aaXaa");
    QString b = "abab";
    EXPECT_EQ(ReplaceAll(b, "ab", "xab"), "xabxab");
    QString c = "\n\n";
    EXPECT_EQ(ReplaceAll(c, "\n", "\r\n"), "\r\n\r\n");
}

TEST(TextConversions, ReplaceFirst)
{
    QString empty;
    EXPECT_EQ(ReplaceFirst(empty, "a", "b"), "");
    QString none = "hola";
    EXPECT_EQ(ReplaceFirst(none, "x", "y"), "hola");
    QString some = "a-a-a";
    EXPECT_EQ(ReplaceFirst(some, "-", "+"), "a+a-a");
    EXPECT_EQ(some, "a+a-a");
    QString headline = "<li><a href=\"u\">t</a>";
    ReplaceFirst(headline, "<li><a href=", "");
    EXPECT_EQ(headline, "\"u\">t</a>");
}

TEST(TextConversions, TextsFromOutsideShowOnOneLineAndCut)
{
    const struct {
        const char16_t *text;
        qsizetype maxChars;
        const char16_t *shown;
    } cases[] = {
        {u"ni\u00f1o 10.txt", 255, u"ni\u00f1o 10.txt"},
        // Each line break and each tab is one blank, CR LF included; escapes go.
        {u"a\tb\r\nc\x1b[31md\x7f", 255, u"a b c[31md"},
        {u"17/12/2023\tCompra\t\t20", 255, u"17/12/2023 Compra  20"},
        {u"1\r2\n3\r\n4\n\r5\x0b" u"6\x0c" u"7\u0085" u"8\u2028" u"9\u2029", 255, u"1 2 3 4  5 6 7 8 9 "},
        {u"\x81\x8d\u009dsin", 255, u"sin"},
        // With its override this name would read "123456exe.txt".
        {u"123456\u202etxt.exe", 255, u"123456txt.exe"},
        {u"\u200bcero\ufeff", 255, u"cero"},
        // The cut counts the characters as shown: a break counts as its blank,
        // a character taken out not at all.
        {u"abcdef", 6, u"abcdef"},
        {u"abcdefg", 6, u"abcde\u2026"},
        {u"a\r\nb\r\nc\r\n", 6, u"a b c "},
        {u"\x1b\x1b\x1b\x1b" u"abcdef", 6, u"abcdef"},
        {u"\n\n\n\n\n\n\n", 6, u"     \u2026"},
        // A cut never splits a surrogate pair.
        {u"abcd\U0001F600x", 6, u"abcd\u2026"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownOnOneLine(QString::fromUtf16(c.text), c.maxChars), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.text).toStdString();

    // A text of megabytes is cut as a short one is.
    const QString breaks = QString(3'000'000, QLatin1Char('\r'));
    EXPECT_EQ(shownOnOneLine(breaks, 2000), QString(1999, QLatin1Char(' ')) + QChar(0x2026));
}
