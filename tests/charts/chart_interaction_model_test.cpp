// The chart's smaller models: the operations summary texts, the zoom ladder
// and the measuring line's marks for a press, a drag and a release.
#include "charts/ChartPanel.h"
#include "charts/ChartZoom.h"
#include "charts/MeasuringLine.h"
#include "charts/OperationsSummary.h"
#include "core/Globals.h"
#include "platform/RecordingSurface.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Builds one operation row. A negative share count makes it a sale, otherwise a buy.
TradeOperation row(double shares, double total, const char *text)
{
    TradeOperation o;
    o.cantidad = shares;
    o.total = total;
    o.operacionNum = shares < 0 ? SaleOperation : BuyOperation;
    o.descripcion = QString::fromUtf8(text);
    return o;
}

TEST(OperationsSummary, ListsTheRowsAndClosesWithWhatIsLeftOrTheGain)
{
    // The summary lists the descriptions, each ending CR LF, then a blank line and a closing line.
    // While bought shares remain, it gives their count and total, for example 100 + 100 shares for
    // 1000 + 1500. When none remain, or there are only sales, it gives the gain as the negated sum
    // of totals (1000.5 - 1200.25 gives 199.75) and then its peseta figure, which is blank for a
    // gain under half a peseta. No rows give empty text.
    const struct {
        const char *name;
        std::vector<TradeOperation> rows;
        const char *text;
    } cases[] = {
        {"two buys", {row(100, 1000, "Compra 100"), row(100, 1500, "Compra 100 más")},
         "Compra 100\r\nCompra 100 más\r\n\r\nQuedan  200 compradas por  2500"},
        {"all sold", {row(100, 1000.5, "Compra"), row(-100, -1200.25, "Venta")},
         "Compra\r\nVenta\r\n\r\nBeneficio :  199.75      33236 Ptas"},
        {"a loss", {row(100, 1000, "Compra"), row(-100, -900, "Venta")},
         "Compra\r\nVenta\r\n\r\nBeneficio : -100      -16639 Ptas"},
        {"a gain under half a peseta", {row(10, 1000, "Compra"), row(-10, -1000.001953125, "Venta")},
         "Compra\r\nVenta\r\n\r\nBeneficio :  .001953125       Ptas"},
        {"a sale without a buy", {row(-10, -50, "Venta")}, "Venta\r\n\r\nBeneficio :  50      8319 Ptas"},
        {"part sold", {row(100, 1000, "Compra"), row(-40, -500, "Venta")},
         "Compra\r\nVenta\r\n\r\nQuedan  60 compradas por  500"},
        {"no operation", {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(operationsSummaryText(c.rows), QString::fromUtf8(c.text)) << c.name;
}

TEST(ChartZoom, TheLadderClimbsToAllAndDescendsToFive)
{
    const struct {
        // Each case gives the days shown before, after moreDays and after fewerDays, with 0
        // standing for all days. The ladder runs 5, 15, 50, 100, 200, all, and fewerDays stops at
        // 5. Counts off the ladder, such as 30 or 1, go to all on more and to 5 on fewer.
        qint64 before, more, fewer;
    } cases[] = {{0, 0, 200}, {200, 0, 100}, {100, 200, 50}, {50, 100, 15}, {15, 50, 5}, {5, 15, 5}, {30, 0, 5}, {1, 0, 5}};
    for (const auto &c : cases) {
        EXPECT_EQ(moreDays(c.before), c.more) << c.before;
        EXPECT_EQ(fewerDays(c.before), c.fewer) << c.before;
    }
}

TEST(MeasuringLine, PressDragAndReleaseLeaveBothMarks)
{
    MeasuringLine m;
    // The arguments are the buttons, x, price y and the logarithmic flag. With no button held, the
    // end mark stays hidden.
    m.mouseMove(0, 100, 20, false);
    EXPECT_FALSE(m.Fin().circleShown) << "a move without a button marks nothing";

    m.mouseDown(MeasuringLine::LeftButton, 100, 12.5, false);
    EXPECT_EQ(m.NumLineas(), 1);
    EXPECT_TRUE(m.Inicio().labelShown);
    EXPECT_TRUE(m.Inicio().circleShown);
    EXPECT_EQ(m.Inicio().caption, QStringLiteral("12,5"));
    EXPECT_EQ(m.Inicio().at, QPointF(100, 12.5));
    EXPECT_TRUE(m.Linea().shown);
    EXPECT_EQ(m.Linea().from, QPointF(100, 12.5));
    EXPECT_FALSE(m.Fin().labelShown);

    m.mouseMove(MeasuringLine::LeftButton, 300, 14.256, false);
    // The end caption keeps two decimals, so 14.256 shows as 14,26.
    EXPECT_EQ(m.Fin().caption, QStringLiteral("14,26"));
    EXPECT_EQ(m.Fin().at, QPointF(300, 14.256));
    EXPECT_TRUE(m.Fin().labelShown && m.Fin().circleShown);
    EXPECT_EQ(m.Linea().from, QPointF(100, 12.5));
    EXPECT_EQ(m.Linea().to, QPointF(300, 14.256));

    // The right button while the left is held moves the fixed end to the
    // pointer; the start mark stays.
    m.mouseDown(MeasuringLine::RightButton, 300, 14.256, false);
    // Buttons combine by addition, so both held are LeftButton + RightButton. The line now runs
    // from the moved fixed end at (300, 14.256) to the pointer.
    m.mouseMove(MeasuringLine::LeftButton + MeasuringLine::RightButton, 400, 11, false);
    EXPECT_EQ(m.Linea().from, QPointF(300, 14.256));
    EXPECT_EQ(m.Linea().to, QPointF(400, 11));
    EXPECT_EQ(m.Inicio().at, QPointF(100, 12.5));
    m.mouseUp(MeasuringLine::RightButton);
    EXPECT_TRUE(m.Linea().shown) << "releasing the right button does nothing";

    // Releasing the left button ends the line, but the end mark keeps the last dragged price, 11,
    // which is whole and so has no comma.
    m.mouseUp(MeasuringLine::LeftButton);
    EXPECT_EQ(m.NumLineas(), 0);
    EXPECT_FALSE(m.Linea().shown);
    EXPECT_TRUE(m.Inicio().labelShown && m.Inicio().circleShown) << "the marks stay after the release";
    EXPECT_TRUE(m.Fin().labelShown && m.Fin().circleShown);
    EXPECT_EQ(m.Fin().caption, QStringLiteral("11"));

    m.hideMarks();
    EXPECT_FALSE(m.Inicio().labelShown || m.Inicio().circleShown || m.Fin().labelShown || m.Fin().circleShown);
}

TEST(MeasuringLine, OnlyTheRightButtonMovesTheEndMarkAndDrawsNoLine)
{
    MeasuringLine m;
    // A right press alone starts no line. The end mark follows the pointer and stays after the
    // release.
    m.mouseDown(MeasuringLine::RightButton, 50, 8, false);
    m.mouseMove(MeasuringLine::RightButton, 60, 9, false);
    EXPECT_EQ(m.NumLineas(), 0);
    EXPECT_FALSE(m.Linea().shown);
    EXPECT_TRUE(m.Fin().labelShown);
    EXPECT_EQ(m.Fin().at, QPointF(60, 9));
    EXPECT_FALSE(m.Inicio().circleShown);
    m.mouseUp(MeasuringLine::RightButton);
    EXPECT_TRUE(m.Fin().labelShown);
}

TEST(MeasuringLine, PricesReadThroughTheLogarithmicScaleAndAnUnwritableOneShowsNothing)
{
    const struct {
        double y;
        bool log;
        const char *text;
    } cases[] = {{1, true, "10"},  {0.5, true, "3,16"},    {12.5, false, "12,5"},
                 {-3, false, "-3"}, {2, false, "2"}, {1234, false, "1234"}, {400, true, ""}};
    // A whole price shows no decimal comma, as the price panel's labels.
    for (const auto &c : cases) {
        // With the logarithmic flag, y is a base-10 exponent: 1 gives 10 and 0.5 gives 3,16. 400
        // gives a value beyond the double range and so an empty text.
        const QString text = MeasuringLine::priceText(c.y, c.log);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.y;
        if (text.isEmpty())
            continue;
        RecordingSurface surface;
        ChartPanel panel;
        panel.Picture(&surface);
        panel.mascara(QStringLiteral("##0.##"));
        // The global flag is set only for LineaHorizontal, whose label must match priceText under
        // the same mask. It is cleared again so later cases and tests start linear.
        Globals::state().logaritmica = c.log;
        panel.LineaHorizontal(c.y);
        Globals::state().logaritmica = false;
        EXPECT_EQ(surface.texts(), QStringList{text}) << c.y;
    }

    MeasuringLine m;
    // At a logarithmic price of 400, the start circle shows without a label. A later drag to
    // exponent 1 still labels the end 10.
    m.mouseDown(MeasuringLine::LeftButton, 100, 400, true);
    EXPECT_FALSE(m.Inicio().labelShown) << "10 to the 400th is no price";
    EXPECT_TRUE(m.Inicio().circleShown);
    m.mouseMove(MeasuringLine::LeftButton, 120, 1, true);
    EXPECT_TRUE(m.Fin().labelShown);
    EXPECT_EQ(m.Fin().caption, QStringLiteral("10"));
}

} // namespace
