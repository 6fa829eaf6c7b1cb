/*
 * Tests the purchase book, which matches each sale against the oldest open purchase lots of one
 * user and one company. openPurchases reads those operations from historico in date order, books
 * the earlier sales and an optional pending one, and returns up to a given number of open lots
 * plus a total row, with amounts in Currency. The cases trace cost, proceeds, gain and percent
 * through that matching. The lower-level FifoBook walk, the LotList store and the Operaciones_
 * reader with its commission rounding are checked directly.
 */
#include "ledger/OperationRecords.h"
#include "ledger/PurchaseBook.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kBookUser = 3;
constexpr qint64 kBookCode = 50;

// Expected amounts go through Currency too, so both sides are compared at the same rounding.
Currency eur(double v) { return Currency::fromDouble(v); }

struct Op {
    int day;   // of January 2006
    double q;  // negative for a sale
    double p;
    double t;  // negative for a sale
};

// One expected lot: shares held, price, cost, shares sold, proceeds, gain and gain percent.
struct Row {
    qint64 cantidad;
    double precio, total;
    qint64 vendidas;
    double importe, beneficio, tanto;
};

struct BookTest : ProgramFixture {
    Database &db = gDB();

    // Writes operations straight into historico, kind 2 for a positive quantity and 4 otherwise.
    void history(const std::vector<Op> &ops, qint64 user = kBookUser, qint64 code = kBookCode)
    {
        for (const Op &o : ops) {
            db.exec("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Operacion, Entidad, "
                    "precio_operacion, Fecha_operacion, Total_operacion) VALUES (?,?,?,?,?,?,?,?,?)",
                    {user, code, o.q, o.q > 0 ? 2 : 4, QStringLiteral("x"), 0, o.p, QDate(2006, 1, o.day), o.t});
        }
    }
};

void expectRow(const PurchaseLot &got, const Row &want)
{
    EXPECT_EQ(got.shares, want.cantidad);
    EXPECT_EQ(got.price, eur(want.precio));
    EXPECT_EQ(got.cost, eur(want.total));
    EXPECT_EQ(got.sharesSold, want.vendidas);
    EXPECT_EQ(got.proceeds, eur(want.importe));
    EXPECT_EQ(got.realisedGain(), eur(want.beneficio));
    // Compared exactly, so gainPercent must already be rounded to two decimals.
    EXPECT_DOUBLE_EQ(got.gainPercent(), want.tanto);
}

