// The operation editor's boxes, its description and what it writes back.
#include "ledger/HistoryFixture.h"
#include "ledger/OperationEditing.h"

namespace {

struct OperationEditingTest : HistoryFixture {
    // Finds an operation by Id in the user's full history and returns it as the editor's input
    // row.
    OperationRow rowOf(qint64 id)
    {
        Recordset rs = openHistory(db(), kUser, HistoryFilter::none(), HistoryOrder::Date);
        rs.FindFirst([&](const Recordset &r) { return r.integer("Id") == id; });
        return operationAt(rs);
    }
};

TEST_F(OperationEditingTest, TheBoxesShowTheOperationWithoutSigns)
{
    const std::vector<Broker> brokers = loadBrokers(db());
    // A sale of 100 at 12.5 for 1237.6 through banco, with the description "importada".
    const OperationForm sale = operationForm(
        rowOf(op(kTef, QDate(2006, 3, 15), -100, 12.5, -1237.6, banco, 0, kUser, QStringLiteral("importada"))),
        brokers);
    EXPECT_EQ(sale.fecha, QStringLiteral("15/03/2006"));
    EXPECT_EQ(sale.operacion, QStringLiteral("Venta"));
    EXPECT_EQ(sale.cantidad, QStringLiteral("100"));
    EXPECT_EQ(sale.valor, QStringLiteral("TELEFÓNICA"));
    // Unlike the history list, the boxes keep no padding to two decimals: 12,5, not 12,50.
    EXPECT_EQ(sale.precio, QStringLiteral("12,5"));
    EXPECT_EQ(sale.importe, QStringLiteral("1237,6"));
    EXPECT_EQ(sale.descripcion, QStringLiteral("importada"));
    EXPECT_EQ(sale.entidad, QStringLiteral("Banco"));

    // A broker since deleted, no broker and an unknown kind.
    const OperationForm odd = operationForm(rowOf(op(kSan, QDate(2006, 3, 15), 1, 1, 1, 999, 3)), brokers);
    // Broker 999 is not in the loaded list and shows as a single space, the same text broker 0
    // gets below.
    EXPECT_EQ(odd.entidad, QStringLiteral(" "));
    // Kind 3 gives a null string, not a kind name.
    EXPECT_EQ(odd.operacion, QString());
    EXPECT_EQ(operationForm(rowOf(op(kSan, QDate(2006, 3, 15), 1, 1, 1, 0)), brokers).entidad, QStringLiteral(" "));
}

TEST_F(OperationEditingTest, TheDescriptionFollowsTheKindDateQuantityCompanyAndAmount)
{
    // Fields in order: date, kind, quantity, company, price, amount, description, broker.
    OperationForm f{"15/03/2006", "Compra", "100", "ABC", "9,99", "1500,50", "importada", " "};
    // The description is built from date, kind, quantity, company and amount; the price box is not
    // used.
    EXPECT_EQ(rebuiltDescription(f), QStringLiteral("15/03/2006: Compra de 100 ABC por 1500,50"));
    f.operacion = QStringLiteral("Venta");
    // The date box text is copied as typed, short form included.
    f.fecha = QStringLiteral("1/4/06");
    EXPECT_EQ(rebuiltDescription(f), QStringLiteral("1/4/06: Venta de 100 ABC por 1500,50"));
    f.operacion = QStringLiteral("Ven");
    // "Ven" is not a whole kind name, so the stored description is kept as it was.
    EXPECT_EQ(rebuiltDescription(f), QStringLiteral("importada"));
}

TEST_F(OperationEditingTest, SavingTakesTheKindsSignAndRefusesABadDateOrKind)
{
    const std::vector<Broker> brokers = loadBrokers(db());
    struct Case {
        const char *what;
        OperationForm form;
        EditRefusal refusal;
        qint64 kind;
        double cantidad, total, precio;
        qint64 valor, entidad;
    };
    // "Venta" gives kind 4 with negative quantity and total but an unsigned price; "15/03/06" and
    // "1.000" read as 2006 and 1000; "bbva" and "agencia" match regardless of case; "diez", "x"
    // and "" read as 0, and an unknown company and the blank broker as 0.
    const std::vector<Case> cases = {
        {"a buy turned into a sale", {"15/03/2006", "Venta", "100", "SANTANDER", "15", "1500", "d", "Banco"},
         EditRefusal::None, 4, -100, -1500, 15, kSan, banco},
        {"a buy", {"15/03/06", "Compra", "1.000", "bbva", "1,5", "1512,3", "d", "agencia"},
         EditRefusal::None, 2, 1000, 1512.3, 1.5, kBbva, agencia},
        {"numbers that are none, no company, the blank broker",
         {"15/03/2006", "Compra", "diez", "NADIE", "x", "", "d", " "}, EditRefusal::None, 2, 0, 0, 0, 0, 0},
        {"an impossible date", {"31/02/2006", "Compra", "1", "BBVA", "1", "1", "d", " "}, EditRefusal::Date, 0, 0, 0, 0, 0, 0},
        {"no date", {"ayer", "Compra", "1", "BBVA", "1", "1", "d", " "}, EditRefusal::Date, 0, 0, 0, 0, 0, 0},
        {"a partial kind", {"15/03/2006", "Comp", "1", "BBVA", "1", "1", "d", " "}, EditRefusal::Kind, 0, 0, 0, 0, 0, 0},
        {"no kind", {"15/03/2006", "", "1", "BBVA", "1", "1", "d", " "}, EditRefusal::Kind, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OperationEdit e;
        // Asserted, so a case refused for the wrong reason stops the test before its fields are
        // read.
        ASSERT_EQ(operationEdit(c.form, brokers, &e), c.refusal);
        if (c.refusal != EditRefusal::None)
            continue;
        EXPECT_EQ(e.fecha, QDate(2006, 3, 15));
        EXPECT_EQ(e.operacionNum, c.kind);
        EXPECT_DOUBLE_EQ(e.cantidad, c.cantidad);
        EXPECT_DOUBLE_EQ(e.total, c.total);
        EXPECT_DOUBLE_EQ(e.precio, c.precio);
        EXPECT_EQ(e.valor, c.valor);
        EXPECT_EQ(e.entidad, c.entidad);
        // The description box passes through as typed.
        EXPECT_EQ(e.descripcion, QStringLiteral("d"));
    }
    EXPECT_EQ(refusalMessage(EditRefusal::Date), QStringLiteral("Fecha no reconocida"));
    EXPECT_EQ(refusalMessage(EditRefusal::Kind), QStringLiteral("Operación no reconocida"));
}

} // namespace
