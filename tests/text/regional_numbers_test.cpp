/*
 * Checks how numbers become text and back under fixed Spanish conventions. formatNumber applies a
 * picture pattern, plainNumberText and numberText write bare figures, and SafeCDbl,
 * readRegionalNumber and SafeVal read text back. The decimal rounding they rest on is checked too.
 * No result depends on the default QLocale, which the machine-locale test shows by setting another
 * one.
 */
#include "text/DecimalRounding.h"
#include "text/RegionalNumbers.h"

#include <QLocale>
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char *pattern;
    const char *expected;
};

// Each row gives a value, a pattern and the expected text. A '0' forces a digit and '#' shows only
// a digit that is there, so 0.5 with "#####.##" loses its leading zero and 0 with "###,###,###"
// gives empty text. ',' groups thousands with '.', '%' multiplies by 100, quoted text is copied,
// and an empty pattern gives the value as numberText would. Rounding is half away from zero on the
// decimal digits, as 2.675 to "2,68" shows.
const FormatCase kFormatCases[] = {
    {1234.5, "###,##0.00  ", "1.234,50  "},
    {0.25, "#0.000", "0,250"},
    {6, "####0.000", "6,000"},
    {12.5, "####0.00  ", "12,50  "},
    {12.5, "#####.## ", "12,5 "},
    {0.5, "#####.## ", ",5 "},
    {12, "#####.## ", "12, "},
    {0.5, "##,###,##0.00", "0,50"},
    {1500, "##,###,##0.00", "1.500,00"},
    {1234.5, "###,###,###.00 ", "1.234,50 "},
    {1000 * 166.386, "###,###,###,### ", "166.386 "},
    {0, "###,###,###", ""},
    {1234567.5, "###,###,###", "1.234.568"},
    {2.675, "#0.00", "2,68"},
    {-2.675, "#0.00", "-2,68"},
    {1.005, "##0.00", "1,01"},
    {-0.001, "0.00", "0,00"},
    {0.1234, "####,###.## %  ", "12,34 %  "},
    {-1234, "########", "-1234"},
    {0.4, "########", ""},
    {12.5 * 166.386, "########", "2080"},
    {1234.5, "##,##", "1.235"},
    {0.4, "##,##", ""},
    {-3.25, "#0.0", "-3,3"},
    {9999.995, "###,##0.00", "10.000,00"},
    {1234.567, "###,###.##", "1.234,57"},
    {0.5, "###,###.##", ",5"},
    {123.456, "##0.##", "123,46"},
    {1.5, "#0.###", "1,5"},
    {5, "\"x\"0", "x5"},
    {12.5, "", "12,5"},
};

} // namespace

