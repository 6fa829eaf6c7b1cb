// Drawing a price panel of 5,000 points with its eight sets into a
// 1280 x 600 backing image, beside the same number of line segments drawn
// straight with QPainter into an image of the same size; and the points,
// averages and indicators of a chart of 5,000 days computed without reading
// or drawing anything.
#include "charts/ChartDrawing.h"
#include "charts/ChartPanel.h"
#include "charts/ChartPanels.h"
#include "charts/QuoteSeries.h"
#include "core/Globals.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 5000;
constexpr int kSets = 8;
const QSize kImage(1280, 600);

// The price panel's colours and pens as the main window sets them up.
const std::array<double, kSets + 1> kColours = {0, 16719920, 1127423, 192, 6736930, 16777215, 16777215, 4504439, 14729328};
const std::array<int, kSets + 1> kPens = {0, 1, 1, 1, 2, 1, 1, 2, 2};

// Close, high, low, two averages and the day's average price of a made-up
// series; sets 5 and 6 stay 0 as in the chart.
std::vector<std::array<double, kSets + 1>> makeSeries()
{
    std::vector<std::array<double, kSets + 1>> rows(kPoints + 1);
    double close = 20, slow = 0, fast = 0;
    for (int p = 1; p <= kPoints; ++p) {
        const double previous = close;
        close *= 1 + 0.015 * std::sin(p * 0.37) + 0.01 * std::cos(p * 1.3) + 0.0004;
        slow = slow == 0 ? close : slow + (close - slow) * 2 / 31;
        fast = fast == 0 ? close : fast + (close - fast) * 2 / 10;
        auto &r = rows[size_t(p)];
        r = {0, close, std::max(close, previous) * 1.01, std::min(close, previous) * 0.99, slow, 0, 0, fast,
             (close + previous) / 2};
    }
    return rows;
}

const std::vector<std::array<double, kSets + 1>> &series()
{
    static const auto rows = makeSeries();
    return rows;
}


void BM_PricePanel5000(benchmark::State &state)
{
    bench::ensureApplication();
    Globals::state().logaritmica = false;
    PictureBox box;
    box.resize(kImage);
    ChartPanel panel;
    panel.Picture(&box);
    panel.ColorCuadricula(6332608);
    panel.mascara("##0.##");
    for (int s = 1; s <= kSets; ++s) {
        panel.ColorLinea(s, kColours[size_t(s)]);
        panel.GruesoLinea(s, kPens[size_t(s)] - 1);
    }
    panel.NumPoints(kPoints);
    panel.NumSets(kSets);
    panel.graphtype(6);
    panel.graphtitle("TELEFONICA");
    double high = 0, low = 1e16;
    for (int p = 1; p <= kPoints; ++p) {
        const auto &r = series()[size_t(p)];
        panel.ThisPoint(p);
        for (int s = 1; s <= kSets; ++s) {
            panel.ThisSet(s);
            panel.Graphdata(r[size_t(s)]);
        }
        high = std::max(high, r[2]);
        low = std::min(low, r[3]);
    }
    for (auto _ : state) {
        // The range as the chart sets it after filling; drawing resets the maximum.
        panel.YAxisMax(high);
        panel.YAxisMin(low);
        panel.YAxisTicks(0);
        panel.DrawMode(2);
        benchmark::DoNotOptimize(box.image().constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSets * (kPoints - 1));
}
BENCHMARK(BM_PricePanel5000)->Unit(benchmark::kMillisecond);

void BM_DrawLinesBaseline5000(benchmark::State &state)
{
    QImage image(kImage, QImage::Format_RGB32);
    double high = 0, low = 1e16;
    for (int p = 1; p <= kPoints; ++p) {
        high = std::max(high, series()[size_t(p)][2]);
        low = std::min(low, series()[size_t(p)][3]);
    }
    const double xScale = kImage.width() / 1100.0;
    const double top = high + 0.09 * (high - low);
    const double yScale = kImage.height() / (-1.18 * (high - low));
    const double a = 1000.0 / (kPoints - 1);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int s = 1; s <= kSets; ++s) {
            painter.setPen(QPen(QColor(int(kColours[size_t(s)]) & 0xFF, (int(kColours[size_t(s)]) >> 8) & 0xFF,
                                       (int(kColours[size_t(s)]) >> 16) & 0xFF),
                                kPens[size_t(s)]));
            for (int p = 1; p < kPoints; ++p) {
                const QPointF from(((p - 1) * a + 65) * xScale, (series()[size_t(p)][size_t(s)] - top) * yScale);
                const QPointF to((p * a + 65) * xScale, (series()[size_t(p + 1)][size_t(s)] - top) * yScale);
                painter.drawLine(QLineF(from, to));
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSets * (kPoints - 1));
}
BENCHMARK(BM_DrawLinesBaseline5000)->Unit(benchmark::kMillisecond);

void BM_ChartPoints5000(benchmark::State &state)
{
    Globals::state().logaritmica = false;
    QuoteSeries quotes;
    quotes.recordcount(kPoints);
    QDate day(2006, 1, 2);
    quotes.Movefirst();
    for (int p = 1; p <= kPoints; ++p, quotes.Movenext()) {
        const auto &r = series()[size_t(p)];
        quotes.Fecha(day);
        quotes.Ultimo(r[1]);
        quotes.Maximo(r[2]);
        quotes.minimo(r[3]);
        quotes.Anterior(p > 1 ? series()[size_t(p - 1)][1] : r[1]);
        quotes.Dif(1);
        quotes.Volumen(1000);
        quotes.Efect(r[8]);
        quotes.Valor(1);
        day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1);
    }
    // Panels bound to no surface: the points are filled and nothing drawn.
    ChartPanels panels;
    ChartOptions options;
    options.Check2 = {0, 1, 1, 1, 1, 1, 1};
    options.indicatorVisible = true;
    const char *kinds[] = {"0", "1", "2", "3"};
    int k = 0;
    for (auto _ : state) {
        options.TipoIndicador = QString::fromLatin1(kinds[k++ % 4]);
        const ChartResult r = ChartDrawing(panels, options).draw(quotes, QStringLiteral("TELEFONICA"));
        benchmark::DoNotOptimize(r.MaximoGrafica);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}
BENCHMARK(BM_ChartPoints5000)->Unit(benchmark::kMicrosecond);

} // namespace
