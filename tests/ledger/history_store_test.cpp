// The history list's query, the texts of its rows, and the deletes and the
// update that name their row by key and user.
#include "ledger/HistoryFixture.h"

#include "platform/Recordset.h"

namespace {

// An empty subclass, so these tests get their own suite name while using HistoryFixture's
// database, op() helper and company and user constants.
struct HistoryStoreTest : HistoryFixture {};

TEST_F(HistoryStoreTest, ListsOnlyTheUsersOperationsInTheChosenOrderAndFilter)
{
    // op() takes company, date, quantity, price and total, with negative quantity and total for a
    // sale, and returns the new row's Id.
    const qint64 san05 = op(kSan, QDate(2005, 6, 1), 10, 5, 50);
    const qint64 tef06 = op(kTef, QDate(2006, 2, 1), 10, 5, 50);
    const qint64 san06 = op(kSan, QDate(2006, 2, 1), -5, 6, -29);
    const qint64 tef04 = op(kTef, QDate(2004, 1, 2), 10, 5, 50);
    const qint64 tef06b = op(kTef, QDate(2006, 2, 1), 1, 5, 5); // ties with tef06: stored order
    // Another user's operation, which no list below may show, so its Id is not kept.
    op(kTef, QDate(2005, 1, 1), 10, 5, 50, 0, 0, kOther);

    struct Case {
        const char *what;
        HistoryFilter filter;
        HistoryOrder order;
        std::vector<qint64> expected;
    };
    // In the first case the ties on 2006-02-01 sort kTef before kSan, and tef06 before tef06b only
    // by stored order; ofCompany(0) names no company, so its list is empty rather than unfiltered.
    const std::vector<Case> cases = {
        {"by date, then company", HistoryFilter::none(), HistoryOrder::DateThenCompany,
         {tef04, san05, tef06, tef06b, san06}},
        {"by company, then date", HistoryFilter::none(), HistoryOrder::CompanyThenDate,
         {tef04, tef06, tef06b, san05, san06}},
        {"one company", HistoryFilter::ofCompany(kSan), HistoryOrder::Date, {san05, san06}},
        {"a company with none", HistoryFilter::ofCompany(0), HistoryOrder::Date, {}},
        {"before 2006", HistoryFilter::before2006(), HistoryOrder::Date, {tef04, san05}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // ids() reduces the opened list to its row Ids in order, so each case checks both
        // membership and order.
        EXPECT_EQ(ids(openHistory(db(), kUser, c.filter, c.order)), c.expected);
    }
    // Three kTef operations and two kSan ones give each company once, in the same company order as
    // the sorted lists.
    EXPECT_EQ(historyCompanies(db(), kUser), (std::vector<qint64>{kTef, kSan}));
}

TEST_F(HistoryStoreTest, RowTextsShowSalesWithoutSignAndTheBrokerWhenThereIsOne)
{
    op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4, banco);
    op(kSan, QDate(2006, 1, 10), -100, 12.5, -1237.6, 0);
    op(kBbva, QDate(2006, 1, 11), 3, 7, 21.05, 999); // a broker since deleted
    op(kLong, QDate(2006, 1, 12), 1, 0.5, 1.5, agencia, 3);
    op(33, QDate(2006, 1, 13), 2, 1, 2); // no such company

    struct Expected {
        const char *fecha, *operacion, *cantidad, *valor, *precio, *importe, *entidad;
    };
    // Dates read dd/MM/yyyy, the sale shows quantity and amount without minus, numbers take two
    // decimals and a decimal comma, a broker of 0 or one not found leaves "en " alone, kind 3
    // gives no verb and code 33 no company name.
    const std::vector<Expected> expected = {
        {"09/01/2006", "compré", "100", "TELEFÓNICA", "12,50", "1262,40", "en Banco"},
        {"10/01/2006", "vendí", "100", "SANTANDER", "12,50", "1237,60", "en "},
        {"11/01/2006", "compré", "3", "BBVA", "7,00", "21,05", "en "},
        {"12/01/2006", "", "1", "CONSTRUCCAF", "0,50", "1,50", "en Agencia"},
        {"13/01/2006", "compré", "2", "", "1,00", "2,00", "en "},
    };
    // All five dates differ, so this order is plain date order.
    Recordset rs = openHistory(db(), kUser, HistoryFilter::none(), HistoryOrder::DateThenCompany);
    // Asserted, so the loop below never steps past the last record.
    ASSERT_EQ(rs.RecordCount(), int(expected.size()));
    rs.MoveFirst();
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.fecha);
        const HistoryLine l = historyLine(operationAt(rs));
        EXPECT_EQ(l.fecha, QString::fromUtf8(e.fecha));
        EXPECT_EQ(l.operacion, QString::fromUtf8(e.operacion));
        EXPECT_EQ(l.cantidad, QString::fromUtf8(e.cantidad));
        EXPECT_EQ(l.valor, QString::fromUtf8(e.valor));
        EXPECT_EQ(l.precio, QString::fromUtf8(e.precio));
        EXPECT_EQ(l.importe, QString::fromUtf8(e.importe));
        EXPECT_EQ(l.entidad, QString::fromUtf8(e.entidad));
        rs.MoveNext();
    }
}

