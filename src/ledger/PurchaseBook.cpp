#include "ledger/PurchaseBook.h"

#include "text/DecimalRounding.h"
#include "ledger/OperationRecords.h"

#include <cmath>

// ------------------------------------------------------------------------ op_

Currency op_::Beneficio() const
{
    if (Vendidas == 0)
        return Currency();
    // Shares can only be sold off a purchase that has some, so the cost per
    // share always exists here; the guard keeps a hand-made record harmless.
    const double perShare = Cantidad != 0 ? Total.toDouble() / double(Cantidad) : 0.0;
    const Currency cost = Currency::fromDouble(std::abs(perShare * double(Vendidas)));
    return (ImporteVenta - cost).rounded(2);
}

double op_::Tanto() const
{
    if (ImporteVenta == Currency())
        return 0;
    return roundHalfEven(Beneficio().toDouble() / ImporteVenta.toDouble() * 100.0, 2);
}

// ------------------------------------------------------------------ Coleccion

void Coleccion::Add(std::shared_ptr<op_> item, qint64 index)
{
    if (index < 0)
        return;
    if (index == 0) {
        index = ++count_;
    }
    if (qint64(items_.size()) < index)
        items_.resize(size_t(index));
    items_[size_t(index - 1)] = std::move(item);
}

std::shared_ptr<op_> Coleccion::Item(qint64 index) const
{
    if (index < 1 || index > count_)
        return nullptr;
    return items_[size_t(index - 1)];
}

// ------------------------------------------------------------------ Beneficio

void Beneficio::Apuntar(const Paquete_ &operacion)
{
    if (operacion.Operacion() == 2)
        Compra(operacion.Fecha(), operacion.Cantidad(), operacion.Precio(), operacion.Total());
    else if (operacion.Operacion() == 4)
        Venta(operacion.Fecha(), double(operacion.Cantidad()), operacion.Precio(), operacion.Total());
}

void Beneficio::Compra(const QDate &fecha, qint64 cantidad, Currency precio, Currency total)
{
    auto compra = std::make_shared<op_>();
    compra->Fecha = fecha;
    compra->Cantidad = cantidad;
    compra->Precio = precio;
    compra->Total = total;
    compras_.Add(std::move(compra));
}

void Beneficio::Venta(const QDate &, double cantidad, Currency, Currency total)
{
    double pending = -cantidad;     // shares still to place
    const double shares = pending;  // the whole sale
    const double proceeds = (-total).toDouble();
    // A sale row carries a negative quantity; anything else would put a
    // negative number of shares sold on the purchases.
    if (!(pending > 0))
        return;
    for (qint64 i = 1; i <= compras_.Count(); ++i) {
        const std::shared_ptr<op_> compra = compras_.Item(i);
        if (!compra)
            continue;
        const qint64 left = compra->Cantidad - compra->Vendidas;
        if (left <= 0)
            continue;
        if (double(left) > pending) {
            compra->Vendidas += std::llrint(pending);
            compra->ImporteVenta += Currency::fromDouble(proceeds / shares * pending);
            return;
        }
        compra->Vendidas += left;
        compra->ImporteVenta += Currency::fromDouble(proceeds / shares * double(left));
        pending -= double(left);
    }
}

void Beneficio::Normalizar()
{
    for (qint64 i = 1; i <= compras_.Count(); ++i) {
        const std::shared_ptr<op_> compra = compras_.Item(i);
        if (!compra)
            continue;
        compra->Cantidad -= compra->Vendidas;
        compra->Vendidas = 0;
        compra->Total -= compra->ImporteVenta;
        compra->ImporteVenta = Currency();
    }
}

std::shared_ptr<op_> Beneficio::Operaciones()
{
    while (++position_ <= compras_.Count()) {
        const std::shared_ptr<op_> compra = compras_.Item(position_);
        if (compra && compra->Cantidad >= 1) {
            compra->Estado = 0;
            return compra;
        }
    }
    auto end = std::make_shared<op_>();
    end->Estado = 100;
    return end;
}

std::shared_ptr<op_> Beneficio::Total() const
{
    auto t = std::make_shared<op_>();
    for (qint64 i = 1; i <= compras_.Count(); ++i) {
        const std::shared_ptr<op_> compra = compras_.Item(i);
        if (!compra || compra->Cantidad <= 0)
            continue;
        const Currency value = t->Precio * t->Cantidad + compra->Precio * compra->Cantidad;
        t->Precio = Currency::fromDouble(value.toDouble() / double(t->Cantidad + compra->Cantidad));
        t->Cantidad += compra->Cantidad;
        t->Vendidas += compra->Vendidas;
        t->Total += compra->Total;
        t->ImporteVenta += compra->ImporteVenta;
    }
    t->Precio = t->Precio.rounded(2);
    return t;
}

// ------------------------------------------------------------- the sell view

OpenPurchases openPurchases(Database &db, qint64 user, qint64 code, const std::optional<PendingSale> &pending,
                            int maxRows)
{
    Operaciones_ reader(db, user);
    reader.OperacionesDe(code);
    Beneficio book;
    while (!reader.Eof())
        book.Apuntar(*reader.Leer());
    book.Normalizar();
    if (pending) {
        book.Venta(pending->date, -pending->quantity, Currency::fromDouble(-pending->price),
                   Currency::fromDouble(-pending->total));
    }
    OpenPurchases out;
    book.Fin();
    for (int n = 0; n < maxRows; ++n) {
        std::shared_ptr<op_> compra = book.Operaciones();
        if (compra->Estado > 0)
            break;
        out.rows.push_back(std::move(compra));
    }
    out.total = book.Total();
    return out;
}
