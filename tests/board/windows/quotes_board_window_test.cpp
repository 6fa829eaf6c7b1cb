// The board window over the small market: loading, the tabs, date stepping
// with the debounce driven tick by tick, sorting by the headers, picking a
// company for the main window, and the rows cleared after the data.
#include "board/windows/QuotesBoardWindow.h"

#include "board/BoardCells.h"
#include "board/windows/BoardArrowCell.h"
#include "board/BoardFixture.h"
#include "support/FakeMainWindow.h"
#include "support/WidgetInput.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Delivers a synthetic move with no button held straight to the widget at its point (2,2), so its
// hover handling runs without a real pointer.
void moveOver(QWidget *target)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// The fake main window names Telefónica as its company and is linked as the board's main window
// for each test.
struct BoardWindowTest : BoardFixture {
    FakeMainWindow main;
    std::unique_ptr<QuotesBoardWindow> w;

    BoardWindowTest()
    {
        main.company = QStringLiteral("Telefónica");
        setMainWindowLink(&main);
    }
    ~BoardWindowTest() override
    {
        // Destroys the window while the link still points at the fake, so anything its teardown
        // sends to the main window still finds it.
        w.reset();
        setMainWindowLink(nullptr);
    }
    void load()
    {
        w = std::make_unique<QuotesBoardWindow>();
        // Building the window does not fill it; each test calls Form_Load itself.
        w->Form_Load();
    }
    // Reads the current date stored in the state row back as ISO text.
    QString fechaActual() const { return gDB().scalar("SELECT fecha_Actual FROM Usuario_actual").toString(); }
    // The name cells of the rows, up to the first empty one.
    QStringList names() const
    {
        QStringList out;
        // Rows count from 1, and the walk stops at the first empty name cell, which gives the
        // names of the filled rows only.
        for (int i = 1; i <= w->rowCount() && !w->Valor[i]->text().isEmpty(); ++i)
            out << w->Valor[i]->text().trimmed();
        return out;
    }
    // The busy-call count of the fake goes up by one for each refill of the board, so the tests
    // read it as the number of refills.
    int redraws() { return fake->busyCalls; }
    // Runs the debounce timer's handler directly n times, with no waiting.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            w->Timer1_Timer();
    }
};

// Tab 15 takes the main window's company, with its code in the tag. SubeBaja[1] is company 5,
// whose change of 0.5 gives green 50, and SubeBaja[4] is company 2 with no change. Five records
// are fewer than a page, so the scroll maximum stays at 1.
TEST_F(BoardWindowTest, LoadShowsTheNewestDayOfTheMarket)
{
    load();
    EXPECT_EQ(w->objectName(), "Cotizaciones");
    EXPECT_EQ(w->Fecha->text(), "09-01-2006");
    EXPECT_EQ(fechaActual(), "2006-01-09");
    EXPECT_EQ(w->pestana[15]->text(), "TELEFONICA");
    EXPECT_EQ(w->pestana[15]->property("tag").toString(), "1");
    EXPECT_EQ(w->rowCount(), 201);
    EXPECT_EQ(w->NumReg->text(), "201");
    EXPECT_EQ(names(), QStringList({"ACEROS (ACS)", "HIERRO (HNR)", "BANCO (BSG)", "ÑANDU (NAN)", "TELEFONICA (TEF)"}));
    EXPECT_EQ(w->Suben->text(), " 2 ");
    EXPECT_EQ(w->Repiten->text(), " 1 ");
    EXPECT_EQ(w->Bajan->text(), " 1 ");
    EXPECT_EQ(w->SubeBaja[1]->text(), boardArrowUp());
    EXPECT_EQ(w->SubeBaja[1]->arrowColor(), QColor(0, 50, 0));
    EXPECT_EQ(w->SubeBaja[4]->text(), "") << "an empty change shows no arrow";
    EXPECT_EQ(w->Anterior[3]->text(), "1.234,50   ");
    EXPECT_EQ(w->Valor[2]->palette().color(QPalette::Window), boardRowColor(2));
    EXPECT_EQ(w->rowsPerPage(), w->Picture1->height() / w->rowPitch() - 1);
    EXPECT_EQ(w->VScroll1->maximum(), 1);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(fake->busyDepth, 0) << "the hourglass is gone after the fill";
    EXPECT_TRUE(fake->boxes.empty());
}

