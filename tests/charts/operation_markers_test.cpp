// The buy and sale markers of the price panel as a model: where each stands
// for a company and for the portfolio, its caption and tooltip, which labels
// show, and a clicked label brought in front.
#include "charts/ChartPanel.h"
#include "charts/OperationMarkers.h"
#include "core/Globals.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// This fills only the fields the markers read; the rest keep their defaults.
TradeOperation op(qint64 id, qint64 valor, int code, double shares, QDate day, double price, const char *text)
{
    TradeOperation o;
    o.id = id;
    o.valor = valor;
    o.operacionNum = code;
    o.cantidad = shares;
    o.fecha = day;
    o.precio = price;
    o.descripcion = QString::fromUtf8(text);
    return o;
}

// Globals::state().logaritmica is shared state, so SetUp and TearDown force it off so that no
// other test can leak in a logarithmic scale.
class Markers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::state().logaritmica = false;
        // Four days, 2 to 5 January 2006, closing at 10, 11, 12 and 13.
        prices.NumPoints(4);
        // Point k holds the close 9 + k on 1 + k January, in set 1.
        for (int k = 1; k <= 4; ++k) {
            prices.ThisPoint(k);
            prices.ThisSet(1);
            prices.Fecha(QDate(2006, 1, 1 + k));
            prices.Graphdata(9 + k);
        }
    }
    void TearDown() override { Globals::state().logaritmica = false; }

    ChartPanel prices;
};

// This is one expected marker. Index is its number, x its horizontal place and value its vertical
// one. Rising, labelShown and sale give its look, and caption and tooltip its texts.
struct Expected {
    int index;
    double x;
    double value;
    bool rising;
    bool labelShown;
    bool sale;
    const char *caption;
    const char *tooltip;
};

// Markers are compared in order, and every freshly placed marker must have both a stick and a
// label.
void expectMarkers(const TradeMarkers &markers, const std::vector<Expected> &expected)
{
    // This ASSERT stops the loop from reading past either vector.
    ASSERT_EQ(markers.items().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const TradeMarker &m = markers.items()[k];
        const Expected &e = expected[k];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(m.index, e.index);
        EXPECT_DOUBLE_EQ(m.x, e.x);
        EXPECT_DOUBLE_EQ(m.value, e.value);
        EXPECT_EQ(m.rising, e.rising);
        EXPECT_TRUE(m.hasStick);
        EXPECT_TRUE(m.hasLabel);
        EXPECT_EQ(m.labelShown, e.labelShown);
        EXPECT_EQ(m.sale, e.sale);
        EXPECT_EQ(m.caption, QString::fromUtf8(e.caption));
        EXPECT_EQ(m.tooltip, QString::fromUtf8(e.tooltip));
    }
}

// Only buy and sale codes with a valid date get a marker. Code 3 and the undated row are skipped
// without using a number. A company's marker stands at the operation's own price. Buys rise and
// sales hang. The caption shows the unsigned share count, so -150 becomes " V 150 ". The tooltip
// keeps the description with its markup.
TEST_F(Markers, ACompanysBuysStandOnTheirPriceAndItsSalesHangFromIt)
{
    TradeMarkers markers;
    markers.placeCompany({op(1, 5, BuyOperation, 200, QDate(2006, 1, 3), 10.5, "Compra 200 <b>TEF</b>"),
                          op(2, 5, 3, 10, QDate(2006, 1, 3), 10, "ampliación"),
                          op(3, 5, SaleOperation, -150, QDate(2006, 1, 4), 12, "Venta 150"),
                          op(4, 5, BuyOperation, 50, QDate(2005, 12, 1), 9, "antigua"),
                          op(5, 5, BuyOperation, 25, QDate(2006, 2, 1), 14, "posterior"),
                          op(6, 5, SaleOperation, -25, QDate(2006, 2, 1), 15, "venta posterior"),
                          op(7, 5, BuyOperation, 1, QDate(), 3, "sin fecha")},
                         prices, false);
    // Each at its day's place on the drawing: point i of 4 at (i - 1) * 1000 / 3.
    expectMarkers(markers, {
                               {1, 1000.0 / 3, 10.5, true, true, false, " C 200 ", "Compra 200 <b>TEF</b>"},
                               {2, 2000.0 / 3, 12, false, true, true, " V 150 ", "Venta 150"},
                               // Before the first day: on the first point, its label shown.
                               {3, 0, 9, true, true, false, " C 50 ", "antigua"},
                               // After the last day: at x = 0, a buy's label hidden, a sale's shown.
                               {4, 0, 14, true, false, false, " C 25 ", "posterior"},
                               {5, 0, 15, false, true, true, " V 25 ", "venta posterior"},
                           });
    // NumMarcas counts the numbers handed out: five markers placed, so 5.
    EXPECT_EQ(markers.NumMarcas(), 5) << "other codes and undated rows use no number";
}

