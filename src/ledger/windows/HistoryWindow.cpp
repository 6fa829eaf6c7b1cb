/*
 * Builds the operations history window: a title, a button bar, a company filter, a scrolling list
 * of rows, and the sort options. Each list row is a set of widgets stored in maps keyed by row
 * number. Row 1 is built once and is only ever hidden or shown; later rows are created by
 * AgregarFila and destroyed by QuitarFila. Llenar_tabla opens the history into g().historico with
 * the chosen order and filter, writes one row per record, and drops the rows left over. The row
 * count lives in NumReg, and a change to it resets the scroll range. Delete, edit and the reports
 * read back either that recordset by row position or the texts shown.
 */
#include "ledger/windows/HistoryWindow.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "ledger/OperationsReport.h"
#include "ledger/TaxExport.h"
#include "ledger/windows/OperationEditor.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "widgets/TypeAheadList.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kWidth = 12030;
constexpr int kHeight = 6720;
constexpr qint64 kBack = 0xEEE0DF;
constexpr qint64 kListBack = 0x80FF80;
constexpr qint64 kOddBack = 0xC0FFC0;
constexpr qint64 kEvenBack = 0xC0FFFF;
constexpr qint64 kBorrarBack = 0x5040;
constexpr int kAnchoTwips = 500;
const QString kAtencionMark = QStringLiteral("Atención!");

void setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// Both the Window and the Base roles are set, so labels and line edits take the same colour. Auto
// fill makes the widget paint it.
void setBack(QWidget *w, qint64 colour)
{
    setColour(w, QPalette::Window, colorFromNumber(colour));
    setColour(w, QPalette::Base, colorFromNumber(colour));
    w->setAutoFillBackground(true);
}

// The design's fonts drawn in DejaVu Sans Condensed, whose widths come
// closest to the cells the design measured for them.
QFont narrowFont(double points, bool bold = false)
{
    QFont f = windowFont(points, bold);
    f.setStretch(QFont::Condensed);
    return f;
}

QFont titleFont()
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}

// A cell's geometry inside its row: left and width in twips, and whether it
// is a label sized to its text.
struct Cell {
    int left, width;
};
constexpr Cell kElDia{75, 315}, kFecha{465, 1155}, kOperacion{1710, 660}, kCantidad{2370, 645},
    kAcciones{3075, 1080}, kValor{4245, 1230}, kA{5580, 225}, kPrecio{5940, 645}, kPorUnTotal{6720, 345},
    kImporte{7395, 960}, kEntidad{8640, 1980};
// Cells sit kCellTop twips below their row's top and are kCellHeight tall. The labels named as
// sized are cut to kSizedHeight.
constexpr int kCellTop = 105, kCellHeight = 330, kSizedHeight = 270;

} // namespace

