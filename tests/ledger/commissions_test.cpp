/*
 * Tests computeCommissions, which finds the scale rows of a broker that apply to a gross amount
 * and returns the concepts and their total. It also tests commissionRowTexts, which turns one
 * concept into five captions in the buy or sell dialog's style. The first test sets up brokers
 * whose rows cover band edges, minimums, empty rates, another broker's rows brought in by name, a
 * cap of four concepts and rounding of half cents. It then checks every caption and total. The
 * second test checks the sell style's plainer numbers and its trimmed running total.
 */
#include "ledger/Commissions.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Brokers and scales shared by the cases below.
struct CommissionsTest : ProgramFixture {
    Database &db = gDB();

    qint64 broker(const QString &name)
    {
        db.exec("INSERT INTO operadores (NOMBRE) VALUES (?)", {name});
        return db.lastInsertId();
    }
    // Name, rate and minimum are QVariant so a case can pass QVariant() for a box left empty; the
    // band bounds are always numbers.
    void row(qint64 entidad, const QVariant &nombre, const QVariant &tanto, const QVariant &minimo, double desde,
             double hasta)
    {
        db.exec("INSERT INTO comisiones (entidad, NOMBRE, Tanto, minimo, desde, Hasta) VALUES (?,?,?,?,?,?)",
                {entidad, nombre, tanto, minimo, desde, hasta});
    }
};

struct Case {
    const char *what;
    const char *broker;
    double gross;
    // Columns are name, rate, minimum, amount and running total.
    std::vector<std::array<const char *, 5>> buyRows; // captions as the buy dialog shows them
    double total;
};

