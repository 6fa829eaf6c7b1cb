/*
 * Posts a buy or a sale in one database transaction. The user's holding row in `tolvena` is
 * created, updated or deleted, and one ledger row is appended to `historico`, so both writes land
 * or, when a DatabaseError is thrown before commit, neither is committed. Both posting functions
 * first run the shared input checks, which refuse before any transaction opens. A refusal or a
 * caught failure comes back as a PostingResult carrying the text the user sees, and
 * reportPostingResult shows it. The description helpers build the ledger's `Operacion` text from
 * the dialogs' box texts.
 */
#include "ledger/Postings.h"

#include "core/CompanyLookup.h"
#include "text/RegionalNumbers.h"
#include "platform/Database.h"
#include "platform/Services.h"

#include <cmath>
#include <optional>

namespace {

// Shared by the code range check and by a sale that finds no holding to sell from.
const QString kNotFound = QStringLiteral("Valor no encontrado, apunte rechazado");

// A holding row as findHolding reads it; `rowid` lets the later UPDATE address exactly the row
// that was read.
struct Holding {
    qint64 rowid = 0;
    double quantity = 0;
    double price = 0;
    double cost = 0;
};

// The first holding row of the user in the company, in storage order.
std::optional<Holding> findHolding(Database &db, qint64 user, qint64 code)
{
    // Only the first matching row is read (LIMIT 1), so one holding per user and company is what
    // the postings work on.
    Statement &st = db.cached(QStringLiteral(
        "SELECT rowid, Cantidad, Precio_Compra, Total_Compra FROM tolvena "
        "WHERE Usuario = ? AND Valor = ? ORDER BY rowid LIMIT 1"));
    st.bindInt64(1, user);
    st.bindInt64(2, code);
    std::optional<Holding> found;
    if (st.step())
        found = Holding{st.int64(0), st.real(1), st.real(2), st.real(3)};
    // The cached statement is reset after its single step so the next call finds it ready to bind
    // again.
    st.reset();
    return found;
}

// `operation` is 2 for a buy and 4 for a sale as the callers pass it; quantity and total are
// separate arguments so a sale can store them negated, while price, date, broker and description
// come from the values unchanged.
void appendOperation(Database &db, const PostingValues &v, int operation, double quantity, double total)
{
    db.exec(QStringLiteral("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Operacion, Entidad, "
                           "precio_operacion, Fecha_operacion, Total_operacion) VALUES (?,?,?,?,?,?,?,?,?)"),
            {v.user, v.code, quantity, operation, v.description, v.broker, v.price, v.date, total});
}

// The checks that both kinds share; an empty result lets the posting go on.
std::optional<PostingResult> refuseInvalid(const PostingValues &v)
{
    auto refuse = [](const QString &message) {
        return PostingResult{PostingResult::Status::Refused, message};
    };
    // Checked in order: date, quantity, then code. The form `!(quantity > 0)` also refuses NaN,
    // since every comparison with NaN is false, and isfinite refuses infinity. Codes must lie
    // above zero and below PortfolioCodeBase, where the portfolio series begin.
    if (!v.date.isValid())
        return refuse(QStringLiteral("Fecha no válida, apunte rechazado"));
    if (!(v.quantity > 0) || !std::isfinite(v.quantity))
        return refuse(QStringLiteral("Cantidad no válida, apunte rechazado"));
    if (v.code <= 0 || v.code >= PortfolioCodeBase)
        return refuse(kNotFound);
    return std::nullopt;
}

// Used when a statement throws inside the transaction, before commit; the database's own text
// follows on a new line.
PostingResult failed(const DatabaseError &e)
{
    return {PostingResult::Status::Failed,
            QStringLiteral("No se ha podido grabar el apunte; no se ha guardado nada.\n") + e.userText()};
}

// Example: kind ": Compra de ", quantity "100", company "X", total "1.234,00" and date text d give
// "d: Compra de 100 X por 1.234,00".
QString describe(const QString &kind, const QString &dateText, const QString &quantityText,
                 const QString &companyText, const QString &totalText)
{
    return dateText + kind + quantityText + QLatin1Char(' ') + companyText + QStringLiteral(" por ") + totalText;
}

} // namespace

