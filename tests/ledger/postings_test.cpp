/*
 * Tests postBuy and postSale, which move one user's holding of one company in the tolvena table
 * and append the operation to the historico ledger, returning a PostingResult with a status and a
 * message. The holding helper reads that row back after each post. One test walks a sequence of
 * posts, checking the holding after every step; others check that another user's holding stays
 * separate, that bad input is refused with nothing written, and that a failed ledger insert undoes
 * the holding change. The description builders and the box shown for a result come last.
 */
#include "ledger/Postings.h"
#include "platform/Recordset.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// kUser posts throughout, kOther owns rows that must stay untouched, and kCode is the company
// traded.
constexpr qint64 kUser = 1;
constexpr qint64 kOther = 2;
constexpr qint64 kCode = 120;

struct HoldingRow {
    double cantidad, precio, total;
    QDate fecha;
};

struct PostingsTest : ProgramFixture {
    Database &db = gDB();

    // Returns nullopt when the user holds none of the company and expects a single row otherwise;
    // the date is read as ISO text.
    std::optional<HoldingRow> holding(qint64 user = kUser, qint64 code = kCode)
    {
        Recordset rs = Recordset::query(db, "SELECT * FROM tolvena WHERE Usuario = ? AND Valor = ?", {user, code});
        if (rs.eof())
            return std::nullopt;
        EXPECT_EQ(rs.RecordCount(), 1);
        return HoldingRow{rs.number("Cantidad"), rs.number("Precio_Compra"), rs.number("Total_Compra"),
                          QDate::fromString(rs.text("Fecha_Compra"), Qt::ISODate)};
    }
    int count(const char *table) { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
};

// Builds the posting input; the broker is always 7, which the ledger check below relies on.
PostingValues values(double q, double p, double t, QDate d, qint64 code = kCode, qint64 user = kUser)
{
    PostingValues v;
    v.user = user;
    v.code = code;
    v.quantity = q;
    v.price = p;
    v.total = t;
    v.date = d;
    v.broker = 7;
    v.description = QStringLiteral("op");
    return v;
}

TEST_F(PostingsTest, BuysAndSalesMoveTheHoldingAndAppendToTheLedger)
{
    // One user's operations in order; after each, the holding as it must stand.
    struct Step {
        const char *what;
        bool buy;
        double q, p, t;
        QDate d;
        std::optional<HoldingRow> after;
        const char *message; // null when it posts
    };
    // d0 falls before d1 and d2, to show a buy replaces the holding date even when it is earlier.
    const QDate d1(2006, 1, 9), d2(2006, 2, 1), d0(2005, 12, 1);
    // The second buy gives (100*10 + 50*13)/150 = 11 and 1005 + 652 = 1657; selling 30 of 150
    // removes a fifth of the cost, 1657 - 331.4 = 1325.6, and leaves the price at 11; the fifth
    // step expects the same weighted average and sum over 130 shares.
    const std::vector<Step> steps = {
        {"first buy", true, 100, 10, 1005, d1, HoldingRow{100, 10, 1005, d1}, nullptr},
        {"second buy averages the price", true, 50, 13, 652, d2, HoldingRow{150, 11, 1657, d2}, nullptr},
        {"partial sale keeps the cost per share", false, 30, 12, 355, d2, HoldingRow{120, 11, 1325.6, d2}, nullptr},
        {"oversell refused", false, 200, 12, 2390, d2, HoldingRow{120, 11, 1325.6, d2},
         "Sólo constan 120 acciones de TELEFONICA, apunte rechazado"},
        {"earlier buy date still replaces, cents kept", true, 10, 9.5, 1234.56, d0,
         HoldingRow{130, (120 * 11 + 10 * 9.5) / 130, 1325.6 + 1234.56, d0}, nullptr},
        {"sale of everything deletes the holding", false, 130, 12, 1550, d2, std::nullopt, nullptr},
        {"sale of nothing held", false, 1, 12, 12, d2, std::nullopt, "Valor no encontrado, apunte rechazado"},
        {"a new buy after all is sold starts again", true, 5, 20, 25, d1, HoldingRow{5, 20, 25, d1}, nullptr},
    };
    // Counts the posted steps; refused ones must add no ledger row.
    int ledgerRows = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        const PostingValues v = values(s.q, s.p, s.t, s.d);
        // postSale takes the company name for its refusal text, as the oversell message shows.
        const PostingResult r = s.buy ? postBuy(db, v) : postSale(db, v, QStringLiteral("TELEFONICA"));
        EXPECT_EQ(r.posted(), s.message == nullptr);
        EXPECT_EQ(r.message, s.message ? QString::fromUtf8(s.message) : QString());
        ledgerRows += r.posted() ? 1 : 0;
        const auto h = holding();
        ASSERT_EQ(h.has_value(), s.after.has_value());
        if (h) {
            EXPECT_DOUBLE_EQ(h->cantidad, s.after->cantidad);
            EXPECT_DOUBLE_EQ(h->precio, s.after->precio);
            EXPECT_DOUBLE_EQ(h->total, s.after->total);
            EXPECT_EQ(h->fecha, s.after->fecha);
        }
        EXPECT_EQ(count("historico"), ledgerRows);
        if (r.posted()) {
            // The newest ledger row, by highest Id, is the one just posted.
            Recordset last = Recordset::query(db, "SELECT * FROM historico ORDER BY Id DESC LIMIT 1");
            EXPECT_EQ(last.integer("Usuario"), kUser);
            EXPECT_EQ(last.integer("Valor"), kCode);
            // Sales are stored with negative quantity and total but a positive price; kind 2 is a
            // buy and 4 a sale.
            EXPECT_DOUBLE_EQ(last.number("Cantidad"), s.buy ? s.q : -s.q);
            EXPECT_EQ(last.integer("operacionNum"), s.buy ? 2 : 4);
            EXPECT_EQ(last.integer("Entidad"), 7);
            EXPECT_DOUBLE_EQ(last.number("precio_operacion"), s.p);
            EXPECT_EQ(last.text("Fecha_operacion"), s.d.toString(Qt::ISODate));
            EXPECT_DOUBLE_EQ(last.number("Total_operacion"), s.buy ? s.t : -s.t);
        }
    }
    // Nothing is shown by the posting itself; the dialog reports a refusal.
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(PostingsTest, AnotherUsersHoldingIsNeitherSoldNorMergedInto)
{
    ASSERT_TRUE(postBuy(db, values(100, 10, 1000, QDate(2006, 1, 2), kCode, kOther)).posted());
    // kUser holds none of kCode, so the sale is refused although kOther holds 100.
    const PostingResult sale = postSale(db, values(10, 10, 100, QDate(2006, 1, 3)), QStringLiteral("X"));
    EXPECT_EQ(sale.message, QStringLiteral("Valor no encontrado, apunte rechazado"));
    // kUser's buy creates a separate holding instead of adding to kOther's.
    ASSERT_TRUE(postBuy(db, values(5, 20, 100, QDate(2006, 1, 3))).posted());
    EXPECT_DOUBLE_EQ(holding(kOther)->cantidad, 100);
    EXPECT_DOUBLE_EQ(holding(kUser)->cantidad, 5);
    EXPECT_EQ(count("tolvena"), 2);
}

TEST_F(PostingsTest, InputThatNamesNoSharesOrNoCompanyIsRefused)
{
    ASSERT_TRUE(postBuy(db, values(10, 10, 100, QDate(2006, 1, 2))).posted());
    const int before = count("historico");
    struct Bad {
        const char *what;
        PostingValues v;
        const char *message;
    };
    // Each case has one fault; a sale of 5 would otherwise fit the 10 shares held.
    const std::vector<Bad> bad = {
        {"no shares", values(0, 10, 0, QDate(2006, 1, 2)), "Cantidad no válida, apunte rechazado"},
        {"negative shares", values(-5, 10, 50, QDate(2006, 1, 2)), "Cantidad no válida, apunte rechazado"},
        {"no company", values(5, 10, 50, QDate(2006, 1, 2), 0), "Valor no encontrado, apunte rechazado"},
        {"the portfolio", values(5, 10, 50, QDate(2006, 1, 2), 34001), "Valor no encontrado, apunte rechazado"},
        {"no date", values(5, 10, 50, QDate()), "Fecha no válida, apunte rechazado"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.what);
        // Each fault is tried as a buy and as a sale, with the same message both ways.
        for (bool buy : {true, false}) {
            const PostingResult r = buy ? postBuy(db, b.v) : postSale(db, b.v, QStringLiteral("X"));
            EXPECT_EQ(r.status, PostingResult::Status::Refused);
            EXPECT_EQ(r.message, QString::fromUtf8(b.message));
        }
    }
    EXPECT_EQ(count("historico"), before);
    EXPECT_DOUBLE_EQ(holding()->cantidad, 10);
}

TEST_F(PostingsTest, AFailedLedgerWriteLeavesNoHoldingChange)
{
    ASSERT_TRUE(postBuy(db, values(100, 10, 1000, QDate(2006, 1, 2))).posted());
    // The ledger refuses every new row, after the holding was written.
    db.exec("CREATE TEMP TRIGGER ledger_full BEFORE INSERT ON historico BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The cases cover both ways a buy changes holdings and both ways a sale does.
    const struct {
        const char *what;
        bool buy;
        qint64 code;
        double q;
    } cases[] = {{"buy merging into the holding", true, kCode, 50},
                 {"buy creating a holding", true, kCode + 1, 50},
                 {"partial sale", false, kCode, 40},
                 {"sale deleting the holding", false, kCode, 100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PostingValues v = values(c.q, 11, c.q * 11, QDate(2006, 1, 3), c.code);
        const PostingResult r = c.buy ? postBuy(db, v) : postSale(db, v, QStringLiteral("X"));
        EXPECT_EQ(r.status, PostingResult::Status::Failed);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("No se ha podido grabar el apunte"))) << r.message.toStdString();
        // The failed post leaves no transaction open for the next one.
        EXPECT_FALSE(db.inTransaction());
        const auto h = holding();
        ASSERT_TRUE(h);
        EXPECT_DOUBLE_EQ(h->cantidad, 100);
        EXPECT_DOUBLE_EQ(h->total, 1000);
        // The buy for kCode + 1 left no new holding row behind.
        EXPECT_EQ(count("tolvena"), 1);
        EXPECT_EQ(count("historico"), 1);
    }
    // The trigger is still in place, so this buy fails too and its result is shown as one critical
    // box.
    reportPostingResult(postBuy(db, values(1, 1, 1, QDate(2006, 1, 3))));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
}

TEST_F(PostingsTest, DescriptionsKeepTheBoxTextsAndAreStoredAsValues)
{
    // Box texts enter the description as typed, so "1.000" and a short date stay as they were.
    EXPECT_EQ(buyDescription("09/01/06", "100", "TELEFONICA", "1005,5"),
              QStringLiteral("09/01/06: Compra de 100 TELEFONICA por 1005,5"));
    EXPECT_EQ(saleDescription("9/1/2006", "1.000", "O'DONNELL", "12000"),
              QStringLiteral("9/1/2006: Venta de 1.000 O'DONNELL por 12000"));
    PostingValues v = values(1, 1, 1, QDate(2006, 1, 9));
    // A description with quotes and statement text, posted through a buy since the description is
    // only text.
    v.description = saleDescription("09/01/06", "1", "L'ORÉAL'); DROP TABLE historico; --", "1");
    ASSERT_TRUE(postBuy(db, v).posted());
    // The text comes back unchanged from the single ledger row, so it was stored as a value.
    EXPECT_EQ(db.scalar("SELECT Operacion FROM historico").toString(), v.description);
}

} // namespace