HistoryWindow::HistoryWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Historico"));
    setWindowTitle(QString());
    setFont(narrowFont(8));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    setBack(this, kBack);

    // The title bar and its text.
    const QString title = QStringLiteral("H I S T Ó R I C O   D E   O P E R A C I O N E S");
    // The title is drawn twice. Index 1 is the wide framed box; index 0 is created later, so it
    // lies on top of it in its own text colour.
    Label1[1] = named(new QLabel(title, this), QStringLiteral("Label1"), 1);
    Label1[1]->setGeometry(twipsRect(105, 825, 11550, 360));
    Label1[1]->setFrameShape(QFrame::Box);
    Label1[1]->setAlignment(Qt::AlignCenter);
    Label1[1]->setFont(titleFont());
    setBack(Label1[1], 0x4040);
    setColour(Label1[1], QPalette::WindowText, Qt::black);
    Label1[0] = named(new QLabel(title, this), QStringLiteral("Label1"), 0);
    Label1[0]->setGeometry(twipsRect(1260, 855, 9180, 360));
    Label1[0]->setAlignment(Qt::AlignCenter);
    Label1[0]->setFont(titleFont());
    setColour(Label1[0], QPalette::WindowText, colorFromNumber(0xFFFF));
    cerrar = named(new LabelButton(QStringLiteral("x"), this), QStringLiteral("cerrar"));
    cerrar->setGeometry(twipsRect(11625, 810, 285, 360));
    cerrar->setFrameShape(QFrame::Box);
    cerrar->setAlignment(Qt::AlignCenter);
    cerrar->setBackColor(colorFromNumber(0xE0E0E0));
    connect(cerrar, &LabelButton::clicked, this, &HistoryWindow::cerrar_Click);

    // The button bar: three framed areas round the first three label buttons.
    const int frames[3][2] = {{75, 1995}, {2055, 1860}, {3900, 1905}};
    // The frames are created before the bar's buttons, so the buttons lie above them.
    for (const auto &f : frames) {
        auto *box = new QFrame(this);
        box->setFrameShape(QFrame::Box);
        box->setGeometry(twipsRect(f[0], 150, f[1], 405));
    }
    struct Bar {
        int index;
        const char *caption;
        int left, top, width;
    };
    const Bar bar[4] = {{0, "Regenerar Tolvena", 2280, 210, 1320},
                        {1, "Generar Gráfica Tolvena", 195, 210, 1680},
                        {2, "Informe Html", 4395, 210, 900},
                        {3, "Renta 2007", 6195, 345, 840}};
    // This hidden line is the one HoverUnderline moves under the button the mouse is over.
    Subralla[1] = named(new LineShape(this), QStringLiteral("Subralla"), 1);
    Subralla[1]->hide();
    for (const Bar &b : bar) {
        // Every bar button is named "Command1" with its bar index, and its click runs
        // Command1_Click with that index inside the HistoryCommand guard.
        auto *button = named(new LabelButton(QString::fromUtf8(b.caption), this), QStringLiteral("Command1"), b.index);
        // Sized to its caption, in the middle of the place the design gives it.
        const QRect place = twipsRect(b.left, b.top, b.width, 195);
        button->adjustSize();
        // The button is centred on the centre of its place rather than filling the place.
        button->move(place.center() - QPoint(button->width() / 2, button->height() / 2));
        const int index = b.index;
        connect(button, &LabelButton::clicked, this, guardedSlot(ErrorPlace::HistoryCommand, [this, index] { Command1_Click(index); }));
        // Moving over a button underlines it; moving over the window itself clears the underline,
        // in mouseMoveEvent.
        connect(button, &LabelButton::mouseMoved, this,
                [this, button] { HoverUnderline(QStringLiteral("Subrallame"), button, Subralla[1]); });
        Command1[index] = button;
    }
    // The fourth button, "Renta 2007", gets its own text colour and starts hidden.
    Command1[3]->setForeColor(colorFromNumber(0xFF));
    Command1[3]->hide();

    Command2 = named(new QPushButton(QStringLiteral("Filtro renta previo"), this), QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(7440, 120, 1410, 390));
    Command2->hide();
    // The previous-filter button starts hidden; its click refills the list with the before-2006
    // filter.
    connect(Command2, &QPushButton::clicked, this, [this] { guarded(ErrorPlace::HistoryBefore2006, [this] { Command2_Click(); }); });
    Label3 = named(new QLabel(QStringLiteral("!"), this), QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(7170, 30, 480, 480));
    Label3->setFont(windowFont(24));
    Label3->hide();
    letra = named(new QLineEdit(QStringLiteral("D:"), this), QStringLiteral("letra"));
    letra->setGeometry(twipsRect(6225, 0, 615, 285));
    letra->hide();

    LabelValor = named(new QLabel(QStringLiteral("Valor :"), this), QStringLiteral("LabelValor"));
    LabelValor->move(twipsRect(9015, 285, 0, 0).topLeft());
    LabelValor->adjustSize();
    Filtro = named(new TypeAheadList(this), QStringLiteral("Filtro"));
    Filtro->move(twipsRect(9645, 240, 0, 0).topLeft());
    Filtro->resize(twipsToPixels(2205), twipsToPixels(285));
    connect(Filtro, &TypeAheadList::Click, this, guardedSlot(ErrorPlace::HistoryFilter, [this] { Filtro_Click(); }));
    // The filter's list closes as soon as the box loses the focus.
    connect(Filtro, &TypeAheadList::LostFocus, Filtro, &TypeAheadList::cerrar);

    // The list: a viewport, the container of the rows inside it, the bar.
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(105, 1170, 11520, 4815));
    setBack(Picture1, kListBack);
    Contenedor = named(new QWidget(Picture1), QStringLiteral("Contenedor"));
    // The container starts contenedorTwips_ tall. AgregarFila grows it by kAnchoTwips for each row
    // it adds.
    Contenedor->setGeometry(twipsRect(0, 0, 11985, contenedorTwips_));
    setBack(Contenedor, kListBack);
    Ancho = named(new QLineEdit(QStringLiteral("A"), Contenedor), QStringLiteral("Ancho"));
    Ancho->setGeometry(twipsRect(0, 0, 300, kAnchoTwips));
    Ancho->hide();
    VScroll1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(11625, 1185, 270, 4785));
    // The range starts at 1..1. NumReg_Change widens it once there are enough rows.
    VScroll1->setRange(1, 1);
    VScroll1->setPageStep(1);
    connect(VScroll1, &QScrollBar::valueChanged, this, &HistoryWindow::VScroll1_Change);
    // The count starts at "1" for the row the constructor builds. The text is set before the
    // connection below, so no change is raised for it.
    NumReg = named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("NumReg"));
    NumReg->hide();
    connect(NumReg, &QLineEdit::textChanged, this, &HistoryWindow::NumReg_Change);

    BorrarTodo = named(new LabelButton(QStringLiteral("BORRAR TODO"), this), QStringLiteral("BorrarTodo"));
    BorrarTodo->setGeometry(twipsRect(375, 6210, 1695, 300));
    BorrarTodo->setAlignment(Qt::AlignCenter);
    BorrarTodo->setBackColor(colorFromNumber(0xFF));
    BorrarTodo->setFont(narrowFont(8.25, true));
    connect(BorrarTodo, &LabelButton::clicked, this, guardedSlot(ErrorPlace::HistoryDeleteAll, [this] { BorrarTodo_Click(); }));
    Label2 = named(new QLabel(QStringLiteral("Ordenar por"), this), QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(7665, 6060, 915, 300));
    const char *options[2] = {"Fecha Operación", "Valor"};
    const int optionGeometry[2][2] = {{8640, 1635}, {10305, 930}};
    for (int i = 0; i < 2; ++i) {
        auto *o = named(new QRadioButton(QString::fromUtf8(options[i]), this), QStringLiteral("Option1"), i);
        o->setGeometry(twipsRect(optionGeometry[i][0], 5985, optionGeometry[i][1], 360));
        setBack(o, kBack);
        Option1[i] = o;
    }
    Option1[0]->setChecked(true);
    // toggled fires for the button turned off as well as for the one turned on. The check on `on`
    // lets only the newly chosen order refill the list.
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, guardedSlot(ErrorPlace::HistoryOrder, [this, i](bool on) {
                    if (on)
                        Option1_Click(i);
                }));

    // Row 1 is built here and is kept for as long as the window exists.
    createRow(1);
    setMouseTracking(true);
    Form_Load();
}

