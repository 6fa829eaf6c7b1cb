/*
 * Runs the history window's queries for one user. openHistory builds one parameterised SELECT from
 * a filter clause and an order. operationAt turns the row under the cursor into typed values, and
 * historyLine turns those into the window's texts. Every delete and update matches its row by both
 * Id and Usuario, so a key that belongs to another user matches nothing. The wrappers at the end
 * take the program database and the logged-in user anew on each call.
 */
#include "ledger/HistoryStore.h"

#include "core/Globals.h"

#include "core/CompanyLookup.h"
#include "platform/Database.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

#include <cmath>

namespace {

// Each order ends with historico.Id, so rows that tie on date or company keep the order of their
// keys. DateThenCompany, and any value outside the three, falls through to the final return.
QString orderBy(HistoryOrder order)
{
    switch (order) {
    case HistoryOrder::CompanyThenDate:
        return QStringLiteral("historico.Valor, historico.Fecha_operacion, historico.Id");
    case HistoryOrder::Date:
        return QStringLiteral("historico.Fecha_operacion, historico.Id");
    case HistoryOrder::DateThenCompany:
        break;
    }
    return QStringLiteral("historico.Fecha_operacion, historico.Valor, historico.Id");
}

// Rounds to the nearest whole number with std::llrint, so halves go to the even neighbour under
// the default rounding mode. A null field gives 0.
qint64 wholeNumber(const QVariant &v) { return v.isNull() ? 0 : std::llrint(v.toDouble()); }

} // namespace

// The LEFT JOIN keeps operations whose Entidad matches no broker, with a null Nombre. Values are
// appended to params in the same order as the ? placeholders: the user first, then the one filter
// value, if any.
Recordset openHistory(Database &db, qint64 user, const HistoryFilter &filter, HistoryOrder order)
{
    QString sql = QStringLiteral("SELECT historico.*, operadores.NOMBRE AS Nombre FROM historico "
                                 "LEFT JOIN operadores ON operadores.codigo = historico.Entidad "
                                 "WHERE historico.Usuario = ?");
    QVariantList params{user};
    switch (filter.kind) {
    case HistoryFilter::Kind::Company:
        sql += QStringLiteral(" AND historico.Valor = ?");
        params << filter.company;
        break;
    case HistoryFilter::Kind::Before2006:
        sql += QStringLiteral(" AND historico.Fecha_operacion < ?");
        params << QDate(2006, 1, 1);
        break;
    case HistoryFilter::Kind::None:
        break;
    }
    // The ORDER BY is appended last, after any filter clause, as SQL requires.
    sql += QStringLiteral(" ORDER BY ") + orderBy(order);
    return Recordset::query(db, sql, params);
}

// Returns each company code once, with no second query. Equal codes come out next to each other
// because of ORDER BY Valor, so comparing each code with the previous one is enough. For example,
// codes 0, 0, 5, 5, 9 give [5, 9].
std::vector<qint64> historyCompanies(Database &db, qint64 user)
{
    std::vector<qint64> out;
    Statement st = db.prepare(QStringLiteral("SELECT Valor FROM historico WHERE Usuario = ? ORDER BY Valor"));
    st.bindInt64(1, user);
    // The walk starts from code 0, so operations without a company add no entry.
    qint64 previous = 0;
    while (st.step()) {
        const qint64 code = st.int64(0);
        if (code != previous)
            out.push_back(code);
        previous = code;
    }
    return out;
}

// The query has no ORDER BY, so the names come in whatever order the database returns them. A null
// name becomes a null QString.
std::vector<QString> companyShortNames(Database &db)
{
    std::vector<QString> out;
    Statement st = db.prepare(QStringLiteral("SELECT ABREVIATURA11 FROM Codigo_Empresas"));
    while (st.step())
        out.push_back(st.isNull(0) ? QString() : st.text(0));
    return out;
}

