// The search box's look-up: ticker first, then a literal part of the name.
#include "main/CompanySearch.h"

#include "main/ListsFixture.h"

namespace {

using Search = ListsFixture;

TEST_F(Search, TickerFirstThenALiteralPartOfTheName)
{
    using K = CompanySearchResult::Kind;
    const struct {
        const char *typed;
        K kind;
        const char *name;        // One
        std::vector<qint64> codes; // Many
    } cases[] = {
        {"tef", K::One, "Telefónica", {}},      // the ticker wins over "Tefal Cocinas"
        {"Tef", K::One, "Telefónica", {}},
        {"TEFAL", K::One, "Tefal Cocinas", {}}, // no such ticker, one name
        {"ñANDÚ ib", K::One, "Ñandú Ibérica", {}},
        {"Ñandu", K::None, "", {}},             // an accent is a letter of its own
        {"o", K::Many, "", {3, 4, 5, 6, 7}},    // table order; "ó" is another letter
        {"zzz", K::None, "", {}},
        {"", K::Many, "", {1, 2, 3, 4, 5, 6, 7, 8}}, // every company with a name
        {"100%", K::One, "Banco 100% Seguro", {}},
        {"%", K::One, "Banco 100% Seguro", {}},
        {"_", K::One, "Hierro_Norte", {}},
        {"H_erro", K::None, "", {}},           // no single-letter wildcard
        {"Ban%Seg", K::None, "", {}},
        {"*", K::One, "Estrella*Star", {}},
        {"e*s", K::None, "", {}},
        {"l'oréal", K::One, "L'Oréal España", {}},
        {"'", K::One, "L'Oréal España", {}},
        {"x' OR '1'='1", K::None, "", {}},
    };
    for (const auto &c : cases) {
        const CompanySearchResult r = searchCompanies(gDB(), QString::fromUtf8(c.typed));
        EXPECT_EQ(r.kind, c.kind) << c.typed;
        EXPECT_EQ(r.name, QString::fromUtf8(c.name)) << c.typed;
        std::vector<qint64> codes;
        for (const ListEntry &e : r.results)
            codes.push_back(e.code);
        EXPECT_EQ(codes, c.codes) << c.typed;
    }
}

TEST_F(Search, ResultsShowShortNameAndTicker)
{
    const CompanySearchResult r = searchCompanies(gDB(), QStringLiteral("ñ"));
    ASSERT_EQ(r.kind, CompanySearchResult::Many);
    ASSERT_EQ(r.results.size(), 2u);
    EXPECT_EQ(r.results[0], (ListEntry{QStringLiteral("ÑANDU  (NAN)"), 2}));
    EXPECT_EQ(r.results[1], (ListEntry{QStringLiteral("L'OREAL  (LOR)"), 5}));
}

} // namespace
