/*
 * Reads and writes the brokers of the operadores table and the commission scales of comisiones
 * kept per broker, and turns the text boxes of a scale grid into scale rows. Rows come back in
 * table order; saveScale and deleteBroker each run in one transaction and report a DatabaseError
 * as false. scaleFromTexts checks every box before anything is stored, so a refused grid reaches
 * saveScale never.
 */
#include "ledger/BrokerScales.h"

#include "text/RegionalNumbers.h"
#include "platform/Database.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

// The value of one number box for storing: a blank box is 0; none when
// the text is no number.
std::optional<double> storedNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return readRegionalNumber(text);
}

} // namespace

std::vector<Broker> loadBrokers(Database &db)
{
    std::vector<Broker> out;
    // Read in code order first: the stable sort below then keeps brokers with equal names in code
    // order.
    Statement st = db.prepare(QStringLiteral("SELECT codigo, NOMBRE FROM operadores ORDER BY codigo"));
    while (st.step())
        out.push_back({st.int64(0), st.isNull(1) ? QString() : st.text(1)});
    // In the order of a Spanish reader: accents and case do not move a name
    // away from its letter.
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(out.begin(), out.end(),
                     [&](const Broker &a, const Broker &b) { return collator.compare(a.nombre, b.nombre) < 0; });
    return out;
}

std::optional<Broker> findBroker(const std::vector<Broker> &brokers, const QString &name)
{
    for (const Broker &b : brokers)
        if (equalsNoCase(b.nombre, name))
            return b;
    return std::nullopt;
}

std::optional<Broker> addBroker(Database &db, const QString &name)
{
    // A blank or whitespace-only name is refused before the database is touched.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    Transaction tx(db);
    // The lookup and the insert share one transaction, and a name that matches an existing one
    // under the NOCASE_ES collation returns before the commit, so no duplicate is inserted.
    const QVariant existing =
        db.scalar(QStringLiteral("SELECT codigo FROM operadores WHERE NOMBRE = ? COLLATE NOCASE_ES"), {name});
    if (existing.isValid())
        return std::nullopt;
    db.exec(QStringLiteral("INSERT INTO operadores (NOMBRE) VALUES (?)"), {name});
    const qint64 codigo = db.lastInsertId();
    tx.commit();
    return Broker{codigo, name};
}

bool deleteBroker(Database &db, qint64 codigo)
{
    try {
        Transaction tx(db);
        // The broker's scale rows go before the broker itself, inside the same transaction.
        db.exec(QStringLiteral("DELETE FROM comisiones WHERE entidad = ?"), {codigo});
        db.exec(QStringLiteral("DELETE FROM operadores WHERE codigo = ?"), {codigo});
        tx.commit();
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

std::vector<ScaleRow> loadScale(Database &db, qint64 broker)
{
    std::vector<ScaleRow> out;
    Statement st = db.prepare(QStringLiteral(
        "SELECT NOMBRE, Tanto, minimo, desde, Hasta FROM comisiones WHERE entidad = ? ORDER BY rowid"));
    st.bindInt64(1, broker);
    while (st.step())
        out.push_back({st.isNull(0) ? QString() : st.text(0), st.real(1), st.real(2), st.real(3), st.real(4)});
    return out;
}

bool saveScale(Database &db, qint64 broker, const std::vector<ScaleRow> &rows)
{
    try {
        Transaction tx(db);
        // Saving replaces the whole scale: every old row of the broker is deleted, then the given
        // rows are inserted in order.
        db.exec(QStringLiteral("DELETE FROM comisiones WHERE entidad = ?"), {broker});
        for (const ScaleRow &r : rows) {
            db.exec(QStringLiteral("INSERT INTO comisiones (entidad, NOMBRE, Tanto, minimo, desde, Hasta) "
                                   "VALUES (?,?,?,?,?,?)"),
                    {broker, r.nombre, r.tanto, r.minimo, r.desde, r.hasta});
        }
        tx.commit();
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

std::optional<std::vector<ScaleRow>> scaleFromTexts(const std::vector<ScaleRowTexts> &grid, QString *error)
{
    std::vector<ScaleRow> rows;
    for (size_t i = 0; i < grid.size(); ++i) {
        const ScaleRowTexts &t = grid[i];
        // A row whose name, rate and minimum are all blank is skipped even when Desde or Hasta
        // hold text; `i` still counts it, so row numbers in messages match the grid.
        if ((t.nombre + t.tanto + t.minimo).trimmed().isEmpty())
            continue;
        ScaleRow row;
        // An empty name is stored as a single blank.
        row.nombre = t.nombre.isEmpty() ? QStringLiteral(" ") : t.nombre;
        // Each number box with the heading that names it in the grid and
        // the largest number it takes.
        const struct {
            const QString *text;
            double *value;
            const char *heading;
            double max;
        } boxes[] = {{&t.tanto, &row.tanto, "%", kScaleMaxRate},
                     {&t.minimo, &row.minimo, "Min", kScaleMaxAmount},
                     {&t.desde, &row.desde, "Desde", kScaleMaxAmount},
                     {&t.hasta, &row.hasta, "Hasta", kScaleMaxAmount}};
        for (const auto &box : boxes) {
            const std::optional<double> v = storedNumber(*box.text);
            const QString which = QStringLiteral("La casilla «%1» de la fila %2 ")
                                      .arg(QString::fromLatin1(box.heading))
                                      .arg(i + 1);
            QString refusal;
            // Example: "abc" in Min of grid row 3 gives "La casilla «Min» de la fila 3 no es un
            // número válido: \"abc\". No se ha grabado nada." and the whole grid is refused at the
            // first bad box.
            if (!v)
                refusal = which + QStringLiteral("no es un número válido");
            else if (*v < 0 || *v > box.max)
                refusal = which + QStringLiteral("admite de 0 a ") + scaleNumberText(box.max);
            if (!refusal.isEmpty()) {
                if (error)
                    *error = refusal + QStringLiteral(": \"%1\". No se ha grabado nada.").arg(*box.text);
                return std::nullopt;
            }
            *box.value = *v;
        }
        rows.push_back(row);
    }
    return rows;
}

// Shows at least one digit before the decimal point and always two after it.
QString scaleNumberText(double v) { return formatNumber(v, QStringLiteral("##,###,##0.00")); }
