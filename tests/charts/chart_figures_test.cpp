// The texts around the chart: the newest day's figures, split notes, the
// total change, the extremes and the drawing time.
#include "charts/ChartFigures.h"
#include "charts/QuoteSeries.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Day {
    double dif, ultimo, volumen, efect;
};

// Writes the days into a QuoteSeries in order: the row count is set first, the cursor goes to the
// first row, and each day's four values are written before Movenext steps on.
QuoteSeries series(const std::vector<Day> &days)
{
    QuoteSeries s;
    s.recordcount(double(days.size()));
    s.Movefirst();
    for (const Day &d : days) {
        s.Dif(d.dif);
        s.Ultimo(d.ultimo);
        s.Volumen(d.volumen);
        s.Efect(d.efect);
        s.Movenext();
    }
    return s;
}

TEST(ChartFigures, HeaderFiguresOfTheNewestDay)
{
    // An empty optional as a label's second member expects headerFigures to leave that colour
    // unchanged, as the case with no change shows.
    const std::optional<int> keep;
    struct Case {
        const char *name;
        std::vector<Day> days;
        // Porciento_2 compares efect over volumen of the newest day with the day before: 1/100
        // against 0.8/100 gives +25,00 %. Zero efect on the newest day gives -100,00 %. Zero
        // volumen that day, or zero efect the day before, gives empty text with 0.
        ChartLabel porciento, cierre, porciento2;
    } cases[] = {
        {"fall", {{0, 10, 100, 1}, {-2, 9.8, 100, 0.98}}, {"-2,0 %", 4}, {"9,80 €", keep}, {"-2,00 %", 4}},
        {"rise, average price 10 against 8",
         {{0, 8, 100, 0.8}, {1.5, 10.004, 100, 1}},
         {"+1,5 %", 1},
         {"10,00 €", keep},
         {"+25,00 %", 1}},
        {"no change keeps the colours", {{0, 5, 10, 0.05}, {0, 5, 10, 0.05}}, {"0,0 %", keep}, {"5,00 €", keep}, {"0,00 %", keep}},
        {"one row compares with the empty row 0", {{3, 7, 100, 0.7}}, {"+3,0 %", 1}, {"7,00 €", keep}, {"", 0}},
        {"no turnover on the newest day", {{0, 8, 100, 0.8}, {1, 8, 50, 0}}, {"+1,0 %", 1}, {"8,00 €", keep}, {"-100,00 %", 4}},
        {"no volume on the newest day", {{0, 8, 100, 0.8}, {1, 8, 0, 0.4}}, {"+1,0 %", 1}, {"8,00 €", keep}, {"", 0}},
        {"no turnover the day before", {{0, 8, 100, 0}, {1, 8, 50, 0.4}}, {"+1,0 %", 1}, {"8,00 €", keep}, {"", 0}},
    };
    for (const Case &c : cases) {
        QuoteSeries s = series(c.days);
        const HeaderFigures f = headerFigures(s);
        EXPECT_EQ(f.porciento, c.porciento) << c.name << ": " << f.porciento.caption.toStdString();
        EXPECT_EQ(f.Ultimo_Cierre, c.cierre) << c.name << ": " << f.Ultimo_Cierre.caption.toStdString();
        EXPECT_EQ(f.Porciento_2, c.porciento2) << c.name << ": " << f.Porciento_2.caption.toStdString();
        // headerFigures must leave the series cursor at absolute position 1, whatever the number
        // of rows.
        EXPECT_EQ(s.AbsolutePosition(), 1) << c.name;
    }
}

TEST(ChartFigures, SplitNoteLine)
{
    EXPECT_EQ(splitNote(QDate(2006, 1, 5), 2), QStringLiteral("jueves, 5 de enero de 2006 : Split x  2\r\n"));
    // Fractional factors are written without a leading zero, as .5 and 1.5 show, and each note
    // ends with CR LF.
    EXPECT_EQ(splitNote(QDate(2011, 11, 28), 0.5), QStringLiteral("lunes, 28 de noviembre de 2011 : Split x  .5\r\n"));
    EXPECT_EQ(splitNote(QDate(2007, 6, 1), 1.5), QStringLiteral("viernes, 1 de junio de 2007 : Split x  1.5\r\n"));
}

TEST(ChartFigures, LabelTexts)
{
    EXPECT_EQ(totalChangeText(20, 20, 25), QStringLiteral("25,00"));
    EXPECT_EQ(totalChangeText(40, 40, 30), QStringLiteral("-25,00"));
    // 2000 to 2500.5 is a 25.025 % change, written with two decimals as 25,03.
    EXPECT_EQ(totalChangeText(2000, 2000, 2500.5), QStringLiteral("25,03"));
    // A window whose first close is 0 is measured from its first drawn close.
    EXPECT_EQ(totalChangeText(0, 50, 60), QStringLiteral("20,00"));
    // With both first closes at 0 there is nothing to measure from, so the text is empty.
    EXPECT_EQ(totalChangeText(0, 0, 60), QString());
    EXPECT_EQ(euroText(1234.5), QStringLiteral("1234,50 €"));
    EXPECT_EQ(euroText(0.125), QStringLiteral("0,13 €"));
    EXPECT_EQ(secondsText(0.125), QStringLiteral("0,125"));
    // Seconds keep up to three decimals with trailing zeros dropped, so 0.0004 rounds to 0,000 and
    // leaves only the comma.
    EXPECT_EQ(secondsText(0.0004), QStringLiteral("0,"));
}

} // namespace
