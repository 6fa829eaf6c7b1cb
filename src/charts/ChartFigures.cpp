/*
 * Turns a quote series' newest rows and the chart's working values into the label texts and
 * colours shown around the chart, with regional number and Spanish date formats. headerFigures
 * moves the series cursor and ends on row 1, so callers reposition it before walking the rows.
 */
#include "charts/ChartFigures.h"

#include "charts/QuoteSeries.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"

namespace {

const QString kPercent = QStringLiteral(" %");
const QString kEuro = QStringLiteral(" €");

// Dark blue above 0, dark red below, unchanged at exactly 0.
std::optional<int> signColour(double v)
{
    if (v > 0)
        return 1;
    if (v < 0)
        return 4;
    return std::nullopt;
}

QString signedText(double v, const QString &pattern)
{
    QString text = formatNumber(v, pattern) + kPercent;
    // Only a positive value gets a "+"; zero stays unsigned.
    return v > 0 ? QStringLiteral("+") + text : text;
}

} // namespace

HeaderFigures headerFigures(QuoteSeries &series)
{
    HeaderFigures f;
    series.MoveLast();
    const double dif = series.Dif();
    f.porciento = {signedText(dif, QStringLiteral("#0.0")), signColour(dif)};
    f.Ultimo_Cierre.caption = formatNumber(series.Ultimo(), QStringLiteral("##0.00")) + kEuro;

    const double volumen = series.Volumen();
    // An empty black caption stays when there is no volume, or when the previous row lacks volume
    // or turnover.
    f.Porciento_2 = {QString(), 0};
    if (volumen > 0) {
        const double newest = series.Efect() / volumen;
        // A series of one row compares with row 0, which holds zeros.
        if (series.AbsolutePosition() > 0)
            series.MovePrevious();
        if (series.Volumen() != 0 && series.Efect() != 0) {
            // Example: a newest average price of 10.5 against 10 gives 10.5 / 10 * 100 - 100 = 5,
            // shown "+5,00 %".
            const double p = newest / (series.Efect() / series.Volumen()) * 100 - 100;
            f.Porciento_2 = {signedText(p, QStringLiteral("#0.00")), signColour(p)};
        }
    }
    series.Movefirst();
    return f;
}

QString splitNote(const QDate &date, double ratio)
{
    return formatDate(date, QStringLiteral("dddd, d")) + QStringLiteral(" de ") +
           formatDate(date, QStringLiteral("mmmm")) + QStringLiteral(" de") + plainNumberText(date.year()) +
           QStringLiteral(" : Split x ") + plainNumberText(ratio) + QStringLiteral("\r\n");
}

QString totalChangeText(double baseClose, double firstDrawnClose, double lastDrawnClose)
{
    // Example: base 0, first drawn 8, last drawn 10 gives 10 * 100 / 8 - 100 = 25, "25,00".
    const double base = baseClose != 0 ? baseClose : firstDrawnClose;
    if (base == 0)
        return QString();
    return formatNumber(lastDrawnClose * 100 / base - 100, QStringLiteral("###0.00"));
}

QString euroText(double price) { return formatNumber(price, QStringLiteral("##0.00")) + kEuro; }

QString secondsText(double seconds) { return formatNumber(seconds, QStringLiteral("#0.###")); }
