// The buy dialog driven as the user drives it, headless.
#include "ledger/windows/BuyDialog.h"
#include "ledger/windows/BrokersEditor.h"
#include "widgets/LabelButton.h"
#include "platform/Recordset.h"
#include "ledger/TradingFixture.h"

#include <QTimer>

namespace {

// The fixture adds two brokers to the trading data. Each scale row is name, percent rate, minimum,
// from and to, as the brokers editor stores them.
struct ComprarTest : TradingFixture {
    qint64 banco = 0;
    qint64 agencia = 0;
    void SetUp() override
    {
        TradingFixture::SetUp();
        // Banco charges 0,25 % with a minimum of 3, plus a flat minimum of 1. Agencia charges only
        // a minimum of 6.
        banco = broker("Banco", {{{"Corretaje", 0.25, 3, 0, 1e9}}, {{"Bolsa", 0.0, 1, 0, 1e9}}});
        agencia = broker("Agencia", {{{"Canon", 0.0, 6, 0, 1e9}}});
    }
    // Pending events are processed after showing, so whatever the dialog sets up once it appears
    // is done before the checks.
    std::unique_ptr<BuyDialog> open()
    {
        auto dlg = std::make_unique<BuyDialog>();
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }
};

TEST_F(ComprarTest, OpensOnTheMainWindowsCompanyWithTheCompaniesThatHaveQuotes)
{
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Comprar"));
    EXPECT_EQ(dlg->windowIcon().cacheKey(), mainWindow.icon.cacheKey());
    EXPECT_EQ(dlg->Combo1->Text(), QStringLiteral("TELEFONICA"));
    // The portfolio series and a company without quotes are not offered.
    EXPECT_EQ(entries(dlg->Combo1), (QStringList{"BBVA", "SANTANDER", "TELEFONICA"}));
    EXPECT_EQ(entries(dlg->Combo2), (QStringList{"Agencia", "Banco"}));
    // Agencia sorts first, so it is the broker shown and must also be the one brokerCode reports.
    EXPECT_EQ(dlg->Combo2->Text(), QStringLiteral("Agencia"));
    EXPECT_EQ(dlg->brokerCode(), agencia) << "the broker shown is the broker used";
    EXPECT_EQ(dlg->Fecha->text(), QStringLiteral("09/01/06"));
    EXPECT_EQ(dlg->Cantidad->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->Precio_total->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg->Total->text(), QString());

    mainWindow.company = QStringLiteral("TOLVENA Ana");
    // A company that is not among those offered leaves the company box empty.
    EXPECT_EQ(open()->Combo1->Text(), QString());
}

TEST_F(ComprarTest, GrossCommissionsAndTotalFollowTheBoxesAndTheBroker)
{
    auto dlg = open();
    dlg->Precio->setText(QStringLiteral("12,5"));
    dlg->Cantidad->setText(QStringLiteral("100"));
    // 12,5 × 100 = 1250.
    EXPECT_EQ(dlg->Precio_total->text(), QStringLiteral("1250"));
    // The broker standing in the box when the dialog opened charges.
    EXPECT_EQ(dlg->grid->rowTexts(1)[0], QStringLiteral("Canon  "));
    // Agencia's Canon gives 0 % of 1250, raised to its minimum of 6: 1250 + 6 = 1256.
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("1256"));

    choose(dlg->Combo2, QStringLiteral("Banco"));
    EXPECT_EQ(dlg->brokerCode(), banco);
    // 0,25 % of 1250 is 3,125, shown as 3,13. The last column is the running sum, so Bolsa's
    // minimum of 1 gives 4,13 and the total is 1254,13.
    EXPECT_EQ(dlg->grid->rowTexts(1), (std::array<QString, 5>{"Corretaje  ", "0,250 %", "3,000  ", "3,13  ", "3,13  "}));
    EXPECT_EQ(dlg->grid->rowTexts(2), (std::array<QString, 5>{"Bolsa  ", "0,000 %", "1,000  ", "1,00  ", "4,13  "}));
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("1254,13"));

    // A new quantity recomputes with the same broker; a thousands point is
    // read as the regional settings write it.
    dlg->Cantidad->setText(QStringLiteral("1.000"));
    // 12,5 × 1000 = 12500. 0,25 % is 31,25, above the minimum of 3. Adding Bolsa's 1 gives 32,25,
    // and the total is 12532,25.
    EXPECT_EQ(dlg->Precio_total->text(), QStringLiteral("12500"));
    EXPECT_EQ(dlg->grid->rowTexts(1)[3], QStringLiteral("31,25  "));
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("12532,25"));

    // A broker with fewer concepts leaves no trace of the earlier ones.
    choose(dlg->Combo2, QStringLiteral("Agencia"));
    EXPECT_EQ(dlg->grid->rowTexts(1)[0], QStringLiteral("Canon  "));
    EXPECT_EQ(dlg->grid->rowTexts(2), (std::array<QString, 5>{}));
    // Only Agencia's minimum of 6 applies: 12500 + 6 = 12506.
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("12506"));

    // Posting writes one holding row in tolvena and one operation row in historico, both checked
    // below.
    clickWidget(dlg->Aceptar);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(fake->boxes.empty());
    Recordset h = Recordset::query(db(), "SELECT * FROM tolvena");
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.integer("Usuario"), kUser);
    EXPECT_EQ(h.integer("Valor"), kTef);
    EXPECT_DOUBLE_EQ(h.number("Cantidad"), 1000);
    EXPECT_DOUBLE_EQ(h.number("Precio_Compra"), 12.5);
    EXPECT_DOUBLE_EQ(h.number("Total_Compra"), 12506);
    EXPECT_EQ(h.text("Fecha_Compra"), QStringLiteral("2006-01-09"));
    Recordset op = Recordset::query(db(), "SELECT * FROM historico");
    ASSERT_EQ(op.RecordCount(), 1);
    EXPECT_EQ(op.text("Operacion"), QStringLiteral("09/01/06: Compra de 1.000 TELEFONICA por 12506"));
    EXPECT_DOUBLE_EQ(op.number("Cantidad"), 1000);
    EXPECT_EQ(op.integer("operacionNum"), 2);
    EXPECT_EQ(op.integer("Entidad"), dlg->brokerCode());
}

