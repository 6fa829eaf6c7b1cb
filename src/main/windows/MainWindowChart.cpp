// The chart of the main window: its three panels, the drawing of the current
// company with the figures around it, and the series boxes' handlers.
#include "main/windows/MainWindow.h"

#include "charts/ChartDrawing.h"
#include "charts/ChartPanels.h"
#include "charts/QuoteSeries.h"
#include "core/FlagScope.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/MainStore.h"
#include "platform/PictureBox.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The size of the figures' texts, and the smallest a row of them is written
// in where the window leaves it too little room.
constexpr double kFigurePoints = 8.25;
constexpr double kFigureFloorPoints = 6;

QLabel *figureLabel(QWidget *parent, const QString &name, const QRect &twips, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(kFigurePoints);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return label;
}

void setTextColour(QLabel *label, int paletteIndex)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, paletteColor(paletteIndex));
    label->setPalette(p);
}

// A borderless label of a scaled window takes the size of its caption.
void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->property("autoSize").toBool())
        label->adjustSize();
}

void showFigure(QLabel *label, const ChartLabel &figure)
{
    setCaption(label, figure.caption);
    if (figure.colour)
        setTextColour(label, *figure.colour);
}

int valueOf(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }

// The room kept between two figures of one row, in pixels.
constexpr int kFigureGap = 6;

// A figure's designed left edge as a share of the price panel's width from
// the panel's left edge, noted while both stand at their designed places, so
// that the figure keeps its place at every scale of the window.
void noteDesignedPlace(QLabel *label, const QWidget *picture)
{
    label->setProperty("pictureShare", double(label->x() - picture->x()) / std::max(1, picture->width()));
}

int designedLeft(const QLabel *label, const QWidget *picture)
{
    return picture->x() + int(std::lround(label->property("pictureShare").toDouble() * picture->width()));
}

// The figures of one row, left to right, each wanted at a left edge, placed
// between `left` and `right` (window pixels): each stands at its wanted place
// unless the one before reaches it, then a gap after that one; where the row
// then passes `right`, it is pushed back left, each figure keeping the gap
// from the next. A row of figures sized to their captions that is wider than
// the room is written smaller, half a point a step, down to a legible size;
// one wider still starts at `left`.
struct RowFigure {
    QLabel *label;
    int wanted;
};

void setFigurePoints(const std::vector<RowFigure> &row, double points)
{
    for (const RowFigure &f : row) {
        QFont font = f.label->font();
        font.setPointSizeF(points);
        f.label->setFont(font);
        if (f.label->property("autoSize").toBool())
            f.label->adjustSize();
    }
}

void placeRow(const std::vector<RowFigure> &row, int left, int right)
{
    auto rowWidth = [&row] {
        int width = 0;
        for (const RowFigure &f : row)
            width += f.label->width();
        return width + kFigureGap * int(row.size() - 1);
    };
    const bool sizedToCaptions =
        std::all_of(row.begin(), row.end(), [](const RowFigure &f) { return f.label->property("autoSize").toBool(); });
    setFigurePoints(row, kFigurePoints);
    for (double points = kFigurePoints - 0.5; sizedToCaptions && rowWidth() > right - left && points >= kFigureFloorPoints;
         points -= 0.5)
        setFigurePoints(row, points);

    std::vector<int> at(row.size());
    int from = left;
    for (size_t k = 0; k < row.size(); ++k) {
        at[k] = std::max(row[k].wanted, from);
        from = at[k] + row[k].label->width() + kFigureGap;
    }
    int until = right;
    for (size_t k = row.size(); k-- > 0;) {
        at[k] = std::min(at[k], until - row[k].label->width());
        until = at[k] - kFigureGap;
    }
    if (!at.empty() && at.front() < left) {
        from = left;
        for (size_t k = 0; k < row.size(); ++k) {
            at[k] = from;
            from += row[k].label->width() + kFigureGap;
        }
    }
    for (size_t k = 0; k < row.size(); ++k)
        row[k].label->move(at[k], row[k].label->y());
}

