// The chart of the main window: its panels bound to the picture boxes, the
// drawing of the company in Text1 with the figures around it, the busy flag,
// and the series boxes' handlers.
#include "charts/ChartPanel.h"
#include "text/Colors.h"
#include "core/CompanyLookup.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "widgets/LabelButton.h"
#include "main/windows/MainWindow.h"
#include "platform/PictureBox.h"
#include "support/ProgramFixture.h"
#include "support/QStringPrinter.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// Counts the drawings asked for, and draws them.
struct CountingPrincipal : MainWindow {
    // Counts every call to DibujarGrafica, including the nested ones that return at once, so tests
    // can tell asked-for drawings from finished ones.
    int draws = 0;
    // Counts first, then forwards, so a call that the base returns from early is still counted.
    void DibujarGrafica() override
    {
        ++draws;
        MainWindow::DibujarGrafica();
    }
};

// Fixture that stores two companies, `Telefónica` (code 5) with three days of rows and `Sin
// cotizar` (code 6) with none, then readies the window `w` so that each test can draw at once.
class ChartWindowTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        company(5, "Telefónica");
        company(6, "Sin cotizar");
        // Wednesday 4 to Friday 6 January 2006; Thursday starts at half the
        // close before it.
        quote(5, "2006-01-04", 40, 40, 41, 39, 0, 100, 4);
        // Thursday's Anterior of 20 is half of Wednesday's close of 40. The drawing reads that as
        // a split, halving Wednesday's figures: its low of 39 becomes the minimum of 19.50.
        quote(5, "2006-01-05", 20, 21, 22, 20, -47.5, 200, 4.2);
        quote(5, "2006-01-06", 21, 22, 23, 21, 1.5, 200, 4.4);
        // Runs only after the rows are stored; the five-digit test calls it again after adding its
        // own company.
        OpenCompanies();
        // The panels exist only after DefinirGraficas; each fresh window in the screen test
        // repeats this call and the next line.
        w.DefinirGraficas();
        w.ControlConFoco = w.List1;
    }
    // ABREVIATURA11 takes the first 11 characters of the name, and ABREVIATURA3 is "T" followed by
    // the code, e.g. "T5" for code 5.
    void company(qint64 code, const char *name)
    {
        g().db->exec(QStringLiteral("INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (?, ?, ?, ?)"),
                     {code, QString::fromUtf8(name), QString::fromUtf8(name).left(11), QStringLiteral("T%1").arg(code)});
    }
    // Arguments follow the column order of the INSERT: Valor, Fecha (ISO date text), Anterior,
    // Ultimo, Maximo, minimo, Dif, Volumen, Efect.
    void quote(qint64 code, const char *day, double anterior, double close, double high, double low, double dif,
               double volume, double turnover)
    {
        g().db->exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Maximo, minimo, Dif, Volumen, Efect) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {code, QString::fromLatin1(day), anterior, close, high, low, dif, volume, turnover});
    }
    // Draws the company named, with the series boxes ticked as given.
    void chart(const QString &name) { chart(w, name); }
    // Static so that the screen test can draw in windows of its own, not only in `w`.
    static void chart(MainWindow &window, const QString &name)
    {
        // Cargando is raised while the name is set, as the other tests do while they change boxes
        // that would otherwise draw.
        window.Cargando = true;
        {
            // The box's own change handler draws as well; these tests draw once, themselves.
            const QSignalBlocker quiet(window.Text1);
            window.Text1->setText(name);
        }
        window.Cargando = false;
        // The one drawing that each call of chart asks for.
        window.DibujarGrafica();
    }
    // Reads the WindowText role, the colour in which the label's figure is painted.
    QColor colourOf(QLabel *label) { return label->palette().color(QPalette::WindowText); }

    // A CountingPrincipal, so that `draws` counts this window's drawings.
    CountingPrincipal w;
};

TEST_F(ChartWindowTest, PanelsAreBoundToThePictureBoxes)
{
    // Compares the pointers as DrawSurface pointers, the type that surface() returns.
    EXPECT_EQ(w.GraficaPrecios().surface(), static_cast<DrawSurface *>(w.Picture1));
    EXPECT_EQ(w.GraficaVolumen().surface(), static_cast<DrawSurface *>(w.Picture2));
    EXPECT_EQ(w.GraficaIndicador().surface(), static_cast<DrawSurface *>(w.Picture3));
    // The chart asks the indicator panel whether it shows, through its box.
    w.Picture3->hide();
    // Visible() follows Picture3's own hide and show, with no drawing in between.
    EXPECT_FALSE(w.GraficaIndicador().Visible());
    w.Picture3->show();
    EXPECT_TRUE(w.GraficaIndicador().Visible());
}