void HistoryWindow::createRow(int k)
{
    // Rows alternate backgrounds: rows 1 and 3 take kOddBack, and rows 2 and 4 take kEvenBack.
    const bool even = k % 2 == 0;
    const QFont cellFont = narrowFont(8.5);
    const QFont buttonFont = narrowFont(8, true);
    // Each row starts (k - 1) row pitches down the container, so row 3 starts 2 * kRowPitch twips
    // down.
    const int top = (k - 1) * kRowPitch;

    auto label = [&](const char *name, Cell c, Qt::Alignment align, const QString &text) {
        auto *l = named(new QLabel(text, Contenedor), QString::fromLatin1(name), k);
        l->setFont(cellFont);
        l->setAlignment(align | Qt::AlignVCenter);
        l->setGeometry(twipsRect(c.left, top + kCellTop, c.width, kCellHeight));
        setBack(l, even ? kEvenBack : kOddBack);
        return l;
    };
    auto box = [&](const char *name, Cell c, Qt::Alignment align) {
        auto *b = named(new QLineEdit(Contenedor), QString::fromLatin1(name), k);
        b->setFont(cellFont);
        b->setReadOnly(true);
        b->setFrame(false);
        b->setAlignment(align | Qt::AlignVCenter);
        b->setGeometry(twipsRect(c.left, top + kCellTop, c.width, kCellHeight));
        setBack(b, even ? kEvenBack : kOddBack);
        return b;
    };

    // The row's background lies under its cells.
    auto *shape = named(new QFrame(Contenedor), QStringLiteral("Shape1"), k);
    // The frame is created before the cells, so the cells are stacked above it.
    shape->setFrameShape(QFrame::Box);
    shape->setFrameShadow(QFrame::Plain);
    shape->setGeometry(twipsRect(-15, top - 15, 11625, 495));
    setBack(shape, even ? kEvenBack : kOddBack);
    setColour(shape, QPalette::WindowText, Qt::black);
    Shape1[k] = shape;

    El_dia[k] = label("El_dia", kElDia, Qt::AlignRight, QStringLiteral("El "));
    Fecha[k] = box("Fecha", kFecha, Qt::AlignLeft);
    Operacion[k] = label("Operacion", kOperacion, Qt::AlignLeft, QString());
    Cantidad[k] = box("Cantidad", kCantidad, Qt::AlignRight);
    Acciones[k] = label("Acciones", kAcciones, Qt::AlignHCenter, QStringLiteral("acciones de"));
    Valor[k] = label("Valor", kValor, Qt::AlignLeft, QString());
    a[k] = label("a", kA, Qt::AlignRight, QStringLiteral("a"));
    Precio[k] = box("Precio", kPrecio, Qt::AlignRight);
    Por_un_total[k] = label("Por_un_total", kPorUnTotal, Qt::AlignRight, QStringLiteral("por "));
    Importe[k] = box("Importe", kImporte, Qt::AlignRight);
    Entidad[k] = label("Entidad", kEntidad, Qt::AlignLeft, QStringLiteral("en "));
    // These three start cut to the sized height. writeRow later fits Operacion and Valor to their
    // texts.
    for (QLabel *sized : {Operacion[k], Acciones[k], Valor[k]})
        sized->resize(sized->width(), twipsToPixels(kSizedHeight));

    auto *borrar = named(new LabelButton(QStringLiteral("Borrar"), Contenedor), QStringLiteral("Borrar"), k);
    borrar->setGeometry(twipsRect(10695, top, 810, 225));
    borrar->setAlignment(Qt::AlignCenter);
    borrar->setFrameShape(QFrame::Box);
    borrar->setFont(buttonFont);
    borrar->setBackColor(colorFromNumber(kBorrarBack));
    borrar->setForeColor(even ? colorFromNumber(kEvenBack) : QColor(Qt::white));
    // k is captured by value, so each button acts on its own row number.
    connect(borrar, &LabelButton::clicked, this, guardedSlot(ErrorPlace::HistoryDelete, [this, k] { Borrar_Click(k); }));
    Borrar[k] = borrar;
    auto *editar = named(new LabelButton(QStringLiteral("Editar"), Contenedor), QStringLiteral("Editar"), k);
    editar->setGeometry(twipsRect(10695, top + 225, 810, 255));
    editar->setAlignment(Qt::AlignCenter);
    editar->setFrameShape(QFrame::Box);
    editar->setFont(buttonFont);
    editar->setBackColor(even ? colorFromNumber(kEvenBack) : colorFromNumber(0x80000005));
    editar->setForeColor(colorFromNumber(0x80000008));
    connect(editar, &LabelButton::clicked, this, guardedSlot(ErrorPlace::HistoryEdit, [this, k] { Editar_Click(k); }));
    Editar[k] = editar;

    // On a window made smaller for its screen the row takes the window's scale.
    const std::vector<QWidget *> row = rowWidgets(k);
    // The row's widgets are gathered after they are stored in the maps, so the scaling sees all
    // fourteen of them.
    FitLaterControls(this, QList<QWidget *>(row.begin(), row.end()));
    // Widgets added to a window that is already visible stay hidden until they are shown.
    for (QWidget *w : row)
        w->show();
}