// Two clicks step back from 9 to 5 January. Applying the date waits for the ninth unchanged tick,
// and then the board is refilled exactly once with the one company quoted that day.
TEST_F(BoardWindowTest, DateStepsApplyOnceWhenTheUserStops)
{
    load();
    const int before = redraws();
    clickWidget(w->Command1);
    clickWidget(w->Command1);
    EXPECT_EQ(w->Fecha->text(), "05-01-2006");
    ticks(8);
    EXPECT_EQ(fechaActual(), "2006-01-09") << "nothing applied while the date is fresh";
    EXPECT_EQ(redraws(), before);
    ticks(1);
    EXPECT_EQ(fechaActual(), "2006-01-05");
    EXPECT_EQ(redraws(), before + 1);
    EXPECT_EQ(names(), QStringList({"TELEFONICA (TEF)"}));
    // Each ninth tick writes the date again, but an unchanged date causes no further refill.
    ticks(30);
    EXPECT_EQ(redraws(), before + 1) << "the same date written again changes nothing";

    // At the oldest date a back click only beeps. Three forward clicks go 6 January, 9 January,
    // and then a beep.
    clickWidget(w->Command1);
    EXPECT_EQ(fake->beeps, 1) << "no date before the first";
    EXPECT_EQ(w->Fecha->text(), "05-01-2006");
    for (int i = 0; i < 3; ++i)
        clickWidget(w->Command2);
    EXPECT_EQ(fake->beeps, 2);
    EXPECT_EQ(w->Fecha->text(), "09-01-2006");
}

// Four earlier days for company 1 make seven dates from 30 December. Five quick back clicks from 9
// January land on 2 January, and four forward clicks on 6 January. Both clicks of each
// double-click must count as steps.
TEST_F(BoardWindowTest, EveryQuickClickOnTheDateStepsCounts)
{
    for (const char *day : {"2005-12-30", "2006-01-02", "2006-01-03", "2006-01-04"})
        gDB().exec(QStringLiteral("INSERT INTO bolsa (Valor, Fecha, Ultimo) VALUES (1, ?, 9)"), {QString::fromLatin1(day)});
    load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Five quick clicks: the system makes the first four two double-clicks.
    userDoubleClick(w->Command1);
    userDoubleClick(w->Command1);
    userClick(w->Command1);
    EXPECT_EQ(w->Fecha->text(), "02-01-2006");
    userDoubleClick(w->Command2);
    userDoubleClick(w->Command2);
    EXPECT_EQ(w->Fecha->text(), "06-01-2006");
    EXPECT_EQ(fake->beeps, 0);
}

// The change header sorts descending first, so Telefónica (2.6) leads. A click on the arrow cell
// flips to ascending, which puts the empty change first.
TEST_F(BoardWindowTest, HeaderClicksSortAndFlipTheDirection)
{
    load();
    clickWidget(w->Titulo_Diferencia[1]);
    EXPECT_EQ(w->Ordenar->text(), "Dif");
    EXPECT_EQ(w->Image0[4]->text(), QString("\u25BC"));
    EXPECT_EQ(names().first(), "TELEFONICA (TEF)");
    clickWidget(w->Image0[4]);
    EXPECT_EQ(w->desc->text(), "");
    EXPECT_EQ(w->Image0[4]->text(), QString("\u25B2"));
    EXPECT_EQ(names().first(), "ÑANDU (NAN)") << "the empty change first, ascending";

    // The previous-price header sorts nothing and causes no refill. The volume header keeps
    // ascending and moves the arrow, so Aceros, with volume 7, leads.
    const int before = redraws();
    clickWidget(w->Titulo_Anterior[0]);
    EXPECT_EQ(redraws(), before);
    clickWidget(w->Titulo_Volumen[0]);
    EXPECT_EQ(w->Image0[4]->text(), "");
    EXPECT_EQ(w->Image0[5]->text(), QString("\u25B2"));
    EXPECT_EQ(names().first(), "ACEROS (ACS)");
}

// Row 7 is past the five filled rows, so clicking it changes nothing. Row 2 is code 4, whose full
// name goes to the main window; the window then hides without unloading.
TEST_F(BoardWindowTest, PickingARowHandsTheCompanyToTheMainWindowAndHides)
{
    load();
    w->show();
    clickWidget(w->Valor[7]);
    EXPECT_EQ(main.company, "Telefónica") << "an empty row picks nothing";
    EXPECT_TRUE(w->isVisible());

    clickWidget(w->Valor[2]);
    EXPECT_EQ(main.company, "Hierro Norte");
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(w->unloaded());
    EXPECT_TRUE(w->Timer1->isActive()) << "the debounce keeps ticking while hidden";
}

