/*
 * Converts between a stored operation and the texts of the operation editor's boxes. operationForm
 * fills the boxes, rebuiltDescription builds a description from them, and operationEdit reads them
 * back into an OperationEdit or names why it refuses, which refusalMessage puts into words.
 */
#include "ledger/OperationEditing.h"

#include "core/CompanyLookup.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "text/TypedDate.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kCompra = QStringLiteral("Compra");
const QString kVenta = QStringLiteral("Venta");
} // namespace

OperationForm operationForm(const OperationRow &row, const std::vector<Broker> &brokers)
{
    OperationForm f;
    f.fecha = shortDateText(row.fecha);
    // A code other than 2 or 4 leaves the kind empty. operationEdit then refuses to save until the
    // user chooses a kind.
    f.operacion = row.operacionNum == 2 ? kCompra : row.operacionNum == 4 ? kVenta : QString();
    f.cantidad = numberText(std::fabs(row.cantidad));
    f.valor = CompanyAbbrev11(row.valor);
    f.precio = numberText(row.precio);
    f.importe = numberText(std::fabs(row.total));
    f.descripcion = row.descripcion;
    const bool known = std::any_of(brokers.begin(), brokers.end(),
                                   [&](const Broker &b) { return b.codigo == row.entidad; });
    // A blank is shown when the stored code is not among the brokers passed in, or when the joined
    // name is null.
    f.entidad = known && !row.brokerName.isNull() ? row.brokerName.toString() : QStringLiteral(" ");
    return f;
}

QString rebuiltDescription(const OperationForm &form)
{
    QString verb;
    if (form.operacion == kCompra)
        verb = QStringLiteral(": Compra de ");
    else if (form.operacion == kVenta)
        verb = QStringLiteral(": Venta de ");
    else
        return form.descripcion;
    // For example, a date box d, quantity 100, company ABC and amount 1050 give "d: Compra de 100
    // ABC por 1050".
    return form.fecha + verb + form.cantidad + QLatin1Char(' ') + form.valor + QStringLiteral(" por ") +
           form.importe;
}

QString refusalMessage(EditRefusal refusal)
{
    switch (refusal) {
    case EditRefusal::Date: return QStringLiteral("Fecha no reconocida");
    case EditRefusal::Kind: return QStringLiteral("Operación no reconocida");
    case EditRefusal::None: break;
    }
    return {};
}

// The date is checked first, then the kind. On a refusal, edit is left unchanged.
EditRefusal operationEdit(const OperationForm &form, const std::vector<Broker> &brokers, OperationEdit *edit)
{
    const QDate date = readTypedDate(form.fecha);
    if (!date.isValid())
        return EditRefusal::Date;
    double sign = 0;
    if (form.operacion == kCompra)
        sign = 1;
    else if (form.operacion == kVenta)
        sign = -1;
    else
        return EditRefusal::Kind;

    edit->fecha = date;
    edit->operacionNum = sign > 0 ? 2 : 4;
    // Only the quantity and the amount take the sign; the price is stored as typed.
    edit->cantidad = SafeCDbl(form.cantidad) * sign;
    edit->valor = FindCompanyCode(form.valor, ByShortName);
    edit->precio = SafeCDbl(form.precio);
    edit->total = SafeCDbl(form.importe) * sign;
    edit->descripcion = form.descripcion;
    const std::optional<Broker> broker = findBroker(brokers, form.entidad);
    edit->entidad = broker ? broker->codigo : 0;
    return EditRefusal::None;
}
