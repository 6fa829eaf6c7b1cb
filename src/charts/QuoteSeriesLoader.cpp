#include "charts/QuoteSeriesLoader.h"

#include "charts/QuoteSeries.h"
#include "platform/Database.h"

#include <QDate>
#include <sqlite3.h>

namespace {

// The rows come back in the index's order; naming the columns keeps the
// read to what the chart draws.
const QString kQuery = QStringLiteral(
    "SELECT Fecha, Dif, Ultimo, Volumen, Efect, Anterior, Maximo, minimo "
    "FROM bolsa WHERE Valor = ? ORDER BY Fecha");
const QString kCount = QStringLiteral("SELECT count(*) FROM bolsa WHERE Valor = ?");

int digits(const QChar *c, int n)
{
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const int d = c[k].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// "YYYY-MM-DD" without the general parser, which dominates a long read.
QDate isoDate(const QString &text)
{
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const int y = digits(text.constData(), 4);
        const int m = digits(text.constData() + 5, 2);
        const int d = digits(text.constData() + 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

const QString &quoteSeriesQuery() { return kQuery; }

int loadQuoteSeries(Database &db, qint64 code, QuoteSeries &series)
{
    // Counting through the index first lets the rows go straight into the
    // series, with no second copy of a long history; one read transaction
    // keeps the count and the rows in agreement.
    Transaction snapshot(db, Transaction::Kind::Read);
    Statement &count = db.cached(kCount);
    count.bindInt64(1, code);
    const double rows = count.step() ? double(count.int64(0)) : 0;
    count.reset();

    series.recordcount(rows);
    series.Movefirst();
    Statement &query = db.cached(kQuery);
    query.bindInt64(1, code);
    const double value = double(code);
    int read = 0;
    while (read < rows && query.step()) {
        // An empty or null number column reads as 0.
        series.Fecha(query.isNull(0) ? QDate() : isoDate(query.text(0)));
        series.Dif(query.real(1));
        series.Ultimo(query.real(2));
        series.Volumen(query.real(3));
        series.Efect(query.real(4));
        series.Valor(value);
        series.Anterior(query.real(5));
        series.Maximo(query.real(6));
        series.minimo(query.real(7));
        series.Movenext();
        ++read;
    }
    query.reset();
    snapshot.commit();
    return read;
}

QuoteSeriesCache::Stamp QuoteSeriesCache::stampOf(Database &db)
{
    return {db.handle(), qint64(sqlite3_total_changes(db.handle())),
            db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(),
            db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong()};
}

QuoteSeries &QuoteSeriesCache::series(Database &db, qint64 code)
{
    const Stamp now = stampOf(db);
    if (reads_ == 0 || code != code_ || !(now == stamp_)) {
        // Forgotten first, so that a failed read keeps nothing half read.
        stamp_ = {};
        series_ = QuoteSeries();
        loadQuoteSeries(db, code, series_);
        code_ = code;
        stamp_ = now;
        ++reads_;
    }
    return series_;
}
