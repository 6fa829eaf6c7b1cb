/*
 * Builds the sell form on TradeForm's shared fields and adds two Aceptar/Cancelar label pairs, a
 * "Ver compras" link, a "Nota" link and a purchases table below the part of the window first
 * shown. Quantity and price edits go to updateGross. Edits to Precio_total and broker clicks go to
 * brokerAndNet, which writes the net into Total, and each Total change refills the table through
 * VerCompras. Form_Load loads the shared fields, the user's holdings and the brokers, then fills
 * the table. Aceptar builds the posting values, adds the sale description and records the sale.
 */
#include "ledger/windows/SellDialog.h"

#include "text/Colors.h"
#include "core/CompanyLookup.h"
#include "widgets/BoxText.h"
#include "widgets/TypeAheadList.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "text/RegionalNumbers.h"
#include "text/TextConversions.h"
#include "core/SlotGuard.h"
#include "ledger/Postings.h"
#include "ledger/PurchaseBook.h"
#include "ledger/TradingStore.h"
#include "text/TypedDate.h"
#include "platform/Services.h"

#include <QMouseEvent>

namespace {

// The purchases table: header at the top, six rows under it.
constexpr int kTableTop = 4275;
// Row r's boxes start one row below the header at 4275 + 300 × (r + 1). For example, the totals
// row (r = 5) starts at 6075 and ends at 6375.
constexpr int kTableRowHeight = 300;
// Each pair is {left, width}, and each left is the previous left plus width, e.g. 120 + 1095 =
// 1215. Column 4, Vendidas, gets no header.
constexpr int kColumns[7][2] = {{120, 1095}, {1215, 900}, {2115, 960}, {3075, 1095},
                                {4170, 780}, {4950, 1185}, {6135, 1080}};
// Where "Ver compras" lets the window grow to.
constexpr int kLine1Top = 7275;

// Prices, costs, gains and percentages in the table go through this one formatter.
QString purchaseText(double v) { return numberText(v); }

} // namespace

