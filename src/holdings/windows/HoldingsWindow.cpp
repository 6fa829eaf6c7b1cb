/*
 * Builds and runs the frameless holdings window. It holds a top bar of link-style buttons, a
 * scrolling grid of one LabelButton per cell, totals under four columns, sort and currency
 * options, and a box comparing the portfolio's previous and current value. rellenar2 has
 * HoldingsStore value the holdings, keeps the totals, and redraws through AplicarOrden and ver.
 * ver reads the rows in the chosen order, writes their texts and grows the grid with AgregarFila
 * as needed. The sort key lives in orden_, the direction in the hidden desc box and the currency
 * in the hidden Moneda box. The holdings are valued again after each dialog opened from here
 * returns.
 */
#include "holdings/windows/HoldingsWindow.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "holdings/AccessCode.h"
#include "holdings/HoldingsReport.h"
#include "holdings/HoldingsStore.h"
#include "holdings/windows/AccessCodePrompt.h"
#include "holdings/windows/HoldingEditor.h"
#include "holdings/windows/LinkedWindows.h"
#include "import/windows/StatementImportWindow.h"
#include "ledger/windows/BuyDialog.h"
#include "ledger/windows/SellDialog.h"
#include "platform/Services.h"
#include "platform/WindowPlace.h"
#include "text/Colors.h"
#include "text/SpanishDates.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"
#include "widgets/HoverUnderline.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QUrl>

namespace {

constexpr qint64 kOddRows = 0xFFC0C0;
constexpr qint64 kEvenRows = 0xE0E0E0;
constexpr qint64 kHeaderBack = 0xFF0000;
constexpr qint64 kHeaderText = 0xFFFFC0;
constexpr qint64 kTotalsBack = 0xC0FFC0;
constexpr qint64 kRed = 0xFF;
constexpr qint64 kGreen = 0x8000;
constexpr qint64 kButtonText = 0x00804000;
constexpr qint64 kWindowBack = 0x00F4F0EC;

// The design of the grid, in twips.
constexpr int kGridLeft = 240;
constexpr int kHeaderTop = 600;
constexpr int kGridTop = 930;
constexpr int kCellHeight = 330;
constexpr int kOverlap = 20; // consecutive rows share their border
constexpr int kRowsShown = 16;
constexpr int kScrollWidth = 255;

// The gain-ratio cell: its text turns red on a loss, and a label's frame
// takes its text's colour, so the border is painted over in the grid's.
class RatioCell : public LabelButton {
public:
    // The border colour is fixed when the cell is made, so later setForeColor calls that turn the
    // text red leave the border alone.
    RatioCell(const QColor &border, QWidget *parent) : LabelButton(parent), border_(border) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        LabelButton::paintEvent(event);
        QPainter painter(this);
        painter.setPen(border_);
        // Drawn after the base paint, so it covers the frame the base drew in the text's colour;
        // the -1 adjustment keeps the right and bottom edges inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor border_;
};

struct ColumnDesign {
    const char *cell;
    const char *header;
    const char *caption;
    int width;
};
// Indexed by the Col* constants; the order here must match the table in column(), which maps the
// same indexes to the member maps.
constexpr ColumnDesign kColumns[GridColumnCount] = {
    {"FechaCompra", "EtiFecha", " Fecha de Compra", 1005},
    {"Dias", "Etidia", "Dias", 640},
    {"Titulos", "Etititulos", "Títulos", 795},
    {"Valor", "EtiValor", "Valor", 1995},
    {"TantoTolvena", "EtiTolvena", "% Tolvena", 980},
    {"PrecioCompra", "EtiPrecompra", "Precio de Compra", 1050},
    {"Ultimo", "EtiUltimo", "Último", 950},
    {"CosteInversion", "EtiCoste", "Coste Inversión", 1095},
    {"ValorActual", "EtiValoractual", "Valor  Actual", 1050},
    {"Beneficio", "EtiBeneficio", "Beneficio", 990},
    {"TantoGanancia", "EtiTanto", "%", 765},
};

// Sum of the widths of the columns before c, in twips: columnLeft(3) = 1005 + 640 + 795 = 2440.
// With c = GridColumnCount it is the whole grid's width, 11315.
int columnLeft(int c)
{
    int left = 0;
    for (int k = 0; k < c; ++k)
        left += kColumns[k].width;
    return left;
}

int gridWidth() { return columnLeft(GridColumnCount); }

// Sets the background, and the text colour only when one is given. autoFillBackground is needed
// for a child widget to paint its Window colour at all.
void paint(QWidget *w, qint64 back, std::optional<qint64> fore = std::nullopt)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(back));
    if (fore)
        p.setColor(QPalette::WindowText, colorFromNumber(*fore));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Changes only the text colour, leaving the background as it was.