// Places the figures around the chart for the captions just written.
void placeChartFigures(MainWindow &w)
{
    // The figures keep their designed places as far as their texts let
    // them: none covers another, and none leaves the price panel's width.
    const int pictureLeft = w.Picture1->x();
    const int pictureRight = w.Picture1->x() + w.Picture1->width();
    auto dayX = [&w](double x) { return w.Picture1->x() + int(std::lround(w.Picture1->toPixels(QPointF(x, 0)).x())); };
    auto wanted = [&w](QLabel *l) { return RowFigure{l, designedLeft(l, w.Picture1)}; };

    // Beside the scale boxes, up to the zoom labels; the drawing time after them.
    placeRow({wanted(w.Ultimo_Cierre), wanted(w.porciento), wanted(w.Porciento_2), wanted(w.Etiqueta_Porcentaje_total)},
             w.Logaritmica->x() + w.Logaritmica->width() + kFigureGap, w.Lupa_Mas->x() - kFigureGap);
    placeRow({wanted(w.Tiempot)}, w.Lupa_menos->x() + w.Lupa_menos->width() + kFigureGap, pictureRight);
    // Over the price panel.
    placeRow({wanted(w.Etiqueta_Maximo)}, pictureLeft, pictureRight);
    // Under the plotting area: the first date from the first day on, the
    // last one ending at the newest day, the lowest price between them.
    placeRow({{w.Fecha_Inicio, dayX(0) + 1}, wanted(w.Etiqueta_Minimo), {w.Fecha_Fin, dayX(1000) - w.Fecha_Fin->width()}},
             pictureLeft, dayX(1000));
}

} // namespace

void MainWindow::buildChart()
{
    charts_ = std::make_unique<ChartPanels>();

    // The day's figures beside the scale boxes.
    Ultimo_Cierre = figureLabel(this, QStringLiteral("Ultimo_Cierre"), QRect(5400, 1485, 1200, 270), true);
    porciento = figureLabel(this, QStringLiteral("porciento"), QRect(6660, 1485, 900, 270), true);
    Porciento_2 = figureLabel(this, QStringLiteral("Porciento_2"), QRect(7620, 1485, 1050, 270));
    Etiqueta_Porcentaje_total = figureLabel(this, QStringLiteral("Etiqueta_Porcentaje_total"), QRect(8760, 1485, 1050, 270));
    Tiempot = figureLabel(this, QStringLiteral("Tiempot"), QRect(11100, 1485, 750, 270));
    setTextColour(Tiempot, 8);

    // The extremes and the dates in the price panel's margins, over it.
    Etiqueta_Maximo = figureLabel(this, QStringLiteral("Etiqueta_Maximo"), QRect(10620, 1815, 1200, 240));
    Etiqueta_Minimo = figureLabel(this, QStringLiteral("Etiqueta_Minimo"), QRect(10620, 5145, 1200, 240));
    Fecha_Inicio = figureLabel(this, QStringLiteral("Fecha_Inicio"), QRect(3540, 5145, 1200, 240));
    Fecha_Fin = figureLabel(this, QStringLiteral("Fecha_Fin"), QRect(9360, 5145, 1200, 240));
    for (QLabel *l : {Etiqueta_Maximo, Etiqueta_Minimo, Fecha_Inicio, Fecha_Fin})
        l->raise();
    for (QLabel *l : {Ultimo_Cierre, porciento, Porciento_2, Etiqueta_Porcentaje_total, Tiempot, Etiqueta_Maximo,
                      Etiqueta_Minimo})
        noteDesignedPlace(l, Picture1);
}

ChartPanel &MainWindow::GraficaPrecios() { return charts_->GraficaPrecios; }
ChartPanel &MainWindow::GraficaVolumen() { return charts_->GraficaVolumen; }
ChartPanel &MainWindow::GraficaIndicador() { return charts_->GraficaIndicador; }

void MainWindow::DefinirGraficas() { setUpChartPanels(*charts_, Picture1, Picture2, Picture3); }

