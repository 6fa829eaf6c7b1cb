// The first-in first-out (FIFO) book of realised gains of one user and one
// company: the purchase lots still open and what a sale realises on each of
// them, every sale matched against the oldest lots first. `PurchaseLot` is
// one purchase, `LotList` the lots in purchase order and `FifoBook` the book.
#pragma once

#include "text/Currency.h"

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Paquete_;

// One purchase with the sales booked on it since the last foldInSales.
class PurchaseLot {
public:
    static constexpr qint64 kLot = 0;
    static constexpr qint64 kEndOfWalk = 100; // what nextOpenLot hands out past the last lot

    qint64 state = kLot;
    qint64 shares = 0;     // shares bought (after foldInSales: still held)
    Currency price;        // purchase unit price
    Currency cost;         // cost with commissions (after foldInSales: less the proceeds booked)
    qint64 sharesSold = 0; // shares sold by the sales booked since the last foldInSales
    QDate date;
    Currency proceeds;     // sale proceeds booked since the last foldInSales

    // The gain realised by the booked sales, to the cent.
    Currency realisedGain() const;
    // That gain in percent of the booked proceeds, to two decimals.
    double gainPercent() const;
};

// The lots at positions from 1 up; the count grows by appending only.
class LotList {
public:
    void append(std::shared_ptr<PurchaseLot> lot);
    // Stores the lot at a position from 1, replacing what was there, and
    // leaves the count as it is.
    void storeAt(qint64 position, std::shared_ptr<PurchaseLot> lot);
    // The lot at a position from 1 to count(), else null.
    std::shared_ptr<PurchaseLot> at(qint64 position) const;
    qint64 count() const { return count_; }

private:
    std::vector<std::shared_ptr<PurchaseLot>> lots_; // position n at n - 1
    qint64 count_ = 0;
};

class FifoBook {
public:
    // A buy of the history opens a lot, a sale is matched against the lots;
    // other operation codes are ignored.
    void enterOperation(const Paquete_ &operation);
    void addLot(const QDate &date, qint64 shares, Currency price, Currency cost);
    // Books a sale on the oldest lots that still have shares. The sale comes
    // as a history row carries it: quantity and total negative. The date and
    // the price play no part.
    void matchSale(const QDate &date, double quantity, Currency price, Currency total);
    // Rewinds the walk of nextOpenLot.
    void rewind() { position_ = 0; }
    // The open lots summed; the price is their weighted average.
    std::shared_ptr<PurchaseLot> openLotsTotal() const;
    // Folds the booked sales into the lots: the shares sold leave, and the
    // proceeds lower the cost of the shares that remain.
    void foldInSales();
    // The next lot with shares, or an end marker whose state is kEndOfWalk.
    std::shared_ptr<PurchaseLot> nextOpenLot();

private:
    LotList lots_;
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
    std::vector<std::shared_ptr<PurchaseLot>> rows; // at most the rows asked for
    std::shared_ptr<PurchaseLot> total;             // all open lots
};

OpenPurchases openPurchases(Database &db, qint64 user, qint64 code, const std::optional<PendingSale> &pending,
                            int maxRows);