TEST_F(ComprarTest, TheTotalAddsTheCommissionRoundedOnce)
{
    // A null minimum leaves the percentage alone as the charge.
    broker("Cuarto", {{{"Corretaje", 0.25, QVariant(), 0, 1e9}}});
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("2"));
    dlg->Precio->setText(QStringLiteral("400,99"));
    choose(dlg->Combo2, QStringLiteral("Cuarto"));
    // 0,25 % of 801,98 is 2,00495: two euros, not 2,01.
    EXPECT_EQ(dlg->grid->rowTexts(1)[3], QStringLiteral("2,00  "));
    // 801,98 + 2,00 = 803,98. The value stored below must match the value shown.
    EXPECT_EQ(dlg->Total->text(), QStringLiteral("803,98"));
    clickWidget(dlg->Aceptar);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Total_Compra FROM tolvena").toDouble(), 803.98);
}

TEST_F(ComprarTest, RefusedInputKeepsTheDialogOpenAndWritesNothing)
{
    struct Case {
        const char *what;
        const char *fecha, *cantidad, *precio, *company;
        const char *typedGross, *typedTotal; // typed over the computed texts when set
        const char *message;
    };
    const std::vector<Case> cases = {
        {"no shares", "09/01/06", "0", "10", "TELEFONICA", nullptr, nullptr, "Cantidad no válida, apunte rechazado"},
        {"shares that are no number", "09/01/06", "diez", "10", "TELEFONICA", nullptr, nullptr,
         "La cantidad no es un número válido; apunte rechazado."},
        {"a price with a decimal point is no regional number", "09/01/06", "10", "60.5", "TELEFONICA", nullptr,
         nullptr, "El precio no es un número válido; apunte rechazado."},
        {"a gross typed as no number", "09/01/06", "10", "10", "TELEFONICA", "cien", nullptr,
         "El importe (cantidad por precio) no es un número válido; apunte rechazado."},
        {"a total typed as no number", "09/01/06", "10", "10", "TELEFONICA", nullptr, "100,O",
         "El total no es un número válido; apunte rechazado."},
        {"no company", "09/01/06", "10", "10", "NADA", nullptr, nullptr, "Valor no encontrado, apunte rechazado"},
        {"the portfolio", "09/01/06", "10", "10", "TOLVENA", nullptr, nullptr, "Valor no encontrado, apunte rechazado"},
        {"no date", "31/02/06", "10", "10", "TELEFONICA", nullptr, nullptr, "Fecha no válida, apunte rechazado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake->boxes.clear();
        auto dlg = open();
        dlg->Fecha->setText(QString::fromUtf8(c.fecha));
        dlg->Cantidad->setText(QString::fromUtf8(c.cantidad));
        dlg->Precio->setText(QString::fromUtf8(c.precio));
        if (c.typedGross)
            dlg->Precio_total->setText(QString::fromUtf8(c.typedGross));
        if (c.typedTotal)
            dlg->Total->setText(QString::fromUtf8(c.typedTotal));
        dlg->Combo1->setText(QString::fromUtf8(c.company));
        // Each case must give exactly one refusal box and leave the dialog open, with nothing
        // written.
        clickWidget(dlg->Label11);
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(fake->boxes[0].style, int(Msg::OKOnly) + int(Msg::Critical));
        EXPECT_EQ(fake->boxes[0].title, QStringLiteral("Atención"));
    }
    // Label9 closes the dialog without posting. After all the refused cases, both tables stay
    // empty.
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("10"));
    clickWidget(dlg->Label9);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(count("tolvena"), 0);
    EXPECT_EQ(count("historico"), 0);
}

TEST_F(ComprarTest, APriceOfZeroTypedAsSuchIsStillPosted)
{
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("10"));
    dlg->Precio->setText(QStringLiteral("0"));
    clickWidget(dlg->Aceptar);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_FALSE(dlg->isVisible());
    Recordset h = Recordset::query(db(), "SELECT * FROM tolvena");
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(h.number("Cantidad"), 10);
    EXPECT_DOUBLE_EQ(h.number("Precio_Compra"), 0);
}

