/*
 * Reads and writes the logged-in user's date interval in the table intervalo, and loads that
 * user's mail settings. A stored start or end date counts only when it parses as a date and is not
 * storedEmptyDate(). When there is no such date, the getters fall back to the first or last
 * trading day from the views primerdia and Ultimodia. Writes go through storeBound, which adds the
 * user's row when it is missing. An empty start is stored as null and an empty end as
 * storedEmptyDate(), so both forms read back as no date.
 */
#include "core/CurrentUser.h"

#include "core/Globals.h"
#include "core/UserAccounts.h"
#include "platform/Recordset.h"

namespace {

// A QDate value passes through as it is; any other value is read as text, and only its first ten
// characters are parsed as an ISO date. For example, "2007-03-15 00:00:00" gives 15 March 2007,
// and text that does not parse gives a null date.
QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

// A null or unparsable date and the stored empty date both count as no date.
bool isEmptyDate(const QDate &d) { return !d.isValid() || d == CurrentUser::storedEmptyDate(); }

QVariantList userParam() { return {g().user}; }

} // namespace

// Reads the first row of intervalo that belongs to the user. A missing row, a null field and the
// stored empty date all give a null QDate.
QDate CurrentUser::storedBound(const QString &column) const
{
    Recordset rs = Recordset::table(gDB(), QStringLiteral("intervalo"), QStringLiteral("usuario = ?"), userParam());
    QDate result;
    if (!rs.eof())
        result = toDate(rs.field(column));
    if (isEmptyDate(result))
        result = {};
    return result;
}

QDate CurrentUser::FechaInicial() const
{
    QDate d = storedBound(QStringLiteral("FechaInicial"));
    // With no stored start, the first day from primerdia is the start; it stays null when that
    // view has no row.
    if (!d.isValid()) {
        Recordset rs = Recordset::query(gDB(), QStringLiteral("select * from primerdia"));
        if (!rs.eof())
            d = toDate(rs.field(QStringLiteral("Fecha")));
    }
    return d;
}

QDate CurrentUser::FechaFinal() const
{
    QDate d = storedBound(QStringLiteral("FechaFinal"));
    if (!d.isValid()) {
        Recordset rs = Recordset::query(gDB(), QStringLiteral("select * from Ultimodia"));
        if (!rs.eof())
            d = toDate(rs.field(QStringLiteral("Máxdefecha")));
    }
    return d;
}

void CurrentUser::storeBound(const QString &column, const QVariant &value)
{
    // One transaction: another copy of the program cannot add the user's row
    // between the look and the write.
    Transaction transaction(gDB());
    Recordset rs = Recordset::table(gDB(), QStringLiteral("intervalo"));
    const qint64 user = g().user;
    // The user's row is found by scanning the whole table, so NoMatch decides whether a new row is
    // added or the found one is edited.
    rs.FindFirst([user](const Recordset &r) { return r.integer(QStringLiteral("usuario")) == user; });
    if (rs.NoMatch())
        rs.AddNew();
    else
        rs.Edit();
    rs.setField(QStringLiteral("Usuario"), user);
    rs.setField(column, value);
    rs.Update();
    transaction.commit();
}

void CurrentUser::setFechaInicial(const QDate &d)
{
    storeBound(QStringLiteral("FechaInicial"), isEmptyDate(d) ? QVariant() : QVariant(d.toString(Qt::ISODate)));
}

void CurrentUser::setFechaFinal(const QDate &d)
{
    // An empty end is written as storedEmptyDate() rather than null, unlike the start; both read
    // back as no date through storedBound.
    const QDate stored = d.isValid() ? d : storedEmptyDate();
    storeBound(QStringLiteral("FechaFinal"), stored.toString(Qt::ISODate));
}

bool CurrentUser::hasNoValidBound(const QString &column) const
{
    Recordset rs = Recordset::table(gDB(), QStringLiteral("intervalo"), QStringLiteral("usuario = ?"), userParam());
    if (rs.eof())
        return true;
    return !toDate(rs.field(column)).isValid();
}

bool CurrentUser::PrimerDia() const { return hasNoValidBound(QStringLiteral("FechaInicial")); }
bool CurrentUser::Ultimodia() const { return hasNoValidBound(QStringLiteral("FechaFinal")); }

void CurrentUser::Update()
{
    const std::optional<UserAccounts::MailSettings> mail = UserAccounts::mailSettings(g().user);
    // With no mail settings, all four fields are cleared so the getters do not keep a previous
    // user's values.
    if (!mail) {
        email_ = pop_ = smtp_ = usuarioPop_ = QString();
        return;
    }
    email_ = mail->email;
    pop_ = mail->pop;
    smtp_ = mail->smtp;
    usuarioPop_ = mail->usuarioPop;
}
