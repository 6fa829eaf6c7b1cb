/*
 * Checks Spanish month and day names and formatDate's picture patterns. Their tokens are
 * case-insensitive, and m always stands for the month.
 */
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(SpanishDates, MonthNames)
{
    EXPECT_EQ(SpanishMonthName(1), "Enero");
    EXPECT_EQ(SpanishMonthName(9), "Septiembre");
    EXPECT_EQ(SpanishMonthName(12), "Diciembre");
    // Any value that is not a whole month number from 1 to 12 gives empty text.
    for (double bad : {0.0, 13.0, 2.5, -1.0})
        EXPECT_EQ(SpanishMonthName(bad), "") << bad;
    EXPECT_EQ(monthName(1), "enero");
    // 3 gives miércoles, so the numbering starts at lunes as 1, and 0 names nothing.
    EXPECT_EQ(dayName(3), QStringLiteral("miércoles"));
    EXPECT_EQ(dayName(0), "");
}

TEST(SpanishDates, FormatPatterns)
{
    const QDate d(2006, 1, 5); // a Thursday
    // A single d or m gives the number unpadded and a doubled one pads it to two digits. Three
    // letters give the name abbreviated to three letters and four give the full name, both in
    // lower case.
    const std::pair<const char *, const char *> cases[] = {
        {"dd/mm/yyyy", "05/01/2006"}, {"dd/mm/yy", "05/01/06"},  {"mm-dd-yyyy", "01-05-2006"},
        {"DD/MM/YYYY", "05/01/2006"}, {"YYMMDD", "060105"},      {"YYYYMMDD", "20060105"},
        {"ddmmyy", "050106"},         {"dd-mm-yyyy", "05-01-2006"}, {"mmmm", "enero"},
        {"dddd, dd-mmmm-yyyy", "jueves, 05-enero-2006"},
        {"dddd dd, mmmm d yyyy", "jueves 05, enero 5 2006"}, {"ddd d mmm", "jue 5 ene"},
    };
    for (const auto &[pattern, text] : cases)
        EXPECT_EQ(formatDate(d, QString::fromUtf8(pattern)), QString::fromUtf8(text)) << pattern;
    EXPECT_EQ(formatDate(QDate(2006, 1, 7), "dddd"), QStringLiteral("sábado"));
    EXPECT_EQ(formatDate(QDate(), "dd/mm/yyyy"), "");
    EXPECT_EQ(shortDateText(QDate(2006, 12, 13)), "13/12/2006");
}

TEST(SpanishDates, SplitNoteSentence)
{
    const QDate d(2006, 1, 5);
    // plainNumberText puts a blank before a non-negative year, which is why " de" needs no
    // trailing space.
    const QString text = formatDate(d, "dddd, d") + " de " + formatDate(d, "mmmm") + " de" + plainNumberText(d.year());
    EXPECT_EQ(text, "jueves, 5 de enero de 2006");
}
