/*
 * Tests the company lookups against a fixture table of six companies, with the logged-in user set
 * to code 5. FindCompanyCode searches one field (name, short name or ticker) without regard to
 * case, accented capitals included, and returns 0 when nothing matches. A hit also stores the
 * company's site code and ticker in the global state. Any text starting with the portfolio word
 * maps to 34000 plus the current user's code, so user 5 gives 34005. Lookups read the set loaded
 * by OpenCompanies, so rows inserted straight into the database are found only after it runs
 * again; NewCompanyCode adds the lowest free code below 34000.
 */
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "support/QStringPrinter.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Sets the global user before seeding and calls OpenCompanies last, since the lookups read only
// what it loaded. Rows 4 and 5 differ only in the case of the name, row 3 doubles a quote to store
// an apostrophe, and row 6 has a null ticker and site code.
struct CompanyLookupTest : ProgramFixture {
    void SetUp() override
    {
        Globals::State &g = Globals::state();
        g.user = 5;
        g.userName = QStringLiteral("Pepe");
        gDB().execScript(QStringLiteral(
            "INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3, Invertia) VALUES "
            "(1, 'Telefónica', 'TELEFONICA', 'TEF', '52'),"
            "(2, 'Compañía Española de Petróleos', 'CEPSA', 'CEP', NULL),"
            "(3, 'L''Oréal España', 'L''OREAL', 'LOR', ''),"
            "(4, 'Duplicada', 'DUP1', 'DP1', '4'),"
            "(5, 'DUPLICADA', 'DUP2', 'DP2', '5'),"
            "(6, 'Sin ticker', 'SINTICKER', NULL, NULL);"));
        OpenCompanies();
    }
};

} // namespace

TEST_F(CompanyLookupTest, FindsByNameShortNameOrTickerWhateverTheCase)
{
    // Two names differing only in case match, and code 4 is expected. Text made of quotes and OR
    // finds nothing, which shows it is compared as plain text. "TEF" looked up by name misses
    // because only the named field is searched. Field value 4, which is none of the three fields,
    // always gives 0. Empty text does not match row 6's null ticker.
    const std::tuple<const char *, int, qint64> cases[] = {
        {"Telefónica", ByName, 1},
        {"TELEFÓNICA", ByName, 1},
        {"tef", ByTicker, 1},
        {"telefonica", ByShortName, 1},
        {"COMPAÑÍA ESPAÑOLA DE PETRÓLEOS", ByName, 2},
        {"compañía española de petróleos", ByName, 2},
        {"l'oreal", ByShortName, 3},
        {"L'Oréal España", ByName, 3},
        {"x' OR '1'='1", ByName, 0},
        {"duplicada", ByName, 4},
        {"TEF", ByName, 0},
        {"Telefónica", 4, 0},
        {"", ByTicker, 0},
    };
    for (const auto &[text, field, code] : cases)
        EXPECT_EQ(FindCompanyCode(QString::fromUtf8(text), field), code) << text << " field " << field;
}

TEST_F(CompanyLookupTest, PortfolioPrefixNeedsNoSearch)
{
    // The portfolio code is returned for every field without a table search. The text only has to
    // start with the whole word, in any case: "Tolvenas" matches but "TOLVEN" does not.
    for (int field : {ByName, ByShortName, ByTicker})
        EXPECT_EQ(FindCompanyCode(QStringLiteral("tolvena Pepe"), field), 34005) << field;
    EXPECT_EQ(FindCompanyCode(QStringLiteral("TOLVENA"), ByName), 34005);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("Tolvenas"), ByName), 34005);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("TOLVEN"), ByName), 0);
    Globals::state().user = 0;
    // With user 0 the same word gives 34000 + 0 = 34000.
    EXPECT_EQ(FindCompanyCode(QStringLiteral("TOLVENA x"), ByTicker), 34000);
}

TEST_F(CompanyLookupTest, AFoundCompanyLeavesItsSiteCodeAndTicker)
{
    Globals::State &g = Globals::state();
    // A hit copies the company's site code and ticker into the globals. A miss or a portfolio
    // match leaves them alone, and the null columns of row 6 arrive as empty strings.
    ASSERT_EQ(FindCompanyCode(QStringLiteral("Telefónica"), ByName), 1);
    EXPECT_EQ(g.invertia, "52");
    EXPECT_EQ(g.abrev3, "TEF");
    // Misses and the portfolio keep the values of the last company found.
    FindCompanyCode(QStringLiteral("Nadie"), ByName);
    FindCompanyCode(QStringLiteral("TOLVENA Pepe"), ByName);
    EXPECT_EQ(g.invertia, "52");
    EXPECT_EQ(g.abrev3, "TEF");
    ASSERT_EQ(FindCompanyCode(QStringLiteral("SINTICKER"), ByShortName), 6);
    EXPECT_EQ(g.invertia, "");
    EXPECT_EQ(g.abrev3, "");
}

TEST_F(CompanyLookupTest, CodeToNameShortNameAndTicker)
{
    // CompanyName accepts a number, numeric text or a QVariant; empty, null or non-numeric input
    // and unknown codes give an empty string.
    EXPECT_EQ(CompanyName(qint64(1)), QStringLiteral("Telefónica"));
    EXPECT_EQ(CompanyName(QStringLiteral("3")), QStringLiteral("L'Oréal España"));
    EXPECT_EQ(CompanyName(QVariant()), "");
    EXPECT_EQ(CompanyName(QString()), "");
    EXPECT_EQ(CompanyName(QStringLiteral("abc")), "");
    EXPECT_EQ(CompanyName(999), "");
    // The current user's portfolio code gets the portfolio word plus the user's name as its name,
    // the word alone as its short name, and no ticker.
    EXPECT_EQ(CompanyName(34005), "TOLVENA Pepe");
    EXPECT_EQ(CompanyName(34000), ""); // an ordinary code, not in the table
    EXPECT_EQ(CompanyAbbrev11(2), "CEPSA");
    EXPECT_EQ(CompanyAbbrev11(34005), "TOLVENA");
    EXPECT_EQ(CompanyAbbrev11(999), "");
    EXPECT_EQ(CompanyAbbrev3(1), "TEF");
    EXPECT_EQ(CompanyAbbrev3(34005), "");
    EXPECT_EQ(CompanyAbbrev3(6), "");
}