std::vector<QWidget *> HistoryWindow::rowWidgets(int k) const
{
    // A row number that has no widgets gives null pointers here, since value() returns a default
    // value for a missing key.
    return {El_dia.value(k), Fecha.value(k),    Operacion.value(k), Cantidad.value(k), Acciones.value(k),
            Valor.value(k),  a.value(k),        Precio.value(k),    Por_un_total.value(k), Importe.value(k),
            Entidad.value(k), Borrar.value(k),  Editar.value(k),    Shape1.value(k)};
}

void HistoryWindow::Form_Load()
{
    // The window is fitted to the screen before it is centred, so it is centred at its fitted
    // size.
    FitFormToScreen(this);
    // The title's shadow is written in the title's letters, however small
    // the title's room made them.
    Label1[1]->setFont(Label1[0]->font());
    CenterForm(this);
    // The filter's companies and the first fill, by date then company with no filter, run inside
    // the HistoryLoad guard.
    guarded(ErrorPlace::HistoryLoad, [this] {
        llenarfiltro();
        Llenar_tabla(HistoryOrder::DateThenCompany, HistoryFilter::none());
    });
}

void HistoryWindow::llenarfiltro()
{
    for (qint64 code : userHistoryCompanies())
        Filtro->Additem(CompanyAbbrev11(code));
}