TEST_F(ChartWindowTest, DrawingShowsTheCompanyAndItsFigures)
{
    // Cargando keeps these four ticks from each starting a drawing before the test's own.
    w.Cargando = true;
    for (int i : {1, 2, 3, 6})
        w.Check2[i]->setChecked(true);
    w.Cargando = false;
    // With Splita[0] ticked, the notes get the split line for Thursday.
    w.Splita[0]->setChecked(true);
    // The drawing takes an eighth of a second.
    QObject::connect(w.Noticias, &QPlainTextEdit::textChanged, [this] {
        if (w.Noticias->toPlainText().isEmpty())
            fake->elapsed += 125;
    });
    // The notes must hold text beforehand, or emptying them emits no textChanged; setting this
    // text adds no time, since it is not empty.
    w.Noticias->setPlainText(QStringLiteral("titulares de otra empresa"));
    // Reset after the setPlainText above, so only the drawing's 125 ms is counted.
    fake->elapsed = 0;
    chart(QStringLiteral("Telefónica"));

    EXPECT_EQ(w.Titulo->text(), QStringLiteral("Telefónica"));
    EXPECT_EQ(w.GraficaPrecios().graphtitle(), QStringLiteral("Telefónica"));
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 3);
    // The newest row's Dif of 1.5, signed; paletteColor(1) is the colour it is shown in.
    EXPECT_EQ(w.porciento->text(), QStringLiteral("+1,5 %"));
    EXPECT_EQ(colourOf(w.porciento), paletteColor(1));
    EXPECT_EQ(w.Ultimo_Cierre->text(), QStringLiteral("22,00 €"));
    // Friday's close against Thursday's: 22 / 21 = 1.0476, shown as +4,76 %.
    EXPECT_EQ(w.Porciento_2->text(), QStringLiteral("+4,76 %"));
    EXPECT_EQ(w.Fecha_Inicio->text(), QStringLiteral("04/01/2006"));
    EXPECT_EQ(w.Fecha_Fin->text(), QStringLiteral("06/01/2006"));
    // At the newest price level: the oldest day is halved.
    EXPECT_EQ(w.Etiqueta_Maximo->text(), QStringLiteral("23,00 €"));
    EXPECT_EQ(w.Etiqueta_Minimo->text(), QStringLiteral("19,50 €"));
    EXPECT_EQ(w.MaximoGrafica, 23);
    // From the first close, halved to 20, to the last of 22: 22 / 20 = 1.10, hence 10,00.
    EXPECT_EQ(w.Etiqueta_Porcentaje_total->text(), QStringLiteral("10,00"));
    EXPECT_EQ(w.Noticias->toPlainText().trimmed(), QStringLiteral("jueves, 5 de enero de 2006 : Split x  2"));
    // The 125 ms of the fake clock, shown in seconds with a decimal comma.
    EXPECT_EQ(w.Tiempot->text(), QStringLiteral("0,125"));
    EXPECT_FALSE(w.Ocupado);
    // The busy state is entered once and fully released.
    EXPECT_EQ(fake->busyDepth, 0);
    EXPECT_EQ(fake->busyCalls, 1);

    // The newest days only.
    g().maximoDias = 2;
    w.Splita[0]->setChecked(false);
    // Text1 still holds `Telefónica`, so the drawing is asked for directly.
    w.DibujarGrafica();
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 2);
    EXPECT_EQ(w.Fecha_Inicio->text(), QStringLiteral("05/01/2006"));
    EXPECT_EQ(w.Noticias->toPlainText(), QString());
}

TEST_F(ChartWindowTest, FiguresFitTheirLabelsInTheScaledWindow)
{
    // Scaling gives borderless labels the size of their caption, which is
    // empty until the first drawing.
    w.resize(1280, 1024);
    // Scaling happens before the first drawing, while the figure labels are still empty.
    ScaleFormControls(&w, 0);
    chart(QStringLiteral("Telefónica"));
    for (QLabel *l : {static_cast<QLabel *>(w.Titulo), w.porciento, w.Ultimo_Cierre, w.Porciento_2, w.Fecha_Inicio,
                      w.Fecha_Fin, w.Etiqueta_Porcentaje_total, w.Etiqueta_Maximo, w.Etiqueta_Minimo, w.Tiempot}) {
        ASSERT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
        // Each label must be at least as wide as its text's advance in its own font.
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
    }
}

