/*
 * Tests CurrentUser, whose members re-read the database for whichever user the global state names
 * at the moment of each call. The date bounds come from the user's one stored interval row. A null
 * or empty bound falls back to the earliest or latest date in the quotes table, and PrimerDia and
 * Ultimodia tell whether the bound in force is that first or latest date. The setters write the
 * interval row; Update reloads the mail settings from the user table.
 */
#include "core/Globals.h"
#include "core/CurrentUser.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace {

class UsuarioTest : public ProgramFixture {
protected:
    // Every test runs as user 5 unless it changes the global.
    void SetUp() override { g().user = 5; }

    // Adds one quote per given day for company code 1, binding the date as text.
    void quoteDays(std::initializer_list<const char *> days)
    {
        for (const char *d : days)
            gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, ?, 10)"), {QString::fromLatin1(d)});
    }
    // Writes an interval row directly, so a test can store a null bound or one for another user.
    void interval(qint64 user, const QVariant &from, const QVariant &to)
    {
        gDB().exec(QStringLiteral("INSERT INTO intervalo (Usuario, FechaInicial, FechaFinal) VALUES (?, ?, ?)"), {user, from, to});
    }
};

TEST_F(UsuarioTest, WithoutAStoredIntervalTheBoundsAreTheFirstAndLatestTradingDates)
{
    // The days are inserted out of order, so the bounds must come from the earliest and latest
    // dates, not the first and last rows; user 7's interval is ignored.
    quoteDays({"2006-01-03", "2005-12-30", "2006-01-05"});
    interval(7, QStringLiteral("2005-01-01"), QStringLiteral("2005-06-30")); // another user's
    CurrentUser u;
    EXPECT_EQ(u.FechaInicial(), QDate(2005, 12, 30));
    EXPECT_EQ(u.FechaFinal(), QDate(2006, 1, 5));
    EXPECT_TRUE(u.PrimerDia());
    EXPECT_TRUE(u.Ultimodia());
}

TEST_F(UsuarioTest, StoredBoundsWinAndANullStartFallsBackToTheFirstDate)
{
    quoteDays({"2005-12-30", "2006-01-05"});
    interval(5, QVariant(), QStringLiteral("2006-01-02"));
    CurrentUser u;
    // The null stored start falls back to the earliest quote, while the stored end is used as is;
    // it is not the latest date, so Ultimodia is false.
    EXPECT_EQ(u.FechaInicial(), QDate(2005, 12, 30));
    EXPECT_EQ(u.FechaFinal(), QDate(2006, 1, 2));
    EXPECT_TRUE(u.PrimerDia());
    EXPECT_FALSE(u.Ultimodia());
}

TEST_F(UsuarioTest, EmptyDatesStoredBySettersFallBackToTheTradingDates)
{
    quoteDays({"2005-12-30", "2006-01-05"});
    CurrentUser u;
    u.setFechaInicial(QDate(2006, 1, 2));
    u.setFechaFinal(QDate(2006, 1, 3));
    EXPECT_EQ(u.FechaInicial(), QDate(2006, 1, 2));
    EXPECT_EQ(u.FechaFinal(), QDate(2006, 1, 3));
    // The two setters share one row for the user instead of adding a second.
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM intervalo WHERE Usuario = 5")).toInt(), 1);

    u.setFechaInicial(QDate());
    u.setFechaFinal(QDate());
    // An empty start is stored as NULL and an empty end as a fixed date text. Both read back as
    // the quote-table dates, and the user still has a single row.
    EXPECT_TRUE(gDB().scalar(QStringLiteral("SELECT FechaInicial FROM intervalo WHERE Usuario = 5")).isNull());
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT FechaFinal FROM intervalo WHERE Usuario = 5")).toString(),
              QStringLiteral("1899-12-30"));
    EXPECT_EQ(u.FechaInicial(), QDate(2005, 12, 30));
    EXPECT_EQ(u.FechaFinal(), QDate(2006, 1, 5));
    EXPECT_EQ(gDB().scalar(QStringLiteral("SELECT COUNT(*) FROM intervalo")).toInt(), 1);
}

TEST_F(UsuarioTest, AnEmptyQuotesTableGivesEmptyDates)
{
    CurrentUser u;
    // No quotes and no interval leave both bounds invalid.
    EXPECT_FALSE(u.FechaInicial().isValid());
    EXPECT_FALSE(u.FechaFinal().isValid());
}

TEST_F(UsuarioTest, TheMembersFollowTheLoggedInUserOfTheMomentOfTheCall)
{
    quoteDays({"2005-12-30", "2006-01-05"});
    interval(5, QStringLiteral("2006-01-02"), QStringLiteral("2006-01-03"));
    gDB().exec(QStringLiteral("INSERT INTO Usuario (Clave, NOMBRE, email, Direccion, Poblacion, CodigoPost) "
                              "VALUES (5, 'ana', 'ana@x.es', 'pop.x.es', 'smtp.x.es', 'ana')"));
    CurrentUser u;
    EXPECT_EQ(u.FechaInicial(), QDate(2006, 1, 2));
    u.Update();
    EXPECT_EQ(u.email(), QStringLiteral("ana@x.es"));
    EXPECT_EQ(u.Pop(), QStringLiteral("pop.x.es"));
    EXPECT_EQ(u.Smtp(), QStringLiteral("smtp.x.es"));
    EXPECT_EQ(u.UsuarioPop(), QStringLiteral("ana"));

    // Changing the global after construction changes what the same object returns: the start falls
    // back to the first quote, and Update leaves the mail fields empty.
    g().user = 0; // nobody: the fallbacks and empty texts
    EXPECT_EQ(u.FechaInicial(), QDate(2005, 12, 30));
    u.Update();
    EXPECT_EQ(u.email(), QString());
    EXPECT_EQ(u.UsuarioPop(), QString());
}

} // namespace