// With the flag on, prices follow ToLogScale: 10 gives 1 and 1000 gives 3, while 0 and -2 pass
// through unchanged.
TEST_F(Markers, PricesFollowTheLogarithmicScale)
{
    const struct {
        double price;
        double value;
    } cases[] = {{10, 1}, {1000, 3}, {0, 0}, {-2, -2}};
    for (const auto &c : cases) {
        TradeMarkers markers;
        markers.placeCompany({op(1, 5, BuyOperation, 1, QDate(2006, 1, 2), c.price, "")}, prices, true);
        ASSERT_EQ(markers.items().size(), 1u);
        EXPECT_DOUBLE_EQ(markers.items()[0].value, c.value) << c.price;
    }
}

// In the portfolio a marker stands on the charted value of its day (11 on 3 January, 12 on 4
// January), not on the operation price, and even a sale is drawn rising. After the last day the
// value is 0 and the label still shows.
TEST_F(Markers, ThePortfoliosMarkersStandOnTheChartedValueAndNameTheCompany)
{
    // Only company 5 has a name. Company 9 gets an empty one, which leaves two spaces in " V 150
    // ".
    const auto shortName = [](qint64 code) { return code == 5 ? QStringLiteral("TELEFONICA") : QString(); };
    TradeMarkers markers;
    markers.placePortfolio({op(1, 5, BuyOperation, 200, QDate(2006, 1, 3), 10.5, "Compra"),
                            op(2, 9, SaleOperation, -150, QDate(2006, 1, 4), 99, "Venta"),
                            op(3, 5, BuyOperation, 25, QDate(2006, 2, 1), 14, "posterior")},
                           prices, shortName);
    expectMarkers(markers, {
                               {1, 1000.0 / 3, 11, true, true, false, " C 200 TELEFONICA ", "Compra"},
                               {2, 2000.0 / 3, 12, true, true, true, " V 150  ", "Venta"},
                               {3, 0, 0, true, true, false, " C 25 TELEFONICA ", "posterior"},
                           });
}

// Clicking label 1 strips the label from marker 1 but keeps its stick. A copy is appended last
// with the next number, 3, with its label shown, no stick and no tooltip, at the same x and value.
TEST_F(Markers, AClickedLabelComesToTheFrontAndTheRemovalTakesEverything)
{
    TradeMarkers markers;
    markers.placeCompany({op(1, 5, BuyOperation, 200, QDate(2006, 1, 3), 10.5, "Compra"),
                          op(2, 5, SaleOperation, -150, QDate(2006, 1, 4), 12, "Venta")},
                         prices, false);
    ASSERT_TRUE(markers.bringToFront(1));
    ASSERT_EQ(markers.items().size(), 3u);
    const TradeMarker &left = markers.items()[0];
    EXPECT_TRUE(left.hasStick) << "the clicked marker's stick stays";
    EXPECT_FALSE(left.hasLabel);
    const TradeMarker &copy = markers.items().back();
    EXPECT_EQ(copy.index, 3);
    EXPECT_EQ(markers.NumMarcas(), 3);
    EXPECT_FALSE(copy.hasStick);
    EXPECT_TRUE(copy.labelShown);
    EXPECT_EQ(copy.caption, QStringLiteral(" C 200 "));
    EXPECT_TRUE(copy.tooltip.isEmpty()) << "the copy carries no tooltip";
    EXPECT_DOUBLE_EQ(copy.x, 1000.0 / 3);
    EXPECT_DOUBLE_EQ(copy.value, 10.5);

    // The copy clicked again moves to the front once more; the label gone
    // before cannot be clicked.
    EXPECT_TRUE(markers.bringToFront(3));
    // Clicking copy 3 replaces it with copy 4. The size stays 3 because a copy has no stick to
    // leave behind.
    EXPECT_EQ(markers.items().back().index, 4);
    EXPECT_EQ(markers.items().size(), 3u) << "a copy has no stick to leave behind";
    // Both calls return false: label 1 was taken off marker 1, and copy 3 was replaced.
    EXPECT_FALSE(markers.bringToFront(1));
    EXPECT_FALSE(markers.bringToFront(3));

    markers.clear();
    EXPECT_TRUE(markers.items().empty());
    // clear empties the markers but keeps the count at 4. The next placing starts numbering at 1
    // again.
    EXPECT_EQ(markers.NumMarcas(), 4) << "the count waits for the next placing";
    markers.placeCompany({op(1, 5, BuyOperation, 200, QDate(2006, 1, 3), 10.5, "Compra")}, prices, false);
    EXPECT_EQ(markers.items()[0].index, 1);
}

} // namespace
