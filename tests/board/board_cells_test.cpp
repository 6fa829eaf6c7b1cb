// The texts, arrows and colours of a board row.
#include "board/BoardCells.h"
#include "board/BoardFixture.h"
#include "text/Colors.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a change with the arrow and shade expected: the glyph follows the sign of the
// change, and the shade's channel (green rising, red falling) is the change times 100, rounded
// half to even and capped at 255. For example 1.5 gives 150, 0.025 gives 2.5 and then 2, and -300
// is capped at 255 red. Zero gets the flat glyph in black, and an empty change gets no glyph.
TEST(BoardArrowTest, GlyphAndShadeByTheChange)
{
    const struct {
        std::optional<double> dif;
        QString glyph;
        QColor color;
    } cases[] = {
        {0.004, boardArrowUp(), QColor(0, 0, 0)},     // rounds to 0: an up arrow in black
        {0.015, boardArrowUp(), QColor(0, 2, 0)},     // 1.5 rounds half to even
        {0.025, boardArrowUp(), QColor(0, 2, 0)},     // 2.5 as well
        {1.5, boardArrowUp(), QColor(0, 150, 0)},
        {2.55, boardArrowUp(), QColor(0, 255, 0)},
        {40, boardArrowUp(), QColor(0, 255, 0)},
        {0, boardArrowFlat(), QColor(0, 0, 0)},
        {-0.5, boardArrowDown(), QColor(50, 0, 0)},
        {-300, boardArrowDown(), QColor(255, 0, 0)},
        {std::nullopt, QString(), QColor(0, 0, 0)},
    };
    for (const auto &c : cases) {
        const BoardArrow a = boardArrow(c.dif);
        // Tags each failure with its change, or "empty", since otherwise the loop cannot tell
        // which case failed.
        const std::string what = c.dif ? std::to_string(*c.dif) : "empty";
        EXPECT_EQ(a.glyph, c.glyph) << what;
        EXPECT_EQ(a.color, c.color) << what;
    }
}

// Rows alternate by parity: odd rows 1 and 201 share one colour and even row 2 has the other.
TEST(BoardRowColorTest, OddAndEvenRowsAlternate)
{
    EXPECT_EQ(boardRowColor(1), colorFromNumber(0xC0FFFF));
    EXPECT_EQ(boardRowColor(2), colorFromNumber(0xC0FFC0));
    EXPECT_EQ(boardRowColor(201), colorFromNumber(0xC0FFFF));
}

using BoardCellsTest = BoardFixture;

// Every number cell uses a dot for thousands, a comma for decimals and two decimals, followed by a
// column's trailing blanks. The effective amount is the exception: 999.5 shows as a whole "1.000".
// A volume of 0 keeps only its blanks.
TEST_F(BoardCellsTest, NumberFormatsAndNameCell)
{
    BoardRow row;
    row.valor = 1;
    row.fecha = QDate(2006, 1, 9);
    row.anterior = 1234.5;
    row.ultimo = 0.5;
    row.dif = -1.234;
    row.volumen = 0;
    row.maximo = 1234567.891;
    row.minimo = -2;
    row.efect = 999.5;
    BoardCells c = boardCells(row, false);
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.valor, "  TELEFONICA (TEF) ");
    EXPECT_EQ(c.anterior, "1.234,50   ");
    EXPECT_EQ(c.ultimo, "0,50   ");
    EXPECT_EQ(c.dif, "-1,23% ");
    EXPECT_EQ(c.volumen, "    ") << "a volume of 0 shows only the blanks";
    EXPECT_EQ(c.maximo, "1.234.567,89   ");
    EXPECT_EQ(c.minimo, "-2,00   ");
    EXPECT_EQ(c.efectivo, "1.000    ");

    // With the flag set, the name cell shows the row's date as dd/MM/yyyy in place of the
    // abbreviation.
    EXPECT_EQ(boardCells(row, true).valor, "  TELEFONICA (09/01/2006) ");

    // A code missing from the company table leaves only the brackets of the name cell. An empty
    // change leaves only the percent sign.
    row.valor = 77; // not in the company table
    row.dif.reset();
    c = boardCells(row, false);
    EXPECT_EQ(c.valor, "   () ");
    EXPECT_EQ(c.dif, "% ");
}

} // namespace
