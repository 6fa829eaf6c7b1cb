/*
 * Builds the buy form on top of TradeForm, with "Aceptar" and "Cancelar" made of label buttons,
 * and keeps the shown amounts in step with the typed values. A change to quantity or price updates
 * the gross amount. A change to the total price recomputes the broker's commissions and shows
 * gross plus commissions. Picking a broker resolves it and then reruns that total. "Aceptar" reads
 * the typed posting, gives it a buy description and records it, inside an error guard.
 */
#include "ledger/windows/BuyDialog.h"

#include "core/CompanyLookup.h"
#include "widgets/BoxText.h"
#include "widgets/TypeAheadList.h"
#include "widgets/LabelButton.h"
#include "text/RegionalNumbers.h"
#include "core/SlotGuard.h"
#include "ledger/Postings.h"
#include "ledger/TradingStore.h"
#include "text/TypedDate.h"

#include <QEvent>
#include <QTimer>

BuyDialog::BuyDialog(QWidget *parent)
    : TradeForm(QStringLiteral("Comprar"), QStringLiteral("P.Compra"), CommissionStyle::Buy, parent)
{
    // makeButton yields two label buttons for each button. Both of the pair are connected below to
    // the same slot, so a click on either one acts as the button.
    std::tie(Aceptar, Label11) = makeButton(QStringLiteral("Aceptar"), QStringLiteral("Aceptar"),
                                            QStringLiteral("Label11"), formRect(4125, 3240, 1455, 555), 0x00C0FFFF);
    std::tie(Label8, Label9) = makeButton(QStringLiteral("Label8"), QStringLiteral("Cancelar"),
                                          QStringLiteral("Label9"), formRect(5760, 3240, 1455, 555), 0x00E0E0E0);
    for (LabelButton *b : {Aceptar, Label11})
        connect(b, &LabelButton::clicked, this, &BuyDialog::Aceptar_Click);
    for (LabelButton *b : {Label8, Label9})
        connect(b, &LabelButton::clicked, this, &BuyDialog::Cancelar_Click);

    connect(Cantidad, &QLineEdit::textChanged, this, &BuyDialog::updateGross);
    connect(Precio, &QLineEdit::textChanged, this, &BuyDialog::updateGross);
    connect(Precio_total, &QLineEdit::textChanged, this, &BuyDialog::Precio_total_Change);
    connect(Combo2, &TypeAheadList::Click, this, &BuyDialog::Combo2_Click);
    // The filter installed here is this class's eventFilter, which selects the whole quantity when
    // the box gets the focus.
    Cantidad->installEventFilter(this);

    // The form is loaded once, from the constructor, after every connection above is in place.
    Form_Load();
}

void BuyDialog::Form_Load()
{
    loadCommon();
    Combo1->Clear();
    cargar_operadores();
    // The broker list is filled before the companies, and only the company loading runs inside the
    // guard for ErrorPlace::BuyLoad.
    guarded(ErrorPlace::BuyLoad, [this] { loadCompanies(); });
}

void BuyDialog::loadCompanies()
{
    // Every company with quotes; the portfolio series are no companies.
    for (qint64 code : quotedCompanyCodes()) {
        const QString name = CompanyAbbrev11(code);
        // Codes that have no abbreviation are left out of the company list.
        if (!name.isEmpty())
            Combo1->Additem(name);
    }
    Combo1->setText(currentCompanyAbbrev());
}

bool BuyDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The whole quantity is selected on entry, so typing replaces it; the
    // selection waits for the click that gave the focus to finish.
    if (watched == Cantidad && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Cantidad, &QLineEdit::selectAll);
    return TradeForm::eventFilter(watched, event);
}

void BuyDialog::Precio_total_Change()
{
    Cargar_comisiones();
    // The commissions are loaded first, so commissionTotal() reflects the current amount. For
    // example, a gross of 1000 with 12.5 in commissions shows 1012.5, in numberText's format.
    showBoxText(Total, numberText(gross() + commissionTotal()));
}

void BuyDialog::Combo2_Click()
{
    resolveBroker();
    // Reuses the total's recomputation, so the new broker's commissions and total show at once.
    Precio_total_Change();
}

void BuyDialog::Aceptar_Click()
{
    guarded(ErrorPlace::BuyAccept, [this] { confirm(); });
}

void BuyDialog::confirm()
{
    std::optional<PostingValues> v = typedPosting();
    // When the typed values give no posting, nothing is described or recorded.
    if (!v)
        return;
    v->description = buyDescription(Fecha->text(), Cantidad->text(), Combo1->Text(), Total->text());
    finishPosting(recordBuy(*v));
}

void BuyDialog::Cancelar_Click() { close(); }
