/*
 * Builds a fixed-size tool dialog that shows one operation in four text boxes and three type-ahead
 * lists, then loads it from the current row of the shared history recordset. Each box edit and
 * list click rebuilds the description label from form(), so the label follows whatever the boxes
 * hold. On Aceptar, operationEdit checks the texts and fills an OperationEdit. A refusal shows its
 * message and keeps the window open; otherwise the stored operation keyed by id_ is updated and
 * the window closes. operadores_ is read before the lists are filled, and the same list is passed
 * to the form conversion and to the check.
 */
#include "ledger/windows/OperationEditor.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "ledger/HistoryStore.h"
#include "ledger/TradingStore.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "widgets/TypeAheadList.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kWidth = 7740;
constexpr int kHeight = 2580;
// The caption row sits above the box row: a caption at 480 that is 255 twips tall ends at 735,
// where the boxes start.
constexpr int kCaptionTop = 480;
constexpr int kBoxTop = 735;

// Sets the colour of one palette role and turns on auto fill, because Qt child widgets don't paint
// their Window colour without it.
void setBack(QWidget *w, qint64 colour, QPalette::ColorRole role = QPalette::Window)
{
    QPalette p = w->palette();
    p.setColor(role, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Form_Load runs last, after every box and list it writes to exists.
OperationEditor::OperationEditor(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ModifHistorico"));
    setWindowTitle(QString());
    setFont(windowFont(8));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    setBack(this, 0xF1F1F1);

    // setBack only sets the Window role, so the white text colour is set on its own palette
    // afterwards.
    Label7 = named(new QLabel(QStringLiteral("Modificar Historico"), this), QStringLiteral("Label7"));
    Label7->setGeometry(twipsRect(0, 0, kWidth, 360));
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFont(windowFont(10, true));
    setBack(Label7, 0x808080);
    {
        QPalette p = Label7->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        Label7->setPalette(p);
    }

    // Captions are placed and never kept; only the boxes and lists are stored in members.
    auto caption = [this](const QString &text, int left, int top, int width) {
        auto *l = new QLabel(text, this);
        l->setGeometry(twipsRect(left, top, width, 255));
    };
    // Each box rebuilds the description whenever its text changes, including the writes Form_Load
    // makes.
    auto box = [this](const QString &name, int left, int width, bool right) {
        auto *b = named(new QLineEdit(this), name, 1);
        b->setGeometry(twipsRect(left, kBoxTop, width, 300));
        if (right)
            b->setAlignment(Qt::AlignRight);
        connect(b, &QLineEdit::textChanged, this, &OperationEditor::CambiarEtiqueta);
        return b;
    };
    // Clicking an item rebuilds the description, and losing focus closes the list.
    auto chooser = [this](const QString &name, int left, int top, int width) {
        auto *c = named(new TypeAheadList(this), name);
        c->move(twipsRect(left, top, 0, 0).topLeft());
        c->resize(twipsToPixels(width), twipsToPixels(300));
        connect(c, &TypeAheadList::Click, this, &OperationEditor::CambiarEtiqueta);
        connect(c, &TypeAheadList::LostFocus, c, &TypeAheadList::cerrar);
        return c;
    };

    caption(QStringLiteral(" Fecha"), 120, kCaptionTop, 1200);
    caption(QStringLiteral(" Operación"), 1320, kCaptionTop, 1200);
    caption(QStringLiteral(" Cantidad"), 2520, kCaptionTop, 1000);
    caption(QStringLiteral(" Valor"), 3520, kCaptionTop, 1900);
    caption(QStringLiteral("Cambio"), 5420, kCaptionTop, 1000);
    caption(QStringLiteral("Total"), 6420, kCaptionTop, 1200);
    caption(QStringLiteral("Entidad"), 120, 1230, 900);

    Fecha = box(QStringLiteral("Fecha"), 120, 1200, false);
    Operacion = chooser(QStringLiteral("Operacion"), 1320, kBoxTop, 1200);
    Cantidad = box(QStringLiteral("Cantidad"), 2520, 1000, true);
    Valor = chooser(QStringLiteral("Valor"), 3520, kBoxTop, 1900);
    Precio = box(QStringLiteral("Precio"), 5420, 1000, true);
    Importe = box(QStringLiteral("Importe"), 6420, 1200, true);
    // The Entidad list starts at 1020, where its caption ends (120 + 900), on a lower row.
    Entidad = chooser(QStringLiteral("Entidad"), 1020, 1200, 3000);

    Descripcion = named(new QLabel(this), QStringLiteral("Descripcion"));
    Descripcion->setGeometry(twipsRect(120, 1680, 7500, 300));
    setBack(Descripcion, 0xFFFFFF);

    // Both buttons are 1275 twips wide, and hovering one draws the shared Subralla underline
    // beneath it.
    auto button = [this](const QString &name, int left) {
        auto *b = named(new LabelButton(name, this), name);
        b->setGeometry(twipsRect(left, 2130, 1275, 300));
        b->setAlignment(Qt::AlignCenter);
        b->setFont(windowFont(8, true));
        connect(b, &LabelButton::mouseMoved, this,
                [this, b] { HoverUnderline(QStringLiteral("Subrallame"), b, Subralla); });
        return b;
    };
    Aceptar = button(QStringLiteral("Aceptar"), 4920);
    Cancelar = button(QStringLiteral("Cancelar"), 6345);
    // Aceptar runs inside guardedSlot under OperationEditAccept; Cancelar is connected directly.
    connect(Aceptar, &LabelButton::clicked, this, guardedSlot(ErrorPlace::OperationEditAccept, [this] { Aceptar_Click(); }));
    connect(Cancelar, &LabelButton::clicked, this, &OperationEditor::Cancelar_Click);
    Subralla = named(new LineShape(this), QStringLiteral("Subralla"));
    Subralla->hide();
    // Mouse tracking delivers moves with no button held, so mouseMoveEvent can hide the underline
    // once the cursor leaves a button.
    setMouseTracking(true);

    Form_Load();
}

// The lists are filled before any text is set. A closed recordset, or one at eof or bof, returns
// early: the window stays uncentred, the boxes stay empty and id_ stays unset.
void OperationEditor::Form_Load()
{
    guarded(ErrorPlace::OperationEditLoad, [this] {
        operadores_ = brokerList();
        LLenarCombos();
        const Recordset &rs = g().historico;
        if (!rs.isOpen() || rs.eof() || rs.bof())
            return;
        CenterForm(this);
        const OperationRow row = operationAt(rs);
        const OperationForm f = operationForm(row, operadores_);
        // The boxes go in before the description, which they would rebuild.
        showBoxText(Fecha, f.fecha);
        Operacion->setText(f.operacion);
        showBoxText(Cantidad, f.cantidad);
        Valor->setText(f.valor);
        showBoxText(Precio, f.precio);
        showBoxText(Importe, f.importe);
        Descripcion->setText(f.descripcion);
        Entidad->setText(f.entidad);
        // id_ is set last, so an error raised earlier inside guarded leaves it empty and Aceptar
        // then writes nothing.
        id_ = row.id;
    });
}

// Each list is cleared first, so a repeat call doesn't duplicate items. Valor and Entidad each end
// with a single blank entry, and Entidad needs operadores_ already loaded.
void OperationEditor::LLenarCombos()
{
    Operacion->Clear();
    Operacion->Additem(QStringLiteral("Compra"));
    Operacion->Additem(QStringLiteral("Venta"));
    Valor->Clear();
    for (const QString &name : programCompanyShortNames())
        Valor->Additem(name);
    Valor->Additem(QStringLiteral(" "));
    Entidad->Clear();
    for (const Broker &b : operadores_)
        Entidad->Additem(b.nombre);
    Entidad->Additem(QStringLiteral(" "));
}

// The texts go in the order of OperationForm's fields, and the description's current text is
// included.
OperationForm OperationEditor::form() const
{
    return {Fecha->text(),    Operacion->Text(), Cantidad->text(),     Valor->Text(),
            Precio->text(),   Importe->text(),   Descripcion->text(), Entidad->Text()};
}

void OperationEditor::CambiarEtiqueta() { Descripcion->setText(rebuiltDescription(form())); }

// Only a date refusal moves focus, to Fecha. Without an id_, nothing is written and the window
// still closes. A failed update shows a critical message and then also closes.
void OperationEditor::Aceptar_Click()
{
    OperationEdit edit;
    const EditRefusal refusal = operationEdit(form(), operadores_, &edit);
    if (refusal != EditRefusal::None) {
        services().msgBox(refusalMessage(refusal), int(Msg::OKOnly), QGuiApplication::applicationDisplayName());
        if (refusal == EditRefusal::Date)
            Fecha->setFocus();
        return;
    }
    if (id_ && !updateUserOperation(*id_, edit))
        services().msgBox(QStringLiteral("La operación ya no existe; no se ha modificado nada."),
                          int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
    close();
}

void OperationEditor::Cancelar_Click() { close(); }

// A move over the window itself, not a button, hides the underline.
void OperationEditor::mouseMoveEvent(QMouseEvent *event)
{
    HoverUnderline(QString(), nullptr, Subralla);
    QWidget::mouseMoveEvent(event);
}
