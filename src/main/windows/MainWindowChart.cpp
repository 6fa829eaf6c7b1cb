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

#include <cmath>

namespace {

QLabel *figureLabel(QWidget *parent, const QString &name, const QRect &twips, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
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
    setCaption(Fecha_Inicio, result.Fecha_Inicio);
    // The first day's date stands under the first day, as designed, also
    // where wide figures of the price axis move the plotting area right.
    Fecha_Inicio->move(Picture1->x() + int(std::lround(Picture1->toPixels(QPointF(0, 0)).x())) + 1, Fecha_Inicio->y());
    setCaption(Fecha_Fin, result.Fecha_Fin);
    setCaption(Etiqueta_Porcentaje_total, result.Etiqueta_Porcentaje_total);
    setCaption(Etiqueta_Maximo, result.Etiqueta_Maximo);
    setCaption(Etiqueta_Minimo, result.Etiqueta_Minimo);
    FechaDibujada = result.hasRows && result.lastDate.isValid() ? std::optional(result.lastDate) : std::nullopt;
    guarded(ErrorPlace::ChartTradeMarks, [this] { DrawTradeMarkers(); });
    setCaption(Tiempot, secondsText(double(services().elapsedMs() - started) / 1000));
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