TEST_F(ComprarTest, ABrokerAddedInTheEditorIsListedWhenItCloses)
{
    auto dlg = open();
    choose(dlg->Combo2, QStringLiteral("Banco"));
    QStringList added = {QStringLiteral("Nuevo"), QStringLiteral("Otro")};
    // The driver runs for each modal window the fake is asked to show. It adds the next name
    // through the editor's enter handler, then closes the editor.
    fake->modalDriver = [&added](QWidget *w) {
        auto *editor = qobject_cast<BrokersEditor *>(w);
        ASSERT_NE(editor, nullptr);
        editor->Text1->setText(added.takeFirst());
        editor->Text1_KeyPress_Enter();
        w->close();
    };
    clickWidget(dlg->EditarOperadores[1]);
    EXPECT_EQ(entries(dlg->Combo2), (QStringList{"Agencia", "Banco", "Nuevo"}));
    clickWidget(dlg->EditarOperadores[0]);
    EXPECT_EQ(fake->modalShown.size(), 2u);
    EXPECT_EQ(count("operadores"), 4);
    EXPECT_EQ(entries(dlg->Combo2), (QStringList{"Agencia", "Banco", "Nuevo", "Otro"}));
    // Reloading the list after the editor closes keeps the broker that was chosen.
    EXPECT_EQ(dlg->Combo2->Text(), QStringLiteral("Banco")) << "the broker chosen stays chosen";
    EXPECT_EQ(dlg->brokerCode(), banco);
    choose(dlg->Combo2, QStringLiteral("Nuevo"));
    EXPECT_EQ(dlg->brokerCode(), db().scalar("SELECT codigo FROM operadores WHERE NOMBRE = 'Nuevo'").toLongLong());
    EXPECT_EQ(dlg->EditarOperadores[1]->toolTip(), QStringLiteral("Editar Operadores"));
}

// The production modal show, as the main window opens the dialog: a timer
// types the trade and confirms it while the dialog is on screen, without
// touching the broker box. The broker it shows is the one that charges.
struct ProductionModal : FakeServices {
    std::unique_ptr<Services> production;
    // The window is recorded and then shown through the production services, so a real modal loop
    // runs.
    void showModal(QWidget *window) override
    {
        modalShown.push_back(window);
        production->showModal(window);
    }
};

TEST_F(ComprarTest, ABuyConfirmedThroughTheRealModalShowPaysTheShownBrokersCommission)
{
    // setServices returns the services it replaces. The first call installs the production
    // services and hands back the fixture's fake. The second puts the fake back and returns the
    // production services for the wrapper. The third installs the wrapper and keeps the fake for
    // restoring at the end.
    auto modal = std::make_unique<ProductionModal>();
    // setServices(nullptr) puts the production forms in force; the next call
    // hands them back.
    std::unique_ptr<Services> fixture = setServices(nullptr);
    modal->production = setServices(std::move(fixture));
    ProductionModal *shown = modal.get();
    fixture = setServices(std::move(modal));

    BuyDialog dlg;
    bool acted = false;
    // A zero-delay timer fires once the modal loop is running, so it acts while the dialog is on
    // screen.
    QTimer::singleShot(0, &dlg, [&] {
        acted = dlg.isVisible();
        dlg.Cantidad->setText(QStringLiteral("100"));
        dlg.Precio->setText(QStringLiteral("12,5"));
        clickWidget(dlg.Aceptar);
        if (dlg.isVisible()) // a refused posting fails below instead of waiting
            dlg.close();
    });
    // This call returns only when the dialog closes.
    services().showModal(&dlg);
    // The counts are read now because restoring the fake below destroys the wrapper that `shown`
    // points to.
    const size_t modals = shown->modalShown.size();
    const size_t boxes = shown->boxes.size();
    setServices(std::move(fixture));

    EXPECT_TRUE(acted) << "the timer acted in the dialog on screen";
    EXPECT_EQ(modals, 1u);
    EXPECT_EQ(boxes, 0u) << "posted without a refusal";
    // 100 × 12,5 = 1250, plus Agencia's minimum of 6.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Total_Compra FROM tolvena").toDouble(), 1256);
    EXPECT_EQ(db().scalar("SELECT Entidad FROM historico").toLongLong(), agencia);
}

} // namespace

namespace {

TEST_F(ComprarTest, ADatabaseFailureIsReportedAndTheDialogGoesOn)
{
    auto dlg = open();
    dlg->Cantidad->setText(QStringLiteral("10"));
    // Dropping the scale table makes reading Banco's scale fail when it is chosen. The queued
    // Retry is the answer to the error box.
    db().exec("DROP TABLE comisiones");
    fake->answers = {Msg::Retry};
    choose(dlg->Combo2, QStringLiteral("Banco"));
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].style, int(Msg::AbortRetryIgnore) + int(Msg::Critical));
    EXPECT_TRUE(dlg->isVisible());
}

} // namespace
