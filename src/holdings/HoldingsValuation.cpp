/*
 * Values a user's holdings with two queries and keeps the result in the working table tolvena1, so
 * the window can read it back in any of four orders. valueHoldings loads the day's quotes into a
 * hash, then walks the holdings by Id, computing each row's value, gain and ratios while summing
 * the totals. writeWorkingTable replaces tolvena1 inside one transaction, rellenar2 runs valuation
 * and writing in that order, and readWorkingTable sorts by a column chosen from the enum.
 */
#include "holdings/HoldingsValuation.h"

#include "platform/Database.h"

#include <QHash>

namespace {

// A company with no quote that day gets these zeros, so its close and previous close are 0 and it
// adds nothing to either value.
struct DayQuote {
    double ultimo = 0;
    double anterior = 0;
};

// Dates are kept as ISO text; a Null becomes an invalid QDate here and goes back to Null through
// isoOrNull.
QDate isoDate(const QVariant &v) { return v.isNull() ? QDate() : QDate::fromString(v.toString(), Qt::ISODate); }

QVariant isoOrNull(const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

} // namespace

Valuation valueHoldings(Database &db, qint64 user)
{
    Valuation out;
    out.tradingDate = isoDate(db.scalar(QStringLiteral("SELECT fecha_Actual FROM Usuario_actual")));

    // The day's quotes of the held companies, read once; the first row of a
    // company is its quote, as a search for the company would find it.
    QHash<qint64, DayQuote> quotes;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT Valor, Ultimo, Anterior FROM bolsa_de_un_dia "
            "WHERE Valor IN (SELECT Valor FROM tolvena WHERE Usuario = ?)"));
        st.bindInt64(1, user);
        while (st.step()) {
            const qint64 code = st.int64(0);
            // Only the first row of each company is kept, so a second quote row for the same
            // company does not replace it.
            if (!quotes.contains(code))
                quotes.insert(code, {st.real(1), st.real(2)});
        }
    }

    Statement st = db.prepare(QStringLiteral(
        "SELECT Valor, Cantidad, Precio_Compra, Total_Compra, Fecha_Compra FROM tolvena WHERE Usuario = ? ORDER BY Id"));
    st.bindInt64(1, user);
    ValuationTotals &t = out.totals;
    while (st.step()) {
        ValuedHolding h;
        h.valor = st.int64(0);
        h.cantidad = st.real(1);
        h.precioCompra = Currency::fromDouble(st.real(2));
        // quotes.value gives a zeroed DayQuote for a company missing from the day's quotes.
        const DayQuote q = quotes.value(h.valor);
        h.ultimo = Currency::fromDouble(q.ultimo);
        h.costeTotal = st.real(3);
        h.fecha = isoDate(st.value(4));

        const double close = h.ultimo.toDouble();
        h.valorActual = close * h.cantidad;
        // Each product is converted to Currency before it is added: 100 shares at a previous close
        // of 12.5 add 1250.
        t.previousValue += Currency::fromDouble(q.anterior * h.cantidad);
        t.totalCost += h.costeTotal;
        // A zero purchase price gives a ratio of 0 instead of a division by zero; otherwise a
        // close of 11 on a price of 10 gives 0.1.
        h.diferencial = h.precioCompra == Currency() ? 0.0 : close / h.precioCompra.toDouble() - 1.0;
        h.beneficio = h.valorActual - h.costeTotal;
        t.totalValue += h.valorActual;
        // The share divides by the running total, which holds only this row and those before it:
        // rows worth 300 and then 100 get 1.0 and 0.25; a row met while that total is still 0 gets
        // none.
        if (t.totalValue != 0)
            h.porcentage = h.valorActual / t.totalValue;
        out.rows.push_back(h);
    }
    return out;
}

void clearWorkingTable(Database &db) { db.exec(QStringLiteral("DELETE FROM tolvena1")); }

void writeWorkingTable(Database &db, const Valuation &valuation)
{
    // The clearing and all the inserts run inside this one transaction, which is committed only
    // after the last row is written.
    Transaction tx(db);
    clearWorkingTable(db);
    Statement &ins = db.cached(QStringLiteral(
        "INSERT INTO tolvena1 (Cantidad, Valor, Valor_Actual, coste_total, Precio_Compra, Diferencial, Ultimo, "
        "Beneficio, Fecha, porcentage) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    for (const ValuedHolding &h : valuation.rows) {
        // The cached statement is reset before each row so that the new bindings replace the
        // previous row's.
        ins.reset();
        ins.bindDouble(1, h.cantidad);
        ins.bindInt64(2, h.valor);
        ins.bindDouble(3, h.valorActual);
        ins.bindDouble(4, h.costeTotal);
        ins.bindDouble(5, h.precioCompra.toDouble());
        ins.bindDouble(6, h.diferencial);
        ins.bindDouble(7, h.ultimo.toDouble());
        ins.bindDouble(8, h.beneficio);
        ins.bind(9, isoOrNull(h.fecha));
        // A missing share is stored as NULL, which readWorkingTable turns back into an empty
        // optional.
        if (h.porcentage)
            ins.bindDouble(10, *h.porcentage);
        else
            ins.bindNull(10);
        ins.exec();
    }
    tx.commit();
}

Valuation rellenar2(Database &db, qint64 user)
{
    Valuation v = valueHoldings(db, user);
    writeWorkingTable(db, v);
    return v;
}

std::vector<ValuedHolding> readWorkingTable(Database &db, SortKey key, bool descending)
{
    // The column comes from the enum, never from outside text.
    const char *column = "Diferencial";
    switch (key) {
    case SortKey::Diferencial: column = "Diferencial"; break;
    case SortKey::ValorActual: column = "Valor_Actual"; break;
    case SortKey::Beneficio: column = "Beneficio"; break;
    case SortKey::Fecha: column = "Fecha"; break;
    }
    // Id as the second key keeps tied rows in the order they were written: Beneficio descending
    // gives ORDER BY Beneficio DESC, Id.
    const QString sql = QStringLiteral("SELECT Cantidad, Valor, Valor_Actual, coste_total, Precio_Compra, Diferencial, "
                                       "Ultimo, Beneficio, Fecha, porcentage FROM tolvena1 ORDER BY %1%2, Id")
                            .arg(QLatin1String(column), descending ? QStringLiteral(" DESC") : QString());
    std::vector<ValuedHolding> rows;
    Statement st = db.prepare(sql);
    while (st.step()) {
        ValuedHolding h;
        h.cantidad = st.real(0);
        h.valor = st.int64(1);
        h.valorActual = st.real(2);
        h.costeTotal = st.real(3);
        h.precioCompra = Currency::fromDouble(st.real(4));
        h.diferencial = st.real(5);
        h.ultimo = Currency::fromDouble(st.real(6));
        h.beneficio = st.real(7);
        h.fecha = isoDate(st.value(8));
        // Only a non-NULL porcentage is set, so a row written without a share reads back as none.
        if (!st.isNull(9))
            h.porcentage = st.real(9);
        rows.push_back(h);
    }
    return rows;
}