// 45 rows get filled. At scroll value 10 the row container moves up nine pitches, so row 10 is at
// the top and the rows after it stay within the viewport.
TEST_F(BoardWindowTest, TabsAndRowsClearedAfterTheData)
{
    addCompaniesToday(40);
    load();
    ASSERT_EQ(w->filledRows(), 45);
    w->VScroll1->setValue(10);
    EXPECT_EQ(w->Contenedor->y(), -9 * w->rowPitch());
    EXPECT_TRUE(w->Valor[10]->isVisibleTo(w->Picture1)) << "row 10 at the top of the viewport";
    EXPECT_TRUE(w->Valor[10 + w->rowsPerPage()]->isVisibleTo(w->Picture1));
    EXPECT_FALSE(w->Valor[9]->isVisibleTo(w->Picture1));

    // Tab 14 shows the watch list, resets the scroll to 1, and clears every old row after the
    // single filled one, including rows beyond the first page.
    w->pestana_Click(14);
    EXPECT_EQ(w->Valores->text(), "Faboritos_actual");
    EXPECT_EQ(w->Label1[20]->text(), "Cotizaciones En Seguimiento");
    EXPECT_EQ(w->VScroll1->value(), 1);
    EXPECT_EQ(names(), QStringList({"HIERRO (HNR)"}));
    for (int i : {2, 23, 24, 30, 45}) {
        EXPECT_EQ(w->Valor[i]->text(), "") << i;
        EXPECT_EQ(w->Efectivo[i]->text(), "") << i;
    }
    EXPECT_EQ(w->Pestana[4]->palette().color(QPalette::Window), QColor(0x66, 0x99, 0xBB));
    EXPECT_EQ(w->Pestana[1]->palette().color(QPalette::Window), QColor(0x88, 0xBB, 0xDD));

    // Tab 5 lists every day of the main window's company, newest first, with the date in the name
    // cell.
    clickWidget(w->pestana[5]);
    EXPECT_EQ(names(), QStringList({"TELEFONICA (09/01/2006)", "TELEFONICA (06/01/2006)", "TELEFONICA (05/01/2006)"}));
    EXPECT_EQ(w->Label1[20]->text(), "Cotizaciones TELEFONICA");
}

// With no quotes at all there is no date to show, no rows, zero counts and no message box; a back
// click only beeps.
TEST_F(BoardWindowTest, NoTradingDateGivesAnEmptyBoard)
{
    gDB().exec("DELETE FROM bolsa");
    load();
    EXPECT_EQ(w->Fecha->text(), "");
    EXPECT_EQ(w->filledRows(), 0);
    EXPECT_EQ(w->Suben->text(), " 0 ");
    EXPECT_TRUE(fake->boxes.empty());
    clickWidget(w->Command1);
    EXPECT_EQ(fake->beeps, 1);
}

// The interval row is inserted after loading, so only the menu reads it. Volume row 5 is
// Telefónica, last in code order, and its volume is summed to 1010 until the last-day menu brings
// back 1000.
TEST_F(BoardWindowTest, IntervalModeFromTheHiddenMenu)
{
    load();
    gDB().exec("INSERT INTO intervalo (Usuario, FechaInicial, FechaFinal) VALUES (5, '2006-01-06', '2006-01-09')");
    w->menu_intervalo->trigger();
    EXPECT_EQ(w->Intervalo->text(), "2");
    EXPECT_TRUE(w->menu_intervalo->isChecked());
    EXPECT_FALSE(w->menu_ultimo->isChecked());
    EXPECT_FALSE(w->Rango->isHidden());
    EXPECT_EQ(gDB().scalar("SELECT fecha_inicial FROM Usuario_actual").toString(), "2006-01-06");
    EXPECT_EQ(w->Volumen[5]->text(), "1.010    ") << "the interval sums the volume";
    w->menu_seleccionar->trigger();
    EXPECT_EQ(w->FechaIn->text(), "06/01/2006");
    w->menu_ultimo->trigger();
    EXPECT_TRUE(w->Rango->isHidden());
    EXPECT_EQ(w->Volumen[5]->text(), "1.000    ");
}

TEST_F(BoardWindowTest, AddButtonAndClose)
{
    load();
    QStringList shown;
    // Records each modal dialog's object name and closes it at once, so the test is never blocked.
    // Closing the add dialog with nothing added causes no refill.
    fake->modalDriver = [&](QWidget *d) {
        shown << d->objectName();
        d->close();
    };
    const int before = redraws();
    clickWidget(w->AddVal);
    EXPECT_EQ(shown, QStringList({"AddEmpresa"}));
    EXPECT_EQ(redraws(), before);

    w->show();
    // Closing unloads the window and stops the debounce timer.
    clickWidget(w->cerrar);
    EXPECT_TRUE(w->unloaded());
    EXPECT_FALSE(w->Timer1->isActive());
}

// Hovering one part of the volume header lights its header cell teal while the others stay green.
// A hovered tab shows the underline just below it. Moving onto a label outside the headers and
// tabs undoes both.
TEST_F(BoardWindowTest, HoverLightsOneHeaderAndUnderlinesATab)
{
    load();
    w->show();
    const auto headerColour = [&](LabelButton *cell) { return cell->palette().color(QPalette::Window); };
    moveOver(w->Titulo_Volumen[1]);
    EXPECT_EQ(headerColour(w->Titulo_Volumen[0]), QColor(0, 0x80, 0x80));
    EXPECT_EQ(headerColour(w->Titulo_Valor[0]), QColor(0, 0x80, 0));
    moveOver(w->pestana[12]);
    EXPECT_TRUE(w->Subralla[1]->isVisible());
    EXPECT_EQ(w->Subralla[1]->Y1(), w->pestana[12]->geometry().bottom() + 1);
    moveOver(w->Bajan);
    EXPECT_EQ(headerColour(w->Titulo_Volumen[0]), QColor(0, 0x80, 0));
    EXPECT_FALSE(w->Subralla[1]->isVisible());
}

} // namespace