TEST_F(ChartWindowTest, TheFirstDateStandsUnderTheFirstDay)
{
    // The price axis's figures set the margin left of the plotting area:
    // wider for figures of five digits than for two. The date of the first
    // day follows the plotting area.
    company(7, "Cara");
    // Prices of five digits widen the price axis's margin, moving the plotting area right compared
    // with `Telefónica`'s two-digit prices.
    quote(7, "2006-01-04", 12000, 12000, 12100, 11900, 0, 1, 12);
    quote(7, "2006-01-05", 12000, 12400, 12500, 12300, 3.3, 1, 12.4);
    OpenCompanies();
    for (const char *name : {"Telefónica", "Cara"}) {
        SCOPED_TRACE(name);
        chart(QString::fromUtf8(name));
        // Window x of the plotting area's first day: Picture1's left plus the pixel x of data
        // point (0, 0).
        const double firstDay = w.Picture1->x() + w.Picture1->toPixels(QPointF(0, 0)).x();
        EXPECT_NEAR(w.Fecha_Inicio->x(), firstDay, 1.5);
    }
}

// The portfolio of user 3 is stored under PortfolioCodeBase + 3 and charted under the name
// "TOLVENA " followed by the user name.
TEST_F(ChartWindowTest, ThePortfolioIsChartedFromItsRows)
{
    g().user = 3;
    g().userName = QStringLiteral("ana");
    quote(PortfolioCodeBase + 3, "2006-01-04", 0, 0, 0, 0, 0, 0, 0);
    quote(PortfolioCodeBase + 3, "2006-01-05", 0, 1500, 0, 0, 0, 10, 15);
    quote(PortfolioCodeBase + 3, "2006-01-06", 1500, 1650, 0, 0, 10, 10, 16.5);
    // A row of another code on the same day must not enter the portfolio's chart.
    quote(4, "2006-01-06", 1, 99, 0, 0, 0, 10, 1);
    w.Check2[3]->setChecked(true);
    chart(QStringLiteral("TOLVENA ana"));
    EXPECT_EQ(w.Titulo->text(), QStringLiteral("TOLVENA ana"));
    // Three rows, but two points are plotted; the start date still shows the first row's day.
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 2);
    EXPECT_EQ(w.GraficaPrecios().storedValue(1, 2), 1650);
    EXPECT_EQ(w.Ultimo_Cierre->text(), QStringLiteral("1650,00 €"));
    EXPECT_EQ(w.Fecha_Inicio->text(), QStringLiteral("04/01/2006"));
    // Measured from its first value, not from the empty day before it.
    EXPECT_EQ(w.Etiqueta_Porcentaje_total->text(), QStringLiteral("10,00"));
}

TEST_F(ChartWindowTest, ACompanyWithoutRowsLeavesNothingOfTheOneBefore)
{
    chart(QStringLiteral("Telefónica"));
    ASSERT_EQ(w.GraficaPrecios().NumPoints(), 3);
    // A company with no rows and a name that matches no company must both clear every panel and
    // figure left by Telefónica, while still setting the titles.
    for (const QString &name : {QStringLiteral("Sin cotizar"), QStringLiteral("Nadie se llama así")}) {
        chart(name);
        EXPECT_EQ(w.Titulo->text(), name);
        EXPECT_EQ(w.GraficaPrecios().graphtitle(), name);
        for (ChartPanel *g : {&w.GraficaPrecios(), &w.GraficaVolumen(), &w.GraficaIndicador()})
            EXPECT_EQ(g->NumPoints(), 0) << name.toStdString();
        for (QLabel *l : {w.porciento, w.Ultimo_Cierre, w.Porciento_2, w.Fecha_Inicio, w.Fecha_Fin,
                          w.Etiqueta_Porcentaje_total, w.Etiqueta_Maximo, w.Etiqueta_Minimo})
            EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString() << " for " << name.toStdString();
        EXPECT_FALSE(w.Ocupado);
    }
}

TEST_F(ChartWindowTest, AFailedDrawingIsReportedAndReleasesTheBusyFlag)
{
    chart(QStringLiteral("Telefónica"));
    // Renaming the table makes the drawing's query fail.
    g().db->exec(QStringLiteral("ALTER TABLE bolsa RENAME TO bolsa_aparte"));
    // Retry is queued as the answer, yet the drawing still shows a single box.
    fake->answers = {Msg::Retry};
    w.DibujarGrafica();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    EXPECT_FALSE(w.Ocupado);
    EXPECT_EQ(fake->busyDepth, 0);
    // The failed drawing shows nothing of the one before.
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 0);
    EXPECT_EQ(w.Ultimo_Cierre->text(), QString());

    // With the table's name restored, the same window draws again without another box.
    g().db->exec(QStringLiteral("ALTER TABLE bolsa_aparte RENAME TO bolsa"));
    w.DibujarGrafica();
    EXPECT_EQ(w.GraficaPrecios().NumPoints(), 3);
    EXPECT_EQ(w.Ultimo_Cierre->text(), QStringLiteral("22,00 €"));
    EXPECT_EQ(fake->boxes.size(), 1u);
}

