/*
 * Keeps one recordset over the user's rows of tolvena, ordered by Id, with a cursor on the current
 * row. The constructor places the cursor on the selected company, current() turns that row's
 * fields into box texts, next and previous step between rows, and save and remove act on the row
 * under the cursor. Each method first checks hasCurrent(), so with no row the texts stay empty,
 * save returns NoHolding and remove returns false.
 */
#include "holdings/HoldingRecords.h"

#include "core/CompanyLookup.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

namespace {
// A Null field becomes an empty text, so the box does not show a 0 that is not stored.
QString numberOrEmpty(const QVariant &v) { return v.isNull() ? QString() : numberText(v.toDouble()); }
} // namespace

HoldingRecords::HoldingRecords(Database &db, qint64 user, qint64 selected)
    : rs_(Recordset::table(db, QStringLiteral("tolvena"), QStringLiteral("Usuario = ?"), {user}, QStringLiteral("Id")))
{
    if (rs_.RecordCount() == 0)
        return;
    rs_.MoveFirst();
    rs_.FindFirst([selected](const Recordset &r) { return r.integer(QStringLiteral("Valor")) == selected; });
}

HoldingTexts HoldingRecords::current() const
{
    HoldingTexts t;
    if (!hasCurrent())
        return t;
    // The date is stored as ISO text, such as 2003-05-14, and shown in the short form; a Null
    // leaves fechaCompra empty.
    const QVariant fecha = rs_.field(QStringLiteral("Fecha_Compra"));
    if (!fecha.isNull())
        t.fechaCompra = shortDateText(QDate::fromString(fecha.toString(), Qt::ISODate));
    t.cantidad = numberOrEmpty(rs_.field(QStringLiteral("Cantidad")));
    t.precioCompra = numberOrEmpty(rs_.field(QStringLiteral("Precio_Compra")));
    t.costeInversion = numberOrEmpty(rs_.field(QStringLiteral("Total_Compra")));
    t.valor = rs_.integer(QStringLiteral("Valor"));
    t.valorName = CompanyAbbrev11(t.valor);
    return t;
}

void HoldingRecords::next()
{
    // Moving only while AbsolutePosition is below RecordCount - 1 keeps the cursor off eof: with 3
    // rows, positions 0 and 1 move and position 2 stays.
    if (hasCurrent() && rs_.AbsolutePosition() < rs_.RecordCount() - 1)
        rs_.MoveNext();
}

void HoldingRecords::previous()
{
    // The cursor moves only above position 0, so it never steps onto bof.
    if (hasCurrent() && rs_.AbsolutePosition() > 0)
        rs_.MovePrevious();
}

HoldingRecords::SaveResult HoldingRecords::save(const HoldingTexts &typed)
{
    if (!hasCurrent())
        return SaveResult::NoHolding;
    // An unreadable date returns BadDate before Edit, so the row is left untouched.
    const QDate date = readTypedDate(typed.fechaCompra.trimmed());
    if (!date.isValid())
        return SaveResult::BadDate;
    rs_.Edit();
    rs_.setField(QStringLiteral("Fecha_Compra"), date.toString(Qt::ISODate));
    rs_.setField(QStringLiteral("Cantidad"), SafeCDbl(typed.cantidad));
    rs_.setField(QStringLiteral("Valor"), typed.valor);
    rs_.setField(QStringLiteral("Precio_Compra"), SafeCDbl(typed.precioCompra));
    rs_.setField(QStringLiteral("Total_Compra"), SafeCDbl(typed.costeInversion));
    rs_.Update();
    return SaveResult::Saved;
}

bool HoldingRecords::remove()
{
    if (!hasCurrent())
        return false;
    rs_.Delete();
    return true;
}
