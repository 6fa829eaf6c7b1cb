/*
 * Builds the body shared by the buy and sell dialogs: a boxed header row, an input row under it
 * laid out in twips from one column table, the broker chooser with its editor buttons, the
 * commission grid and the total box. After construction, `loadCommon` fills the icon and today's
 * date. `cargar_operadores` fills the broker list and resolves its code, and `Cargar_comisiones`
 * turns that code and the gross box into the grid and `comisionTotal_`. `typedPosting` refuses any
 * box holding non-numeric text before it gathers the values, and `finishPosting` either closes the
 * dialog or reports the result.
 */
#include "ledger/windows/TradeForm.h"

#include "text/Colors.h"
#include "core/CompanyLookup.h"
#include "widgets/BoxText.h"
#include "widgets/TypeAheadList.h"
#include "widgets/FormLayout.h"
#include "core/Globals.h"
#include "widgets/LabelButton.h"
#include "core/MainWindowLink.h"
#include "text/RegionalNumbers.h"
#include "text/SpanishDates.h"
#include "core/SlotGuard.h"
#include "ledger/Postings.h"
#include "ledger/TradingStore.h"
#include "text/TypedDate.h"
#include "ledger/windows/BrokersEditor.h"
#include "platform/Services.h"

// Each of the four twip values is converted on its own, so the edges of neighbouring boxes given
// with the same twip value land on the same pixel.
QRect formRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

namespace {

constexpr qint64 kHeaderColour = 0x0080C0FF;
// The columns abut: 120 + 1095 = 1215, 1215 + 1095 = 2310, 2310 + 2295 = 4605 and 4605 + 1215 =
// 5820. The last column ends at 7215, which leaves 240 twips on the right.
constexpr int kFormWidth = 7455;

// The columns of the input row: left and width in twips.
constexpr int kColumns[5][2] = {{120, 1095}, {1215, 1095}, {2310, 2295}, {4605, 1215}, {5820, 1395}};

// The label is parented to the form, so Qt deletes it with the form. `setAutoFillBackground` is
// needed, or the palette's Window colour is never painted.
QLabel *header(QWidget *form, const QString &caption, QRect twips)
{
    auto *label = new QLabel(caption, form);
    label->setGeometry(twips);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colorFromNumber(kHeaderColour));
    label->setPalette(p);
    return label;
}

} // namespace