TEST_F(BookTest, SalesMatchTheOldestOpenPurchasesFirst)
{
    struct Case {
        const char *what;
        std::vector<Op> ops;
        std::optional<PendingSale> pending;
        std::vector<Row> rows;
        Row total;
    };
    const QDate today(2006, 2, 1);
    // In the first case lot one sells 100 for 1200 against 1000, a gain of 200, 16.67 percent of
    // the proceeds, while the total gains 1800 - 150*11 = 150. In the second the earlier sale's
    // 720 comes off the first lot's 1000, leaving 40 shares costing 280; the total price is the
    // share-weighted 1500/140 = 10.71, but its gain uses cost per share, 840 - 70*1380/140 = 150.
    const std::vector<Case> cases = {
        {"a pending sale across two lots",
         {{2, 100, 10, 1000}, {3, 100, 12, 1200}},
         PendingSale{today, 150, 12, 1800},
         {{100, 10, 1000, 100, 1200, 200, 16.67}, {100, 12, 1200, 50, 600, 0, 0}},
         {200, 11, 2200, 150, 1800, 150, 8.33}},
        {"an earlier sale leaves part of the first lot",
         {{2, 100, 10, 1000}, {3, -60, 12, -720}, {4, 100, 11, 1100}},
         PendingSale{today, 70, 12, 840},
         {{40, 10, 280, 40, 480, 200, 41.67}, {100, 11, 1100, 30, 360, 30, 8.33}},
         {140, 10.71, 1380, 70, 840, 150, 17.86}},
        {"two sales in a row never oversell a lot; a spent lot is skipped",
         {{2, 100, 10, 1000}, {3, 100, 12, 1200}, {4, -60, 12, -720}, {5, -70, 13, -910}},
         std::nullopt,
         {{70, 12, 810, 0, 0, 0, 0}},
         {70, 12, 810, 0, 0, 0, 0}},
        {"the gain of an earlier sale lowers the cost of what remains",
         {{2, 100, 10, 1000}, {3, -50, 12, -600}},
         PendingSale{today, 50, 12, 600},
         {{50, 10, 400, 50, 600, 200, 33.33}},
         {50, 10, 400, 50, 600, 200, 33.33}},
        {"operations stored out of date order come sorted",
         {{9, -100, 12, -1200}, {2, 100, 10, 1000}, {5, 100, 11, 1100}},
         std::nullopt,
         {{100, 11, 1100, 0, 0, 0, 0}},
         {100, 11, 1100, 0, 0, 0, 0}},
        {"a sale larger than the lots is booked up to them",
         {{2, 10, 10, 100}},
         PendingSale{today, 15, 10, 150},
         {{10, 10, 100, 10, 100, 0, 0}},
         {10, 10, 100, 10, 100, 0, 0}},
        {"halves of a cent go to the even neighbour",
         {{2, 1, 998.755, 998.755}, {3, 1, 998.745, 998.745}, {4, 1, 998.75, 998.75}},
         PendingSale{today, 3, 1000, 3000},
         {{1, 998.755, 998.755, 1, 1000, 1.24, 0.12},
          {1, 998.745, 998.745, 1, 1000, 1.26, 0.13},
          {1, 998.75, 998.75, 1, 1000, 1.25, 0.12}},
         {3, 998.75, 2996.25, 3, 3000, 3.75, 0.12}},
        {"forty thousand shares", {{2, 40000, 2.5, 100100}}, PendingSale{today, 40000, 3, 120000},
         {{40000, 2.5, 100100, 40000, 120000, 19900, 16.58}},
         {40000, 2.5, 100100, 40000, 120000, 19900, 16.58}},
        {"nothing at all", {}, std::nullopt, {}, {0, 0, 0, 0, 0, 0, 0}},
    };
    // In the halves case the third lot gains 1000 - 998.75 = 1.25, 0.125 percent, shown 0.12; a
    // pending sale of 15 against 10 shares is booked for those 10 only, at 100.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty ledger.
        db.exec("DELETE FROM historico");
        history(c.ops);
        // These rows must appear in no case's lots or total.
        history({{1, 500, 1, 500}}, kBookUser + 1);    // another user's lot of the company
        history({{1, 500, 1, 500}}, kBookUser, kBookCode + 1); // another company
        // At most five lots are listed.
        const OpenPurchases got = openPurchases(db, kBookUser, kBookCode, c.pending, 5);
        ASSERT_EQ(got.rows.size(), c.rows.size());
        for (size_t i = 0; i < got.rows.size(); ++i) {
            SCOPED_TRACE(i);
            expectRow(*got.rows[i], c.rows[i]);
        }
        expectRow(*got.total, c.total);
        EXPECT_FALSE(got.total->date.isValid());
    }
}

TEST_F(BookTest, SixOpenLotsShowFiveAndTheTotalCoversAll)
{
    std::vector<Op> ops;
    // Six lots of 10 shares on 2 to 7 January, priced 10 to 15 and costing 100 to 150.
    for (int i = 0; i < 6; ++i)
        ops.push_back({2 + i, 10, 10.0 + i, 100.0 + 10 * i});
    history(ops);
    // The pending 15 empties the first lot and takes 5 from the second.
    const OpenPurchases got = openPurchases(db, kBookUser, kBookCode, PendingSale{QDate(2006, 2, 1), 15, 20, 300}, 5);
    ASSERT_EQ(got.rows.size(), 5u);
    EXPECT_EQ(got.rows[0]->sharesSold, 10);
    EXPECT_EQ(got.rows[1]->sharesSold, 5);
    EXPECT_EQ(got.rows[4]->date, QDate(2006, 1, 6));
    // The total counts the sixth lot too: 60 shares, 750 in cost and the mean price 12.5.
    EXPECT_EQ(got.total->shares, 60);
    EXPECT_EQ(got.total->cost, eur(750));
    EXPECT_EQ(got.total->price, eur(12.5));
}

