// The board's rows per tab and mode, their order, the counts and the
// scroll range, read from a real database.
#include "board/BoardQuery.h"
#include "board/TradingDates.h"
#include "board/BoardFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives the company codes of the page's rows in their order, so each whole tab can be compared
// against one vector.
std::vector<qint64> codes(const BoardPage &page)
{
    std::vector<qint64> out;
    for (const BoardRow &r : page.rows)
        out.push_back(r.valor);
    return out;
}

using BoardQueryTest = BoardFixture;

// On 9 January the default order is by code, descending. Index member 999 has no quote, so it is
// absent. The portfolio code 34005 is dropped from holdings and watch list, and user 7's company 3
// never appears.
TEST_F(BoardQueryTest, EachTabShowsItsCompaniesOfTheDayWithoutPortfolioCodes)
{
    const struct {
        BoardTab tab;
        std::vector<qint64> expected;
    } cases[] = {
        {BoardTab::Market, {5, 4, 3, 2, 1}},
        {BoardTab::Index, {4, 1}},
        {BoardTab::Holdings, {2, 1}},
        {BoardTab::WatchList, {4}},
    };
    for (const auto &c : cases) {
        BoardRequest r;
        r.tab = c.tab;
        EXPECT_EQ(codes(readBoard(gDB(), r)), c.expected) << boardTabText(c.tab).toStdString();
    }
}

// The company tab gives company 1's three days newest first whatever the sort column; ascending
// turns that to oldest first.
TEST_F(BoardQueryTest, CompanyTabListsEveryDayByDateWhateverTheSortColumn)
{
    BoardRequest r;
    r.tab = BoardTab::Company;
    r.companyCode = 1;
    r.sort = BoardSortColumn::Volumen;
    BoardPage page = readBoard(gDB(), r);
    ASSERT_EQ(page.rows.size(), 3u);
    EXPECT_EQ(page.rows[0].fecha, QDate(2006, 1, 9));
    EXPECT_EQ(page.rows[2].fecha, QDate(2006, 1, 5));
    r.descending = false;
    EXPECT_EQ(readBoard(gDB(), r).rows[0].fecha, QDate(2006, 1, 5));

    r.companyCode = 0; // the main window named no known company
    page = readBoard(gDB(), r);
    EXPECT_EQ(page.recordCount, 0);
    r.companyCode = 34005; // the portfolio is never shown
    EXPECT_EQ(readBoard(gDB(), r).recordCount, 0);
}

// Of the fixture's day, companies 1 (2.6) and 5 (0.5) rise, 3 (0) repeats and 4 (-1) falls.
// Company 2 has no change and is counted in none. In code-descending order it sits at rows[3].
TEST_F(BoardQueryTest, CountsSkipAnEmptyChangeAndCoverEveryRow)
{
    const BoardPage page = readBoard(gDB(), BoardRequest{});
    EXPECT_EQ(page.recordCount, 5);
    EXPECT_EQ(page.rising, 2);
    EXPECT_EQ(page.unchanged, 1);
    EXPECT_EQ(page.falling, 1) << "the empty change of company 2 counts in none";
    EXPECT_FALSE(page.rows[3].dif.has_value());

    // 230 more companies at change 0 make 235 records and 231 unchanged. Only BoardMaxRows rows
    // come back, starting at the highest code, 100+229 = 329. The scroll maximum, 235-20 = 215, is
    // held to 200.
    addCompaniesToday(230);
    const BoardPage big = readBoard(gDB(), BoardRequest{});
    EXPECT_EQ(big.recordCount, 235);
    EXPECT_EQ(big.rows.size(), size_t(BoardMaxRows));
    EXPECT_EQ(big.unchanged, 231);
    EXPECT_EQ(big.rows.front().valor, 329) << "the first 200 in the current order";
    EXPECT_EQ(boardScrollMax(big.recordCount, 20), 200);
}

// Ascending by change gives 2 (empty), 4 (-1), 3 (0), 5 (0.5), 1 (2.6). Descending by volume gives
// 1000, 500, 20, 10, 7. Descending by effective gives 617.25, 12, 1, 0.2, 0.07.
TEST_F(BoardQueryTest, SortColumnAndDirection)
{
    BoardRequest r;
    r.sort = BoardSortColumn::Dif;
    r.descending = false;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{2, 4, 3, 5, 1})) << "an empty change sorts first";
    r.sort = BoardSortColumn::Volumen;
    r.descending = true;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{1, 3, 4, 2, 5}));
    r.sort = BoardSortColumn::Efect;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{3, 1, 2, 4, 5}));
}

