// The chart's interaction in the main window: the operation markers painted
// over the price panel with their tooltips and clicks, the operations
// summary of the lower tab, the zoom labels and the logarithmic box, the day
// deletion on the bin, the measuring line and the title fitting.
#include "charts/ChartPanel.h"
#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "main/windows/MainWindow.h"
#include "main/windows/PriceMarksLayer.h"
#include "platform/PictureBox.h"
#include "support/OutlinePixels.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"
#include "support/WidgetInput.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolTip>

namespace {

struct CountingWindow : MainWindow {
    int draws = 0;
    void DibujarGrafica() override
    {
        ++draws;
        MainWindow::DibujarGrafica();
    }
};

class ChartInteraction : public ProgramFixture {
protected:
    void SetUp() override
    {
        g().user = 1;
        g().userName = QStringLiteral("ana");
        company(5, "Telefónica", "TELEFONICA");
        company(6, "Sin operaciones", "SINOPER");
        // Wednesday 4 to Friday 6 January 2006, closing at 20, 21 and 22.
        for (qint64 code : {5, 6, 34001}) {
            quote(code, "2006-01-04", 20);
            quote(code, "2006-01-05", 21);
            quote(code, "2006-01-06", 22);
        }
        operation(1, 5, 200, "2006-01-05", 20.5, 4100, "Compra <b>200</b> & Cía");
        operation(1, 5, -100, "2006-01-06", 21.5, -2150, "Venta 100");
        operation(2, 5, 999, "2006-01-05", 20, 1, "de otro usuario");
        OpenCompanies();
        w.DefinirGraficas();
        w.Check2[3]->setChecked(true);
    }
    void company(qint64 code, const char *name, const char *shortName)
    {
        g().db->exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)"),
                     {code, QString::fromUtf8(name), QString::fromUtf8(shortName), QStringLiteral("T%1").arg(code)});
    }
    void quote(qint64 code, const char *day, double close)
    {
        g().db->exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Maximo, minimo, Volumen, Efect) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 10, 1)"),
                     {code, QString::fromLatin1(day), close, close, close, close});
    }
    void operation(qint64 user, qint64 valor, double shares, const char *day, double price, double total, const char *text)
    {
        g().db->exec(QStringLiteral("INSERT INTO historico (Usuario, Valor, Cantidad, operacionNum, Operacion, "
                                    "precio_operacion, Fecha_operacion, Total_operacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {user, valor, shares, shares < 0 ? 4 : 2, QString::fromUtf8(text), price, QString::fromLatin1(day), total});
    }
    // Shows a company as its selection does: the dispatcher looks it up,
    // takes the markers away and draws it.
    void select(const QString &name) { w.Text1->setText(name); }
    // Draws without the dispatcher (the portfolio would be rebuilt first).
    void chart(const QString &name)
    {
        {
            const QSignalBlocker quiet(w.Text1);
            w.Text1->setText(name);
        }
        w.DibujarGrafica();
    }
    int quotesOn(const char *day)
    {
        return g().db->scalar(QStringLiteral("SELECT COUNT(*) FROM bolsa WHERE Fecha = ?"), {QString::fromLatin1(day)}).toInt();
    }
    QColor pixel(const QPoint &at) { return w.Picture1->grab().toImage().pixelColor(at); }
    // A one-pixel line lands on the pixel of its point or on a neighbour.
    bool paintedNear(const QPoint &at, const QColor &colour)
    {
        const QImage image = w.Picture1->grab().toImage();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(at + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
    {
        QMouseEvent e(type, at, w.Picture1->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w.Picture1, &e);
    }
    // Where one of the window's texts stands over the price panel's picture.
    QRect textOf(QLabel *text) { return QRect(w.Picture1->mapFrom(&w, text->pos()), text->size()); }
    // A label whole in the picture and clear of the dates and of the
    // highest and lowest figures.
    void expectClear(const QRect &label, const QString &what)
    {
        SCOPED_TRACE(what.toStdString());
        ASSERT_FALSE(label.isNull());
        EXPECT_TRUE(w.Picture1->rect().contains(label));
        for (QLabel *text : {w.Fecha_Inicio, w.Fecha_Fin, w.Etiqueta_Maximo, w.Etiqueta_Minimo}) {
            ASSERT_FALSE(text->text().isEmpty());
            EXPECT_FALSE(label.intersects(textOf(text)))
                << "covers " << text->objectName().toStdString() << " " << text->text().toStdString();
        }
    }

    CountingWindow w;
};

TEST_F(ChartInteraction, MarkersArePaintedOverThePanelAndFollowTheBoxAndTheCompany)
{
    select(QStringLiteral("Telefónica"));
    EXPECT_TRUE(w.Marcas.items().empty()) << "the box is unticked";
    w.MostrarOperaciones->setChecked(true);
    ASSERT_EQ(w.Marcas.items().size(), 2u);
    const TradeMarker buy = w.Marcas.items()[0];
    const TradeMarker sale = w.Marcas.items()[1];
    EXPECT_EQ(buy.caption, QStringLiteral(" C 200 "));
    EXPECT_EQ(sale.caption, QStringLiteral(" V 100 "));

    // The stick stands on the price at its day's place (the second of three
    // days, in the middle); the buy's label on top of it, the sale's below.
    const QLineF stick = w.MarcasPrecio->stickLine(buy);
    EXPECT_EQ(stick.p1(), w.Picture1->toPixels(QPointF(500, 20.5)));
    const QRect buyLabel = w.MarcasPrecio->labelRect(buy);
    const QRect saleLabel = w.MarcasPrecio->labelRect(sale);
    EXPECT_LT(buyLabel.bottom(), stick.p1().y());
    EXPECT_GT(saleLabel.top(), w.Picture1->toPixels(QPointF(1000, 21.5)).y());
    EXPECT_EQ(pixel(buyLabel.topLeft() + QPoint(2, 2)), colorFromNumber(PriceMarksLayer::BuyBack));
    EXPECT_EQ(pixel(saleLabel.topLeft() + QPoint(2, 2)), colorFromNumber(PriceMarksLayer::SaleBack));
    EXPECT_TRUE(paintedNear(stick.pointAt(0.5).toPoint(), colorFromNumber(PriceMarksLayer::StickColour)));

    // A wider panel moves the marks with its scale.
    w.Picture1->resize(w.Picture1->width() + 200, w.Picture1->height());
    const QRect wider = w.MarcasPrecio->labelRect(buy);
    EXPECT_GT(wider.left(), buyLabel.left() + 100);
    EXPECT_EQ(pixel(wider.topLeft() + QPoint(2, 2)), colorFromNumber(PriceMarksLayer::BuyBack));

    // A redraw places them again; another company has none; unticking
    // takes them all away.
    w.DibujarGrafica();
    EXPECT_EQ(w.Marcas.items().size(), 2u);
    select(QStringLiteral("Sin operaciones"));
    EXPECT_TRUE(w.Marcas.items().empty());
    select(QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Marcas.items().size(), 2u);
    w.MostrarOperaciones->setChecked(false);
    EXPECT_TRUE(w.Marcas.items().empty());
    EXPECT_EQ(pixel(wider.topLeft() + QPoint(2, 2)), QColor(Qt::white));
}

// Digit 9 at 2 greys the markers box: it stays greyed, draws the markers at
// every redraw and is saved back as 2.
TEST_F(ChartInteraction, AGreyedMarkersBoxFromTheConfigurationDrawsTheMarkersAtEveryRedraw)
{
    select(QStringLiteral("Telefónica"));
    w.Configuracion->setText(QStringLiteral("001000002"));
    w.Cargar_configuracion();
    EXPECT_EQ(w.MostrarOperaciones->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.Marcas.items().size(), 2u);
    EXPECT_EQ(w.grabar_configuracion(), QStringLiteral("001000002"));
    select(QStringLiteral("Sin operaciones"));
    EXPECT_TRUE(w.Marcas.items().empty());
    select(QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Marcas.items().size(), 2u);
    w.DibujarGrafica();
    EXPECT_EQ(w.Marcas.items().size(), 2u);
    EXPECT_EQ(w.MostrarOperaciones->checkState(), Qt::PartiallyChecked);
}

TEST_F(ChartInteraction, ThePortfolioShowsEveryOperationOnItsCurve)
{
    w.MostrarOperaciones->setChecked(true);
    chart(QStringLiteral("TOLVENA ana"));
    ASSERT_EQ(w.Marcas.items().size(), 2u);
    EXPECT_EQ(w.Marcas.items()[0].caption, QStringLiteral(" C 200 TELEFONICA "));
    EXPECT_DOUBLE_EQ(w.Marcas.items()[0].value, 21);
    EXPECT_EQ(w.Marcas.items()[1].caption, QStringLiteral(" V 100 TELEFONICA "));
    EXPECT_TRUE(w.Marcas.items()[1].rising);
}

TEST_F(ChartInteraction, ALabelShowsItsDescriptionAsPlainTextAndComesToTheFrontWhenClicked)
{
    w.MostrarOperaciones->setChecked(true);
    select(QStringLiteral("Telefónica"));
    const TradeMarker buy = w.Marcas.items()[0];
    const QPoint at = w.MarcasPrecio->labelRect(buy).center();

    QHelpEvent help(QEvent::ToolTip, at, w.Picture1->mapToGlobal(at));
    QApplication::sendEvent(w.Picture1, &help);
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Compra <b>200</b> & Cía"));
    QToolTip::hideText();

    // A press on the label, a drag away and the release: the label comes to
    // the front, and the drag measures nothing.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + QPoint(40, 30));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at + QPoint(40, 30));
    const TradeMarker &front = w.Marcas.items().back();
    EXPECT_EQ(front.index, 3);
    EXPECT_EQ(front.caption, buy.caption);
    EXPECT_EQ(w.MarcasPrecio->labelRect(front), w.MarcasPrecio->labelRect(buy));
    EXPECT_EQ(w.Medida.NumLineas(), 0);
    EXPECT_FALSE(w.Medida.Inicio().circleShown || w.Medida.Fin().circleShown) << "a press on a label measures nothing";

    // The next press on the panel measures again.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(20, 20));
    EXPECT_EQ(w.Medida.NumLineas(), 1);
}

TEST_F(ChartInteraction, TheOperationsTabSumsUpTheCompanyShown)
{
    select(QStringLiteral("Telefónica"));
    w.Pestanas_Click(6);
    EXPECT_EQ(w.Operaciones->toPlainText(), QStringLiteral("Compra <b>200</b> & Cía\nVenta 100\n\nQuedan  100 compradas por  1950"));
    EXPECT_FALSE(w.CompraVen->isHidden());
    EXPECT_FALSE(w.MostrarOperaciones->isHidden());

    select(QStringLiteral("Sin operaciones"));
    EXPECT_EQ(w.Operaciones->toPlainText(), QString());
    EXPECT_TRUE(w.CompraVen->isHidden());
    EXPECT_TRUE(w.MostrarOperaciones->isHidden());

    // The portfolio lists every operation of the user and leaves the box as it was.
    operation(1, 6, 10, "2006-01-04", 20, 200, "Compra 10 sin");
    {
        const QSignalBlocker quiet(w.Text1);
        w.Text1->setText(QStringLiteral("TOLVENA ana"));
    }
    w.VerOperaciones(PortfolioCodeBase + 1);
    EXPECT_EQ(w.Operaciones->toPlainText(),
              QStringLiteral("Compra 10 sin\nCompra <b>200</b> & Cía\nVenta 100\n\nQuedan  110 compradas por  2150"));
    EXPECT_FALSE(w.CompraVen->isHidden());
    EXPECT_TRUE(w.MostrarOperaciones->isHidden());
}

TEST_F(ChartInteraction, TheZoomLabelsAndTheLogarithmicBoxRedraw)
{
    select(QStringLiteral("Telefónica"));
    g().maximoDias = 0;
    const struct {
        LabelButton *label;
        qint64 days;
        int points;
    } steps[] = {{w.Lupa_menos, 200, 3}, {w.Lupa_menos, 100, 3}, {w.Lupa_menos, 50, 3}, {w.Lupa_menos, 15, 3},
                 {w.Lupa_menos, 5, 3},   {w.Lupa_menos, 5, 3},   {w.Lupa_Mas, 15, 3},    {w.Lupa_Mas, 50, 3}};
    for (const auto &s : steps) {
        const int before = w.draws;
        clickWidget(s.label);
        EXPECT_EQ(g().maximoDias, s.days);
        EXPECT_EQ(w.draws, before + 1) << "every click redraws";
    }
    g().maximoDias = 2;
    w.DibujarGrafica();
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 2);
    clickWidget(w.Lupa_Mas);
    EXPECT_EQ(g().maximoDias, 0) << "a value off the ladder shows all days";
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 3);

    const int before = w.draws;
    w.Logaritmica->setChecked(true);
    EXPECT_EQ(w.draws, before + 1);
    EXPECT_NEAR(w.GraficaPrecios().storedValue(1, 3), std::log10(22.0), 1e-12);
    w.Logaritmica->setChecked(false);
    EXPECT_EQ(w.draws, before + 2);
    EXPECT_EQ(w.GraficaPrecios().storedValue(1, 3), 22);
}

TEST_F(ChartInteraction, DroppingTheEndDateOnTheBinDeletesTheDayDrawnAfterAYes)
{
    // Before any chart is drawn there is no day to delete.
    w.Image1_DragDrop(w.Fecha_Fin);
    EXPECT_TRUE(fake->boxes.empty());

    select(QStringLiteral("Telefónica"));
    ASSERT_EQ(w.Fecha_Fin->text(), QStringLiteral("06/01/2006"));
    w.Image1_DragDrop(w.Fecha_Inicio);
    EXPECT_TRUE(fake->boxes.empty()) << "only the end date acts";

    fake->answers = {Msg::No};
    w.Image1_DragDrop(w.Fecha_Fin);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("¿ Deseas borrar cotizaciones del día 06/01/2006 ?"));
    EXPECT_EQ(fake->boxes[0].style, int(Msg::YesNo) + int(Msg::Question));
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(quotesOn("2006-01-06"), 3);

    // The label's text is not read back: the day drawn goes.
    w.Fecha_Fin->setText(QStringLiteral("04/01/2006"));
    fake->answers = {Msg::Yes};
    const int draws = w.draws;
    w.Image1_DragDrop(w.Fecha_Fin);
    EXPECT_EQ(quotesOn("2006-01-06"), 0);
    EXPECT_EQ(quotesOn("2006-01-05"), 3);
    EXPECT_EQ(quotesOn("2006-01-04"), 3);
    EXPECT_EQ(w.draws, draws) << "nothing is redrawn";
}

