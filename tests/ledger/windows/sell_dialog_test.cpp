// The sell dialog driven as the user drives it, headless.
#include "ledger/windows/SellDialog.h"
#include "ledger/windows/BrokersEditor.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "ledger/Postings.h"
#include "platform/Recordset.h"
#include "ledger/TradingFixture.h"

namespace {

// Banco has one fee line and Caja has none. TELEFONICA is held as two purchases, 100 at 10 on day
// 2 and 100 at 12 on day 3, and SANTANDER as 10 at 5.
struct VenderTest : TradingFixture {
    qint64 banco = 0;
    void SetUp() override
    {
        TradingFixture::SetUp();
        banco = broker("Banco", {{{"Corretaje", 0.25, 5, 0, 1e9}}});
        broker("Caja", {});
        buy(kTef, 100, 10, 1000, 2);
        buy(kTef, 100, 12, 1200, 3);
        buy(kSan, 10, 5, 50, 3);
    }
    // The ASSERT only leaves this helper, so a failed posting also shows up as a count mismatch in
    // the calling test.
    void buy(qint64 code, double q, double p, double t, int day)
    {
        PostingValues v;
        v.user = kUser;
        v.code = code;
        v.quantity = q;
        v.price = p;
        v.total = t;
        v.date = QDate(2006, 1, day);
        ASSERT_TRUE(postBuy(db(), v).posted());
    }
    std::unique_ptr<SellDialog> open()
    {
        auto dlg = std::make_unique<SellDialog>();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
    // Columns are purchase date, quantity, price, total, shares sold, result and percentage. Rows
    // 0 to 4 hold purchases and row 5 the totals.
    static QStringList row(const SellDialog &d, int r)
    {
        const size_t i = size_t(r);
        return {d.FechaCompra[i]->text(), d.CantidadCompra[i]->text(), d.PrecioCompra[i]->text(),
                d.TotalCompra[i]->text(),  d.Vendidas[i]->text(),       d.Resultado[i]->text(),
                d.Tanto[i]->text()};
    }
};

TEST_F(VenderTest, OpensOnTheHeldCompanyWithItsOpenPurchases)
{
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vender"));
    EXPECT_EQ(dlg->windowIcon().cacheKey(), mainWindow.icon.cacheKey());
    EXPECT_EQ(entries(dlg->Combo1), (QStringList{"SANTANDER", "TELEFONICA"}));
    EXPECT_EQ(dlg->Combo1->Text(), QStringLiteral("TELEFONICA"));
    EXPECT_EQ(dlg->Combo2->Text(), QStringLiteral("Banco"));
    EXPECT_EQ(dlg->brokerCode(), banco) << "the broker shown is the broker used";
    EXPECT_EQ(dlg->Total->text(), QString());
    EXPECT_EQ(row(*dlg, 0), (QStringList{"02/01/2006", "100", "10", "1000", "0", "0", "0%"}));
    EXPECT_EQ(row(*dlg, 1), (QStringList{"03/01/2006", "100", "12", "1200", "0", "0", "0%"}));
    for (int r : {2, 3, 4})
        EXPECT_EQ(row(*dlg, r), QStringList(7, QString()));
    // The totals row averages the purchases: 2200 / 200 = 11.
    EXPECT_EQ(row(*dlg, 5), (QStringList{"", "200", "11", "2200", "0", "0", "0%"}));
    // The table lies below the part of the window first shown.
    EXPECT_LT(dlg->height(), dlg->FechaCompra[0]->y());
}

TEST_F(VenderTest, ABrokerAddedInTheEditorIsListedWhenItClosesAndTheShownOneStays)
{
    auto dlg = open();
    fake->modalDriver = [](QWidget *w) {
        auto *editor = qobject_cast<BrokersEditor *>(w);
        ASSERT_NE(editor, nullptr);
        editor->Text1->setText(QStringLiteral("Agencia"));
        editor->Text1_KeyPress_Enter();
        w->close();
    };
    // The broker editor runs modally through the driver. On close the broker list is reloaded in
    // sorted order, and the broker already chosen stays both shown and used.
    clickWidget(dlg->EditarOperadores[1]);
    EXPECT_EQ(entries(dlg->Combo2), (QStringList{"Agencia", "Banco", "Caja"}));
    EXPECT_EQ(dlg->Combo2->Text(), QStringLiteral("Banco"));
    EXPECT_EQ(dlg->brokerCode(), banco);
}

TEST_F(VenderTest, APendingSaleShowsItsGainAndPostsTheNetProceeds)
{
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("30"));
    dlg->Precio->setText(QStringLiteral("11"));
    // 30 × 11 = 330 gross; Banco's fee of 5 leaves a net Total of 325.
    EXPECT_EQ(dlg->Precio_total->text(), QStringLiteral("330"));
    EXPECT_EQ(dlg->grid->rowTexts(1), (std::array<QString, 5>{"Corretaje  ", "0,25  ", "5  ", "5,00  ", "5, "}));
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("325"));
    // The sale is matched against the oldest purchase first. Its result is 325 − 30 × 10 = 25, and
    // 25 / 325 = 7,69%, a percentage of the net proceeds.
    EXPECT_EQ(row(*dlg, 0), (QStringList{"02/01/2006", "100", "10", "1000", "-30", "25", "7,69%"}));
    EXPECT_EQ(row(*dlg, 1)[4], QStringLiteral("0"));
    // The totals row measures against the average price: 325 − 30 × 11 = −5, and −5 / 325 =
    // −1,54%.
    EXPECT_EQ(row(*dlg, 5), (QStringList{"", "200", "11", "2200", "-30", "-5", "-1,54%"}));

