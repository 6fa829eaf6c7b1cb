// Sorting by the column headers and the delayed application of a date.
#include "board/BoardSort.h"
#include "board/DateDebounce.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardSortTest, HeaderClicksDriveColumnDirectionAndArrow)
{
    BoardSort s;
    EXPECT_EQ(s.ordenar(), "Valor");
    EXPECT_EQ(s.desc(), "desc");
    EXPECT_EQ(s.arrowColumn(), 0) << "no arrow before the first click";

    // Each step: the header clicked, then Ordenar, desc and the arrow of that column.
    const struct {
        int click;
        QString ordenar, desc;
        int arrowColumn;
        BoardSort::Arrow arrow;
    } steps[] = {
        {4, "Dif", "desc", 4, BoardSort::Arrow::Descending},
        {4, "Dif", "", 4, BoardSort::Arrow::Ascending},
        {2, "Dif", "", 4, BoardSort::Arrow::Ascending}, // Anterior: nothing
        {3, "Dif", "", 4, BoardSort::Arrow::Ascending},
        {6, "Dif", "", 4, BoardSort::Arrow::Ascending},
        {7, "Dif", "", 4, BoardSort::Arrow::Ascending},
        {5, "Volumen", "", 5, BoardSort::Arrow::Ascending}, // another column keeps the direction
        {5, "Volumen", "DESC", 5, BoardSort::Arrow::Descending},
        {8, "efect", "DESC", 8, BoardSort::Arrow::Descending},
        {1, "Valor", "DESC", 1, BoardSort::Arrow::Descending}, // "Nombre" sorts by code
        {1, "Valor", "", 1, BoardSort::Arrow::Ascending},
    };
    for (const auto &st : steps) {
        s.headerClick(st.click);
        EXPECT_EQ(s.ordenar(), st.ordenar) << st.click;
        EXPECT_EQ(s.desc(), st.desc) << st.click;
        EXPECT_EQ(s.arrowColumn(), st.arrowColumn) << st.click;
        EXPECT_EQ(s.arrow(st.arrowColumn), st.arrow) << st.click;
        for (int k = 1; k <= 8; ++k) {
            if (k != st.arrowColumn) {
                EXPECT_EQ(s.arrow(k), BoardSort::Arrow::None) << k;
            }
        }
    }
}

TEST(BoardSortTest, DirectionBoxBeforeAnyHeaderShowsNoArrow)
{
    BoardSort s;
    s.toggleDirection();
    EXPECT_EQ(s.desc(), "");
    EXPECT_EQ(s.arrowColumn(), 0);
    s.selectOption(8);
    EXPECT_EQ(s.arrow(8), BoardSort::Arrow::Ascending);
    s.selectOption(3);
    EXPECT_EQ(s.selectedOption(), 8) << "Ultimo has no option button";
}

TEST(DateDebounceTest, AppliesOnTheNinthUnchangedTick)
{
    DateDebounce d;
    // Rapid steps: the text changes on every tick or two, nothing is applied.
    int applied = 0;
    for (const char *shown : {"09-01-2006", "06-01-2006", "06-01-2006", "05-01-2006", "04-01-2006", "03-01-2006"})
        applied += d.tick(shown).has_value();
    EXPECT_EQ(applied, 0);
    // The user stops on 03-01-2006: eight more ticks make nine.
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(d.tick("03-01-2006")) << i;
    EXPECT_EQ(d.tick("03-01-2006"), std::optional<QString>("03-01-2006"));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(d.tick("03-01-2006"));
    EXPECT_EQ(d.tick("03-01-2006"), std::optional<QString>("03-01-2006")) << "written again every ninth tick";
    // A change restarts the count.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(d.tick("02-01-2006"));
    EXPECT_TRUE(d.tick("02-01-2006"));
}

} // namespace
