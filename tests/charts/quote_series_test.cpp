// The in-memory quote series: its cursor, its nine columns and row 0.
#include "charts/QuoteSeries.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Sizes the series to n rows, then walks from row 1 and writes every column from the row number k,
// so the tests can check any row against the same formulas: row 3 holds Ultimo 30, Dif 1.5,
// Volumen 300 and Efect 3.25.
QuoteSeries filled(int n)
{
    QuoteSeries s;
    // The rows must exist before the cursor can write to them; Movefirst starts at row 1, so row 0
    // is never written and keeps its empty values.
    s.recordcount(n);
    s.Movefirst();
    for (int k = 1; k <= n; ++k) {
        s.Fecha(QDate(2006, 1, 1).addDays(k));
        s.Ultimo(10.0 * k);
        s.Dif(k * 0.5);
        s.Volumen(100.0 * k);
        s.Efect(k + 0.25);
        s.Valor(7);
        s.Anterior(10.0 * k - 1);
        s.Maximo(10.0 * k + 2);
        s.minimo(10.0 * k - 2);
        s.Movenext();
    }
    return s;
}

// Each case expects exactly one Movenext per row before Eof, and MoveLast landing on the position
// equal to the count, including the empty case where that position is 0.
TEST(QuoteSeries, CursorWalksRowsOneToCount)
{
    struct Case {
        int rows;
        int movesToEof;
    } cases[] = {{0, 0}, {1, 1}, {5, 5}, {3500, 3500}};
    for (const auto &c : cases) {
        QuoteSeries s = filled(c.rows);
        s.Movefirst();
        int moves = 0;
        while (!s.Eof()) {
            // Ties the value read to the cursor: position 4 must read 40, the value filled wrote
            // when k was 4.
            EXPECT_EQ(s.Ultimo(), 10.0 * s.AbsolutePosition());
            s.Movenext();
            ++moves;
        }
        EXPECT_EQ(moves, c.movesToEof) << c.rows << " rows";
        s.MoveLast();
        EXPECT_EQ(s.AbsolutePosition(), c.rows);
        // With zero rows MoveLast stops on row 0, which exists and therefore is not Eof.
        EXPECT_FALSE(s.Eof());
    }
}

TEST(QuoteSeries, EveryColumnKeepsItsRow)
{
    // One Movenext from the first row leaves the cursor on row 2, so every column must hold
    // filled's k = 2 values, for example Efect 2 + 0.25 = 2.25 and minimo 20 - 2 = 18.
    QuoteSeries s = filled(3);
    s.Movefirst();
    s.Movenext();
    EXPECT_EQ(s.Fecha(), QDate(2006, 1, 3));
    EXPECT_EQ(s.Ultimo(), 20);
    EXPECT_EQ(s.Dif(), 1.0);
    EXPECT_EQ(s.Volumen(), 200);
    EXPECT_EQ(s.Efect(), 2.25);
    EXPECT_EQ(s.Valor(), 7);
    EXPECT_EQ(s.Anterior(), 19);
    EXPECT_EQ(s.Maximo(), 22);
    EXPECT_EQ(s.minimo(), 18);
}

// Row 0 exists once recordcount has been called, even with a count of 0, and it reads as zero with
// an invalid date.
TEST(QuoteSeries, RowZeroIsEmptyAndReadable)
{
    QuoteSeries empty;
    empty.recordcount(0);
    empty.Movefirst();
    EXPECT_TRUE(empty.Eof());
    empty.MovePrevious();
    EXPECT_EQ(empty.Ultimo(), 0);
    EXPECT_FALSE(empty.Fecha().isValid());

    QuoteSeries s = filled(2);
    s.Movefirst();
    s.MovePrevious();
    EXPECT_EQ(s.AbsolutePosition(), 0);
    EXPECT_EQ(s.Ultimo(), 0);
    EXPECT_EQ(s.Maximo(), 0);
    EXPECT_FALSE(s.Fecha().isValid());
}

TEST(QuoteSeries, ResizingDiscardsRowsAndKeepsTheCursor)
{
    // Setting the same count again still clears every row: after the resize, row 4 reads 0 and no
    // date, while the cursor stays on position 4.
    QuoteSeries s = filled(4);
    s.MoveLast();
    s.recordcount(4);
    EXPECT_EQ(s.AbsolutePosition(), 4);
    EXPECT_EQ(s.Ultimo(), 0);
    EXPECT_FALSE(s.Fecha().isValid());
}

TEST(QuoteSeries, PositionRoundsHalfToEven)
{
    // With a fractional count the cursor position is fractional too; each move steps it by one,
    // and the row read is the position rounded half to even.
    QuoteSeries s;
    s.recordcount(2.5); // rows 0 to 2; the count itself is kept as given
    EXPECT_EQ(s.recordcount(), 2.5);
    s.Movefirst();
    s.Ultimo(1);
    s.Movenext();
    s.Ultimo(2);
    s.MoveLast(); // 2.5 reads row 2
    EXPECT_EQ(s.Ultimo(), 2);
    s.MovePrevious(); // 1.5 reads row 2 too
    EXPECT_EQ(s.Ultimo(), 2);
    s.MovePrevious(); // 0.5 reads row 0
    EXPECT_EQ(s.Ultimo(), 0);
    EXPECT_FALSE(s.Eof());
}

// A series that was never sized has no rows, not even row 0, so any read fails; both reads and
// writes outside the rows throw OutOfRange, and so does a count that is NaN.
TEST(QuoteSeries, FieldOutsideTheRowsIsReported)
{
    QuoteSeries fresh;
    EXPECT_THROW(fresh.Ultimo(), QuoteSeries::OutOfRange);

    QuoteSeries s = filled(2);
    s.Movefirst();
    s.MovePrevious();
    s.MovePrevious(); // row -1
    EXPECT_THROW(s.Dif(), QuoteSeries::OutOfRange);
    EXPECT_THROW(s.Fecha(QDate(2006, 1, 1)), QuoteSeries::OutOfRange);
    s.MoveLast();
    s.Movenext(); // moving out of range is allowed, reading there is not
    EXPECT_TRUE(s.Eof());
    EXPECT_THROW(s.Maximo(), QuoteSeries::OutOfRange);
    EXPECT_THROW(s.recordcount(std::numeric_limits<double>::quiet_NaN()), QuoteSeries::OutOfRange);
}

} // namespace