// Checks that a drawing asked for while one runs returns at once.
TEST_F(ChartWindowTest, ADrawingAskedForDuringADrawingReturnsAtOnce)
{
    int nested = 0;
    // Emptying the notes at the start of a drawing asks for another one.
    QObject::connect(w.Noticias, &QPlainTextEdit::textChanged, [this, &nested] {
        ++nested;
        w.DibujarGrafica();
    });
    w.Noticias->setPlainText(QStringLiteral("algo"));
    // Setting "algo" already ran a drawing and nested requests, so only the ones after this point
    // are counted.
    const int before = nested;
    w.draws = 0;
    chart(QStringLiteral("Telefónica"));
    EXPECT_GE(nested - before, 1);
    // The outer drawing plus each nested request reach DibujarGrafica, yet busyCalls rises by one
    // only: nested calls return before taking the busy state.
    EXPECT_EQ(w.draws, 1 + (nested - before));
    EXPECT_EQ(fake->busyCalls, 2);  // the first, outside the test's drawing, and this one
    EXPECT_EQ(w.Ultimo_Cierre->text(), QStringLiteral("22,00 €"));
    EXPECT_FALSE(w.Ocupado);
}

// Each change of Candle, a series box or the configuration string must draw exactly once and leave
// the boxes as listed.
TEST_F(ChartWindowTest, OneDrawingPerChangeOfTheSeriesBoxes)
{
    struct Case {
        const char *name;
        // Index 0 is Candle and indexes 1 to 6 are Check2(1) to (6); `after` uses the same layout.
        std::array<bool, 7> before;  // Check2(1) to (6); index 0 is Candle
        std::function<void(MainWindow &)> change;
        int draws;
        std::array<bool, 7> after;
    } cases[] = {
        {"ticking candles ticks the four boxes",
         {false, true, false, true, false, false, false},
         [](MainWindow &p) { p.Candle->setChecked(true); },
         1,
         {true, true, true, true, false, false, true}},
        {"ticking candles with the four boxes ticked",
         {false, true, true, true, true, false, true},
         [](MainWindow &p) { p.Candle->setChecked(true); },
         1,
         {true, true, true, true, true, false, true}},
        {"unticking the close unticks candles",
         {true, true, true, true, false, false, true},
         [](MainWindow &p) { p.Check2[3]->setChecked(false); },
         1,
         {false, true, true, false, false, false, true}},
        {"unticking candles",
         {true, true, true, true, false, false, true},
         [](MainWindow &p) { p.Candle->setChecked(false); },
         1,
         {false, true, true, true, false, false, true}},
        {"an average box",
         {false, false, false, false, false, false, false},
         [](MainWindow &p) { p.Check2[5]->setChecked(true); },
         1,
         {false, false, false, false, false, true, false}},
        {"a configuration string with candles",
         {false, false, false, false, false, false, false},
         [](MainWindow &p) {
             // The whole configuration string is loaded at once, setting several boxes, yet still
             // only one drawing may follow.
             p.Configuracion->setText(QStringLiteral("101011210"));
             p.Cargar_configuracion();
         },
         1,
         {true, true, true, true, false, true, true}},
        {"a configuration string without candles",
         {true, true, true, true, false, false, true},
         [](MainWindow &p) {
             p.Configuracion->setText(QStringLiteral("010100000"));
             p.Cargar_configuracion();
         },
         1,
         {false, false, true, false, true, false, true}},
    };
    // Set before the loop, and before `draws` is reset, so any drawing from Text1's own handler is
    // not counted.
    w.Text1->setText(QStringLiteral("Telefónica"));
    for (const Case &c : cases) {
        // The starting state is set under Cargando, so those ticks do not draw; `draws` is reset
        // only afterwards.
        w.Cargando = true;
        w.Candle->setChecked(c.before[0]);
        for (int i = 1; i <= 6; ++i)
            w.Check2[i]->setChecked(c.before[size_t(i)]);
        w.Cargando = false;
        w.draws = 0;
        c.change(w);
        EXPECT_EQ(w.draws, c.draws) << c.name;
        EXPECT_EQ(w.Candle->isChecked(), c.after[0]) << c.name;
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(w.Check2[i]->isChecked(), c.after[size_t(i)]) << c.name << ", box " << i;
        EXPECT_FALSE(w.Cargando) << c.name;
        // The price chart's type is 6 without candles and 7 with them.
        EXPECT_EQ(w.GraficaPrecios().graphtype(), 6 + (c.after[0] ? 1 : 0)) << c.name;
    }
}