TEST_F(CommissionsTest, ScaleRowsAsTheGridShowsThem)
{
    const qint64 banco = broker("Banco Uno");
    // A gross of 3000 falls in this band because its upper edge is included; 3000.01 falls in the
    // Canon band.
    row(banco, "Corretaje", 0.25, 6, 0, 3000);
    row(banco, "Canon", 0.0, 2.5, 3000.01, 1e9);
    // A zero rate with a zero minimum yields no concept at all.
    row(banco, "Nada", 0.0, 0.0, 0, 1e9);        // no charge: takes no place
    // A null rate shows as " %" but the minimum of 1 is still charged.
    row(banco, "Bolsa", QVariant(), 1, 0, 1e9);  // an empty rate is no zero
    // Bounds of 0 and 0 match only a gross of 0.
    row(banco, "Sólo cero", 1, 0, 0, 0);         // bounds left empty in the editor
    const qint64 mercado = broker("Mercado Ñ");
    row(mercado, "Liquidación", 0.01, 0, 0, 1e9);
    row(mercado, "Canon bolsa", 0, 1.1, 0, 50000);
    const qint64 agencia = broker("Agencia");
    // Matching this broker's name, ignoring case, brings in Mercado Ñ's rows for the gross. At
    // 10000 that gives 1,00 and 1,10, listed before this broker's own rows, even though this row's
    // 0–0 band would not match.
    row(agencia, "mercado ñ", 0, 0, 0, 0);       // includes the other broker's rows, whatever the band
    row(agencia, "Gestión", 0.3, 0, 0, 1e9);
    // Charged as a plain 0,1 % concept, 10,00 on 10000; Banco Uno's rows are not added.
    row(agencia, "Banco Uno", 0.1, 0, 0, 1e9);   // a second broker's name is an ordinary concept
    const qint64 medios = broker("Medios");
    // 0,125 % of 100 is 0.125, shown as 0,13; the total 0,26 adds the shown amounts, not 0.25.
    row(medios, "A", 0.125, QVariant(), 0, 1e9);
    row(medios, "B", 0.125, QVariant(), 0, 1e9);
    const qint64 cinco = broker("Cinco");
    // Five concepts of 1 each, but only the first four are shown and summed.
    for (const char *n : {"c1", "c2", "c3", "c4", "c5"})
        row(cinco, n, 0, 1, 0, 1e9);
    const qint64 grande = broker("Grande");
    row(grande, "Fijo", 0, 1500, 0, 1e9);
    const qint64 cuarto = broker("Cuarto");
    // 0,25 % of 801.98 is 2.00495, rounded once to 2,00. On 402 it is 1.005, giving 1,01; on 0.02
    // it is 0.00005, giving 0,00.
    row(cuarto, "Corretaje", 0.25, QVariant(), 0, 1e9);
    const qint64 minimo = broker("Mínimo");
    // At 801.98 the rate gives 2.00495, below the 2,005 minimum, so the minimum applies and
    // becomes 2,01. At 806 the rate gives 2.015, which becomes 2,02.
    row(minimo, "Canon", 0.25, 2.005, 0, 1e9);

    // Buy captions pad with two spaces. The rate has three decimals and " %", and a null minimum
    // is blank. The amount has two decimals with dot groups; the minimum and running total have no
    // groups.
    const std::vector<Case> cases = {
        {"rate raised to its minimum", "Banco Uno", 1000,
         {{{"Corretaje  ", "0,250 %", "6,000  ", "6,00  ", "6,00  "}},
          {{"Bolsa  ", " %", "1,000  ", "1,00  ", "7,00  "}}},
         7},
        {"upper edge of a band belongs to it", "Banco Uno", 3000,
         {{{"Corretaje  ", "0,250 %", "6,000  ", "7,50  ", "7,50  "}},
          {{"Bolsa  ", " %", "1,000  ", "1,00  ", "8,50  "}}},
         8.5},
        {"lower edge of the next band", "Banco Uno", 3000.01,
         {{{"Canon  ", "0,000 %", "2,500  ", "2,50  ", "2,50  "}},
          {{"Bolsa  ", " %", "1,000  ", "1,00  ", "3,50  "}}},
         3.5},
        {"a gross of 0 meets the empty bounds", "Banco Uno", 0,
         {{{"Corretaje  ", "0,250 %", "6,000  ", "6,00  ", "6,00  "}},
          {{"Bolsa  ", " %", "1,000  ", "1,00  ", "7,00  "}},
          {{"Sólo cero  ", "1,000 %", "0,000  ", "0,00  ", "7,00  "}}},
         7},
        {"included broker's rows join the broker's own", "Agencia", 10000,
         {{{"Liquidación  ", "0,010 %", "0,000  ", "1,00  ", "1,00  "}},
          {{"Canon bolsa  ", "0,000 %", "1,100  ", "1,10  ", "2,10  "}},
          {{"Gestión  ", "0,300 %", "0,000  ", "30,00  ", "32,10  "}},
          {{"Banco Uno  ", "0,100 %", "0,000  ", "10,00  ", "42,10  "}}},
         42.1},
        {"halves of a cent round up, the total sums what is shown", "Medios", 100,
         {{{"A  ", "0,125 %", "  ", "0,13  ", "0,13  "}}, {{"B  ", "0,125 %", "  ", "0,13  ", "0,26  "}}},
         0.26},
        {"a fifth concept is neither shown nor counted", "Cinco", 10,
         {{{"c1  ", "0,000 %", "1,000  ", "1,00  ", "1,00  "}},
          {{"c2  ", "0,000 %", "1,000  ", "1,00  ", "2,00  "}},
          {{"c3  ", "0,000 %", "1,000  ", "1,00  ", "3,00  "}},
          {{"c4  ", "0,000 %", "1,000  ", "1,00  ", "4,00  "}}},
         4},
        {"rounded once: 2.00495 is no half cent", "Cuarto", 801.98,
         {{{"Corretaje  ", "0,250 %", "  ", "2,00  ", "2,00  "}}},
         2},
        {"a true half cent still rounds up", "Cuarto", 402,
         {{{"Corretaje  ", "0,250 %", "  ", "1,01  ", "1,01  "}}},
         1.01},
        {"a fraction of a cent is no cent", "Cuarto", 0.02,
         {{{"Corretaje  ", "0,250 %", "  ", "0,00  ", "0,00  "}}},
         0},
        {"a minimum of a half cent rounds up once", "Mínimo", 801.98,
         {{{"Canon  ", "0,250 %", "2,005  ", "2,01  ", "2,01  "}}},
         2.01},
        {"the share above the minimum rounds on its own", "Mínimo", 806,
         {{{"Canon  ", "0,250 %", "2,005  ", "2,02  ", "2,02  "}}},
         2.02},
        {"thousands are grouped in the amount", "Grande", 10,
         {{{"Fijo  ", "0,000 %", "1500,000  ", "1.500,00  ", "1500,00  "}}},
         1500},
    };
    // Mercado Ñ is left out: it is reached only through Agencia's row.
    const std::map<QString, qint64> codes = {{"Banco Uno", banco}, {"Agencia", agencia}, {"Medios", medios},
                                             {"Cinco", cinco}, {"Grande", grande}, {"Cuarto", cuarto},
                                             {"Mínimo", minimo}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Commissions got = computeCommissions(db, codes.at(QString::fromUtf8(c.broker)), c.gross);
        ASSERT_EQ(got.concepts.size(), c.buyRows.size());
        for (size_t i = 0; i < got.concepts.size(); ++i) {
            const auto texts = commissionRowTexts(got.concepts[i], CommissionStyle::Buy);
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(texts[size_t(col)], QString::fromUtf8(c.buyRows[i][size_t(col)])) << "row " << i << " col " << col;
        }
        EXPECT_DOUBLE_EQ(got.total, c.total);
    }
    // Broker code 0 has no rows, so it yields no concepts and a total of 0.
    EXPECT_TRUE(computeCommissions(db, 0, 1000).concepts.empty());
    EXPECT_EQ(computeCommissions(db, 0, 1000).total, 0);
}