TEST_F(ChartInteraction, TheMeasuringLineFollowsTheMouseAndAnotherCompanyHidesItsMarks)
{
    select(QStringLiteral("Telefónica"));
    const QPointF start(100, 60);
    const QPointF end(300, 120);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
    const QPointF startUser = w.Picture1->toUser(start);
    EXPECT_EQ(w.Medida.Inicio().caption, MeasuringLine::priceText(startUser.y(), false));
    EXPECT_TRUE(w.Medida.Inicio().labelShown);
    const QRect startLabel = w.MarcasPrecio->measureLabelRect(w.Medida.Inicio().at, w.Medida.Inicio().caption);
    EXPECT_EQ(startLabel.bottom() + 1, int(start.y())) << "the label sits right above the point";
    EXPECT_NEAR(startLabel.center().x(), start.x(), 1);

    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, end);
    EXPECT_TRUE(w.Medida.Linea().shown);
    EXPECT_EQ(w.Medida.Fin().caption, MeasuringLine::priceText(w.Picture1->toUser(end).y(), false));
    const QPointF middle = (start + end) / 2;
    EXPECT_TRUE(paintedNear(middle.toPoint(), colorFromNumber(PriceMarksLayer::LineColour))) << "the blue line";

    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, end);
    EXPECT_FALSE(w.Medida.Linea().shown);
    EXPECT_TRUE(w.Medida.Inicio().labelShown && w.Medida.Fin().labelShown);

    // Redrawing the same company keeps the marks; another company hides them.
    w.DibujarGrafica();
    EXPECT_TRUE(w.Medida.Inicio().labelShown);
    select(QStringLiteral("Sin operaciones"));
    EXPECT_FALSE(w.Medida.Inicio().labelShown || w.Medida.Inicio().circleShown || w.Medida.Fin().labelShown ||
                 w.Medida.Fin().circleShown);
}