// The count is read from, and written to, NumReg's text, so each setRowCount raises NumReg_Change.
int HistoryWindow::rowCount() const { return NumReg->text().toInt(); }

void HistoryWindow::setRowCount(int n) { NumReg->setText(QString::number(n)); }

void HistoryWindow::Llenar_tabla(std::optional<HistoryOrder> order, const HistoryFilter &filter)
{
    // With no order given, the last order stays in use, so the refills after a delete or an edit
    // keep the user's sort.
    if (order)
        orden_ = *order;
    // The company box names the company the list is narrowed to, and none
    // otherwise: after a refill of everything, "BORRAR TODO" must not look
    // as if it took one company's operations only.
    if (filter.kind != HistoryFilter::Kind::Company)
        Filtro->setText(QString());
    // The recordset is kept in g().historico, in list order. The delete and edit buttons later
    // find their record in it by row position.
    g().historico = openUserHistory(filter, orden_);
    Recordset &rs = g().historico;
    // comisiones_ is rebuilt with each fill, so entry k - 1 holds row k's commissions.
    comisiones_.clear();
    int listed = 0;
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        while (!rs.eof()) {
            const int k = listed + 1;
            // A row is added when k has no widgets yet, or when k is 1 and the count is 0, meaning
            // row 1 exists but is hidden. Otherwise an existing row is overwritten. For example,
            // with 3 rows shown and 5 records, rows 4 and 5 are added.
            if (!El_dia.contains(k) || (k == 1 && rowCount() == 0))
                AgregarFila();
            const HistoryLine line = historyLine(operationAt(rs));
            writeRow(k, line);
            comisiones_.push_back(line.comisiones);
            listed = k;
            rs.MoveNext();
        }
    }
    const int shown = rowCount();
    // The rows left over are removed from the end. With 5 shown and 2 listed, rows 3, 4 and 5 go.
    // With no records, row 1 is hidden and the count drops to 0.
    for (int k = listed + 1; k <= shown; ++k)
        QuitarFila(k);
}