// Checks the figure labels' placement after scaling, on four screen sizes.
TEST_F(ChartWindowTest, TheFiguresAroundTheChartStandApartOnEveryScreen)
{
    // A portfolio of eight digits (its newest day 99.999.999,99 and +1,0 %)
    // and a company of two-digit prices, on each screen as the load scales
    // the window to it. The dates stand under the first and the newest day;
    // no figure covers another or a box or zoom label of its row, and none
    // leaves the window.
    g().user = 3;
    g().userName = QStringLiteral("ana");
    quote(PortfolioCodeBase + 3, "2006-01-04", 0, 250, 250, 250, 0, 10, 2.5);
    // Closes rising to 99.999.999,99, with a Dif of 1 shown as +1,0 %, give the widest figures the
    // labels must hold.
    quote(PortfolioCodeBase + 3, "2006-01-05", 250, 99009900.98, 99009900.98, 99009900.98, 0, 10, 990099.0098);
    quote(PortfolioCodeBase + 3, "2006-01-06", 99009900.98, 99999999.99, 99999999.99, 99999999.99, 1, 10, 999999.9999);
    const QSize screens[] = {{640, 480}, {800, 600}, {1280, 1024}, {1920, 1080}};
    for (const QSize &screen : screens) {
        for (const char *name : {"TOLVENA ana", "Telefónica"}) {
            const bool portfolio = QString::fromUtf8(name).startsWith(QStringLiteral("TOLVENA"));
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << ", " << name);
            // A new window for each screen and name, so that each scaling starts from the window's
            // unscaled layout.
            CountingPrincipal window;
            window.DefinirGraficas();
            window.ControlConFoco = window.List1;
            window.Check2[3]->setChecked(true);
            window.resize(screen);
            ScaleFormControls(&window, 0);
            chart(window, QString::fromUtf8(name));
            if (portfolio) {
                ASSERT_EQ(window.Ultimo_Cierre->text(), QStringLiteral("99999999,99 €"));
                ASSERT_EQ(window.porciento->text(), QStringLiteral("+1,0 %"));
                ASSERT_EQ(window.Etiqueta_Maximo->text(), QStringLiteral("99999999,99 €"));
            }

            // Maps a data x to a window x; data x 0 is the first day and 1000 the newest.
            auto dayX = [&window](double x) { return window.Picture1->x() + window.Picture1->toPixels(QPointF(x, 0)).x(); };
            EXPECT_NEAR(window.Fecha_Inicio->x(), dayX(0), 1.5);
            // The end date is aligned by its right edge, the start date by its left.
            EXPECT_NEAR(window.Fecha_Fin->x() + window.Fecha_Fin->width(), dayX(1000), 1.5);

            const std::vector<QWidget *> figures = {
                window.Ultimo_Cierre, window.porciento, window.Porciento_2, window.Etiqueta_Porcentaje_total,
                window.Tiempot, window.Etiqueta_Maximo, window.Etiqueta_Minimo, window.Fecha_Inicio, window.Fecha_Fin};
            for (QWidget *f : figures) {
                const auto *label = static_cast<QLabel *>(f);
                ASSERT_FALSE(label->text().isEmpty()) << f->objectName().toStdString();
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << f->objectName().toStdString();
                EXPECT_TRUE(window.rect().contains(f->geometry())) << f->objectName().toStdString() << " leaves the window";
            }
            // The row holds every figure, then Splita[0], Logaritmica and the two zoom labels.
            std::vector<QWidget *> row = figures;
            for (QWidget *box : std::initializer_list<QWidget *>{window.Splita[0], window.Logaritmica, window.Lupa_Mas,
                                                                window.Lupa_menos})
                row.push_back(box);
            // Each figure is checked against every later entry of the row, covering each pair of
            // figures and each figure with each box; the boxes are not checked against one
            // another.
            for (size_t a = 0; a < figures.size(); ++a)
                for (size_t b = a + 1; b < row.size(); ++b)
                    EXPECT_FALSE(figures[a]->geometry().intersects(row[b]->geometry()))
                        << figures[a]->objectName().toStdString() << " covers " << row[b]->objectName().toStdString();
        }
    }
}

} // namespace