TEST_F(ChartInteraction, OnASmallScreenEveryLabelStandsClearOfTheDatesAndTheExtremes)
{
    // The window as the load scales it to a screen of 640 x 480, with the
    // operations shown: the company's sale of the newest day hangs from a
    // price whose label would fall over the end date; the portfolio, charted
    // over a newest day a little below its highest, has a sale of that day
    // whose label would stand under the highest figure. Every label of a
    // marker or of the measuring line keeps clear of the dates and of the
    // highest and lowest figures, which are drawn over it.
    w.resize(640, 480);
    ScaleFormControls(&w, 0);
    w.MostrarOperaciones->setChecked(true);
    quote(34001, "2006-01-09", 21);
    operation(1, 5, -500, "2006-01-09", 21, -10500, "Venta 500");

    // Where a marker's label would stand at its designed place, centred
    // over its day (slid back inside the picture) at three label heights
    // from its point.
    auto designedLabel = [this](const TradeMarker &m) {
        const QRect label = w.MarcasPrecio->labelRect(m);
        const QPointF point = w.MarcasPrecio->stickLine(m).p1();
        const int top = int(std::lround(point.y())) + (m.rising ? -4 : 3) * label.height();
        const int left = std::min(int(std::lround(point.x() - label.width() / 2.0)), w.Picture1->width() - label.width());
        return QRect(left, top, label.width(), label.height());
    };
    // The price at which a marker's designed label has its top at `top`.
    auto priceWithLabelAt = [this](const TradeMarker &m, int top) {
        const int height = w.MarcasPrecio->labelRect(m).height();
        return w.Picture1->toUser(QPointF(0, top + (m.rising ? 4 : -3) * height)).y();
    };
    // The case asked for: the designed label stands whole in the picture,
    // over the text.
    auto overText = [&](const TradeMarker &m, QLabel *text) {
        const QRect designed = designedLabel(m);
        return w.Picture1->rect().contains(designed) && designed.intersects(textOf(text));
    };
    auto sale = [this](const QString &caption) {
        for (const TradeMarker &m : w.Marcas.items())
            if (m.caption == caption)
                return m;
        ADD_FAILURE() << "no marker " << caption.toStdString();
        return TradeMarker();
    };

    // The company's sale over the end date.
    select(QStringLiteral("Telefónica"));
    // Its label's bottom on the end date's.
    const TradeMarker hanging = sale(QStringLiteral(" V 100 "));
    g().db->exec(QStringLiteral("UPDATE historico SET precio_operacion = ? WHERE Operacion = 'Venta 100'"),
                 {priceWithLabelAt(hanging, textOf(w.Fecha_Fin).bottom() + 1 - w.MarcasPrecio->labelRect(hanging).height())});
    w.DibujarGrafica();
    const TradeMarker companySale = sale(QStringLiteral(" V 100 "));
    ASSERT_FALSE(companySale.rising);
    ASSERT_TRUE(overText(companySale, w.Fecha_Fin)) << "the case: over the end date";
    for (const TradeMarker &m : w.Marcas.items())
        expectClear(w.MarcasPrecio->labelRect(m), m.caption);
    const QRect companyLabel = w.MarcasPrecio->labelRect(companySale);
    const double stickEnd = w.MarcasPrecio->stickLine(companySale).p2().y();
    EXPECT_TRUE(stickEnd == companyLabel.top() || stickEnd == companyLabel.bottom() + 1) << "the stick reaches its label";
    // The measuring line pressed on the end date.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, textOf(w.Fecha_Fin).bottomLeft() + QPoint(4, 0));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, textOf(w.Fecha_Fin).bottomLeft() + QPoint(4, 0));
    ASSERT_TRUE(w.Medida.Inicio().labelShown);
    expectClear(w.MarcasPrecio->measureLabelRect(w.Medida.Inicio().at, w.Medida.Inicio().caption), w.Medida.Inicio().caption);

    // The portfolio's sale under the highest figure.
    chart(QStringLiteral("TOLVENA ana"));
    // Its label's top on the highest figure's.
    const double newest = priceWithLabelAt(sale(QStringLiteral(" V 500 TELEFONICA ")), textOf(w.Etiqueta_Maximo).top());
    ASSERT_GT(newest, 20);
    ASSERT_LT(newest, 22);
    g().db->exec(QStringLiteral("UPDATE bolsa SET Anterior = ?, Ultimo = ?, Maximo = ?, minimo = ? WHERE Valor = 34001 AND Fecha = '2006-01-09'"),
                 {newest, newest, newest, newest});
    chart(QStringLiteral("TOLVENA ana"));
    const TradeMarker portfolioSale = sale(QStringLiteral(" V 500 TELEFONICA "));
    ASSERT_TRUE(overText(portfolioSale, w.Etiqueta_Maximo)) << "the case: under the highest figure";
    for (const TradeMarker &m : w.Marcas.items())
        expectClear(w.MarcasPrecio->labelRect(m), m.caption);
    // The measuring line pressed on the highest figure.
    const QPoint onHighest = textOf(w.Etiqueta_Maximo).center();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onHighest);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onHighest);
    ASSERT_TRUE(w.Medida.Inicio().labelShown);
    expectClear(w.MarcasPrecio->measureLabelRect(w.Medida.Inicio().at, w.Medida.Inicio().caption), w.Medida.Inicio().caption);
}