TEST(RegionalNumbers, FormatPatternsUseSpanishSeparatorsAndRoundHalvesAway)
{
    for (const FormatCase &c : kFormatCases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(RegionalNumbers, PlainNumberText)
{
    // A non-negative value gets a leading blank where a sign would go. The decimal point is '.'
    // and a zero before it is dropped. Very large values such as 1e20 and 1.2e17, and values under
    // 0.0001, take exponent form with at most 15 significant digits.
    const std::pair<double, const char *> cases[] = {
        {3, " 3"},        {-2.5, "-2.5"},          {0.25, " .25"},     {-0.5, "-.5"},
        {0, " 0"},        {-0.0, " 0"},            {1234567.125, " 1234567.125"},
        {1e20, " 1E+20"}, {0.00001, " 1E-05"},     {0.0001, " .0001"}, {0.1 + 0.2, " .3"},
        {123456789012345678.0, " 1.23456789012346E+17"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(plainNumberText(v), QString::fromLatin1(text)) << v;
    EXPECT_EQ(plainNumberText(qint64(34005)), " 34005");
    EXPECT_EQ(plainNumberText(-7), "-7");
    EXPECT_EQ(plainNumberText(0), " 0");
}

TEST(RegionalNumbers, FullTextUsesDecimalComma)
{
    // numberText uses the decimal comma, keeps the zero before it and groups no thousands.
    EXPECT_EQ(numberText(12.5), "12,5");
    EXPECT_EQ(numberText(0.5), "0,5");
    EXPECT_EQ(numberText(12.5 * 100), "1250");
    EXPECT_EQ(numberText(3 * 1.255), "3,765");
    EXPECT_EQ(numberText(-0.25), "-0,25");
    EXPECT_EQ(numberText(qint64(1234567)), "1234567");
}

TEST(RegionalNumbers, RegionalReading)
{
    // The value SafeCDbl gives, and whether the text is a number at all
    // (readRegionalNumber): a typed zero is one, a typo read as 0 is none.
    struct Case {
        const char *text;
        double v;
        bool number;
    };
    // A point is taken only as a thousands separator between groups of three digits, so
    // "1.234.567" reads and "12.5", "1234.567" and "60.5" do not; "0.000" is zero. Blanks around
    // the text are allowed and blanks inside it are not. An overflowing exponent makes the text no
    // number, and SafeCDbl gives 0 for every non-number.
    const Case cases[] = {
        {"12,5", 12.5, true},    {"1.234,5", 1234.5, true}, {"  -3,25 ", -3.25, true}, {"1.234.567", 1234567, true},
        {"", 0, false},          {"abc", 0, false},         {"12abc", 0, false},       {"12.5", 0, false},
        {"1234.567", 0, false},  {",5", 0.5, true},         {"5,", 5, true},           {"1,5E3", 1500, true},
        {"+7", 7, true},         {"1e400", 0, false},       {"12,5,3", 0, false},      {"-", 0, false},
        {"1.23", 0, false},      {".123", 0, false},        {"62,40", 62.4, true},     {"1 234", 0, false},
        {"0", 0, true},          {" -0,00 ", 0, true},      {"0.000", 0, true},        {"60.5", 0, false},
        {"  ", 0, false},        {",", 0, false},           {"1e", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(SafeCDbl(QString::fromLatin1(c.text)), c.v);
        const std::optional<double> read = readRegionalNumber(QString::fromLatin1(c.text));
        ASSERT_EQ(read.has_value(), c.number);
        if (read) {
            EXPECT_DOUBLE_EQ(*read, c.v);
        }
    }
}

TEST(RegionalNumbers, PlainReading)
{
    // SafeVal reads as far as the text makes a number with a decimal point. It skips blanks, even
    // inside the number and after the sign, and stops at the first other character. It takes 'D'
    // like 'E' as the exponent and gives 0 when the exponent overflows.
    const std::pair<const char *, double> cases[] = {
        {"12abc", 12},  {"abc", 0},    {" 1 234.5x", 1234.5}, {"1,5", 1},     {"-.5", -0.5},
        {"1e3", 1000},  {"1e", 1},     {"1D2", 100},          {"", 0},        {"1e400", 0},
        {"\t\n 7", 7},  {"+3.25.4", 3.25}, {".", 0},          {"- 5", -5},    {"0012.50", 12.5},
    };
    for (const auto &[text, v] : cases)
        EXPECT_DOUBLE_EQ(SafeVal(QString::fromLatin1(text)), v) << '"' << text << '"';
}

TEST(RegionalNumbers, MachineLocaleDoesNotMatter)
{
    // The default locale is saved first and put back last, so the Spanish one set for the whole
    // program still holds for the later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatNumber(1234.5, "###,##0.00"), "1.234,50");
    EXPECT_EQ(formatNumber(1234, "###,###"), "1.234");
    EXPECT_EQ(numberText(12.5), "12,5");
    EXPECT_EQ(plainNumberText(12.5), " 12.5");
    EXPECT_DOUBLE_EQ(SafeCDbl("1.234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(SafeCDbl("1,234.5"), 0);
    EXPECT_DOUBLE_EQ(SafeVal("1234.5"), 1234.5);
    QLocale::setDefault(saved);
}

TEST(DecimalRounding, TiesFollowTheModeOnTheDecimalDigits)
{
    // Ties are judged on the decimal digits, not on the binary value. 16.665 and 16.675 both count
    // as exact halves and go to the even 16.66 and 16.68, while 16.6651 is above a half.
    EXPECT_DOUBLE_EQ(roundHalfEven(2.5, 0), 2);
    EXPECT_DOUBLE_EQ(roundHalfEven(3.5, 0), 4);
    EXPECT_DOUBLE_EQ(roundHalfEven(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(roundHalfEven(16.665, 2), 16.66);
    EXPECT_DOUBLE_EQ(roundHalfEven(16.675, 2), 16.68);
    EXPECT_DOUBLE_EQ(roundHalfEven(16.6651, 2), 16.67);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(0.005, 2), 0.01);
    EXPECT_DOUBLE_EQ(roundHalfEven(0.005, 2), 0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(0.0004, 2), 0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(999.996, 2), 1000);
    // A value that rounds to zero loses its sign, and a zero integer part comes back as no digits,
    // as the ",5" pattern case above also shows.
    const RoundedDecimal r = roundDecimal(-0.004, 2, Rounding::HalfAwayFromZero);
    EXPECT_FALSE(r.negative);
    EXPECT_EQ(r.integerDigits, "");
    EXPECT_EQ(r.fractionDigits, "00");
}
