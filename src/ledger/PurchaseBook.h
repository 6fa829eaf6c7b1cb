// The purchase book of one user and one company: the purchases still open
// and what a sale realises on each of them, every sale matched against the
// oldest purchases first. `op_` is one purchase, `Coleccion` the store of
// purchases and `Beneficio` the book.
#pragma once

#include "text/Currency.h"

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Paquete_;

class op_ {
public:
    qint64 Estado = 0;     // 0 a purchase; 100 the end of the walk
    qint64 Cantidad = 0;   // shares (after Normalizar: still held)
    Currency Precio;       // purchase unit price
    Currency Total;        // cost with commissions (after Normalizar: less the proceeds booked)
    qint64 Vendidas = 0;   // shares sold by the sales booked since the last Normalizar
    QDate Fecha;
    Currency ImporteVenta; // proceeds booked since the last Normalizar

    // The gain realised by the booked sales, to the cent.
    Currency Beneficio() const;
    // That gain in percent of the booked proceeds, to two decimals.
    double Tanto() const;
};

class Coleccion {
public:
    // Index 0 appends; any other index stores at that position (from 1)
    // and leaves the count as it is.
    void Add(std::shared_ptr<op_> item, qint64 index = 0);
    // The object at a position from 1 to Count, else null.
    std::shared_ptr<op_> Item(qint64 index) const;
    qint64 Count() const { return count_; }

private:
    std::vector<std::shared_ptr<op_>> items_; // position n at n - 1
    qint64 count_ = 0;
};

class Beneficio {
public:
    // A buy becomes a purchase, a sale is booked on the purchases; other
    // operation codes are ignored.
    void Apuntar(const Paquete_ &operacion);
    void Compra(const QDate &fecha, qint64 cantidad, Currency precio, Currency total);
    // A sale as a history row carries it: quantity and total negative. The
    // date and the price play no part.
    void Venta(const QDate &fecha, double cantidad, Currency precio, Currency total);
    // Rewinds the walk of Operaciones.
    void Fin() { position_ = 0; }
    // The open purchases summed; the price is their weighted average.
    std::shared_ptr<op_> Total() const;
    // Folds the booked sales into the purchases: the shares sold leave, and
    // the proceeds lower the cost of the shares that remain.
    void Normalizar();
    // The next purchase with shares, or an end marker with Estado 100.
    std::shared_ptr<op_> Operaciones();

private:
    Coleccion compras_;
    qint64 position_ = 0;
};

// What the sell dialog shows: the user's open purchases of one company, the
// oldest first, with a pending sale matched against them when there is one.
struct PendingSale {
    QDate date;
    double quantity = 0; // shares sold, positive
    double price = 0;
    double total = 0;    // net proceeds, positive
};

struct OpenPurchases {
    std::vector<std::shared_ptr<op_>> rows; // at most the rows asked for
    std::shared_ptr<op_> total;             // all open purchases
};

OpenPurchases openPurchases(Database &db, qint64 user, qint64 code, const std::optional<PendingSale> &pending,
                            int maxRows);
