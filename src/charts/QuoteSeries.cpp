#include "charts/QuoteSeries.h"

#include <cmath>

namespace {

// A series longer than this is no company's history; refusing it keeps a
// corrupt count from exhausting memory.
constexpr double kMaxRows = 10'000'000;

} // namespace

void QuoteSeries::recordcount(double n)
{
    if (!std::isfinite(n) || n > kMaxRows)
        throw OutOfRange("RecordSeto: row count out of range");
    const double rows = std::nearbyint(n);
    const std::size_t size = rows < 0 ? 0 : std::size_t(rows) + 1;
    count_ = n;
    fecha_.assign(size, QDate());
    for (auto *column : {&dif_, &ultimo_, &volumen_, &efect_, &valor_, &anterior_, &maximo_, &minimo_})
        column->assign(size, 0.0);
}

double QuoteSeries::roundedRow(double position) { return std::nearbyint(position); }

QDate QuoteSeries::Fecha() const { return fecha_[row()]; }

void QuoteSeries::Fecha(const QDate &d) { fecha_[row()] = d; }