OperationRow operationAt(const Recordset &rs)
{
    OperationRow r;
    r.id = rs.integer(QStringLiteral("Id"));
    r.valor = wholeNumber(rs.field(QStringLiteral("Valor")));
    r.cantidad = rs.number(QStringLiteral("Cantidad"));
    r.operacionNum = wholeNumber(rs.field(QStringLiteral("operacionNum")));
    r.descripcion = rs.text(QStringLiteral("Operacion"));
    r.entidad = wholeNumber(rs.field(QStringLiteral("Entidad")));
    r.precio = rs.number(QStringLiteral("precio_operacion"));
    // The date is stored as ISO text. A text in any other form gives an invalid QDate.
    r.fecha = QDate::fromString(rs.text(QStringLiteral("Fecha_operacion")), Qt::ISODate);
    r.total = rs.number(QStringLiteral("Total_operacion"));
    // Kept as a QVariant, so a broker that is missing (null) stays distinct from a broker with an
    // empty name.
    r.brokerName = rs.field(QStringLiteral("Nombre"));
    return r;
}

HistoryLine historyLine(const OperationRow &row)
{
    HistoryLine l;
    l.fecha = shortDateText(row.fecha);
    // Any code other than 2 or 4 gives an empty kind.
    l.operacion = row.operacionNum == 2   ? QStringLiteral("compré")
                  : row.operacionNum == 4 ? QStringLiteral("vendí")
                                          : QString();
    l.cantidad = numberText(std::fabs(row.cantidad));
    l.valor = CompanyAbbrev11(row.valor);
    l.precio = formatNumber(row.precio, QStringLiteral("#0.00"));
    l.importe = formatNumber(std::fabs(row.total), QStringLiteral("#0.00"));
    l.entidad = QStringLiteral("en ") + (row.brokerName.isNull() ? QString() : row.brokerName.toString());
    // A worked buy: total 1060, quantity 100, price 10.5 gives 1060 - 1050 = 10. A worked sale:
    // total -1040, quantity -100, price 10.5 gives 1040 - 1050 = -10.
    l.comisiones = std::fabs(row.total) - std::fabs(row.cantidad) * row.precio;
    return l;
}

bool deleteOperation(Database &db, qint64 user, qint64 id)
{
    // exec's result is compared with zero, so a key that does not exist, or belongs to another
    // user, gives false.
    return db.exec(QStringLiteral("DELETE FROM historico WHERE Id = ? AND Usuario = ?"), {id, user}) > 0;
}

int deleteOperations(Database &db, qint64 user, const std::vector<qint64> &ids)
{
    // Nothing becomes permanent until commit. If an exec throws, the commit is never reached. A
    // repeated id deletes nothing the second time, so it is not counted twice.
    Transaction tx(db);
    int deleted = 0;
    for (qint64 id : ids)
        deleted += db.exec(QStringLiteral("DELETE FROM historico WHERE Id = ? AND Usuario = ?"), {id, user});
    tx.commit();
    return deleted;
}

bool updateOperation(Database &db, qint64 user, qint64 id, const OperationEdit &e)
{
    // The bound values follow the placeholders one for one, with id and user last for the WHERE
    // clause.
    return db.exec(QStringLiteral("UPDATE historico SET Fecha_operacion = ?, operacionNum = ?, Cantidad = ?, "
                                  "Valor = ?, precio_operacion = ?, Total_operacion = ?, Operacion = ?, "
                                  "Entidad = ? WHERE Id = ? AND Usuario = ?"),
                   {e.fecha, e.operacionNum, e.cantidad, e.valor, e.precio, e.total, e.descripcion, e.entidad, id,
                    user}) > 0;
}

Recordset openUserHistory(const HistoryFilter &filter, HistoryOrder order)
{
    return openHistory(gDB(), g().user, filter, order);
}

std::vector<qint64> userHistoryCompanies() { return historyCompanies(gDB(), g().user); }

std::vector<QString> programCompanyShortNames() { return companyShortNames(gDB()); }

bool deleteUserOperation(qint64 id) { return deleteOperation(gDB(), g().user, id); }

int deleteUserOperations(const std::vector<qint64> &ids) { return deleteOperations(gDB(), g().user, ids); }

bool updateUserOperation(qint64 id, const OperationEdit &edit) { return updateOperation(gDB(), g().user, id, edit); }