    clickWidget(dlg->Label3);
    EXPECT_FALSE(dlg->isVisible());
    Recordset h = Recordset::query(db(), "SELECT * FROM tolvena WHERE Valor = ?", {kTef});
    // The holding becomes 170 shares at 1870, that is 2200 less 30 at the average 11.
    EXPECT_DOUBLE_EQ(h.number("Cantidad"), 170);
    EXPECT_DOUBLE_EQ(h.number("Total_Compra"), 1870);
    Recordset op = Recordset::query(db(), "SELECT * FROM historico WHERE operacionNum = 4");
    ASSERT_EQ(op.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(op.number("Cantidad"), -30);
    EXPECT_DOUBLE_EQ(op.number("Total_operacion"), -325);
    EXPECT_DOUBLE_EQ(op.number("precio_operacion"), 11);
    EXPECT_EQ(op.text("Operacion"), QStringLiteral("09/01/06: Venta de 30 TELEFONICA por 325"));

    // The next opening matches against what remains of the oldest purchase.
    auto again = open();
    // The oldest purchase is now shown as 1000 less the net 325, giving 675.
    EXPECT_EQ(row(*again, 0), (QStringList{"02/01/2006", "70", "10", "675", "0", "0", "0%"}));
}

TEST_F(VenderTest, OversellIsRefusedAndSellingEverythingRemovesTheHolding)
{
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("250"));
    dlg->Precio->setText(QStringLiteral("11"));
    // Asking for 250 of the 200 held is refused. The dialog stays open and only the three
    // purchases are in the history.
    clickWidget(dlg->Label11);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].prompt, QStringLiteral("Sólo constan 200 acciones de TELEFONICA, apunte rechazado"));
    EXPECT_EQ(count("historico"), 3);

    dlg->Cantidad->setText(QStringLiteral("200"));
    clickWidget(dlg->Label3);
    EXPECT_FALSE(dlg->isVisible());
    // Selling all 200 removes TELEFONICA's holding row.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM tolvena WHERE Valor = ?", {kTef}).toInt(), 0);
    EXPECT_EQ(count("historico"), 4);

    auto cancelled = open();
    cancelled->Combo1->setText(QStringLiteral("SANTANDER"));
    cancelled->Cantidad->setText(QStringLiteral("5"));
    // Label10 closes the dialog without posting.
    clickWidget(cancelled->Label10);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_EQ(count("historico"), 4);
}

