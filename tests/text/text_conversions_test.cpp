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

TEST(TextConversions, TextsFromOutsideShowOnOneLineAsTheyAre)
{
    const struct {
        const char16_t *text, *shown;
    } cases[] = {
        {u"ni\u00f1o 10.txt", u"ni\u00f1o 10.txt"},
        {u"a\tb\r\nc\x1b[31md\x7f", u"abc[31md"},
        {u"x\u0085y\u2028z\u2029", u"xyz"},
        // With its override this name would read "123456exe.txt".
        {u"123456\u202etxt.exe", u"123456txt.exe"},
        {u"\u200bcero\ufeff", u"cero"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withoutControlCharacters(QString::fromUtf16(c.text)), QString::fromUtf16(c.shown));
}
