// What the operation editor shows of one operation and what it writes back:
// the texts of its boxes, the description rebuilt from them, and the checks
// and signs applied on saving.
#pragma once

#include "ledger/BrokerScales.h"
#include "ledger/HistoryStore.h"

#include <QString>
#include <vector>

// The editor's boxes, as texts.
struct OperationForm {
    QString fecha;       // short date
    QString operacion;   // "Compra", "Venta" or ""
    QString cantidad;    // without sign
    QString valor;       // company short name
    QString precio;
    QString importe;     // without sign
    QString descripcion; // the stored description
    QString entidad;     // broker name, or " " when no broker has the code
};

// The boxes as the editor loads them from the operation; `brokers` are the
// brokers that exist.
OperationForm operationForm(const OperationRow &row, const std::vector<Broker> &brokers);

// The description for the boxes: "<date>: Compra de <quantity> <company> por
// <amount>" (": Venta de " for a sale); the form's own description when the
// kind is neither.
QString rebuiltDescription(const OperationForm &form);

// Why the editor refuses to save.
enum class EditRefusal { None, Date, Kind };

// The message of a refusal: "Fecha no reconocida", "Operación no reconocida".
QString refusalMessage(EditRefusal refusal);

// Reads the boxes into the values to write. The quantity and the amount take
// the sign of the kind (a sale negative); numbers that are not numbers are 0,
// a company short name or a broker name that matches none is code 0.
EditRefusal operationEdit(const OperationForm &form, const std::vector<Broker> &brokers, OperationEdit *edit);