SellDialog::SellDialog(QWidget *parent)
    : TradeForm(QStringLiteral("Vender"), QStringLiteral("P.Venta"), CommissionStyle::Sell, parent)
{
    // Each action is a pair of LabelButtons, and both members of a pair are connected to the same
    // slot.
    std::tie(Label3, Label11) = makeButton(QStringLiteral("Label3"), QStringLiteral("Aceptar"),
                                           QStringLiteral("Label11"), formRect(4125, 3240, 1455, 555), 0x00C0FFFF);
    std::tie(Label4, Label10) = makeButton(QStringLiteral("Label4"), QStringLiteral("Cancelar"),
                                           QStringLiteral("Label10"), formRect(5760, 3240, 1455, 555), 0x00E0E0E0);
    for (LabelButton *b : {Label3, Label11})
        connect(b, &LabelButton::clicked, this, &SellDialog::Aceptar_Click);
    for (LabelButton *b : {Label4, Label10})
        connect(b, &LabelButton::clicked, this, &SellDialog::Cancelar_Click);

    const QColor blue = colorFromNumber(0x00FF0000);
    Mostrar = new LabelButton(QStringLiteral("Ver compras"), this);
    Mostrar->setObjectName(QStringLiteral("Mostrar"));
    Mostrar->setForeColor(blue);
    Mostrar->move(formRect(120, 3420, 0, 0).topLeft());
    Mostrar->adjustSize();
    connect(Mostrar, &LabelButton::clicked, this, &SellDialog::Mostrar_Click);

    // The purchases table, below the part of the window first shown.
    const QColor headerColour = colorFromNumber(0x00C0FFC0);
    // Headers are 15 twips shorter than a row (285), with a bold caption on a filled background.
    auto header = [&](const QString &caption, int left, int width) {
        auto *l = new QLabel(caption, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, headerColour);
        l->setPalette(p);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(formRect(left, kTableTop, width, kTableRowHeight - 15));
    };
    header(QStringLiteral("Fecha"), kColumns[0][0], kColumns[0][1]);
    header(QStringLiteral("Cantidad"), kColumns[1][0], kColumns[1][1]);
    header(QStringLiteral("P.Compra"), kColumns[2][0], kColumns[2][1]);
    header(QStringLiteral("Total"), kColumns[3][0], kColumns[3][1]);
    // This header spans columns 5 and 6: 1185 + 1080 = 2265 twips.
    header(QStringLiteral("Resultado    %"), kColumns[5][0], kColumns[5][1] + kColumns[6][1]);

    // columns and names are in the same order, so c picks both a member array and its object name.
    std::array<QLineEdit *, 6> *columns[7] = {&FechaCompra, &CantidadCompra, &PrecioCompra, &TotalCompra,
                                              &Vendidas, &Resultado, &Tanto};
    const char *const names[7] = {"FechaCompra", "CantidadCompra", "PrecioCompra", "TotalCompra",
                                  "Vendidas", "Resultado", "Tanto"};
    for (int c = 0; c < 7; ++c) {
        // r runs to kPurchaseRows inclusive, which gives six boxes per column and a grey totals
        // row at index 5. Dates stay left-aligned.
        for (int r = 0; r <= kPurchaseRows; ++r) {
            QLineEdit *box = makeBox(QString::fromLatin1(names[c]),
                                     formRect(kColumns[c][0], kTableTop + kTableRowHeight * (r + 1),
                                              kColumns[c][1], kTableRowHeight));
            box->setProperty("Index", r);
            if (c > 0)
                box->setAlignment(Qt::AlignRight);
            if (r == kPurchaseRows) {
                QPalette p = box->palette();
                p.setColor(QPalette::Base, colorFromNumber(0x00C0C0C0));
                box->setPalette(p);
            }
            (*columns[c])[size_t(r)] = box;
        }
    }
    Label18 = new LabelButton(QStringLiteral("Nota"), this);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setForeColor(blue);
    // "Nota" sits 120 twips below the totals row's end (4275 + 2100 + 120 = 6495).
    Label18->move(formRect(120, kTableTop + kTableRowHeight * 7 + 120, 0, 0).topLeft());
    Label18->adjustSize();
    connect(Label18, &LabelButton::clicked, this, &SellDialog::Label18_Click);
    Line1 = new LineShape(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    // The line is 2 pixels above kLine1Top, so it shows just inside the bottom edge once
    // Mostrar_Click sets the height to kLine1Top.
    Line1->setPoints(twipsToPixels(120), twipsToPixels(kLine1Top) - 2, twipsToPixels(7335), twipsToPixels(kLine1Top) - 2);

    // One underline is shared by the four hover-connected labels; Label11 and Label10 don't draw
    // it.
    Subralla[0] = new LineShape(this);
    Subralla[0]->setObjectName(QStringLiteral("Subralla"));
    Subralla[0]->setProperty("Index", 0);
    Subralla[0]->hide();
    for (LabelButton *b : {Mostrar, Label18, Label3, Label4})
        connect(b, &LabelButton::mouseMoved, this, [this, b] { hover(b); });
    setMouseTracking(true);

    connect(Cantidad, &QLineEdit::textChanged, this, &SellDialog::updateGross);
    connect(Precio, &QLineEdit::textChanged, this, &SellDialog::updateGross);
    connect(Precio_total, &QLineEdit::textChanged, this, &SellDialog::brokerAndNet);
    connect(Combo2, &TypeAheadList::Click, this, &SellDialog::brokerAndNet);
    connect(Combo2, &TypeAheadList::LostFocus, Combo2, &TypeAheadList::cerrar);
    connect(Combo1, &TypeAheadList::LostFocus, Combo1, &TypeAheadList::cerrar);
    connect(Total, &QLineEdit::textChanged, this, &SellDialog::VerCompras);

    Form_Load();
}

// VerCompras runs last, after the company box and the brokers are set, so the first table matches
// them.
void SellDialog::Form_Load()
{
    loadCommon();
    guarded(ErrorPlace::SellLoad, [this] { loadHoldings(); });
    cargar_operadores();
    VerCompras();
}

// Codes at or above PortfolioCodeBase, and codes without an abbreviation, are left out. The
// current company's abbreviation is set even if it isn't in the list.
void SellDialog::loadHoldings()
{
    Combo1->Clear();
    for (qint64 code : holdingCodesOf(g().user)) {
        const QString name = code < PortfolioCodeBase ? CompanyAbbrev11(code) : QString();
        if (!name.isEmpty())
            Combo1->Additem(name);
    }
    Combo1->setText(currentCompanyAbbrev());
}

// The broker is resolved before its commissions are loaded. Net is gross less commissions; gross
// 1000 with commissions 12.5 shows 987.5 through numberText.
void SellDialog::brokerAndNet()
{
    resolveBroker();
    Cargar_comisiones();
    showBoxText(Total, numberText(gross() - commissionTotal()));
}

void SellDialog::VerCompras()
{
    guarded(ErrorPlace::SellPurchases, [this] { fillPurchases(); });
}

// A Total that reads as zero, including empty or unreadable text under SafeCDbl, gives no pending
// sale, so only the purchases are shown.
void SellDialog::fillPurchases()
{
    const qint64 code = FindCompanyCode(Combo1->Text(), ByShortName);
    std::optional<PendingSale> pending;
    const double net = SafeCDbl(Total->text());
    if (net != 0)
        pending = PendingSale{readTypedDate(Fecha->text()), SafeCDbl(Cantidad->text()), SafeCDbl(Precio->text()), net};
    const OpenPurchases view = openPurchasesOf(g().user, code, pending, kPurchaseRows);
    auto fill = [this](int r, const PurchaseLot *lot, bool withDate) {
        const size_t i = size_t(r);
        if (withDate)
            showBoxText(FechaCompra[i], lot ? NullToText(lot->date) : QString());
        showBoxText(CantidadCompra[i], lot ? numberText(lot->shares) : QString());
        showBoxText(PrecioCompra[i], lot ? purchaseText(lot->price.toDouble()) : QString());
        showBoxText(TotalCompra[i], lot ? purchaseText(lot->cost.toDouble()) : QString());
        // Shares placed on a purchase show negative, as a sale row carries them.
        showBoxText(Vendidas[i], lot ? numberText(-lot->sharesSold) : QString());
        showBoxText(Resultado[i], lot ? purchaseText(lot->realisedGain().toDouble()) : QString());
        showBoxText(Tanto[i], lot ? purchaseText(lot->gainPercent()) + QLatin1Char('%') : QString());
    };
    for (int r = 0; r < kPurchaseRows; ++r)
        fill(r, r < int(view.rows.size()) ? view.rows[size_t(r)].get() : nullptr, true);
    fill(kPurchaseRows, view.total.get(), false);
}

// Growing the window to kLine1Top reveals the table, and the table is refilled to match the
// current boxes.
void SellDialog::Mostrar_Click()
{
    setFixedHeight(twipsToPixels(kLine1Top));
    VerCompras();
}

void SellDialog::Label18_Click()
{
    services().msgBox(QStringLiteral("Si precisa más filas, pongase en contacto con los autores del programa"),
                      int(Msg::OKOnly) + int(Msg::Information), QStringLiteral("Nota"));
}

void SellDialog::Aceptar_Click()
{
    guarded(ErrorPlace::SellAccept, [this] { confirm(); });
}

// Nothing is posted when typedPosting gives no values. The description is built from the typed
// texts, and recordSale's result goes to finishPosting.
void SellDialog::confirm()
{
    std::optional<PostingValues> v = typedPosting();
    if (!v)
        return;
    v->description = saleDescription(Fecha->text(), Cantidad->text(), Combo1->Text(), Total->text());
    finishPosting(recordSale(*v, Combo1->Text()));
}

void SellDialog::Cancelar_Click() { close(); }

void SellDialog::hover(LabelButton *label) { HoverUnderline(QStringLiteral("Subrallame"), label, Subralla[0]); }

// A move over the window itself hides the underline before TradeForm handles the event.
void SellDialog::mouseMoveEvent(QMouseEvent *event)
{
    HoverUnderline(QString(), nullptr, Subralla[0]);
    TradeForm::mouseMoveEvent(event);
}
