/*
 * Lays out a fixed-size dialog, designed in twips and converted to pixels, that shows one holding
 * at a time from a HoldingRecords cursor. The cursor is loaded for the code in
 * g().valorSeleccionado. CargarTitulos copies the cursor's current texts into five boxes, and the
 * arrows step the cursor and reload. Aceptar writes the boxes back through GrabarTitulos and
 * closes only when that succeeds, while Borrar asks, removes and closes. Every store call runs
 * under guarded, so a failed save or delete leaves the window open. Each handler treats a null
 * cursor as no holdings.
 */
#include "holdings/windows/HoldingEditor.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "holdings/HoldingsStore.h"
#include "holdings/windows/LinkedWindows.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr qint64 kBoxBack = 0x00C0FFFF;
constexpr qint64 kButtonBack = 0x00E0E0E0;
constexpr qint64 kLinkText = 0x00C00000;
constexpr int kWidth = 7740;
constexpr int kHeight = 2820;

} // namespace

HoldingEditor::HoldingEditor(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ModifTolvena"));
    setWindowTitle(QStringLiteral("Modificar Tolvena"));
    setFont(windowFont(8));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    Label2 = named(new QLabel(QStringLiteral("Modificar Tolvena"), this), QStringLiteral("Label2"));
    Label2->setFont(windowFont(12, true));
    Label2->setGeometry(twipsRect(240, 120, 4000, 400));

    // Each entry ties a member pointer to its object name, heading and width. The loop puts the
    // heading above the box and advances left by the width, so the columns abut: FechaCompra at
    // 420, Cantidad at 1770, Valor at 2670, PrecioCompra at 4470, CosteInversion at 5820 twips.
    const struct {
        QLineEdit **box;
        const char *name;
        const char *heading;
        int width;
    } boxes[] = {{&FechaCompra, "FechaCompra", " Fecha de Compra", 1350}, {&Cantidad, "Cantidad", "Títulos", 900},
                 {&Valor, "Valor", "Valor", 1800},       {&PrecioCompra, "PrecioCompra", "Precio de Compra", 1350},
                 {&CosteInversion, "CosteInversion", "Coste Inversión", 1400}};
    int left = 420;
    for (const auto &b : boxes) {
        auto *heading = new QLabel(QString::fromUtf8(b.heading), this);
        heading->setGeometry(twipsRect(left, 720, b.width, 285));
        heading->setAlignment(Qt::AlignCenter);
        heading->setFont(windowFont(7));
        auto *box = named(new QLineEdit(this), QString::fromLatin1(b.name));
        box->setGeometry(twipsRect(left, 1005, b.width, 315));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, colorFromNumber(kBoxBack));
        box->setPalette(p);
        *b.box = box;
        left += b.width;
    }
    // Valor is never typed into: it shows the holding's name, while its Tag holds the code that
    // GrabarTitulos sends back; it is "0" until CargarTitulos loads a holding.
    Valor->setReadOnly(true);
    Valor->setProperty("Tag", QStringLiteral("0"));

    auto arrow = [this](const char *name, const QString &text, int x) {
        auto *l = named(new LabelButton(text, this), QString::fromLatin1(name));
        l->setFont(windowFont(12, true));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(twipsRect(x, 1005, 270, 315));
        l->setCursor(Qt::PointingHandCursor);
        l->setRepeatClicks(true);
        return l;
    };
    Label5 = arrow("Label5", QStringLiteral("<"), 120);
    // left now holds the right edge of the last box (420 + 1350 + 900 + 1800 + 1350 + 1400 =
    // 7220). So the ">" arrow sits 30 twips past it at 7250, while "<" sits at 120, left of the
    // first box.
    Label4 = arrow("Label4", QStringLiteral(">"), left + 30);

    // Each button is two LabelButtons with the same object name: a framed area (key 1) and its
    // caption (key 0), centred on the area and raised above it. Both are wired to the same
    // handler, so a click on either acts.
    auto button = [this](QMap<int, LabelButton *> &array, const char *name, const QString &caption, int x) {
        auto *area = named(new LabelButton(this), QString::fromLatin1(name), 1);
        area->setGeometry(twipsRect(x, 1560, 1455, 420));
        area->setFrameShape(QFrame::Box);
        area->setBackColor(colorFromNumber(kButtonBack));
        auto *label = named(new LabelButton(caption, this), QString::fromLatin1(name), 0);
        label->setFont(windowFont(8, true));
        label->adjustSize();
        label->move(area->geometry().center() - QPoint(label->width() / 2, label->height() / 2));
        label->raise();
        array[0] = label;
        array[1] = area;
    };
    button(Aceptar, "Aceptar", QStringLiteral("Aceptar"), 1590);
    button(Cancelar, "Cancelar", QStringLiteral("Cancelar"), 3150);
    button(Eliminar, "Eliminar", QStringLiteral("Borrar"), 4710);

    Label3 = named(new QLabel(QStringLiteral("Se recomienda modificar el histórico de operaciones  (                  )"),
                              this),
                   QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(420, 2220, 6600, 285));
    Label3->adjustSize();
    Label6 = named(new LabelButton(QStringLiteral("Click aquí"), this), QStringLiteral("Label6"));
    Label6->setForeColor(colorFromNumber(kLinkText));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->adjustSize();
    {
        // Inside the parentheses of the sentence.
        const QFontMetrics fm(Label3->font());
        const QString text = Label3->text();
        const int open = fm.horizontalAdvance(text.left(text.indexOf(QLatin1Char('(')) + 1));
        const int close = fm.horizontalAdvance(text.left(text.lastIndexOf(QLatin1Char(')'))));
        Label6->move(Label3->x() + (open + close - Label6->width()) / 2, Label3->y());
        Label6->raise();
    }

    // Key 0 is the caption and key 1 the framed area of each button.
    for (int i : {0, 1}) {
        connect(Aceptar[i], &LabelButton::clicked, this, &HoldingEditor::Aceptar_Click);
        connect(Cancelar[i], &LabelButton::clicked, this, &HoldingEditor::Cancelar_Click);
        connect(Eliminar[i], &LabelButton::clicked, this, &HoldingEditor::Eliminar_Click);
    }
    connect(Label4, &LabelButton::clicked, this, &HoldingEditor::Label4_Click);
    connect(Label5, &LabelButton::clicked, this, &HoldingEditor::Label5_Click);
    connect(Label6, &LabelButton::clicked, this, &HoldingEditor::Label6_Click);
    // Runs from the constructor, so the cursor is loaded and the boxes filled before the window is
    // first shown.
    Form_Load();
}