TEST_F(HistoryStoreTest, DeletesAndUpdatesTouchOnlyTheUsersOwnRow)
{
    const qint64 mine = op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4);
    // Same values as mine but owned by kOther, so only the owner check tells them apart.
    const qint64 theirs = op(kTef, QDate(2006, 1, 9), 100, 12.5, 1262.4, 0, 0, kOther);

    // Every field differs from the stored row, so the checks after the update show each one was
    // written.
    OperationEdit e;
    e.fecha = QDate(2006, 2, 1);
    e.operacionNum = 4;
    e.cantidad = -50;
    e.valor = kSan;
    e.precio = 3;
    e.total = -149;
    e.descripcion = QStringLiteral("nueva");
    e.entidad = banco;
    // All three calls name the other user's row with kUser: the update and the single delete
    // report false, the bulk delete counts 0.
    EXPECT_FALSE(updateOperation(db(), kUser, theirs, e));
    EXPECT_FALSE(deleteOperation(db(), kUser, theirs));
    EXPECT_EQ(deleteOperations(db(), kUser, {theirs}), 0);
    Recordset other = Recordset::query(db(), "SELECT * FROM historico WHERE Id = ?", {theirs});
    ASSERT_EQ(other.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(other.number("Cantidad"), 100);

    EXPECT_TRUE(updateOperation(db(), kUser, mine, e));
    Recordset row = Recordset::query(db(), "SELECT * FROM historico WHERE Id = ?", {mine});
    // The date is stored as ISO text, and the edit's description lands in the Operacion column.
    EXPECT_EQ(row.text("Fecha_operacion"), QStringLiteral("2006-02-01"));
    EXPECT_EQ(row.integer("operacionNum"), 4);
    EXPECT_DOUBLE_EQ(row.number("Cantidad"), -50);
    EXPECT_EQ(row.integer("Valor"), kSan);
    EXPECT_DOUBLE_EQ(row.number("precio_operacion"), 3);
    EXPECT_DOUBLE_EQ(row.number("Total_operacion"), -149);
    EXPECT_EQ(row.text("Operacion"), QStringLiteral("nueva"));
    EXPECT_EQ(row.integer("Entidad"), banco);

    EXPECT_TRUE(deleteOperation(db(), kUser, mine));
    // A second delete of the same Id finds nothing and reports false.
    EXPECT_FALSE(deleteOperation(db(), kUser, mine));
    EXPECT_EQ(count("historico"), 1);
}

TEST_F(HistoryStoreTest, DeletingSeveralIsAllOrNothing)
{
    const qint64 first = op(kTef, QDate(2006, 1, 9), 1, 1, 1);
    const qint64 refused = op(kSan, QDate(2006, 1, 10), 1, 1, 1);
    const qint64 last = op(kBbva, QDate(2006, 1, 11), 1, 1, 1);
    // The trigger aborts the delete of the middle row only.
    db().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON historico WHEN OLD.Id = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                  .arg(refused));
    EXPECT_THROW(deleteOperations(db(), kUser, {first, refused, last}), DatabaseError);
    // The first row, deleted before the abort, is back, so the bulk delete runs as one unit.
    EXPECT_EQ(count("historico"), 3);
    db().exec("DROP TRIGGER keep");
    // With the trigger gone the same call removes all three and returns their count.
    EXPECT_EQ(deleteOperations(db(), kUser, {first, refused, last}), 3);
    EXPECT_EQ(count("historico"), 0);
}

} // namespace
