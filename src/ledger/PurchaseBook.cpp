/*
 * Builds the first-in first-out book of realised gains for one user and company, and hands the
 * sell dialog its open lots. openPurchases reads the company's history rows and feeds each one to
 * FifoBook::enterOperation: buys become lots appended to a LotList, and sales are matched against
 * the oldest lots first. foldInSales then removes the shares already sold, so that a pending sale
 * from the dialog is matched on top of what is still held and its sold shares and proceeds show
 * per lot. rewind and nextOpenLot walk the lots that have shares, and openLotsTotal sums them.
 */
#include "ledger/PurchaseBook.h"

#include "text/DecimalRounding.h"
#include "ledger/OperationRecords.h"

#include <cmath>

// ---------------------------------------------------------------- PurchaseLot

Currency PurchaseLot::realisedGain() const
{
    // No shares sold means no gain, whatever the lot holds.
    if (sharesSold == 0)
        return Currency();
    // Shares can only be sold off a lot that has some, so the cost per share
    // always exists here; the guard keeps a hand-made lot harmless.
    const double perShare = shares != 0 ? cost.toDouble() / double(shares) : 0.0;
    const Currency soldCost = Currency::fromDouble(std::abs(perShare * double(sharesSold)));
    return (proceeds - soldCost).rounded(2);
}

double PurchaseLot::gainPercent() const
{
    // Zero proceeds answer 0 rather than dividing by zero.
    if (proceeds == Currency())
        return 0;
    // Example: a gain of 80 on proceeds of 480 is 16.666… percent, rounded half to even to 16.67.
    return roundHalfEven(realisedGain().toDouble() / proceeds.toDouble() * 100.0, 2);
}

// -------------------------------------------------------------------- LotList

void LotList::append(std::shared_ptr<PurchaseLot> lot)
{
    // The count grows first, so the first append lands at position 1, vector index 0.
    ++count_;
    storeAt(count_, std::move(lot));
}

void LotList::storeAt(qint64 position, std::shared_ptr<PurchaseLot> lot)
{
    // Positions below 1 are ignored; a position past the vector's end grows it, filling the gap
    // with null entries, and the count stays as it was.
    if (position < 1)
        return;
    if (qint64(lots_.size()) < position)
        lots_.resize(size_t(position));
    lots_[size_t(position - 1)] = std::move(lot);
}

std::shared_ptr<PurchaseLot> LotList::at(qint64 position) const
{
    // Positions past count() answer null even if storeAt filled them.
    if (position < 1 || position > count_)
        return nullptr;
    return lots_[size_t(position - 1)];
}

// ------------------------------------------------------------------- FifoBook

void FifoBook::enterOperation(const Paquete_ &operation)
{
    // Codes 2 and 4 are the ones the postings write for buys and sales.
    if (operation.Operacion() == 2)
        addLot(operation.Fecha(), operation.Cantidad(), operation.Precio(), operation.Total());
    else if (operation.Operacion() == 4)
        matchSale(operation.Fecha(), double(operation.Cantidad()), operation.Precio(), operation.Total());
}

void FifoBook::addLot(const QDate &date, qint64 shares, Currency price, Currency cost)
{
    auto lot = std::make_shared<PurchaseLot>();
    lot->date = date;
    lot->shares = shares;
    lot->price = price;
    lot->cost = cost;
    lots_.append(std::move(lot));
}

void FifoBook::matchSale(const QDate &, double quantity, Currency, Currency total)
{
    // The sale comes negated as a history row stores it: a quantity of -40 and a total of -480
    // give 40 shares to place and 480 of proceeds.
    double pending = -quantity;     // shares still to place
    const double sold = pending;    // the whole sale
    const double saleProceeds = (-total).toDouble();
    // A sale row carries a negative quantity; anything else would put a
    // negative number of shares sold on the lots.
    if (!(pending > 0))
        return;
    // Oldest lot first: each takes what it still has until the sale is placed.
    for (qint64 i = 1; i <= lots_.count(); ++i) {
        // Null gaps and lots already fully sold are skipped.
        const std::shared_ptr<PurchaseLot> lot = lots_.at(i);
        if (!lot)
            continue;
        const qint64 left = lot->shares - lot->sharesSold;
        if (left <= 0)
            continue;
        // Example: lots with 30 and 50 shares left and a sale of 40 for 480. The first lot is not
        // above 40, so it takes all 30 with 480 / 40 * 30 = 360, leaving 10; the second has more
        // than 10, so it takes 10 with 120 and the match ends. Shares beyond all open lots stay
        // unbooked.
        if (double(left) > pending) {
            // Shares are whole, so the pending quantity is rounded to the nearest integer.
            lot->sharesSold += std::llrint(pending);
            lot->proceeds += Currency::fromDouble(saleProceeds / sold * pending);
            return;
        }
        lot->sharesSold += left;
        lot->proceeds += Currency::fromDouble(saleProceeds / sold * double(left));
        pending -= double(left);
    }
}