TEST_F(ChartInteraction, OnSmallAndLargeScreensAMeasuringLabelMovedOffATextStandsClearOfItsOwnCircle)
{
    // The window scaled to a screen of 640 x 480, then of 1280 x 1024, the
    // company charted over all its days. The measuring line is pressed just
    // under the highest figure, where the start label's designed place
    // (centred right above its point) lies over the figure, and dragged
    // down onto the end date, where the end label's does. Each label keeps
    // clear of the texts over the picture, and one moved off its designed
    // place keeps clear of its own point's circle, which is drawn over it:
    // pressed under the figure's middle, the start label cannot go above
    // it; pressed just left of it, it could slide aside.
    g().maximoDias = 0;
    // Where a measuring label is designed to stand: centred right above its
    // point.
    auto designedLabel = [this](const QPoint &point) {
        const QString caption = MeasuringLine::priceText(w.Picture1->toUser(point).y(), false);
        const QSize size = w.MarcasPrecio->measureLabelRect(w.Picture1->toUser(point), caption).size();
        return QRect(QPoint(int(std::lround(point.x() - size.width() / 2.0)), point.y() - size.height()), size);
    };
    int referenceFlag = 0;
    for (const QSize screen : {QSize(640, 480), QSize(1280, 1024)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        w.resize(screen);
        ScaleFormControls(&w, referenceFlag);
        referenceFlag = 1;
        select(QStringLiteral("Telefónica"));
        w.DibujarGrafica();
        const QRect highest = textOf(w.Etiqueta_Maximo);
        const QPoint end = textOf(w.Fecha_Fin).center();
        ASSERT_TRUE(w.Picture1->rect().contains(designedLabel(end)) && designedLabel(end).intersects(textOf(w.Fecha_Fin)))
            << "the case: over the end date";
        const int labelHeight = designedLabel(end).height();
        for (const int x : {highest.center().x(), highest.left() - 1})
            for (const int under : {1, labelHeight / 2, labelHeight - 1}) {
                const QPoint start(x, highest.bottom() + under);
                SCOPED_TRACE(QStringLiteral("pressed at %1,%2").arg(start.x()).arg(start.y()).toStdString());
                ASSERT_TRUE(w.Picture1->rect().contains(designedLabel(start)) && designedLabel(start).intersects(highest))
                    << "the case: over the highest figure";

                mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
                mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, end);
                mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, end);
                for (const MeasuringLine::Mark *mark : {&w.Medida.Inicio(), &w.Medida.Fin()}) {
                    ASSERT_TRUE(mark->labelShown && mark->circleShown);
                    const QRect label = w.MarcasPrecio->measureLabelRect(mark->at, mark->caption);
                    expectClear(label, mark->caption);
                    const QRect circle = outlinePixels(w.MarcasPrecio->circleRect(mark->at));
                    EXPECT_FALSE(label.intersects(circle))
                        << mark->caption.toStdString() << " at " << label.x() << "," << label.y() << " " << label.width()
                        << "x" << label.height() << " covers its circle at " << circle.x() << "," << circle.y() << " "
                        << circle.width() << "x" << circle.height();
                }
            }
    }
}