TEST_F(VenderTest, ABoxThatHoldsNoNumberIsRefusedByNameAndNothingIsPosted)
{
    struct Case {
        const char *what;
        const char *cantidad, *precio, *typedTotal;
        const char *message;
    };
    // Comma is the decimal separator here (0,25 and 7,69% above), so "11.5" is refused; "1O" holds
    // a letter O. Each message names the box at fault.
    const Case cases[] = {
        {"a price with a decimal point", "10", "11.5", nullptr, "El precio no es un número válido; apunte rechazado."},
        {"a quantity with a letter", "1O", "11", nullptr, "La cantidad no es un número válido; apunte rechazado."},
        {"a net total typed over", "10", "11", "cien", "El total no es un número válido; apunte rechazado."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake->boxes.clear();
        auto dlg = open();
        dlg->Cantidad->setText(QString::fromUtf8(c.cantidad));
        dlg->Precio->setText(QString::fromUtf8(c.precio));
        if (c.typedTotal)
            dlg->Total->setText(QString::fromUtf8(c.typedTotal));
        clickWidget(dlg->Label3);
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(count("historico"), 3);
    }
    // A price of 0 typed as such is a number: the sale is posted.
    fake->boxes.clear();
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("10"));
    dlg->Precio->setText(QStringLiteral("0"));
    clickWidget(dlg->Label3);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(count("historico"), 4);
}

TEST_F(VenderTest, TheTableFollowsTheCompanyOnlyAtTheNextTotalOrVerCompras)
{
    // This adds five more SANTANDER purchases on days 4 to 8, giving six in all.
    for (int day = 4; day <= 8; ++day)
        buy(kSan, 10, 5 + day, 10 * (5 + day), day);
    auto dlg = open();
    dlg->Combo1->setText(QStringLiteral("SANTANDER"));
    // Choosing a company by text does not refresh the table, which still shows TELEFONICA's first
    // purchase.
    EXPECT_EQ(row(*dlg, 0)[1], QStringLiteral("100"));

    const int before = dlg->height();
    // Mostrar enlarges the window to 7275 twips, enough to show the table, and reloads it for
    // SANTANDER.
    clickWidget(dlg->Mostrar);
    EXPECT_GT(dlg->height(), before);
    EXPECT_EQ(dlg->height(), twipsToPixels(7275));
    EXPECT_GE(dlg->height(), dlg->Label18->geometry().bottom());
    // Five purchases of the six show; the totals cover all six.
    EXPECT_EQ(row(*dlg, 0), (QStringList{"03/01/2006", "10", "5", "50", "0", "0", "0%"}));
    EXPECT_EQ(row(*dlg, 4)[0], QStringLiteral("07/01/2006"));
    // The table shows five purchases up to day 7, while the totals include day 8: 10 + 5 × 10 = 60
    // shares and 50 + 90 + 100 + 110 + 120 + 130 = 600.
    EXPECT_EQ(row(*dlg, 5)[1], QStringLiteral("60"));
    EXPECT_EQ(row(*dlg, 5)[3], QStringLiteral("600"));

    dlg->Total->setText(QStringLiteral("100"));
    // Without a price neither the typed Total nor the table changes.
    dlg->Cantidad->setText(QStringLiteral("15")); // leaves Total as typed: no price yet
    EXPECT_EQ(row(*dlg, 0)[1], QStringLiteral("10"));

    // With a sixth purchase that does not fit, Label18 shows an information box instead.
    clickWidget(dlg->Label18);
    ASSERT_FALSE(fake->boxes.empty());
    EXPECT_EQ(fake->boxes.back().prompt,
              QStringLiteral("Si precisa más filas, pongase en contacto con los autores del programa"));
    EXPECT_EQ(fake->boxes.back().style, int(Msg::OKOnly) + int(Msg::Information));
}

TEST_F(VenderTest, HoverUnderlinesTheLabelButtonsAndTheBackgroundHidesTheLine)
{
    auto dlg = open();
    // Hovering a label button shows the underline one pixel below that label. Moving over the
    // dialog's background hides it again.
    for (LabelButton *label : {dlg->Mostrar, dlg->Label3, dlg->Label4}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        EXPECT_TRUE(dlg->Subralla[0]->isVisible());
        EXPECT_EQ(dlg->Subralla[0]->Y1(), label->geometry().bottom() + 1);
        QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), dlg->mapToGlobal(QPointF(1, 1)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &away);
        EXPECT_FALSE(dlg->Subralla[0]->isVisible());
    }
}

} // namespace