void HistoryWindow::writeRow(int k, const HistoryLine &line)
{
    Operacion[k]->setText(line.operacion);
    showBoxText(Fecha[k], line.fecha);
    showBoxText(Cantidad[k], line.cantidad);
    Valor[k]->setText(line.valor);
    showBoxText(Precio[k], line.precio);
    showBoxText(Importe[k], line.importe);
    Entidad[k]->setText(line.entidad);
    // The operation and company labels take the width of their text, and their height is scaled
    // with FittedLength.
    for (QLabel *sized : {Operacion[k], Valor[k]}) {
        sized->adjustSize();
        sized->resize(sized->width(), FittedLength(this, twipsToPixels(kSizedHeight)));
    }
}

void HistoryWindow::AgregarFila()
{
    // The container grows by one row's height, scaled to the window, before the row is placed in
    // it.
    contenedorTwips_ += kAnchoTwips;
    Contenedor->resize(Contenedor->width(), FittedLength(this, twipsToPixels(contenedorTwips_)));
    const int n = rowCount() + 1;
    // When the count is 0, row 1's widgets already exist and are only shown again.
    if (n == 1) {
        setRowCount(n);
        for (QWidget *w : rowWidgets(1))
            w->show();
        return;
    }
    createRow(n);
    setRowCount(n);
}