TEST_F(CompanyLookupTest, CompaniesAddedMeanwhileAreFoundAfterOpeningAgain)
{
    // Writing straight to the database does not touch the loaded set, so the next lookup misses
    // until OpenCompanies runs.
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                              "VALUES (7, 'Ñandú Ibérica', 'ÑANDU', 'NAN')"));
    EXPECT_EQ(FindCompanyCode(QStringLiteral("ñandú ibérica"), ByName), 0);
    OpenCompanies();
    EXPECT_EQ(FindCompanyCode(QStringLiteral("ñandú ibérica"), ByName), 7);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("ñandu"), ByShortName), 7);
}

TEST_F(CompanyLookupTest, WebSiteQuotePageAndWatchList)
{
    gDB().execScript(QStringLiteral(
        "INSERT INTO www (Campo2, Campo3, Web) VALUES ('telefónica', 'x', 'Telefónica#http://www.telefonica.com#');"
        "INSERT INTO faboritos (Usuario, Valor) VALUES (5, 1), (7, 2), (0, 3);"));
    // The stored web text is returned whole; a company with no entry, or an unknown code, gives an
    // empty string.
    EXPECT_EQ(CompanyWebSite(1), "Telefónica#http://www.telefonica.com#");
    EXPECT_EQ(CompanyWebSite(2), "");
    EXPECT_EQ(CompanyWebSite(999), "");

    const QString site = Settings::text(QStringLiteral("sites/exchange"));
    EXPECT_FALSE(site.isEmpty());
    // The exchange page is the configured site plus a query whose value is the company's ticker;
    // an unknown code leaves the value empty.
    EXPECT_EQ(EnlaceBolsa(1), site + "/mercado/?s=TEF");
    EXPECT_EQ(EnlaceBolsa(999), site + "/mercado/?s=");
    // The ticker is read from the loaded set, so OpenCompanies must run after the update.
    // Percent-encoding turns & into %26, the space into %20 and # into %23.
    gDB().exec(QStringLiteral("UPDATE Codigo_Empresas SET ABREVIATURA3 = 'A&B #1' WHERE Codigo = 4"));
    OpenCompanies();
    EXPECT_EQ(EnlaceBolsa(4), site + "/mercado/?s=A%26B%20%231") << "the ticker stays one value of the address";

    // Only the current user's favourites count; with user 0 no code is a favourite, not even the
    // one stored under user 0.
    EXPECT_TRUE(IsFavourite(1));
    EXPECT_FALSE(IsFavourite(2));
    Globals::state().user = 0;
    for (qint64 code : {1, 2, 3})
        EXPECT_FALSE(IsFavourite(code)) << code;
}

TEST_F(CompanyLookupTest, NewCompanyCodeAddsTheNextCodeAndLookUpsFindIt)
{
    // With codes 1 to 6 present, the next code is 7. The text is stored exactly as given, trailing
    // space included, as both name and short name. The ticker column stays NULL, and the new
    // company is found without calling OpenCompanies again.
    const qint64 code = NewCompanyCode(QStringLiteral("NUEVA S.A. "));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("nueva s.a. "), ByShortName), 7);
    EXPECT_EQ(CompanyName(code), "NUEVA S.A. ");
    EXPECT_EQ(CompanyAbbrev3(code), "");
    EXPECT_TRUE(gDB().scalar("SELECT ABREVIATURA3 FROM Codigo_Empresas WHERE Codigo = 7").isNull());
}

TEST_F(CompanyLookupTest, NewCompanyCodeStartsAtOneAndNeverReachesThePortfolioCodes)
{
    // On an empty table the first code handed out is 1.
    gDB().exec(QStringLiteral("DELETE FROM Codigo_Empresas"));
    OpenCompanies();
    EXPECT_EQ(NewCompanyCode(QStringLiteral("PRIMERA")), 1);

    // With 33999 taken, the lowest free code is used.
    gDB().exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE) VALUES (2, 'B'), (33999, 'ULTIMA')"));
    // Codes 1, 2 and 33999 are taken and the new company is 3, the lowest gap. The rows just
    // inserted were never loaded by OpenCompanies, so the free code must come from the table
    // itself.
    EXPECT_EQ(NewCompanyCode(QStringLiteral("HUECO")), 3);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("HUECO"), ByName), 3);

    // Every code below 34000 taken: nothing is added.
    gDB().exec(QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < 33999) "
                              "INSERT OR IGNORE INTO Codigo_Empresas (Codigo, NOMBRE) SELECT c, 'X' FROM n"));
    // INSERT OR IGNORE fills every code from 1 to 33999 around the existing rows. No free code is
    // left below the portfolio range, so the call throws, and the count and the failed lookup show
    // that nothing was added.
    EXPECT_THROW(NewCompanyCode(QStringLiteral("SOBRA")), std::overflow_error);
    EXPECT_EQ(gDB().scalar("SELECT COUNT(*) FROM Codigo_Empresas").toLongLong(), 33999);
    EXPECT_EQ(FindCompanyCode(QStringLiteral("SOBRA"), ByName), 0);
}