void setTextColour(QWidget *w, qint64 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colorFromNumber(colour));
    w->setPalette(p);
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, QRect twips, bool bold = false)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(twips);
    l->setFont(windowFont(8, bold));
    return l;
}

// Right-aligned, bold, sunken boxes for the portfolio value figures in the lower right frame.
QLabel *valueBox(QWidget *parent, const QString &name, int index, QRect twips)
{
    auto *l = named(new QLabel(parent), name, index);
    l->setGeometry(twips);
    l->setFont(windowFont(8, true));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QRadioButton *option(QWidget *frame, const char *name, const QString &text, QRect twips)
{
    auto *o = named(new QRadioButton(text, frame), QString::fromLatin1(name));
    o->setGeometry(twips);
    o->setFont(windowFont(7));
    return o;
}

} // namespace

// Frameless, so cerrar in the top bar closes the window. Mouse tracking lets moves with no button
// pressed reach the MouseMove hook. The build steps come before connectHandlers, which needs every
// widget, and before Form_Load, which fills them.
HoldingsWindow::HoldingsWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("tolvena11"));
    setWindowTitle(QStringLiteral("Tolvena"));
    setFont(windowFont(8));
    resize(twipsToPixels(DesignWidthTwips), twipsToPixels(DesignHeightTwips));
    paint(this, kWindowBack);
    setMouseTracking(true);
    // The background label under everything: moving over it hides the line.
    fondo[0] = named(new LabelButton(this), QStringLiteral("fondo"), 0);
    fondo[0]->setFrameShape(QFrame::NoFrame);
    buildTopBar();
    buildGrid();
    buildBottom();
    connectHandlers();
    Form_Load();
}

void HoldingsWindow::buildTopBar()
{
    // The line handed to HoverUnderline with the hovered button; it starts hidden, and
    // hideUnderline calls HoverUnderline with nulls.
    Subralla[1] = named(new LineShape(this), QStringLiteral("Subralla"), 1);
    Subralla[1]->hide();
    // The indexes are the ones Command1_Click switches on: 0 editor, 1 buy, 2 sell, 3 history. The
    // array lists them left to right, not in index order.
    const struct {
        int index;
        const char *caption;
        int left;
    } buttons[] = {{3, " Histórico de operaciones ", 240}, {1, " Comprar  ", 3150}, {2, " Vender ", 4350},
                   {0, " Modificar Tolvena ", 5400}};
    auto labelButton = [this](const QString &name, int index, const QString &text, int left) {
        auto *b = named(new LabelButton(text, this), name, index);
        b->setFont(windowFont(9, true));
        b->setForeColor(colorFromNumber(kButtonText));
        b->setGeometry(twipsRect(left, 150, 2400, 285));
        // adjustSize after setGeometry keeps the position but fits the label to its text, so the
        // clickable and hover area is the caption only.
        b->adjustSize();
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &LabelButton::mouseMoved, this,
                [this, b] { HoverUnderline(QStringLiteral("Subrallame"), b, Subralla[1]); });
        return b;
    };
    for (const auto &b : buttons)
        Command1[b.index] = labelButton(QStringLiteral("Command1"), b.index, QString::fromUtf8(b.caption), b.left);
    html[0] = labelButton(QStringLiteral("html"), 0, QStringLiteral("Informe HTML"), 7650);

    Usuario = caption(this, QStringLiteral("Usuario"), QString(), twipsRect(9450, 150, 1600, 285), true);
    Usuario->setFont(windowFont(10, true));
    setTextColour(Usuario, kButtonText);

    minimizar = named(new LabelButton(QStringLiteral("\u2014"), this), QStringLiteral("minimizar"));
    minimizar->setGeometry(twipsRect(11160, 45, 330, 330));
    cerrar = named(new LabelButton(QStringLiteral("\u2715"), this), QStringLiteral("cerrar"));
    cerrar->setGeometry(twipsRect(11520, 45, 330, 330));
    for (LabelButton *b : {minimizar, cerrar}) {
        b->setFont(windowFont(12, true));
        b->setAlignment(Qt::AlignCenter);
        b->setForeColor(colorFromNumber(kButtonText));
    }

    // The menu bar is never shown; its entries keep their handlers.
    menu_tolvena = named(new QMenu(QStringLiteral("&Tolvena"), this), QStringLiteral("menu_tolvena"));
    menu_comprar = menu_tolvena->addAction(QStringLiteral("&Comprar"));
    menu_vender = menu_tolvena->addAction(QStringLiteral("&Vender"));
    menu_tolvena->addSeparator();
    menu_volver = menu_tolvena->addAction(QStringLiteral("&Volver"));
    menu_valor_tolvena = named(new QMenu(QStringLiteral("Valor Tolvena"), this), QStringLiteral("menu_valor_tolvena"));
    menu_gerarar_valorTOlvena = menu_valor_tolvena->addAction(QStringLiteral("Generar"));
    menu_comprar->setObjectName(QStringLiteral("menu_comprar"));
    menu_vender->setObjectName(QStringLiteral("menu_vender"));
    menu_volver->setObjectName(QStringLiteral("menu_volver"));
    menu_gerarar_valorTOlvena->setObjectName(QStringLiteral("menu_gerarar_valorTOlvena"));
}

