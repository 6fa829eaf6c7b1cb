/*
 * Builds one query over the operations ledger, narrowed to a company when a code is given, and
 * copies each row into a TradeOperation.
 */
#include "charts/TradeOperations.h"

#include "platform/Database.h"

std::vector<TradeOperation> tradeOperations(Database &db, qint64 user, std::optional<qint64> code)
{
    const QString columns = QStringLiteral(
        "SELECT Id, Valor, Cantidad, operacionNum, Fecha_operacion, precio_operacion, Total_operacion, Operacion "
        "FROM historico WHERE Usuario = ?");
    const QString order = QStringLiteral(" ORDER BY Fecha_operacion, Id");
    // The company filter goes before ORDER BY, so the code is parameter 2 and the user is
    // parameter 1.
    Statement st = db.prepare(code ? columns + QStringLiteral(" AND Valor = ?") + order : columns + order);
    st.bindInt64(1, user);
    if (code)
        st.bindInt64(2, *code);
    std::vector<TradeOperation> rows;
    while (st.step()) {
        TradeOperation op;
        op.id = st.int64(0);
        op.valor = st.int64(1);
        op.cantidad = st.real(2);
        op.operacionNum = int(st.int64(3));
        // Only the first ten characters are parsed, so a date stored with a time after it still
        // reads as an ISO date. Text that does not parse gives an invalid QDate.
        op.fecha = st.isNull(4) ? QDate() : QDate::fromString(st.text(4).left(10), Qt::ISODate);
        op.precio = st.real(5);
        op.total = st.real(6);
        op.descripcion = st.text(7);
        rows.push_back(std::move(op));
    }
    return rows;
}