ChartOptions MainWindow::chartOptions()
{
    ChartOptions o;
    for (int i = 1; i <= 6; ++i)
        o.Check2[size_t(i)] = valueOf(Check2[i]);
    o.Mediat1 = Mediat[1]->text();
    o.Mediat2 = Mediat[2]->text();
    o.Candle = valueOf(Candle);
    o.Splits = Splita[0]->isChecked();
    o.TipoIndicador = TipoIndicador;
    o.indicatorVisible = GraficaIndicador().Visible();
    o.MaximoDias = double(g().maximoDias);
    return o;
}

void MainWindow::scheduleChart()
{
    if (chartScheduled_)
        return;
    chartScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        if (chartScheduled_)
            DibujarGrafica();
    });
}

void MainWindow::DibujarGrafica()
{
    const qint64 started = services().elapsedMs();
    if (Ocupado)
        return;
    chartScheduled_ = false;
    // Released on every way out, so that one failed drawing does not stop
    // every later one.
    FlagScope busy(Ocupado, true);
    Noticias->clear();
    PonerQuitarF();

    // The scale follows the box at every drawing.
    g().logaritmica = Logaritmica->isChecked();
    const QString title = Text1->text();
    ChartResult result;
    const bool drawn = guarded(ErrorPlace::ChartDraw, [&] {
        // The hourglass goes before a failure is reported.
        const BusyCursor hourglass;
        ChartDrawing drawing(*charts_, chartOptions());
        result = drawChartOf(drawing, title);
    });
    if (!drawn) {
        // Nothing of a half-made drawing stays on the panels.
        try {
            QuoteSeries none;
            result = ChartDrawing(*charts_, chartOptions()).draw(none, title);
        } catch (...) {
            result = ChartResult();
        }
    }

    if (result.hasRows) {
        showFigure(porciento, result.header.porciento);
        showFigure(Ultimo_Cierre, result.header.Ultimo_Cierre);
        showFigure(Porciento_2, result.header.Porciento_2);
    } else {
        for (QLabel *l : {porciento, Ultimo_Cierre, Porciento_2})
            setCaption(l, QString());
    }
    MaximoGrafica = result.MaximoGrafica;
    MinimoGrafica = result.MinimoGrafica;
    // The split notes, one line each.
    QString notes = result.Noticias;
    Noticias->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    const bool newTitle = Titulo->text() != title;
    setCaption(Titulo, title);
    if (newTitle)
        Titulo_Change();
    if (ControlConFoco && ControlConFoco->isEnabled())
        ControlConFoco->setFocus();
    // The dates under the chart: the window's first day and the newest day.
    setCaption(Fecha_Inicio, result.Fecha_Inicio);
    setCaption(Fecha_Fin, result.Fecha_Fin);
    setCaption(Etiqueta_Porcentaje_total, result.Etiqueta_Porcentaje_total);
    setCaption(Etiqueta_Maximo, result.Etiqueta_Maximo);
    setCaption(Etiqueta_Minimo, result.Etiqueta_Minimo);
    FechaDibujada = result.hasRows && result.lastDate.isValid() ? std::optional(result.lastDate) : std::nullopt;
    guarded(ErrorPlace::ChartTradeMarks, [this] { DrawTradeMarkers(); });
    setCaption(Tiempot, secondsText(double(services().elapsedMs() - started) / 1000));
    // The dates follow the plotting area, which wide figures of the price
    // axis move right: the first under the first day, the last ending under
    // the newest day.
    placeChartFigures(*this);
}

void MainWindow::Candle_Click()
{
    // While the boxes change in bulk, the one who changes them draws once
    // at the end.
    const bool bulk = Cargando;
    if (Candle->isChecked()) {
        // Candles need the high, the low, the close and the day's average.
        FlagScope loading(Cargando, true);
        for (int i : {1, 2, 3, 6})
            Check2[i]->setChecked(true);
    }
    if (!bulk)
        DibujarGrafica();
}

void MainWindow::Check2_Click(int)
{
    if (Cargando)
        return;
    if (valueOf(Check2[1]) + valueOf(Check2[2]) + valueOf(Check2[3]) + valueOf(Check2[6]) < 4) {
        // Candles lose their data: the box goes off, and this click draws.
        FlagScope loading(Cargando, true);
        Candle->setChecked(false);
    }
    DibujarGrafica();
}