TEST(PurchaseBook, WalkPendingZeroAndStoreBehaviour)
{
    FifoBook book;
    // An empty book hands out a lot with state 100, the value seen again below once the lots run
    // out.
    EXPECT_EQ(book.nextOpenLot()->state, 100);
    book.addLot(QDate(2006, 1, 2), 100, eur(10), eur(1000));
    book.addLot(QDate(2006, 1, 3), 100, eur(12), eur(1200));
    book.matchSale(QDate(2006, 1, 4), 0, eur(12), eur(0));
    // A sale handed over with a positive quantity would credit shares.
    book.matchSale(QDate(2006, 1, 4), 10, eur(12), eur(120));
    // After rewind both lots show state 0 and nothing sold, so neither sale touched them.
    book.rewind();
    for (int i = 0; i < 2; ++i) {
        const auto o = book.nextOpenLot();
        EXPECT_EQ(o->state, 0);
        EXPECT_EQ(o->sharesSold, 0);
        EXPECT_EQ(o->proceeds, Currency());
    }
    EXPECT_EQ(book.nextOpenLot()->state, 100);
    EXPECT_EQ(book.nextOpenLot()->state, 100);

    LotList store;
    std::vector<std::shared_ptr<PurchaseLot>> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(std::make_shared<PurchaseLot>());
        store.append(made.back());
    }
    EXPECT_EQ(store.count(), 3);
    auto other = std::make_shared<PurchaseLot>();
    // Replaces the second entry; positions count from 1, so at(3) is still the third lot made.
    store.storeAt(2, other);
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(store.at(2), other);
    EXPECT_EQ(store.at(3), made[2]);
    // Positions 0 and count + 1 give null.
    EXPECT_EQ(store.at(4), nullptr);
    EXPECT_EQ(store.at(0), nullptr);
    for (int i = 0; i < 1500; ++i)
        store.append(std::make_shared<PurchaseLot>());
    EXPECT_EQ(store.count(), 1503);
    // The 1503rd entry is still reachable after the growth.
    EXPECT_NE(store.at(1503), nullptr);
}

TEST_F(BookTest, ReaderHandsOutTheUsersOperationsOnOneCompanyByDate)
{
    // The reader serves kBookUser only; before any operations its list is empty.
    Operaciones_ reader(db, kBookUser);
    reader.OperacionesDe(kBookCode);
    EXPECT_TRUE(reader.Eof());

    // The sale is stored before the buy, yet the reader returns the buy first.
    history({{9, -40000, 12.5, -499987.5}, {2, 40000, 10, 400062.6}});
    // Another user's operation on the same company, which the reader skips.
    history({{5, 7, 7, 49}}, kBookUser + 1);
    reader.OperacionesDe(kBookCode);
    ASSERT_FALSE(reader.Eof());
    const auto buy = reader.Leer();
    EXPECT_EQ(buy->Operacion(), 2);
    EXPECT_EQ(buy->Cantidad(), 40000);
    EXPECT_EQ(buy->Valor(), kBookCode);
    EXPECT_EQ(buy->Fecha(), QDate(2006, 1, 2));
    EXPECT_EQ(buy->Total(), eur(400062.6));
    EXPECT_EQ(buy->Descripcion(), QStringLiteral("x"));
    EXPECT_EQ(buy->Comisiones(), 63); // 62.6
    ASSERT_FALSE(reader.Eof());
    const auto sale = reader.Leer();
    EXPECT_EQ(sale->Operacion(), 4);
    EXPECT_EQ(sale->Cantidad(), -40000);
    EXPECT_EQ(sale->Total(), eur(-499987.5));
    EXPECT_EQ(sale->Comisiones(), 12); // 12.5, halves to the even neighbour
    EXPECT_TRUE(reader.Eof());

    Paquete_ p;
    // For 10 shares at 5 the commission is the total less 50: 12.6 rounds to 13, while 12.5 and
    // 13.5 go to the even neighbours 12 and 14.
    for (const auto &[total, want] : std::vector<std::pair<double, qint64>>{{62.60, 13}, {62.50, 12}, {63.50, 14}}) {
        p.setCantidad(10);
        p.setPrecio(eur(5));
        p.setTotal(eur(total));
        EXPECT_EQ(p.Comisiones(), want) << total;
    }
}

} // namespace
