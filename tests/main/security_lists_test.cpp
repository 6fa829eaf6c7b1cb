// The list modes, the categories and the arrows' ring, on the small market.
#include "main/SecurityLists.h"

#include "main/ListsFixture.h"

#include <utility>

void PrintTo(const ListEntry &e, std::ostream *os) { *os << "{\"" << e.text.toStdString() << "\", " << e.code << "}"; }

namespace {

using Lists = ListsFixture;

ListEntries entries(std::initializer_list<std::pair<const char *, qint64>> items)
{
    ListEntries out;
    for (const auto &[text, code] : items)
        out.push_back({QString::fromUtf8(text), code});
    return out;
}

TEST_F(Lists, EachModeListsItsCompaniesWithoutThePortfolioSeries)
{
    const struct {
        ListMode mode;
        const char *title;
        ListEntries expected;
    } cases[] = {
        // Quoted today only, by short name; the missing short name leaves the
        // entry starting with the blanks.
        {ListMode::Todos, "Todos",
         entries({{"  (SNC)", 6}, {"BANCO100  (B10)", 3}, {"TELEFONICA  (TEF)", 1}, {"ÑANDU  (NAN)", 2}})},
        // Biggest rise first, whole numbers grouped by thousands, nothing for
        // a rise that rounds to zero; falls are not risers.
        {ListMode::Suben, "Los que más suben",
         entries({{"BANCO100  (1.235)", 3}, {"TELEFONICA  (3)", 1}, {"ÑANDU  ()", 2}})},
        // Members whatever their quotes; a member without a company is dropped.
        {ListMode::Ibex, "Ibex", entries({{"L'OREAL  (LOR)", 5}, {"TELEFONICA  (TEF)", 1}, {"HIERRO  (HNR)", 4}})},
        // By code, shares held as regional numbers, then the portfolio entry.
        {ListMode::Tolvena, "En Tolvena",
         entries({{"TELEFONICA  (12,5)", 1}, {"ÑANDU  (100)", 2}, {"  (3)", 999}, {"TOLVENA", 34005}})},
        // Quoted today only, each company once although stored twice.
        {ListMode::Seguimiento, "En Seguimiento", entries({{"TELEFONICA  (12,5)", 1}, {"ÑANDU  (10,04)", 2}})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(listModeTitle(c.mode), QString::fromUtf8(c.title));
        EXPECT_EQ(listModeEntries(gDB(), c.mode, 5), c.expected) << c.title;
    }
}

TEST_F(Lists, ListsFollowTheCurrentDateAndTheUser)
{
    gDB().exec("UPDATE Usuario_actual SET fecha_Actual = '2006-01-06', usuario_actual = 7");
    EXPECT_EQ(listModeEntries(gDB(), ListMode::Todos, 7),
              entries({{"HIERRO  (HNR)", 4}, {"L'OREAL  (LOR)", 5}, {"TELEFONICA  (TEF)", 1}}));
    EXPECT_EQ(listModeEntries(gDB(), ListMode::Seguimiento, 7), ListEntries{}) << "user 7 watches 3, not quoted that day";
    EXPECT_EQ(listModeEntries(gDB(), ListMode::Tolvena, 7), entries({{"BANCO100  (1)", 3}, {"TOLVENA", 34007}}));
    EXPECT_EQ(listModeEntries(gDB(), ListMode::Tolvena, 8), entries({{"TOLVENA", 34008}})) << "no holdings";
}

TEST_F(Lists, CategoriesGatherTheirCompaniesOnceAndSkipBlankNames)
{
    // Global categories in name order: Banca (3, and 6 written "banca"),
    // Energía (1, 3 again, 2; the portfolio is dropped); the blank one is skipped.
    EXPECT_EQ(categoryEntries(gDB(), 0),
              std::optional(entries({{"BANCO100  (1234,5)", 3}, {"  (-1)", 6}, {"TELEFONICA  (2,6)", 1}, {"ÑANDU  (0,4)", 2}})));
    // A member without a quote today shows nothing in parentheses.
    EXPECT_EQ(categoryEntries(gDB(), 5), std::optional(entries({{"HIERRO  ()", 4}})));
    EXPECT_EQ(categoryEntries(gDB(), 9), std::optional(ListEntries{})) << "only blank names: an empty list";
    EXPECT_EQ(categoryEntries(gDB(), 7), std::nullopt) << "no names: the list is left as it is";
}

TEST_F(Lists, CategoryNamesAreValuesNotStatementText)
{
    gDB().execScript("INSERT INTO NombreCategorias (usuario, Categoria) VALUES (11, 'x'' OR ''1''=''1');"
                     "INSERT INTO categoriasvalores (usuario, categoria, Valor) VALUES (11, 'x'' OR ''1''=''1', 1);");
    EXPECT_EQ(categoryEntries(gDB(), 11), std::optional(entries({{"TELEFONICA  (2,6)", 1}})));
}

TEST(ListModeRing, ArrowsWalkTheFiveModesBothWays)
{
    const ListMode forward[] = {ListMode::Todos, ListMode::Suben, ListMode::Ibex, ListMode::Seguimiento,
                                ListMode::Tolvena, ListMode::Todos};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nextListMode(forward[i]), forward[i + 1]) << i;
        EXPECT_EQ(previousListMode(forward[i + 1]), forward[i]) << i;
    }
    EXPECT_EQ(nextListMode(std::nullopt), std::nullopt);
    EXPECT_EQ(previousListMode(std::nullopt), std::nullopt);
}

} // namespace