void HoldingsWindow::buildGrid()
{
    for (int c = 0; c < GridColumnCount; ++c) {
        auto *h = named(new QLabel(QString::fromUtf8(kColumns[c].caption), this), QString::fromLatin1(kColumns[c].header));
        h->setGeometry(twipsRect(kGridLeft + columnLeft(c), kHeaderTop, kColumns[c].width, kCellHeight));
        h->setAlignment(Qt::AlignCenter);
        h->setFrameShape(QFrame::Box);
        h->setWordWrap(true);
        h->setFont(windowFont(6, true));
        paint(h, kHeaderBack, kHeaderText);
        headers[size_t(c)] = h;
    }

    // With the shared borders, 16 rows need 16 × (330 − 20) + 20 = 4980 twips of frame.
    const int frameHeight = kRowsShown * (kCellHeight - kOverlap) + kOverlap;
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(kGridLeft, kGridTop, gridWidth(), frameHeight));
    paint(Picture1, 0xFFFFFF);
    // Contenedor holds every row and moves inside Picture1 to scroll. It starts one cell tall,
    // with row 1's cells, and AgregarFila grows it by one pitch per added row.
    Contenedor = named(new QWidget(Picture1), QStringLiteral("Contenedor"));
    Contenedor->setGeometry(twipsRect(0, 0, gridWidth(), kCellHeight));
    for (int c = 0; c < GridColumnCount; ++c)
        makeCell(c, 1)->setGeometry(twipsRect(columnLeft(c), -15, kColumns[c].width, kCellHeight));
    VScroll1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(kGridLeft + gridWidth(), kGridTop, kScrollWidth, frameHeight));
    // The range starts at 0..0 and a page of one row; AgregarFila raises the maximum as rows are
    // added.
    VScroll1->setRange(0, 0);
    VScroll1->setPageStep(1);

    const int totalsTop = kGridTop + frameHeight + 30;
    // The Label1 keys here are the ones writeTotals and html_Click read back, so all three places
    // must agree. Each total sits under the column paired with its key.
    const std::pair<int, int> totals[] = {
        {1300, ColCosteInversion}, {1400, ColValorActual}, {800, ColBeneficio}, {700, ColTantoGanancia}};
    for (auto [index, c] : totals) {
        auto *l = named(new QLabel(this), QStringLiteral("Label1"), index);
        l->setGeometry(twipsRect(kGridLeft + columnLeft(c), totalsTop, kColumns[c].width, kCellHeight));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Box);
        l->setFont(windowFont(7, true));
        paint(l, kTotalsBack);
        Label1[index] = l;
    }
}

