// The main window's chart of long histories drawn with the pixel-column
// reduction and without it, at 1280 x 1024: the pictures agree.
#include "charts/ChartPanel.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "main/windows/MainWindow.h"
#include "platform/PictureBox.h"
#include "support/ProgramFixture.h"
#include "widgets/FormLayout.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalBlocker>
#include <array>
#include <cmath>

namespace {

// Both companies are inserted before OpenCompanies so that the lookup knows them, and the window
// is scaled before DefinirGraficas and the first drawing so that the panels take their final size.
class ChartRedrawTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        addCompany(5, 5000);
        addCompany(6, 20000);
        OpenCompanies();
        w.resize(1280, 1024);
        ScaleFormControls(&w, 0);
        w.DefinirGraficas();
        w.Picture3->show();
        // A first drawing leaves the fore colour that later titles take.
        drawPictures(QStringLiteral("EMPRESA 5"), true);
    }

    // `days` weekdays up to 30 November 2026 of a wandering price, with
    // ranges, turnovers and a few days without trading.
    void addCompany(qint64 code, int days)
    {
        g().db->exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) "
                                    "VALUES (?, ?, ?, ?)"),
                     {code, QStringLiteral("EMPRESA %1").arg(code), QStringLiteral("EMP %1").arg(code),
                      QStringLiteral("E%1").arg(code)});
        std::vector<QDate> dates;
        // Walks back one calendar day at a time from the last day and keeps only Monday to Friday
        // (dayOfWeek 1 to 5). Each kept day is inserted at the front, so `dates` ends up
        // ascending.
        for (QDate d(2026, 11, 30); int(dates.size()) < days; d = d.addDays(-1))
            if (d.dayOfWeek() <= 5)
                dates.insert(dates.begin(), d);
        // All rows go in under one transaction through one cached statement, which is reset before
        // each row is bound.
        Transaction t(*g().db);
        Statement &insert = g().db->cached(QStringLiteral(
            "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        double close = 20;
        quint32 seed = quint32(code);
        // A linear congruential generator seeded with the company code, so each company always
        // gets the same series. The top 24 bits are divided by 2^24, giving a value in [0, 1).
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1u << 24);
        };
        for (size_t i = 0; i < dates.size(); ++i) {
            const double previous = close;
            // Each day moves the close by at most ±2%, plus a slow sine drift of at most 0.2%, and
            // never lets it fall below 1. For example, next() = 0.75 gives a factor of 1.01 before
            // the drift.
            close = std::max(1.0, close * (1 + 0.04 * (next() - 0.5) + 0.002 * std::sin(double(i) / 300)));
            // About 2% of days get no volume (the days without trading); the rest get 1000 to
            // 10000. The second next() call also advances the series for every later value.
            const double volume = next() < 0.02 ? 0 : 1000 + 9000 * next();
            insert.reset();
            insert.bindInt64(1, code);
            insert.bind(2, dates[i]);
            insert.bindDouble(3, previous);
            insert.bindDouble(4, close);
            // The change in percent: a close going from 20 to 20.2 gives 1.
            insert.bindDouble(5, (close - previous) / previous * 100);
            insert.bindDouble(6, volume);
            // The high stands up to 2% above the larger of the two closes, and the low up to 2%
            // below the smaller.
            insert.bindDouble(7, std::max(close, previous) * (1 + 0.02 * next()));
            insert.bindDouble(8, std::min(close, previous) * (1 - 0.02 * next()));
            // Volume times the mean of the two closes, divided by 1000: volume 5000 with closes 20
            // and 22 gives 105.
            insert.bindDouble(9, volume * (close + previous) / 2000);
            insert.exec();
        }
        t.commit();
    }

    // Sets the same reduction on all three panels, then draws with Text1's signals blocked, so
    // that the selection dispatcher does not also run.
    std::vector<QImage> drawPictures(const QString &name, bool reduced)
    {
        for (ChartPanel *panel : {&w.GraficaPrecios(), &w.GraficaVolumen(), &w.GraficaIndicador()})
            panel->columnReduction(reduced);
        {
            const QSignalBlocker quiet(w.Text1);
            w.Text1->setText(name);
        }
        w.DibujarGrafica();
        // Copies are taken because the next drawing paints over the same pictures.
        return {w.Picture1->image().copy(), w.Picture2->image().copy(), w.Picture3->image().copy()};
    }

    MainWindow w;
};

TEST_F(ChartRedrawTest, ReducedPicturesMatchTheFullDrawing)
{
    // The close, the high and the low (&HFF2030, &H1133FF, &HC0).
    const QRgb setColours[] = {qRgb(48, 32, 255), qRgb(255, 51, 17), qRgb(192, 0, 0)};
    struct Case {
        const char *what;
        // Index 0 is never read; entries 1 to 6 go to Check2[1] to Check2[6].
        std::array<bool, 7> series;  // boxes 1 to 6
        bool candles;
        double differing;  // the share of the chart's pixels that may differ
    } cases[] = {
        {"one-pixel lines: high, low, close", {false, true, true, true, false, false, false}, false, 0},
        {"every series, the averages two pixels wide", {false, true, true, true, true, true, true}, false, 0.005},
        {"candles with both averages", {false, true, true, true, true, true, true}, true, 0.005},
    };
    for (const auto &c : cases) {
        w.Cargando = true;
        for (int i = 1; i <= 6; ++i)
            w.Check2[i]->setChecked(c.series[size_t(i)]);
        w.Candle->setChecked(c.candles);
        w.Cargando = false;
        for (qint64 code : {5, 6}) {
            const QString name = QStringLiteral("EMPRESA %1").arg(code);
            // Both drawings use the same company and boxes, so the reduction is the only
            // difference between them.
            const std::vector<QImage> full = drawPictures(name, false);
            const std::vector<QImage> reduced = drawPictures(name, true);
            ASSERT_EQ(w.GraficaPrecios().NumPoints(), code == 5 ? 5000 : 20000);
            qint64 pixels = 0, differing = 0, pricePixels = 0;
            for (size_t k = 0; k < full.size(); ++k) {
                ASSERT_EQ(full[k].size(), reduced[k].size());
                ASSERT_GT(full[k].width(), 800) << "panel " << k;
                for (int y = 0; y < full[k].height(); ++y) {
                    const QRgb *a = reinterpret_cast<const QRgb *>(full[k].constScanLine(y));
                    const QRgb *b = reinterpret_cast<const QRgb *>(reduced[k].constScanLine(y));
                    for (int x = 0; x < full[k].width(); ++x) {
                        // A pixel counts as differing if any channel differs, in any of the three
                        // panels.
                        differing += a[x] != b[x];
                        for (QRgb colour : setColours)
                            pricePixels += k == 0 && (a[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
                    }
                }
                pixels += qint64(full[k].width()) * full[k].height();
            }
            // The pictures are not empty: the prices run across the panel.
            if (!c.candles) {
                EXPECT_GT(pricePixels, 500) << c.what << ", " << name.toStdString();
            }
            // The first case allows no differing pixel at all. The others allow 0.5% of all three
            // panels' pixels: of 3,000,000 pixels, 15,000 may differ.
            EXPECT_LE(double(differing), c.differing * double(pixels))
                << c.what << ", " << name.toStdString() << ": " << differing << " of " << pixels;
        }
    }
}

} // namespace