void HistoryWindow::QuitarFila(int k)
{
    // The count drops first. Row 1 is never destroyed, only hidden.
    setRowCount(rowCount() - 1);
    if (k == 1) {
        for (QWidget *w : rowWidgets(1))
            w->hide();
        return;
    }
    // The row's own buttons may be the ones whose click is running: the
    // widgets leave the window now and are destroyed once that click is over.
    for (QWidget *w : rowWidgets(k)) {
        // The widgets come off the window now and are destroyed once that click is over.
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    // The maps are walked in two groups because labels and line edits are held in maps of
    // different types.
    for (auto *array : {&El_dia, &Operacion, &Acciones, &Valor, &a, &Por_un_total, &Entidad})
        array->remove(k);
    for (auto *array : {&Fecha, &Cantidad, &Precio, &Importe})
        array->remove(k);
    Borrar.remove(k);
    Editar.remove(k);
    Shape1.remove(k);
}

void HistoryWindow::NumReg_Change()
{
    // The highest value brings row rowCount - 9 to the top. With 25 rows the range is 1..16; with
    // 10 rows or fewer it stays 1..1.
    VScroll1->setRange(1, std::max(1, rowCount() - 9));
}

void HistoryWindow::VScroll1_Change()
{
    // Value 1 puts the container at the top. Value v moves it up by v - 1 row pitches, scaled to
    // the window.
    Contenedor->move(0, -FittedLength(this, twipsToPixels(double(kRowPitch) * (VScroll1->value() - 1))));
}

void HistoryWindow::Filtro_Click()
{
    // An empty box names no company: the list shows every operation. The
    // box emptied by a refill raises this when the focus leaves it.
    if (Filtro->Text().isEmpty()) {
        Llenar_tabla(std::nullopt, HistoryFilter::none());
        return;
    }
    // A chosen company narrows the list to its operations, ordered by date.
    const qint64 code = FindCompanyCode(Filtro->Text(), ByShortName);
    Llenar_tabla(HistoryOrder::Date, HistoryFilter::ofCompany(code));
}

void HistoryWindow::Option1_Click(int Index)
{
    // Option 0 orders by date then company, and any other option by company then date. Both show
    // every operation.
    Llenar_tabla(Index == 0 ? HistoryOrder::DateThenCompany : HistoryOrder::CompanyThenDate, HistoryFilter::none());
}

void HistoryWindow::Command2_Click() { Llenar_tabla(HistoryOrder::Date, HistoryFilter::before2006()); }

void HistoryWindow::Command1_Click(int Index)
{
    switch (Index) {
    case 0:
        services().msgBox(QStringLiteral("En construcción, disponible en futuras revisiones"),
                          int(Msg::OKCancel) + int(Msg::Critical), QStringLiteral("Atención"));
        break;
    case 1:
        // Nothing happens while rebuildPortfolio is unset.
        if (rebuildPortfolio) {
            int mode = 0;
            rebuildPortfolio(mode);
        }
        break;
    case 2: InformeHtml(); break;
    case 3: ExportarRenta(); break;
    default: break;
    }
}

void HistoryWindow::Borrar_Click(int Index)
{
    if (services().msgBox(QStringLiteral("¿Borrar registro?"), int(Msg::YesNo) + int(Msg::Question),
                          kAtencionMark) != Msg::Yes)
        return;
    Recordset &rs = g().historico;
    // Row k is record k - 1, counting from zero, in the recordset of the last fill.
    rs.setAbsolutePosition(Index - 1);
    // If the position falls past the last record, nothing is deleted.
    if (rs.eof())
        return;
    deleteUserOperation(operationAt(rs).id);
    // The refill keeps the order but drops any company filter.
    Llenar_tabla(std::nullopt, HistoryFilter::none());
}

void HistoryWindow::BorrarTodo_Click()
{
    if (services().msgBox(QStringLiteral("¿Borrar todos los registro?"), int(Msg::YesNo) + int(Msg::Question),
                          kAtencionMark) != Msg::Yes)
        return;
    // The ids come from the current recordset, so under a company filter only that company's
    // listed operations are deleted.
    std::vector<qint64> ids;
    Recordset &rs = g().historico;
    if (rs.RecordCount() > 0)
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
            ids.push_back(operationAt(rs).id);
    deleteUserOperations(ids);
    Llenar_tabla(std::nullopt, HistoryFilter::none());
}

void HistoryWindow::Editar_Click(int Index)
{
    Recordset &rs = g().historico;
    // The recordset is left on the row's record before the editor opens, and a position past the
    // end opens no editor.
    rs.setAbsolutePosition(Index - 1);
    if (rs.eof())
        return;
    {
        // The editor lives in this block, so it is destroyed before the refill.
        OperationEditor editor(this);
        services().showModal(&editor);
    }
    Llenar_tabla(std::nullopt, HistoryFilter::none());
}

void HistoryWindow::cerrar_Click() { close(); }

HistoryLine HistoryWindow::rowTexts(int k) const
{
    HistoryLine line{Fecha.value(k)->text(), Operacion.value(k)->text(), Cantidad.value(k)->text(),
                     Valor.value(k)->text(), Precio.value(k)->text(),    Importe.value(k)->text(),
                     Entidad.value(k)->text()};
    // A row with no commission entry gets a default value from value().
    line.comisiones = comisiones_.value(k - 1);
    return line;
}

std::vector<HistoryLine> HistoryWindow::shownRows() const
{
    std::vector<HistoryLine> out;
    // Rows 1 to the count, in list order: the reports take the texts as shown, not the records.
    for (int k = 1; k <= rowCount(); ++k)
        out.push_back(rowTexts(k));
    return out;
}

void HistoryWindow::InformeHtml() { ::InformeHtml(g().programFolder, shownRows()); }

void HistoryWindow::ExportarRenta() { ::ExportarRenta(g().programFolder, shownRows()); }

void HistoryWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moving over the window itself, away from the bar's buttons, clears the underline.
    HoverUnderline(QString(), nullptr, Subralla[1]);
    QWidget::mouseMoveEvent(event);
}