void FifoBook::foldInSales()
{
    for (qint64 i = 1; i <= lots_.count(); ++i) {
        const std::shared_ptr<PurchaseLot> lot = lots_.at(i);
        if (!lot)
            continue;
        // Example: 50 shares, 10 sold, cost 500 and proceeds 120 become 40 shares costing 380 with
        // nothing booked. openPurchases calls this once after the history, before the pending sale
        // is matched.
        lot->shares -= lot->sharesSold;
        lot->sharesSold = 0;
        lot->cost -= lot->proceeds;
        lot->proceeds = Currency();
    }
}

std::shared_ptr<PurchaseLot> FifoBook::nextOpenLot()
{
    // Starts from rewind's 0, so the first call looks at position 1; lots with fewer than one
    // share are passed over.
    while (++position_ <= lots_.count()) {
        const std::shared_ptr<PurchaseLot> lot = lots_.at(position_);
        if (lot && lot->shares >= 1) {
            lot->state = PurchaseLot::kLot;
            return lot;
        }
    }
    // A fresh marker each time; position_ stays past the end, so further calls keep returning a
    // marker.
    auto end = std::make_shared<PurchaseLot>();
    end->state = PurchaseLot::kEndOfWalk;
    return end;
}

std::shared_ptr<PurchaseLot> FifoBook::openLotsTotal() const
{
    auto t = std::make_shared<PurchaseLot>();
    for (qint64 i = 1; i <= lots_.count(); ++i) {
        const std::shared_ptr<PurchaseLot> lot = lots_.at(i);
        if (!lot || lot->shares <= 0)
            continue;
        // Running weighted average, kept unrounded until the end. Example: 40 at 10 so far plus a
        // lot of 60 at 12 gives 1120 / 100 = 11.20. The divisor is above zero because the lot has
        // shares.
        const Currency value = t->price * t->shares + lot->price * lot->shares;
        t->price = Currency::fromDouble(value.toDouble() / double(t->shares + lot->shares));
        t->shares += lot->shares;
        t->sharesSold += lot->sharesSold;
        t->cost += lot->cost;
        t->proceeds += lot->proceeds;
    }
    t->price = t->price.rounded(2);
    return t;
}

// ------------------------------------------------------------- the sell view

OpenPurchases openPurchases(Database &db, qint64 user, qint64 code, const std::optional<PendingSale> &pending,
                            int maxRows)
{
    // The lots are created in the order the reader returns the rows, and that order decides which
    // lots count as oldest.
    Operaciones_ reader(db, user);
    reader.OperacionesDe(code);
    FifoBook book;
    while (!reader.Eof())
        book.enterOperation(*reader.Leer());
    book.foldInSales();
    // The pending sale's positive values are negated to look like a history row, and matchSale
    // negates them back.
    if (pending) {
        book.matchSale(pending->date, -pending->quantity, Currency::fromDouble(-pending->price),
                       Currency::fromDouble(-pending->total));
    }
    OpenPurchases out;
    book.rewind();
    // At most maxRows rows, fewer when the walk reaches the end marker, whose state is above kLot.
    for (int n = 0; n < maxRows; ++n) {
        std::shared_ptr<PurchaseLot> lot = book.nextOpenLot();
        if (lot->state > PurchaseLot::kLot)
            break;
        out.rows.push_back(std::move(lot));
    }
    // The total covers every open lot, including those past the rows returned.
    out.total = book.openLotsTotal();
    return out;
}