// Creates the cell for column c and row, puts it inside Contenedor and records it in that column's
// map under row; even and odd rows get different backgrounds. Only Valor cells are left-aligned
// and answer a double click, which opens the editor on that row's code. The ratio column uses
// RatioCell so its border keeps the grid's colour when its text turns red.
LabelButton *HoldingsWindow::makeCell(int c, int row)
{
    const QColor border = palette().color(QPalette::WindowText);
    auto *cell = named(c == ColTantoGanancia ? new RatioCell(border, Contenedor) : new LabelButton(Contenedor),
                       QString::fromLatin1(kColumns[c].cell), row);
    cell->setFrameShape(QFrame::Box);
    cell->setFont(windowFont(7));
    cell->setAlignment((c == ColValor ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    cell->setBackColor(colorFromNumber(row % 2 == 0 ? kEvenRows : kOddRows));
    cell->setForeColor(border);
    column(c)[row] = cell;
    if (c == ColValor)
        connect(cell, &LabelButton::doubleClicked, this, [this, row] { Valor_DblClick(row); });
    return cell;
}

// Maps a Col* index to the member map holding that column's cells. c must lie in
// 0..GridColumnCount − 1, since the array is indexed without a check.
QMap<int, LabelButton *> &HoldingsWindow::column(int c)
{
    QMap<int, LabelButton *> *columns[GridColumnCount] = {&FechaCompra, &Dias, &Titulos, &Valor, &TantoTolvena,
                                                          &PrecioCompra, &Ultimo, &CosteInversion, &ValorActual,
                                                          &Beneficio, &TantoGanancia};
    return *columns[c];
}

const QMap<int, LabelButton *> &HoldingsWindow::column(int c) const
{
    return const_cast<HoldingsWindow *>(this)->column(c);
}

void HoldingsWindow::buildBottom()
{
    const int top = 6720;
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(kGridLeft, top, 5600, 420));
    Picture2->setFrameShape(QFrame::Box);
    SSOption4 = option(Picture2, "SSOption4", QStringLiteral("Fecha de compra"), twipsRect(90, 60, 1560, 300));
    SSOption3 = option(Picture2, "SSOption3", QStringLiteral("Beneficio"), twipsRect(1680, 60, 1140, 300));
    SSOption2 = option(Picture2, "SSOption2", QStringLiteral("Valor actual"), twipsRect(2850, 60, 1320, 300));
    SSOption1 = option(Picture2, "SSOption1", QStringLiteral("Porcentaje"), twipsRect(4200, 60, 1350, 300));

    Picture3 = named(new QFrame(this), QStringLiteral("Picture3"));
    Picture3->setGeometry(twipsRect(kGridLeft, top + 540, 2750, 420));
    Picture3->setFrameShape(QFrame::Box);
    SSOption6 = option(Picture3, "SSOption6", QStringLiteral("Ascendente"), twipsRect(90, 60, 1250, 300));
    SSOption5 = option(Picture3, "SSOption5", QStringLiteral("Descendente"), twipsRect(1350, 60, 1300, 300));
    // Descending and Euros are checked here, before connectHandlers runs, so no handler fires for
    // these starting choices.
    SSOption5->setChecked(true);

    Picture4 = named(new QFrame(this), QStringLiteral("Picture4"));
    Picture4->setGeometry(twipsRect(kGridLeft + 2850, top + 540, 2750, 420));
    Picture4->setFrameShape(QFrame::Box);
    Euros = option(Picture4, "Euros", QStringLiteral("Euros"), twipsRect(90, 60, 1250, 300));
    pesetas = option(Picture4, "pesetas", QStringLiteral("Pesetas"), twipsRect(1350, 60, 1300, 300));
    Euros->setChecked(true);

    Importa = named(new QPushButton(QStringLiteral("Importar OP"), this), QStringLiteral("Importa"));
    Importa->setGeometry(twipsRect(kGridLeft, top + 1080, 1500, 375));

    // Hidden state holders. A desc text of " desc" means descending, and Moneda's "P" means
    // pesetas and anything else euros. Their starting texts agree with SSOption5 and Euros being
    // checked.
    desc = named(new QLineEdit(QStringLiteral(" desc"), this), QStringLiteral("desc"));
    Moneda = named(new QLineEdit(QStringLiteral("E"), this), QStringLiteral("Moneda"));
    desc->hide();
    Moneda->hide();

    Picture5 = named(new QFrame(this), QStringLiteral("Picture5"));
    Picture5->setGeometry(twipsRect(6000, top, 5810, 960));
    Picture5->setFrameShape(QFrame::Box);
    paint(Picture5, 0xFFFFFF);
    // Placeholder until rellenar2 writes the trading date; it stays when there are no rows.
    Fecha = caption(Picture5, QStringLiteral("Fecha"), QStringLiteral("DD/MM/YYYY"), twipsRect(120, 120, 1300, 285), true);
    const int lefts[4] = {1500, 2700, 3900, 4950};
    const int widths[4] = {1150, 1150, 1000, 760};
    caption(Picture5, QStringLiteral("EtiAnterior"), QStringLiteral("Anterior"), twipsRect(lefts[0] + 300, 120, 800, 285));
    caption(Picture5, QStringLiteral("EtiActual"), QStringLiteral("Actual"), twipsRect(lefts[1] + 400, 120, 700, 285));
    LabelDif = caption(Picture5, QStringLiteral("LabelDif"), QStringLiteral("Dif"), twipsRect(lefts[2] + 550, 120, 400, 285), true);
    caption(Picture5, QStringLiteral("EtiTantoDif"), QStringLiteral("%"), twipsRect(lefts[3] + 450, 120, 300, 285));
    caption(Picture5, QStringLiteral("EtiValorTolvena"), QStringLiteral("Valor Tolvena"), twipsRect(120, 540, 1300, 285), true);
    TolvenaLabel[0] = valueBox(Picture5, QStringLiteral("TolvenaLabel"), 0, twipsRect(lefts[0], 480, widths[0], 345));
    TolvenaLabel[1] = valueBox(Picture5, QStringLiteral("TolvenaLabel"), 1, twipsRect(lefts[1], 480, widths[1], 345));
    TolvenaDif = valueBox(Picture5, QStringLiteral("TolvenaDif"), -1, twipsRect(lefts[2], 480, widths[2], 345));
    TolvenaTanto = valueBox(Picture5, QStringLiteral("TolvenaTanto"), -1, twipsRect(lefts[3], 480, widths[3], 345));
    setTextColour(LabelDif, kGreen);
}

void HoldingsWindow::connectHandlers()
{
    for (auto it = Command1.begin(); it != Command1.end(); ++it) {
        const int index = it.key();
        connect(it.value(), &LabelButton::clicked, this, [this, index] { Command1_Click(index); });
    }
    connect(html[0], &LabelButton::clicked, this, guardedSlot(ErrorPlace::HoldingsReport, [this] { html_Click(); }));
    connect(cerrar, &LabelButton::clicked, this, &QWidget::close);
    connect(fondo[0], &LabelButton::mouseMoved, this, &HoldingsWindow::hideUnderline);
    connect(Importa, &QPushButton::clicked, this, &HoldingsWindow::Importa_Click);
    const std::pair<QRadioButton *, void (HoldingsWindow::*)()> options[] = {
        {SSOption1, &HoldingsWindow::SSOption1_Click}, {SSOption2, &HoldingsWindow::SSOption2_Click},
        {SSOption3, &HoldingsWindow::SSOption3_Click}, {SSOption4, &HoldingsWindow::SSOption4_Click},
        {SSOption5, &HoldingsWindow::SSOption5_Click}, {SSOption6, &HoldingsWindow::SSOption6_Click},
        {Euros, &HoldingsWindow::Euros_Click},         {pesetas, &HoldingsWindow::pesetas_Click}};
    // toggled fires for the button turned off as well as the one turned on. Only the one turned on
    // runs its handler, so a change of choice redraws once.
    for (auto [o, handler] : options)
        connect(o, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    // Moneda_Change checks the option that matches the new text. When the text came from that
    // option's own handler the button is already checked, setChecked emits no toggle, and no loop
    // starts.
    connect(Moneda, &QLineEdit::textChanged, this, &HoldingsWindow::Moneda_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &HoldingsWindow::VScroll1_Change);
    connect(menu_comprar, &QAction::triggered, this, [this] { Command1_Click(1); });
    connect(menu_vender, &QAction::triggered, this, [this] { Command1_Click(2); });
    connect(menu_volver, &QAction::triggered, this, &QWidget::close);
    connect(menu_gerarar_valorTOlvena, &QAction::triggered, this, &HoldingsWindow::generar_valor_tolvena);
    // A click on the grid frame outside the cells adds a row.
    EventHook::on(Picture1, QEvent::MouseButtonPress, [this](QEvent *) {
        AgregarFila();
        return true;
    });
    // Moving over the window's background hides the line.
    EventHook::on(this, QEvent::MouseMove, [this](QEvent *) {
        hideUnderline();
        return false;
    });
}

void HoldingsWindow::Form_Load()
{
    guarded(ErrorPlace::HoldingsLoad, [] { HoldingsStore::emptyWorkingTable(); });
    // filas_ counts the grid rows built so far; row 1 exists from buildGrid.
    filas_ = 1;
    orden_ = SortKey::Diferencial;
    fillScreenArea(this);
    Usuario->setText(g().userName);
    ScaleFormControls(this, 0);
    // After ScaleFormControls has placed everything, the background label is stretched over the
    // whole window and sent behind every other widget.
    fondo[0]->setGeometry(rect());
    fondo[0]->lower();
    guarded(ErrorPlace::HoldingsLoad, [this] { rellenar2(); });
    // SSOption1 starts unchecked, so this toggle runs SSOption1_Click, which sets the same key as
    // orden_ above and redraws once more.
    SSOption1->setChecked(true);
}

// totals_ is kept for ver, which formats each row against it; with no rows the date label keeps
// its earlier text.
void HoldingsWindow::rellenar2()
{
    const Valuation v = HoldingsStore::valueHoldings();
    totals_ = v.totals;
    if (!v.rows.empty())
        setFittedText(Fecha, shortDateText(v.tradingDate));
    AplicarOrden();
}

// The direction is read from the hidden desc box, the key from orden_.
void HoldingsWindow::AplicarOrden() { ver(orden_, desc->text() == QLatin1String(" desc")); }

QString HoldingsWindow::visualizar(double euros) const
{
    return ::visualizar(euros, Moneda->text() == QLatin1String("P") ? DisplayCurrency::Pesetas : DisplayCurrency::Euros);
}

void HoldingsWindow::ver(SortKey key, bool descending)
{
    const std::vector<ValuedHolding> rows = HoldingsStore::orderedHoldings(key, descending);
    const DisplayCurrency moneda = Moneda->text() == QLatin1String("P") ? DisplayCurrency::Pesetas : DisplayCurrency::Euros;
    if (rows.empty()) {
        // Nothing is left to show: no row, total or change of an earlier
        // portfolio stays on screen.
        cuantos_ = 0;
        // Every built row is blanked, not just the first kRowsShown, so no holding from an earlier
        // valuation stays visible.
        for (int i = 1; i <= filas_; ++i)
            blankRow(i);
        writeTotals({});
        return;
    }
    cuantos_ = int(rows.size());
    const QDate today = services().today();
    // Rows fill from 1; when the holdings outnumber the built rows, the grid grows one row at a
    // time.
    for (int i = 1; i <= cuantos_; ++i) {
        if (i > filas_)
            AgregarFila();
        const ValuedHolding &h = rows[size_t(i - 1)];
        const GridRowTexts t = gridRowTexts(h, totals_, CompanyAbbrev11(h.valor), today, moneda);
        for (int c = 0; c < GridColumnCount; ++c)
            setFittedText(column(c)[i], t.cells[size_t(c)]);
        TantoGanancia[i]->setForeColor(colorFromNumber(t.negativeRatio ? kRed : 0));
        // codes_ maps a grid row to its holding code for double clicks and rowCode.
        codes_[i] = h.valor;
    }
    // Blank rows are kept up to at least kRowsShown so the frame is always full. With 3 holdings
    // and 1 built row, rows 2 and 3 are added while filling, then rows 4 to 16 are added and
    // blanked.
    for (int i = cuantos_ + 1; i <= std::max(filas_, kRowsShown); ++i) {
        if (i > filas_)
            AgregarFila();
        blankRow(i);
    }
    writeTotals(totalsTexts(totals_, moneda));
}

void HoldingsWindow::blankRow(int i)
{
    for (int c = 0; c < GridColumnCount; ++c)
        setFittedText(column(c)[i], QString());
}

void HoldingsWindow::writeTotals(const TotalsTexts &t)
{
    setFittedText(Label1[1300], t.costeInversion);
    setFittedText(Label1[1400], t.valorActual);
    setFittedText(Label1[800], t.beneficio);
    setFittedText(Label1[700], t.tanto);
    setFittedText(TolvenaLabel[0], t.anterior);
    setFittedText(TolvenaLabel[1], t.actual);
    setFittedText(TolvenaDif, t.dif);
    setFittedText(TolvenaTanto, t.difTanto);
    setTextColour(LabelDif, t.changeNegative ? kRed : kGreen);
}

// Distance in pixels between the tops of consecutive rows: a cell's height less the shared border.
int HoldingsWindow::rowPitch() const { return FechaCompra[1]->height() - twipsToPixels(kOverlap); }

void HoldingsWindow::AgregarFila()
{
    Contenedor->resize(Contenedor->width(), Contenedor->height() + rowPitch());
    ++filas_;
    // The maximum grows with the row count less 15. With 20 rows it is 20 − 15 = 5, and with 16 or
    // fewer rows built it stays at 1 or less.
    VScroll1->setMaximum(std::max(0, filas_ - (kRowsShown - 1)));
    const int n = filas_;
    for (int c = 0; c < GridColumnCount; ++c) {
        LabelButton *first = column(c)[1];
        LabelButton *cell = makeCell(c, n);
        // Each new cell takes x and size from row 1 and its top from the row above, less the
        // shared border, so rows overlap by one border.
        const QRect above = column(c)[n - 1]->geometry();
        cell->setGeometry(first->x(), above.y() + first->height() - twipsToPixels(kOverlap), first->width(),
                          first->height());
        copyTextScale(first, cell);
        cell->raise();
        cell->show();
    }
}

// Scrolling moves Contenedor up by whole row pitches: a value of 3 shifts it three pitches, so row
// 4 is at the top.
void HoldingsWindow::VScroll1_Change() { Contenedor->move(Contenedor->x(), -rowPitch() * VScroll1->value()); }

// Texts as shown on screen; a row or column with no cell gives empty strings.
std::array<QString, GridColumnCount> HoldingsWindow::rowTexts(int i) const
{
    std::array<QString, GridColumnCount> out;
    for (int c = 0; c < GridColumnCount; ++c)
        if (LabelButton *cell = column(c).value(i))
            out[size_t(c)] = cell->text();
    return out;
}

// Returns 0 for a row that has never held a holding.
qint64 HoldingsWindow::rowCode(int i) const { return codes_.value(i); }

void HoldingsWindow::hideUnderline() { HoverUnderline(QString(), nullptr, nullptr); }

// The modal run blocks until the window closes, and only then are the holdings valued again, so
// the grid shows what the dialog changed.
void HoldingsWindow::showModalThenValue(QWidget *window)
{
    services().showModal(window);
    guarded(ErrorPlace::HoldingsRefill, [this] { rellenar2(); });
}

// The editor opens on whatever g().valorSeleccionado holds; the top bar's button does not set it,
// while a double click on a Valor cell does.
void HoldingsWindow::openEditor()
{
    HoldingEditor editor;
    showModalThenValue(&editor);
}

void HoldingsWindow::Command1_Click(int Index)
{
    switch (Index) {
    case 0: openEditor(); break;
    case 1: {
        BuyDialog dialog;
        showModalThenValue(&dialog);
        break;
    }
    case 2: {
        SellDialog dialog;
        showModalThenValue(&dialog);
        break;
    }
    // The holdings are valued again as soon as showOperationsHistory returns.
    case 3:
        mostrarHistorico();
        guarded(ErrorPlace::HoldingsRefill, [this] { rellenar2(); });
        break;
    default: break;
    }
}

// Index is the grid row; its code becomes the selected holding before the editor loads it.
void HoldingsWindow::Valor_DblClick(int Index)
{
    g().valorSeleccionado = codes_.value(Index);
    openEditor();
}

// The import window opens only when the prompt was accepted and accessCodeMatches returned true; a
// failure inside the check leaves open false. The typed text is cleared from the box right after
// the check, whatever its outcome.
void HoldingsWindow::Importa_Click()
{
    AccessCodePrompt prompt;
    services().showModal(&prompt);
    if (!prompt.accepted())
        return;
    bool open = false;
    guarded(ErrorPlace::HoldingsImport, [&] { open = accessCodeMatches(prompt.typed()); });
    prompt.clear();
    if (!open)
        return;
    mostrarImportarOp();
    guarded(ErrorPlace::HoldingsImport, [this] { rellenar2(); });
}

// The report is built from the texts on screen, not from the store. It takes rows 1 to cuantos_
// with the Dias column dropped, so ten of the eleven cells per row, plus the four totals by their
// Label1 keys. An empty path from writeHoldingsReport is taken as a failed write and reported with
// the folder's tolvena.htm.
void HoldingsWindow::html_Click()
{
    HoldingsReportContent content;
    content.usuario = Usuario->text();
    content.today = services().today();
    reportSite(&content.siteName, &content.siteAddress);
    for (int i = 1; i <= cuantos_; ++i) {
        const auto cells = rowTexts(i);
        std::array<QString, 10> row;
        int k = 0;
        for (int c = 0; c < GridColumnCount; ++c)
            if (c != ColDias)
                row[size_t(k++)] = cells[size_t(c)];
        content.rows.push_back(row);
    }
    content.totals = {Label1[1300]->text(), Label1[1400]->text(), Label1[800]->text(), Label1[700]->text()};
    const QString folder = HoldingsStore::programFolder();
    const QString path = writeHoldingsReport(folder, content);
    if (path.isEmpty()) {
        services().msgBox(QStringLiteral("No se ha podido escribir el informe ") +
                              QDir(folder).absoluteFilePath(QStringLiteral("tolvena.htm")),
                          int(Msg::OKOnly) + int(Msg::Critical), QStringLiteral("Atención"));
        return;
    }
    showProgramReport(path);
}

// Each sort option sets only orden_; the direction stays as desc says.
void HoldingsWindow::SSOption1_Click()
{
    orden_ = SortKey::Diferencial;
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
void HoldingsWindow::SSOption2_Click()
{
    orden_ = SortKey::ValorActual;
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
void HoldingsWindow::SSOption3_Click()
{
    orden_ = SortKey::Beneficio;
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
void HoldingsWindow::SSOption4_Click()
{
    orden_ = SortKey::Fecha;
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
// The direction is kept as desc's text, which AplicarOrden compares with " desc".
void HoldingsWindow::SSOption5_Click()
{
    desc->setText(QStringLiteral(" desc"));
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
void HoldingsWindow::SSOption6_Click()
{
    desc->setText(QString());
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
// The currency is kept as Moneda's text, which visualizar and ver read when they format amounts.
void HoldingsWindow::Euros_Click()
{
    Moneda->setText(QStringLiteral("E"));
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}
void HoldingsWindow::pesetas_Click()
{
    Moneda->setText(QStringLiteral("P"));
    guarded(ErrorPlace::HoldingsOrder, [this] { AplicarOrden(); });
}

// Keeps the options in step when Moneda's text is set from elsewhere; any text other than "E" and
// "P" leaves both as they are.
void HoldingsWindow::Moneda_Change()
{
    if (Moneda->text() == QLatin1String("E"))
        Euros->setChecked(true);
    else if (Moneda->text() == QLatin1String("P"))
        pesetas->setChecked(true);
}

void HoldingsWindow::generar_valor_tolvena()
{
    // The busy cursor lasts until the function returns, covering the whole series generation.
    BusyCursor busy;
    guarded(ErrorPlace::HoldingsSeries, [] { HoldingsStore::generateSeriesFromQuery(); });
}

void HoldingsWindow::mostrarHistorico() { showOperationsHistory(this); }
void HoldingsWindow::mostrarImportarOp() { showStatementImport(this); }