TEST_F(CommissionsTest, SellDialogWritesRatesAsPlainTextAndTrimsTheRunningTotal)
{
    const qint64 b = broker("Venta");
    row(b, "Corretaje", 0.25, 6, 0, 1e9);
    // Null name and rate both show as blank captions in sell style.
    row(b, QVariant(), QVariant(), 6.5, 0, 1e9);
    row(b, "Medio", 0.0, 0.5, 0, 1e9);
    // 0,25 % of 2600 is 6.5, above the 6 minimum; with 6,5 and 0,5 the total is 13.5.
    const Commissions got = computeCommissions(db, b, 2600);
    ASSERT_EQ(got.concepts.size(), 3u);
    using Row = std::array<QString, 5>;
    // Sell style writes rate and minimum in shortest form and trims trailing zeros from the
    // running total: 6.5 becomes "6,5 " and 13 becomes "13, ".
    EXPECT_EQ(commissionRowTexts(got.concepts[0], CommissionStyle::Sell),
              (Row{"Corretaje  ", "0,25  ", "6  ", "6,50  ", "6,5 "}));
    EXPECT_EQ(commissionRowTexts(got.concepts[1], CommissionStyle::Sell), (Row{"  ", "  ", "6,5  ", "6,50  ", "13, "}));
    EXPECT_EQ(commissionRowTexts(got.concepts[2], CommissionStyle::Sell), (Row{"Medio  ", "0  ", "0,5  ", "0,50  ", "13,5 "}));
    CommissionConcept half;
    half.runningTotal = 0.5;
    // A running total of 0.5 drops the leading zero as well as the trailing ones, giving ",5 ".
    EXPECT_EQ(commissionRowTexts(half, CommissionStyle::Sell)[4], ",5 ");
    EXPECT_DOUBLE_EQ(got.total, 13.5);
}

} // namespace
