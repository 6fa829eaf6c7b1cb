// The user's operations on the chart: the buy and sale markers of the price
// panel with their tooltips and clicks, the markers box, and the operations
// summary of the lower operations tab.
#include "main/windows/MainWindow.h"

#include "charts/ChartPanel.h"
#include "charts/OperationsSummary.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/ChartStore.h"
#include "main/windows/PriceMarksLayer.h"
#include "platform/PictureBox.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {

// A tooltip shows its text as written: markup in a description is not read.
QString plainToolTip(const QString &text)
{
    // The escaped text, wrapped in a paragraph, is read as rich text. Markup in the description
    // therefore shows literally, while white-space:pre keeps its spaces and line breaks.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

void MainWindow::buildOperations()
{
    Operaciones = named(new QPlainTextEdit(pestana[6]), QStringLiteral("Operaciones"));
    Operaciones->setGeometry(twipsRect(60, 60, 11580, 2055));
    Operaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Operaciones->setReadOnly(true);

    // The layer draws Marcas and Medida over Picture1; every change to either is followed by
    // MarcasPrecio->update().
    MarcasPrecio = new PriceMarksLayer(Picture1, Marcas, Medida);
    MarcasPrecio->keepClearOf({Fecha_Inicio, Fecha_Fin, Etiqueta_Maximo, Etiqueta_Minimo});
    EventHook::on(Picture1, QEvent::ToolTip, [this](QEvent *e) {
        auto *help = static_cast<QHelpEvent *>(e);
        const TradeMarker *m = MarcasPrecio->markerAt(help->pos());
        // A tooltip shows only over a marker that has text. The rectangle passed is the marker's
        // label, so the tip hides once the pointer leaves it.
        if (m && !m->tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), plainToolTip(m->tooltip), Picture1, MarcasPrecio->labelRect(*m));
        else
            QToolTip::hideText();
        // The event is always consumed, so Picture1 shows no tooltip of its own.
        return true;
    });
}

void MainWindow::DrawTradeMarkers()
{
    // A greyed box still draws; only an unchecked one skips.
    if (MostrarOperaciones->checkState() == Qt::Unchecked)
        return;
    // When Text1 names the portfolio, markers come from the portfolio's operations instead of one
    // company's.
    if (CompanyDispatcher::namesPortfolio(Text1->text())) {
        DrawAllTradeMarkers();
        return;
    }
    QuitarVerOperaciones();
    Marcas.placeCompany(companyOperations(CodigoActual()), GraficaPrecios(), g().logaritmica);
    MarcasPrecio->update();
}

void MainWindow::DrawAllTradeMarkers()
{
    QuitarVerOperaciones();
    Marcas.placePortfolio(portfolioOperations(), GraficaPrecios(), [](qint64 code) { return CompanyAbbrev11(code); });
    MarcasPrecio->update();
}

void MainWindow::QuitarVerOperaciones()
{
    Marcas.clear();
    // QuitarVerOperaciones can run before buildOperations has made the layer, so the layer is
    // checked for null first.
    if (MarcasPrecio)
        MarcasPrecio->update();
}

void MainWindow::MostrarOperaciones_Click()
{
    switch (MostrarOperaciones->checkState()) {
    case Qt::Unchecked: QuitarVerOperaciones(); break;
    case Qt::Checked: DrawTradeMarkers(); break;
    default: break; // greyed: the redraws place the markers
    }
}

void MainWindow::Compra_Click(int Index)
{
    // The panel is repainted only when bringToFront reports a change.
    if (Marcas.bringToFront(Index))
        MarcasPrecio->update();
}

void MainWindow::VerOperaciones(qint64 codigo)
{
    const bool portfolio = CompanyDispatcher::namesPortfolio(Text1->text());
    const std::vector<TradeOperation> rows = portfolio ? portfolioOperations() : companyOperations(codigo);
    QString text = operationsSummaryText(rows);
    // The summary's CR LF line breaks are turned into LF.
    Operaciones->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    CompraVen->setVisible(!rows.empty());
    // For the portfolio, the markers box keeps whatever visibility it had.
    if (!portfolio)
        MostrarOperaciones->setVisible(!rows.empty());
}