TradeForm::TradeForm(const QString &caption, const QString &priceHeader, CommissionStyle style, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), style_(style)
{
    setObjectName(caption);
    setWindowTitle(caption);
    // The dialogs were drawn for an 8-point sans serif.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The size is fixed, so every box stays where its twip rectangle puts it.
    setFixedSize(twipsToPixels(kFormWidth), twipsToPixels(kDesignHeight));

    const QString titles[5] = {QStringLiteral("Fecha"), QStringLiteral("Cantidad"), QStringLiteral("Valor"),
                               priceHeader, QStringLiteral("Total")};
    // The header row sits at top 120 with height 285, so the input row at 405 starts right under
    // it.
    for (int c = 0; c < 5; ++c)
        header(this, titles[c], formRect(kColumns[c][0], 120, kColumns[c][1], 285));

    Fecha = makeBox(QStringLiteral("Fecha"), formRect(kColumns[0][0], 405, kColumns[0][1], 300));
    Cantidad = makeBox(QStringLiteral("Cantidad"), formRect(kColumns[1][0], 405, kColumns[1][1], 300));
    // The numeric boxes start at "0", so the gross and the commissions read a number before
    // anything is typed.
    Cantidad->setText(QStringLiteral("0"));
    Combo1 = new TypeAheadList(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The zero-sized rectangle only supplies the top-left corner; the size is set separately by
    // the next call.
    Combo1->move(formRect(kColumns[2][0], 405, 0, 0).topLeft());
    Combo1->resize(twipsToPixels(kColumns[2][1]), twipsToPixels(300));
    Precio = makeBox(QStringLiteral("Precio"), formRect(kColumns[3][0], 405, kColumns[3][1], 300));
    Precio->setText(QStringLiteral("0"));
    Precio_total = makeBox(QStringLiteral("Precio_total"), formRect(kColumns[4][0], 405, kColumns[4][1], 300));
    Precio_total->setText(QStringLiteral("0"));

    auto *operador = new QLabel(QStringLiteral("Operador :"), this);
    QFont bold = operador->font();
    bold.setBold(true);
    operador->setFont(bold);
    operador->setGeometry(formRect(120, 930, 1095, 255));
    Combo2 = new TypeAheadList(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->move(formRect(1215, 900, 0, 0).topLeft());
    Combo2->resize(twipsToPixels(3390), twipsToPixels(300));
    // Both buttons share one rectangle: index 0 is a grey backing with no caption, and index 1,
    // created later and so stacked above it, carries the bold "E". Both open the editor.
    for (int i = 0; i < 2; ++i) {
        auto *b = new LabelButton(i == 0 ? QString() : QStringLiteral("E"), this);
        b->setObjectName(QStringLiteral("EditarOperadores"));
        b->setProperty("Index", i);
        b->setGeometry(formRect(4680, 915, 270, 270));
        b->setAlignment(Qt::AlignCenter);
        if (i == 0) {
            b->setBackColor(colorFromNumber(0x00E0E0E0));
        } else {
            b->setFont(bold);
            b->setToolTip(QStringLiteral("Editar Operadores"));
        }
        connect(b, &LabelButton::clicked, this, &TradeForm::openBrokersEditor);
        EditarOperadores[size_t(i)] = b;
    }

    // The grid lives in a `unique_ptr` member, unlike the widgets parented to the form.
    grid = std::make_unique<CommissionGrid>(this, 120, 1380);

    auto *totalLabel = new QLabel(QStringLiteral("Total :"), this);
    totalLabel->setFont(bold);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLabel->setGeometry(formRect(4605, 2745, 1095, 255));
    Total = makeBox(QStringLiteral("Total"), formRect(kColumns[4][0], 2730, kColumns[4][1], 300));

    // The boxes come first in the tab order, then the two choosers.
    setTabOrder(Fecha, Cantidad);
    setTabOrder(Cantidad, Precio);
    setTabOrder(Precio, Precio_total);
    setTabOrder(Precio_total, Total);
    setTabOrder(Total, Combo1);
    setTabOrder(Combo1, Combo2);
}

// The box is parented to the form, which owns and deletes it.
QLineEdit *TradeForm::makeBox(const QString &name, QRect twips)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(twips);
    return box;
}

std::pair<LabelButton *, LabelButton *> TradeForm::makeButton(const QString &captionName, const QString &caption,
                                                              const QString &areaName, QRect twips,
                                                              qint64 backColour)
{
    // The area is created before the caption, and `raise()` below keeps the caption above it, so a
    // click can land on either one.
    auto *area = new LabelButton(this);
    area->setObjectName(areaName);
    area->setGeometry(twips);
    area->setFrameShape(QFrame::Box);
    area->setBackColor(colorFromNumber(backColour));
    auto *label = new LabelButton(caption, this);
    label->setObjectName(captionName);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The caption sits in the middle of its area, sized to its text.
    label->adjustSize();
    // The top-left corner is the area's centre minus half the caption size. For example, a centre
    // at (200,100) with a 60×20 caption puts the caption at (170,90).
    label->move(twips.center() - QPoint(label->width() / 2, label->height() / 2));
    label->raise();
    return {label, area};
}

void TradeForm::loadCommon()
{
    // Without a main-window link the dialog keeps its default icon but is still centred and dated.
    if (MainWindowLink *link = mainWindowLink())
        setWindowIcon(link->windowIcon());
    CenterForm(this);
    showBoxText(Fecha, formatDate(services().today(), QStringLiteral("dd/mm/yy")));
}

QString TradeForm::currentCompanyAbbrev()
{
    MainWindowLink *link = mainWindowLink();
    if (!link)
        return {};
    const qint64 code = FindCompanyCode(link->currentCompanyName(), ByName);
    // Codes of 0 or below (not found) and codes from `PortfolioCodeBase` up (the portfolio) both
    // give an empty name.
    if (code <= 0 || code >= PortfolioCodeBase)
        return {};
    return CompanyAbbrev11(code);
}

void TradeForm::cargar_operadores()
{
    // The chooser is cleared and refilled from `operadores_`. An empty list leaves the box blank
    // and the broker code at 0.
    guarded(ErrorPlace::TradeBrokers, [this] { operadores_ = brokerList(); });
    Combo2->Clear();
    for (const Broker &b : operadores_)
        Combo2->Additem(b.nombre);
    Combo2->setText(operadores_.empty() ? QString() : operadores_.front().nombre);
    resolveBroker();
}

void TradeForm::resolveBroker()
{
    const std::optional<Broker> b = findBroker(operadores_, Combo2->Text());
    // A name typed into the box that matches no broker gives code 0.
    codigoOperador_ = b ? b->codigo : 0;
}

double TradeForm::gross() const { return SafeCDbl(Precio_total->text()); }

void TradeForm::Cargar_comisiones()
{
    guarded(ErrorPlace::TradeCommissions, [this] {
        // This reads the code stored by `resolveBroker`, not the box text, so the broker must be
        // resolved before the commissions are computed.
        const Commissions c = commissionsFor(codigoOperador_, gross());
        grid->show(c, style_);
        comisionTotal_ = c.total;
    });
}

void TradeForm::updateGross()
{
    // For example, quantity 1000 and price 2.5 show 2500 in the gross box, formatted by
    // `numberText`.
    showBoxText(Precio_total, numberText(SafeCDbl(Cantidad->text()) * SafeCDbl(Precio->text())));
}

void TradeForm::openBrokersEditor()
{
    guarded(ErrorPlace::TradeBrokersEditor, [this] {
        BrokersEditor editor(this);
        services().showModal(&editor);
    });
    // The list shows the brokers as the editor left them; the broker shown
    // stays while it exists, and its scale may have changed.
    const QString shown = Combo2->Text();
    cargar_operadores();
    if (findBroker(operadores_, shown))
        Combo2->setText(shown);
    if (Total->text().isEmpty())
        resolveBroker(); // nothing computed yet: the next gross computes
    else
        brokerPicked();
}

std::optional<PostingValues> TradeForm::typedPosting() const
{
    // Each box that is posted or that the total comes from, with the words
    // that name it to the user.
    const std::pair<const QLineEdit *, QString> boxes[] = {
        {Cantidad, QStringLiteral("La cantidad")},
        {Precio, QStringLiteral("El precio")},
        {Precio_total, QStringLiteral("El importe (cantidad por precio)")},
        {Total, QStringLiteral("El total")},
    };
    // For example, "abc" in the price box stops here with "El precio" in the message, and nothing
    // is posted.
    for (const auto &[box, name] : boxes) {
        // A blank box counts 0, as it always has; text is either a number
        // or refused, never read as a silent 0.
        if (!box->text().trimmed().isEmpty() && !readRegionalNumber(box->text())) {
            reportPostingResult({PostingResult::Status::Refused,
                                 name + QStringLiteral(" no es un número válido; apunte rechazado.")});
            return std::nullopt;
        }
    }
    PostingValues v;
    v.user = g().user;
    // The company is looked up by the short name in `Combo1`, the form that `currentCompanyAbbrev`
    // produces.
    v.code = FindCompanyCode(Combo1->Text(), ByShortName);
    v.quantity = SafeCDbl(Cantidad->text());
    v.price = SafeCDbl(Precio->text());
    v.date = readTypedDate(Fecha->text());
    v.total = SafeCDbl(Total->text());
    // This is the code last resolved, not a fresh read of the broker box.
    v.broker = brokerCode();
    return v;
}

void TradeForm::finishPosting(const PostingResult &result)
{
    // On a refused or failed result the dialog stays open with its boxes intact, so the user can
    // correct and retry.
    if (!result.posted()) {
        reportPostingResult(result);
        return;
    }
    close();
}
