// One operation of the history in memory (`Paquete_`) and the reader that
// hands out the logged-in user's operations on one company, oldest first
// (`Operaciones_`). Nothing here writes to the database.
#pragma once

#include "text/Currency.h"
#include "platform/Recordset.h"

#include <QDate>
#include <QString>
#include <memory>

class Database;

class Paquete_ {
public:
    // 2 for a buy, 4 for a sale.
    qint64 Operacion() const { return operacion_; }
    void setOperacion(qint64 v) { operacion_ = v; }
    // Shares; negative for a sale.
    qint64 Cantidad() const { return cantidad_; }
    void setCantidad(qint64 v) { cantidad_ = v; }
    qint64 Valor() const { return valor_; }
    void setValor(qint64 v) { valor_ = v; }
    Currency Precio() const { return precio_; }
    void setPrecio(Currency v) { precio_ = v; }
    QDate Fecha() const { return fecha_; }
    void setFecha(const QDate &v) { fecha_ = v; }
    // Cost of a buy with its commissions; negative net proceeds of a sale.
    Currency Total() const { return total_; }
    void setTotal(Currency v) { total_ = v; }
    qint64 Entidad() const { return entidad_; }
    void setEntidad(qint64 v) { entidad_ = v; }
    QString Descripcion() const { return descripcion_; }
    void setDescripcion(const QString &v) { descripcion_ = v; }

    // The commissions the record implies, Total - Cantidad x Precio, as a
    // whole number (halves to the even neighbour): cost minus gross for a
    // buy, gross minus net for a sale.
    qint64 Comisiones() const;

private:
    qint64 operacion_ = 0;
    qint64 cantidad_ = 0;
    qint64 valor_ = 0;
    Currency precio_;
    QDate fecha_;
    Currency total_;
    qint64 entidad_ = 0;
    QString descripcion_;
};

class Operaciones_ {
public:
    Operaciones_(Database &db, qint64 user) : db_(db), user_(user) {}

    // Opens the user's operations on the company, buys and sells, by date;
    // operations of one date in the order they were stored.
    void OperacionesDe(qint64 valor);
    // True past the last operation (at once when there is none).
    bool Eof() const;
    // The current operation as a new record; moves to the next one.
    std::unique_ptr<Paquete_> Leer();

private:
    Database &db_;
    qint64 user_;
    Recordset rs_;
};