HoldingEditor::~HoldingEditor() = default;

void HoldingEditor::Form_Load()
{
    CenterForm(this);
    guarded(ErrorPlace::HoldingEditLoad, [this] { records_ = HoldingsStore::holdingRecords(g().valorSeleccionado); });
    CargarTitulos();
}

void HoldingEditor::CargarTitulos()
{
    // With no cursor a default HoldingTexts empties the boxes, so reloading after a failed load
    // never touches a null pointer.
    const HoldingTexts t = records_ ? records_->current() : HoldingTexts{};
    showBoxText(FechaCompra, t.fechaCompra);
    showBoxText(Cantidad, t.cantidad);
    showBoxText(Valor, t.valorName);
    Valor->setProperty("Tag", QString::number(t.valor));
    showBoxText(PrecioCompra, t.precioCompra);
    showBoxText(CosteInversion, t.costeInversion);
}

bool HoldingEditor::GrabarTitulos()
{
    // With no holdings there is nothing to write, and this counts as success, so Aceptar still
    // closes.
    if (!records_)
        return true;
    HoldingTexts typed;
    typed.fechaCompra = FechaCompra->text();
    typed.cantidad = Cantidad->text();
    typed.valor = Valor->property("Tag").toString().toLongLong();
    typed.precioCompra = PrecioCompra->text();
    typed.costeInversion = CosteInversion->text();
    // Only BadDate is reported to the user; every other result of save counts as written.
    HoldingRecords::SaveResult r = HoldingRecords::SaveResult::NoHolding;
    // A failure inside save is handled by guarded and returns false, keeping the editor open with
    // the typed text.
    if (!guarded(ErrorPlace::HoldingEditSave, [&] { r = records_->save(typed); }))
        return false;
    if (r == HoldingRecords::SaveResult::BadDate) {
        services().msgBox(QStringLiteral("La fecha de compra no es una fecha válida."),
                          int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
        return false;
    }
    return true;
}

void HoldingEditor::Aceptar_Click()
{
    if (GrabarTitulos())
        close();
}

void HoldingEditor::Cancelar_Click() { close(); }

void HoldingEditor::Eliminar_Click()
{
    // The confirmation names the holding by the text shown in Valor, not by its code.
    const int answer = services().msgBox(QStringLiteral("¿Desea Eliminar ") + Valor->text() +
                                             QStringLiteral(" de su Tolvena?"),
                                         int(Msg::YesNo) + int(Msg::Question),
                                         QGuiApplication::applicationDisplayName());
    if (answer != Msg::Yes)
        return;
    // With no cursor there is nothing to remove and the window just closes; a failed remove keeps
    // it open.
    if (records_ && !guarded(ErrorPlace::HoldingEditDelete, [this] { records_->remove(); }))
        return;
    close();
}

void HoldingEditor::Label4_Click()
{
    // The cursor decides what happens past the last holding. The boxes are reloaded either way, so
    // edits not yet saved are discarded.
    if (records_)
        records_->next();
    CargarTitulos();
}

void HoldingEditor::Label5_Click()
{
    // Same as Label4_Click in the other direction; unsaved edits in the boxes are overwritten.
    if (records_)
        records_->previous();
    CargarTitulos();
}

void HoldingEditor::Label6_Click()
{
    // The editor closes without saving anything before the operations history opens.
    close();
    showOperationsHistory(this);
}
