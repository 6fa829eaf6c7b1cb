/*
 * Classifies each listing row by the first word of its operation text and posts buys and sales
 * through postBuy and postSale. The order comes from walkingOrder, which compares the first and
 * last rows' dates. Rows without operation text are skipped; an unknown keyword or a posting the
 * ledger refuses is reported through the notice sink, and the walk continues. The count of posted
 * rows is returned. statementCompanyNames reads the short names the company box offers; the
 * overloads without a Database work on gDB().
 */
#include "import/StatementPosting.h"

#include "core/Globals.h"

#include "core/CompanyLookup.h"
#include "ledger/Postings.h"
#include "platform/Database.h"
#include "platform/Services.h"
#include "text/RegionalNumbers.h"
#include "text/TypedDate.h"

#include <algorithm>
#include <numeric>

namespace {

const QString kUnknownFormat =
    QStringLiteral("El formato no es el esperado, no se garantiza una importación satisfactoria ");

bool isOneOf(const QString &word, std::initializer_list<const char16_t *> keywords)
{
    // Comparing against QStringView lets the UTF-16 literals, accented ones included, match
    // without building a QString for each keyword.
    return std::any_of(keywords.begin(), keywords.end(),
                       [&word](const char16_t *k) { return word == QStringView(k); });
}

QString describe(const StatementRow &row, const QString &kind, const QString &company)
{
    // Fields are joined as they stand: date D, shares 100, company C and total 950 give "D: Compra
    // 100 C x 950". The kind text carries its own colon and blanks.
    return row.fecha + kind + row.cantidad + QLatin1Char(' ') + company + QStringLiteral(" x ") + row.total;
}

PostingValues valuesOf(const StatementRow &row, const StatementPosting &posting)
{
    PostingValues v;
    v.user = posting.user;
    // Every text is converted without checks here; a failed company lookup, a bad date or zero
    // shares is left for postBuy or postSale to refuse with its message.
    v.code = FindCompanyCode(posting.company, ByShortName);
    v.quantity = SafeCDbl(row.cantidad);
    v.price = SafeCDbl(row.precio);
    v.date = readTypedDate(row.fecha);
    v.total = SafeCDbl(row.total);
    v.broker = posting.broker;
    return v;
}

} // namespace

StatementEntry statementEntry(const QString &operacion)
{
    // toUpper follows Unicode case rules, which is why both the accented and unaccented
    // SUBSCRIPCIÓN spellings are listed as keywords.
    const QString word = ExtraerPalabra(operacion, 1).toUpper();
    if (word.isEmpty())
        return StatementEntry::None;
    if (isOneOf(word, {u"COMPRA", u"ALTA", u"EQUIPARA", u"SUBSCRIPCIÓN", u"SUBSCRIPCION", u"ALTAPORCANJE"}))
        return StatementEntry::Buy;
    if (isOneOf(word, {u"VENTA", u"BAJA", u"BAJAPORCANJE"}))
        return StatementEntry::Sale;
    return StatementEntry::Unknown;
}

std::vector<int> walkingOrder(const std::vector<StatementRow> &rows, StatementKind kind)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (rows.empty())
        return order;
    const QDate first = readTypedDate(rows.front().fecha);
    const QDate last = readTypedDate(rows.back().fecha);
    // This is the kind's own order, used when the end dates cannot decide: a statement file is
    // walked from its last row up.
    bool upwards = kind == StatementKind::Statement;
    // When the first row is dated after the last, the listing runs newest first, so upwards
    // becomes true and the indexes 0,1,2 become 2,1,0.
    if (first.isValid() && last.isValid() && first != last)
        upwards = last < first;
    if (upwards)
        std::reverse(order.begin(), order.end());
    return order;
}

QString statementBuyDescription(const StatementRow &row, const QString &company)
{
    return describe(row, QStringLiteral(": Compra "), company);
}

QString statementSaleDescription(const StatementRow &row, const QString &company)
{
    return describe(row, QStringLiteral(": Venta de "), company);
}

int postStatementRows(Database &db, const std::vector<StatementRow> &rows, const StatementPosting &posting,
                      const StatementNoticeSink &notify)
{
    // An empty sink silences every notice instead of calling an empty std::function.
    auto tell = [&notify](const StatementNotice &notice) {
        if (notify)
            notify(notice);
    };
    int posted = 0;
    for (int i : walkingOrder(rows, posting.kind)) {
        const StatementRow &row = rows[size_t(i)];
        const StatementEntry entry = statementEntry(row.operacion);
        // Rows without operation text, such as every eight-word statement line, are skipped
        // without a notice.
        if (entry == StatementEntry::None)
            continue;
        if (entry == StatementEntry::Unknown) {
            // The warning is repeated for every such row, and none of them is posted.
            tell({kUnknownFormat, int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atensión")});
            continue;
        }
        PostingValues values = valuesOf(row, posting);
        PostingResult result;
        if (entry == StatementEntry::Buy) {
            values.description = statementBuyDescription(row, posting.company);
            result = postBuy(db, values);
        } else {
            values.description = statementSaleDescription(row, posting.company);
            // A sale also takes the company's short name beside the values.
            result = postSale(db, values, posting.company);
        }
        // Only postings the ledger accepts are counted; a refusal is shown with the ledger's own
        // message text.
        if (result.posted())
            ++posted;
        else
            tell({result.message, int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención")});
    }
    return posted;
}

QStringList statementCompanyNames(Database &db)
{
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT ABREVIATURA11 FROM Codigo_Empresas"));
    while (st.step())
        names << (st.isNull(0) ? QString() : st.text(0));
    return names;
}

int postStatementRows(const std::vector<StatementRow> &rows, const StatementPosting &posting,
                      const StatementNoticeSink &notify)
{
    return postStatementRows(gDB(), rows, posting, notify);
}

QStringList statementCompanyNames() { return statementCompanyNames(gDB()); }