PostingResult postBuy(Database &db, const PostingValues &v)
{
    if (auto refused = refuseInvalid(v))
        return *refused;
    try {
        Transaction tx(db);
        // Example: a holding of 100 at 10 plus a buy of 50 at 13 gives 150 shares at (1000 + 650)
        // / 150 = 11; the cost is summed and the date becomes the buy's.
        if (auto h = findHolding(db, v.user, v.code)) {
            const double quantity = h->quantity + v.quantity;
            // A holding driven negative by hand could sum to nothing; the
            // buy's own price is then the only meaningful one.
            const double price = quantity != 0 ? (h->quantity * h->price + v.quantity * v.price) / quantity : v.price;
            db.exec(QStringLiteral("UPDATE tolvena SET Cantidad = ?, Precio_Compra = ?, Fecha_Compra = ?, "
                                   "Total_Compra = ? WHERE rowid = ?"),
                    {quantity, price, v.date, h->cost + v.total, h->rowid});
        } else {
            // No holding yet: the row starts from the buy's own quantity, price, date and cost.
            db.exec(QStringLiteral("INSERT INTO tolvena (Usuario, Valor, Cantidad, Precio_Compra, Fecha_Compra, "
                                   "Total_Compra) VALUES (?,?,?,?,?,?)"),
                    {v.user, v.code, v.quantity, v.price, v.date, v.total});
        }
        // Written after the holding in the same transaction; commit comes only once both
        // statements have succeeded.
        appendOperation(db, v, 2, v.quantity, v.total);
        tx.commit();
    } catch (const DatabaseError &e) {
        return failed(e);
    }
    return {};
}

PostingResult postSale(Database &db, const PostingValues &v, const QString &companyText)
{
    if (auto refused = refuseInvalid(v))
        return *refused;
    try {
        Transaction tx(db);
        // Read inside the transaction, so the oversell check and the write see the same row.
        const auto h = findHolding(db, v.user, v.code);
        if (!h)
            return {PostingResult::Status::Refused, kNotFound};
        // Example: a holding of 100 and a sale of 150 leave -50, which is refused as "Sólo constan
        // 100 acciones de X, apunte rechazado" before anything is written.
        const double remaining = h->quantity - v.quantity;
        if (remaining < 0) {
            return {PostingResult::Status::Refused, QStringLiteral("Sólo constan ") + numberText(h->quantity) +
                                                        QStringLiteral(" acciones de ") + companyText +
                                                        QStringLiteral(", apunte rechazado")};
        }
        // Here `h->quantity` exceeds the sold quantity, which is above zero, so the division is
        // defined. Example: a cost of 1100 on 100 shares, selling 40, leaves 60 shares costing
        // 1100 / 100 * 60 = 660.
        if (remaining > 0) {
            db.exec(QStringLiteral("UPDATE tolvena SET Total_Compra = ?, Cantidad = ? WHERE rowid = ?"),
                    {h->cost / h->quantity * remaining, remaining, h->rowid});
        } else {
            // Exactly nothing left: the holding rows of the user and company are removed instead
            // of being kept at zero.
            db.exec(QStringLiteral("DELETE FROM tolvena WHERE Usuario = ? AND Valor = ?"), {v.user, v.code});
        }
        // The sale row stores quantity and total negated, the form FifoBook::matchSale expects
        // when it reads the history back.
        appendOperation(db, v, 4, -v.quantity, -v.total);
        tx.commit();
    } catch (const DatabaseError &e) {
        return failed(e);
    }
    return {};
}

// Thin wrappers that fix the kind text for describe.
QString buyDescription(const QString &dateText, const QString &quantityText, const QString &companyText,
                       const QString &totalText)
{
    return describe(QStringLiteral(": Compra de "), dateText, quantityText, companyText, totalText);
}

QString saleDescription(const QString &dateText, const QString &quantityText, const QString &companyText,
                        const QString &totalText)
{
    return describe(QStringLiteral(": Venta de "), dateText, quantityText, companyText, totalText);
}

// Refused and failed results are both shown with the critical icon; a posted result shows nothing.
void reportPostingResult(const PostingResult &result)
{
    if (result.posted())
        return;
    services().msgBox(result.message, int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
}