// Table names match whatever their case. The mode text "2" selects the interval mode, and an empty
// direction text means ascending.
TEST_F(BoardQueryTest, StateTextsMapOntoFixedFragments)
{
    BoardRequest r = BoardRequest::fromTexts("TOLVENA_actual", "1", "Dif", "DESC", 4);
    EXPECT_EQ(r.tab, BoardTab::Holdings);
    EXPECT_EQ(r.sort, BoardSortColumn::Dif);
    EXPECT_TRUE(r.descending);
    EXPECT_EQ(BoardRequest::fromTexts("faboritos_ACTUAL", "2", "efect", "", 0).mode, BoardMode::Interval);
    EXPECT_FALSE(BoardRequest::fromTexts("Bolsa", "1", "Valor", "", 0).descending);

    // Any other text keeps the initial state and never reaches the SQL.
    const QString hostile = "bolsa; DELETE FROM bolsa";
    // An unknown table or column text leaves the tab on Market and the column on Valor, so the
    // statement carries none of the text and still reads the five companies.
    r = BoardRequest::fromTexts(hostile, "1", hostile, "desc", 0);
    EXPECT_EQ(r.tab, BoardTab::Market);
    EXPECT_EQ(r.sort, BoardSortColumn::Valor);
    EXPECT_FALSE(boardSql(r).contains("DELETE"));
    EXPECT_EQ(readBoard(gDB(), r).recordCount, 5);
}

// A day with no quotes gives zero records and zero counts, and the scroll maximum falls to its
// floor of 1. A null current date in the state row also gives an empty board.
TEST_F(BoardQueryTest, DayWithoutQuotesGivesAnEmptyBoard)
{
    setCurrentTradingDate(gDB(), QDate(2006, 1, 7));
    const BoardPage page = readBoard(gDB(), BoardRequest{});
    EXPECT_EQ(page.recordCount, 0);
    EXPECT_EQ(page.rising + page.unchanged + page.falling, 0);
    EXPECT_EQ(boardCountText(page.rising), " 0 ");
    EXPECT_EQ(boardScrollMax(page.recordCount, 20), 1);

    gDB().exec("UPDATE Usuario_actual SET fecha_Actual = NULL");
    EXPECT_EQ(readBoard(gDB(), BoardRequest{}).recordCount, 0);
}

// Only companies 1, 4 and 5 are quoted on 6 January, and both tabs read that day from the state
// row.
TEST_F(BoardQueryTest, DateStepsFollowTheCurrentStateRow)
{
    setCurrentTradingDate(gDB(), QDate(2006, 1, 6));
    BoardRequest r;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{5, 4, 1}));
    r.tab = BoardTab::Index;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{4, 1}));
}

// Over 6 to 9 January company 1 gets the previous price of the first day (9), the last price of
// the last day (12.6) and the summed volume 10+1000 = 1010. The row carries no date. The company
// and watch list tabs honour the interval too.
TEST_F(BoardQueryTest, IntervalModeReadsOneRowPerCompanyOverTheInterval)
{
    setBoardInterval(gDB(), QDate(2006, 1, 6), QDate(2006, 1, 9));
    BoardRequest r;
    r.mode = BoardMode::Interval;
    BoardPage page = readBoard(gDB(), r);
    EXPECT_EQ(codes(page), (std::vector<qint64>{5, 4, 3, 2, 1}));
    const BoardRow &telefonica = page.rows.back();
    EXPECT_DOUBLE_EQ(*telefonica.anterior, 9);
    EXPECT_DOUBLE_EQ(*telefonica.ultimo, 12.6);
    EXPECT_DOUBLE_EQ(*telefonica.volumen, 1010);
    EXPECT_FALSE(telefonica.fecha.isValid());

    r.tab = BoardTab::Company;
    r.companyCode = 4;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{4}));
    r.tab = BoardTab::WatchList;
    EXPECT_EQ(codes(readBoard(gDB(), r)), (std::vector<qint64>{4}));
}

// MinUno holds the value within 1 to 200 and writes the held value back into its argument. The
// scroll maximum is records less rows per page, so 45-20 = 25.
TEST(BoardScroll, MinUnoHoldsTheRangeAndWritesBack)
{
    const struct {
        int in, out;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {150, 150}, {200, 200}, {201, 200}};
    for (const auto &c : cases) {
        int v = c.in;
        EXPECT_EQ(MinUno(v), c.out);
        EXPECT_EQ(v, c.out);
    }
    EXPECT_EQ(boardScrollMax(45, 20), 25);
}

// The cursor starts on the newest date. A step past either end returns false and keeps the current
// date. With no dates both steps fail and the text is empty.
TEST(TradingDateCursorTest, StepsAndStopsAtBothEnds)
{
    TradingDateCursor c(QList<QDate>{QDate(2006, 1, 5), QDate(2006, 1, 6), QDate(2006, 1, 9)});
    EXPECT_EQ(c.text(), "09-01-2006");
    EXPECT_FALSE(c.next());
    EXPECT_EQ(c.text(), "09-01-2006");
    EXPECT_TRUE(c.previous());
    EXPECT_TRUE(c.previous());
    EXPECT_FALSE(c.previous());
    EXPECT_EQ(c.current(), QDate(2006, 1, 5));
    TradingDateCursor none(QList<QDate>{});
    EXPECT_FALSE(none.previous());
    EXPECT_FALSE(none.next());
    EXPECT_EQ(none.text(), "");
}

// The three distinct days of the fixture's quotes come back oldest first.
TEST_F(BoardQueryTest, TradingDatesOldestFirst)
{
    EXPECT_EQ(loadTradingDates(gDB()), (QList<QDate>{QDate(2006, 1, 5), QDate(2006, 1, 6), QDate(2006, 1, 9)}));
}

} // namespace
