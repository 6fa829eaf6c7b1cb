// The holding editor's rows: the holding it opens on, stepping, saving and
// deleting.
#include "holdings/HoldingRecords.h"
#include "holdings/HoldingsFixture.h"
#include "platform/Recordset.h"

namespace {

// The current user holds Telefónica, with a date, and Santander, without one. The BBVA row belongs
// to the next user, so the stepping covers two rows, with Telefónica first.
struct HoldingRecordsTest : HoldingsFixture {
    HoldingRecordsTest()
    {
        holding(kTef, 100, 12.5, 1262.4, QDate(2006, 1, 5));
        holding(kSan, 50, 8, 405, QVariant());
        holding(kBbva, 10, 1, 10, QDate(2006, 1, 6), kUser + 1);
    }
    HoldingRecords open(qint64 selected) { return HoldingRecords(db(), kUser, selected); }
};

TEST_F(HoldingRecordsTest, OpensOnTheChosenHoldingOrTheFirstAndStepsWithinTheRows)
{
    HoldingRecords r = open(kSan);
    HoldingTexts t = r.current();
    EXPECT_EQ(t.valor, kSan);
    EXPECT_EQ(t.valorName, QStringLiteral("SANTANDER"));
    EXPECT_EQ(t.fechaCompra, QString()); // no date stored
    r.next(); // already the last
    EXPECT_EQ(r.current().valor, kSan);
    r.previous();
    t = r.current();
    EXPECT_EQ(t.valor, kTef);
    EXPECT_EQ(t.fechaCompra, QStringLiteral("05/01/2006"));
    EXPECT_EQ(t.cantidad, QStringLiteral("100"));
    EXPECT_EQ(t.precioCompra, QStringLiteral("12,5"));
    EXPECT_EQ(t.costeInversion, QStringLiteral("1262,4"));
    r.previous(); // already the first
    EXPECT_EQ(r.current().valor, kTef);

    for (qint64 selected : {qint64(0), kBbva}) // nothing chosen, or another user's company
        EXPECT_EQ(open(selected).current().valor, kTef) << selected;
}

// 31 February, an empty text and a word are all refused with BadDate. A two-digit year is
// accepted, so 7/1/06 is stored as 2006-01-07, and 1.234,5 is read with '.' grouping thousands,
// giving 1234.5.
TEST_F(HoldingRecordsTest, SavesTheTypedValuesButNeverADateThatIsNoDate)
{
    HoldingRecords r = open(kTef);
    HoldingTexts t = r.current();
    t.fechaCompra = QStringLiteral("31/02/2006");
    t.cantidad = QStringLiteral("150");
    EXPECT_EQ(r.save(t), HoldingRecords::SaveResult::BadDate);
    for (const char *bad : {"", "mañana"}) {
        t.fechaCompra = QString::fromUtf8(bad);
        EXPECT_EQ(r.save(t), HoldingRecords::SaveResult::BadDate);
    }
    // The refused saves wrote nothing: the row still holds quantity 100 and its old date.
    EXPECT_EQ(count("SELECT count(*) FROM tolvena WHERE Cantidad = 100 AND Fecha_Compra = '2006-01-05'"), 1);

    t.fechaCompra = QStringLiteral("7/1/06");
    t.precioCompra = QStringLiteral("1.234,5");
    t.costeInversion = QStringLiteral("caro"); // not a number: 0
    EXPECT_EQ(r.save(t), HoldingRecords::SaveResult::Saved);
    Recordset row = Recordset::query(db(), "SELECT * FROM tolvena WHERE Valor = ? AND Usuario = ?", {kTef, kUser});
    EXPECT_EQ(row.text("Fecha_Compra"), QStringLiteral("2006-01-07"));
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), 150);
    EXPECT_DOUBLE_EQ(row.number("Precio_Compra"), 1234.5);
    EXPECT_DOUBLE_EQ(row.number("Total_Compra"), 0);
    EXPECT_EQ(row.integer("Usuario"), kUser);

    // Only the current row goes: Santander and the other user's BBVA stay, leaving two.
    EXPECT_TRUE(r.remove());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena WHERE Valor = ?", {kTef}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tolvena"), 2);
}

// For user 10, who has no rows, current() gives empty texts with code 0, next() changes nothing,
// and even a valid date saves nothing, so all three rows stay.
TEST_F(HoldingRecordsTest, AUserWithoutHoldingsHasNothingToSaveOrDelete)
{
    HoldingRecords r(db(), kUser + 7, 0);
    EXPECT_FALSE(r.hasCurrent());
    EXPECT_EQ(r.current().valor, 0);
    EXPECT_EQ(r.current().valorName, QString());
    r.next();
    EXPECT_EQ(r.save(HoldingTexts{QStringLiteral("1/1/06"), {}, {}, {}, 0, {}}), HoldingRecords::SaveResult::NoHolding);
    EXPECT_FALSE(r.remove());
    EXPECT_EQ(count("SELECT count(*) FROM tolvena"), 3);
}

} // namespace
