// The measuring line of the price panel, driven by the mouse on Picture1,
// and the fitting of the company's name into the chart title, which also
// takes the measuring marks away when another company is drawn.
#include "main/windows/MainWindow.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/windows/PriceMarksLayer.h"
#include "platform/PictureBox.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QFontMetrics>

namespace {

// The title starts at this size and shrinks one point a step, at most 15
// steps, never below a legible size.
constexpr double kTitlePoints = 12;
constexpr int kTitleSteps = 15;
constexpr double kTitleFloorPoints = 6;

} // namespace

void MainWindow::buildMeasuring()
{
    // A company's name is shown as it is written.
    Titulo->setTextFormat(Qt::PlainText);
    connect(Picture1, &PictureBox::MouseDown, this,
            guardedSlot(ErrorPlace::MeasureDown, [this](int button, int, double x, double y) { Picture1_MouseDown(button, x, y); }));
    connect(Picture1, &PictureBox::MouseMove, this,
            guardedSlot(ErrorPlace::MeasureMove, [this](int button, int, double x, double y) { Picture1_MouseMove(button, x, y); }));
    connect(Picture1, &PictureBox::MouseUp, this,
            guardedSlot(ErrorPlace::MeasureUp, [this](int button, int, double x, double y) { Picture1_MouseUp(button, x, y); }));
}

void MainWindow::Picture1_MouseDown(int Button, double X, double Y)
{
    // A marker label takes the click itself, as a control over the panel would.
    if (Button == MeasuringLine::LeftButton) {
        const QPointF pixel = Picture1->toPixels(QPointF(X, Y));
        if (const TradeMarker *m = MarcasPrecio->markerAt(pixel.toPoint())) {
            MarcaPulsada = true;
            Compra_Click(m->index);
            return;
        }
    }
    if (MarcaPulsada)
        return;
    Medida.mouseDown(Button, X, Y, g().logaritmica);
    MarcasPrecio->update();
}

void MainWindow::Picture1_MouseMove(int Button, double X, double Y)
{
    // The hover feedback of the panel runs from the window's own hook.
    if (Button == 0 || MarcaPulsada)
        return;
    Medida.mouseMove(Button, X, Y, g().logaritmica);
    MarcasPrecio->update();
}

void MainWindow::Picture1_MouseUp(int Button, double, double)
{
    if (MarcaPulsada) {
        MarcaPulsada = Button != MeasuringLine::LeftButton;
        return;
    }
    Medida.mouseUp(Button);
    MarcasPrecio->update();
}

void MainWindow::Titulo_Change()
{
    Medida.hideMarks();
    MarcasPrecio->update();

    // The room of the title reaches to the watch-list button at its right,
    // less the company's web link that follows the title's text, a title's
    // height away.
    const bool link = !laWEB->isHidden();
    const int room = Boton_Favorito[1]->x() - Titulo->x() - twipsToPixels(60) -
                     (link ? laWEB->width() + Titulo->height() : 0);
    QFont font = Titulo->font();
    font.setPointSizeF(kTitlePoints);
    for (int step = 0; step < kTitleSteps && font.pointSizeF() - 1 >= kTitleFloorPoints &&
                       QFontMetrics(font).horizontalAdvance(Titulo->text()) > room;
         ++step)
        font.setPointSizeF(font.pointSizeF() - 1);
    Titulo->setFont(font);
    if (Titulo->property("autoSize").toBool())
        Titulo->adjustSize();
    else
        Titulo->resize(room, Titulo->height());

    // The link stands on the title's line, its text on the title's baseline.
    const QFontMetrics title(font);
    const QFontMetrics web(laWEB->font());
    const int baseline = Titulo->y() + (Titulo->height() - title.height()) / 2 + title.ascent();
    laWEB->move(Titulo->x() + title.horizontalAdvance(Titulo->text()) + Titulo->height(),
                baseline - (laWEB->height() - web.height()) / 2 - web.ascent());
}