TEST_F(ChartInteraction, TheTitleShrinksUntilTheNameFits)
{
    select(QStringLiteral("Telefónica"));
    EXPECT_EQ(w.Titulo->font().pointSizeF(), 12);
    const int room = w.Boton_Favorito[1]->x() - w.Titulo->x() - 4;
    const QString longName = QStringLiteral("Compañía General de Inversiones Inmobiliarias y Financieras del Mediterráneo");
    company(7, longName.toUtf8().constData(), "CGIIFM");
    OpenCompanies();
    select(longName);
    EXPECT_LT(w.Titulo->font().pointSizeF(), 12);
    EXPECT_GE(w.Titulo->font().pointSizeF(), 6);
    EXPECT_LE(w.Titulo->fontMetrics().horizontalAdvance(longName), room);
}

// "(Visitar Web)" stands right after the title's text, a title's height away,
// and moves with every new title; a long title leaves room for it.
TEST_F(ChartInteraction, TheWebLinkFollowsTheTitlesText)
{
    const QString longName = QStringLiteral("Compañía General de Inversiones Inmobiliarias y Financieras del Mediterráneo");
    company(7, longName.toUtf8().constData(), "CGIIFM");
    g().db->exec(QStringLiteral("INSERT INTO www (Campo2, Campo3, Web) VALUES (?, '', 'a#http://www.uno.es#'), "
                                "(?, '', 'b#http://www.dos.es#')"),
                 {QStringLiteral("Telefónica"), longName});
    OpenCompanies();
    w.show();
    std::vector<int> lefts;
    for (const QString &name : {QStringLiteral("Telefónica"), longName, QStringLiteral("Telefónica")}) {
        SCOPED_TRACE(name.toStdString());
        select(name);
        ASSERT_FALSE(w.laWEB->isHidden());
        EXPECT_EQ(w.laWEB->parentWidget(), w.Titulo->parentWidget());
        const int textEnd = w.Titulo->x() + w.Titulo->fontMetrics().horizontalAdvance(w.Titulo->text());
        EXPECT_EQ(w.laWEB->x(), textEnd + w.Titulo->height());
        EXPECT_LE(w.laWEB->geometry().right(), w.Boton_Favorito[1]->x()) << "the link stays clear of the star";
        const QRect title = w.Titulo->geometry();
        EXPECT_TRUE(w.laWEB->y() >= title.top() && w.laWEB->geometry().bottom() <= title.bottom() + 2)
            << "on the title's line";
        lefts.push_back(w.laWEB->x());
    }
    EXPECT_NE(lefts[0], lefts[1]);
    EXPECT_EQ(lefts[0], lefts[2]);
}

} // namespace
