/*
 * Reads the user's stored operations on one company into Paquete_ records. OperacionesDe must open
 * the recordset before Eof or Leer are used. Leer reads the current row and then advances, so
 * callers test Eof before each read.
 */
#include "ledger/OperationRecords.h"

#include "platform/Database.h"

#include <cmath>

namespace {

// A stored number as a whole count; an empty field counts 0.
qint64 wholeNumber(const QVariant &v)
{
    return v.isNull() ? 0 : std::llrint(v.toDouble());
}

// A null field gives a default-constructed Currency.
Currency money(const QVariant &v)
{
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

} // namespace

qint64 Paquete_::Comisiones() const
{
    // For example, total 1060 minus price 10.5 times quantity 100 gives 10.
    return (total_ - precio_ * cantidad_).toWholeNumber();
}

void Operaciones_::OperacionesDe(qint64 valor)
{
    // rowid breaks ties between operations of the same date.
    rs_ = Recordset::query(db_,
                           QStringLiteral("SELECT * FROM historico WHERE Usuario = ? AND Valor = ? "
                                          "ORDER BY Fecha_operacion, rowid"),
                           {user_, valor});
}

// Also true when OperacionesDe has not opened a recordset yet.
bool Operaciones_::Eof() const { return !rs_.isOpen() || rs_.eof(); }

std::unique_ptr<Paquete_> Operaciones_::Leer()
{
    auto p = std::make_unique<Paquete_>();
    p->setCantidad(wholeNumber(rs_.field(QStringLiteral("Cantidad"))));
    p->setValor(wholeNumber(rs_.field(QStringLiteral("Valor"))));
    p->setOperacion(wholeNumber(rs_.field(QStringLiteral("operacionNum"))));
    p->setEntidad(wholeNumber(rs_.field(QStringLiteral("Entidad"))));
    p->setPrecio(money(rs_.field(QStringLiteral("precio_operacion"))));
    p->setTotal(money(rs_.field(QStringLiteral("Total_operacion"))));
    p->setFecha(QDate::fromString(rs_.text(QStringLiteral("Fecha_operacion")), Qt::ISODate));
    p->setDescripcion(rs_.text(QStringLiteral("Operacion")));
    rs_.MoveNext();
    return p;
}
