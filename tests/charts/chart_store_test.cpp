// What the chart reads and deletes in the database: a user's operations for
// a company or the whole portfolio in date order, and one day's quotes.
#include "charts/QuoteDayDeletion.h"
#include "charts/TradeOperations.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

namespace {

// The fixture writes rows straight into the historico and bolsa tables through g().db, so each
// test sets up exactly the rows it reads back.
class ChartStore : public ProgramFixture {
protected:
    // Negative shares are stored with code 4 (sale) and others with 2. The price is fixed at 10,
    // so the total is shares times 10; for example -5 shares store -50, as the assertions check.
    void operation(qint64 user, qint64 valor, double shares, const char *day, const char *text)
    {
        g().db->exec(QStringLiteral("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Operacion, "
                                    "precio_operacion, Fecha_operacion, Total_operacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {user, valor, shares, shares < 0 ? 4 : 2, QString::fromUtf8(text), 10.0, QString::fromLatin1(day),
                      shares * 10});
    }
    // All four prices are 1, because only the company and the day matter to the tests.
    void quote(qint64 valor, const char *day)
    {
        g().db->exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Maximo, minimo) VALUES (?, ?, 1, 1, 1, 1)"),
                     {valor, QString::fromLatin1(day)});
    }
    // This keeps the returned order, so comparing the lists checks ordering as well as content.
    QStringList descriptions(const std::vector<TradeOperation> &rows)
    {
        QStringList list;
        for (const auto &r : rows)
            list << r.descripcion;
        return list;
    }
    // Counts the rows for one day across every company.
    int quotesOn(const char *day)
    {
        return g().db->scalar(QStringLiteral("SELECT COUNT(*) FROM bolsa WHERE Fecha = ?"), {QString::fromLatin1(day)}).toInt();
    }
};

// Rows on the same day keep their insertion order: "primera" (company 7) comes before "segunda"
// (company 5) on 15 January. std::nullopt takes all of user 1's companies, and user 2's row never
// appears.
TEST_F(ChartStore, OperationsComeInDateOrderThenInTheOrderRecorded)
{
    operation(1, 5, 10, "2006-03-01", "tercera");
    operation(1, 7, 20, "2006-01-15", "primera");
    operation(1, 5, -5, "2006-01-15", "segunda");
    operation(2, 5, 99, "2006-01-01", "de otro usuario");
    operation(1, 5, 1, "2006-02-01", "cuarta de 5");

    EXPECT_EQ(descriptions(tradeOperations(*g().db, 1, std::nullopt)),
              QStringList({"primera", "segunda", "cuarta de 5", "tercera"}));
    const auto five = tradeOperations(*g().db, 1, 5);
    EXPECT_EQ(descriptions(five), QStringList({"segunda", "cuarta de 5", "tercera"}));
    EXPECT_EQ(five[0].fecha, QDate(2006, 1, 15));
    EXPECT_EQ(five[0].cantidad, -5);
    // The helper's code 4 for negative shares is read back as SaleOperation.
    EXPECT_EQ(five[0].operacionNum, SaleOperation);
    EXPECT_EQ(five[0].total, -50);
    // A user with no rows gives an empty result rather than an error.
    EXPECT_TRUE(tradeOperations(*g().db, 3, 5).empty());
}

TEST_F(ChartStore, DeletingADayTakesItsRowsOfEveryCompanyAndNothingElse)
{
    for (qint64 valor : {5, 7, 34001}) {
        quote(valor, "2007-01-04");
        quote(valor, "2007-01-05");
    }
    // The return value is the number of rows removed, one per company quoted that day.
    EXPECT_EQ(deleteQuoteDay(*g().db, QDate(2007, 1, 5)), 3);
    EXPECT_EQ(quotesOn("2007-01-05"), 0);
    EXPECT_EQ(quotesOn("2007-01-04"), 3);
    // An invalid QDate matches no row, so it removes nothing and returns 0.
    EXPECT_EQ(deleteQuoteDay(*g().db, QDate()), 0);
    EXPECT_EQ(quotesOn("2007-01-04"), 3);
    // The question shows the date as day/month/year with two-digit day and month.
    EXPECT_EQ(deleteDayQuestion(QDate(2007, 1, 5)), QStringLiteral("¿ Deseas borrar cotizaciones del día 05/01/2007 ?"));
}

// The current trading date never stays on a day that is gone: deleting it
// makes the newest day still stored the current one.
TEST_F(ChartStore, DeletingTheCurrentTradingDateMovesItToTheNewestDayLeft)
{
    // currentAfter is the expected fecha_Actual. If another day is deleted, the current date
    // stays. If no day is left, the current date stays on the deleted day.
    const struct {
        const char *what;
        std::vector<const char *> days;
        const char *current, *deleted, *currentAfter;
    } cases[] = {
        {"the newest day is the current one", {"2007-01-03", "2007-01-04", "2007-01-05"}, "2007-01-05", "2007-01-05",
         "2007-01-04"},
        {"an older current day goes", {"2007-01-03", "2007-01-04", "2007-01-05"}, "2007-01-04", "2007-01-04",
         "2007-01-05"},
        {"another day goes", {"2007-01-03", "2007-01-04", "2007-01-05"}, "2007-01-04", "2007-01-05", "2007-01-04"},
        {"no day is left", {"2007-01-05"}, "2007-01-05", "2007-01-05", "2007-01-05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing bolsa keeps each case from seeing the days of the one before.
        g().db->exec(QStringLiteral("DELETE FROM bolsa"));
        for (const char *day : c.days)
            quote(5, day);
        // There is no WHERE clause, so every row of Usuario_actual gets this date.
        g().db->exec(QStringLiteral("UPDATE Usuario_actual SET fecha_Actual = ?"), {QString::fromLatin1(c.current)});
        deleteQuoteDay(*g().db, QDate::fromString(QString::fromLatin1(c.deleted), Qt::ISODate));
        EXPECT_EQ(g().db->scalar(QStringLiteral("SELECT fecha_Actual FROM Usuario_actual")).toString(),
                  QString::fromLatin1(c.currentAfter));
    }
}

} // namespace
