/*
 * Builds and runs the quotes board window: a frameless dialog laid out in twips, with five tabs,
 * eight sortable column headers, a scrolled viewport of label rows, up/down/unchanged counters and
 * a date stepper. The constructor only creates widgets and wires signals; Form_Load must run next,
 * because it scales the layout, computes the row height and pitch, creates the rows, loads the
 * trading dates and triggers the first draw. Hidden line edits (Valores, Intervalo, Ordenar, desc,
 * Text1) hold the query state shared by the handlers. Clicks and menu actions write to them
 * through setBoxText, and their textChanged handlers react; Intervalo_Change and Text1_Change
 * redraw through dibujar. Timer1 polls the shown date through debounce_ and passes the value it
 * yields into Text1.
 */
#include "board/windows/QuotesBoardWindow.h"

#include "board/BoardStore.h"

#include "core/CompanyLookup.h"
#include "core/CurrentUser.h"
#include "core/Globals.h"
#include "core/MainWindowLink.h"
#include "core/SlotGuard.h"
#include "board/windows/BoardArrowCell.h"
#include "core/windows/AddCompanyDialog.h"
#include "platform/Services.h"
#include "platform/WindowPlace.h"
#include "text/Colors.h"
#include "text/TypedDate.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr quint32 kFondo = 0x00F4EAE0;
constexpr quint32 kTabSelected = 0x00BB9966;
constexpr quint32 kTabOther = 0x00DDBB88;
constexpr quint32 kHeader = 0x00008000;
constexpr quint32 kHeaderHover = 0x00808000;
constexpr quint32 kCountCaption = 0x00CBBA45;
constexpr quint32 kCount = 0x00FFFF00;
constexpr quint32 kTitle = 0x00804000;

// Design lefts and widths of the eight columns inside the viewport.
struct Column {
    int left, width;
    const char *caption;
};
constexpr Column kColumns[9] = {{0, 0, ""},
                                {-15, 2550, "Valor"},
                                {2520, 1275, "Anterior"},
                                {3780, 1275, "Ultimo"},
                                {5040, 855, "Dif. %"},
                                {5880, 1275, "Volumen"},
                                {7140, 1275, "Máximo"},
                                {8400, 1275, "Mínimo"},
                                {9660, 1275, "Efectivo"}};
// Design rectangle of the row viewport in twips; Picture1 and the scroll bar beside it are placed
// from it, and sizeViewport later trims Picture1's height to whole row pitches.
constexpr double kViewportLeft = 300, kViewportTop = 1470, kViewportWidth = 10950, kViewportHeight = 6700;
// A row is kRowHeight tall but rows follow each other at kRowHeight - kOverlap, so neighbours
// overlap: at design scale row n starts at (n-1)*310 twips and ends 330 twips lower.
constexpr double kRowHeight = 330, kOverlap = 20;

// Also turns on auto-fill, without which the palette's Window colour would not be painted behind
// the widget.
void setBack(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Returns early when the colour already matches, so repeated calls cause no palette change and no
// repaint.
void setFore(QWidget *w, const QColor &colour)
{
    if (w->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// Creates a named, indexed LabelButton at a fixed rectangle with the board's 8-point font; callers
// then adjust font, alignment and colours.
LabelButton *labelButton(QWidget *parent, const QString &name, int index, const QString &caption, const QRect &at)
{
    auto *l = named(new LabelButton(caption, parent), name, index);
    l->setGeometry(at);
    l->setFont(windowFont(8));
    return l;
}

} // namespace

// The window is frameless, so minimising and closing go through the minimizar and cerrar label
// buttons. Mouse tracking makes mouseMoveEvent fire without a pressed button, which is how hover
// highlights get cleared.
QuotesBoardWindow::QuotesBoardWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Cotizaciones"));
    setWindowTitle(QStringLiteral("Tolvena Pelmaro - Cotizaciones"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(twipsToPixels(DesignWidthTwips), twipsToPixels(DesignHeightTwips));
    setBack(this, kFondo);
    setMouseTracking(true);
    // Widgets must exist before connectHandlers, which reads every pointer these builders store.
    buildControls();
    connectHandlers();
}

QuotesBoardWindow::~QuotesBoardWindow() = default;

void QuotesBoardWindow::buildControls()
{
    // Label1 is indexed: 20 is the title, and 21 to 23 are the counter captions made in
    // buildBottom.
    Label1[20] = named(new QLabel(QStringLiteral("Cotizaciones Mercado Continuo"), this), QStringLiteral("Label1"), 20);
    Label1[20]->setFont(windowFont(14, true));
    setFore(Label1[20], colorFromNumber(kTitle));
    Label1[20]->setGeometry(twipsRect(300, 90, 7000, 420));
    Label2 = named(new QLabel(QStringLiteral("Tolvena Pelmaro - Cotizaciones"), this), QStringLiteral("Label2"));
    Label2->setFont(windowFont(8));
    Label2->setGeometry(twipsRect(7800, 150, 3000, 285));
    minimizar = labelButton(this, QStringLiteral("minimizar"), -1, QStringLiteral("_"), twipsRect(11160, 45, 330, 330));
    cerrar = labelButton(this, QStringLiteral("cerrar"), -1, QStringLiteral("x"), twipsRect(11520, 45, 330, 330));
    for (LabelButton *b : {minimizar, cerrar}) {
        b->setFont(windowFont(12, true));
        b->setAlignment(Qt::AlignCenter);
        b->setForeColor(colorFromNumber(kTitle));
    }
    buildStrip();
    buildHeaders();

    // Picture1 is the fixed viewport; Contenedor, its child, holds every row strip and is moved up
    // by VScroll1_Change to scroll, so Picture1 clips the rows outside it.
    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(kViewportLeft, kViewportTop, kViewportWidth, kViewportHeight));
    setBack(Picture1, 0xFFFFFF);
    Contenedor = new QWidget(Picture1);
    Contenedor->setObjectName(QStringLiteral("Contenedor"));
    VScroll1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(kViewportLeft + kViewportWidth + 15, kViewportTop, 255, kViewportHeight));
    // The range stays 1..1 until dibujar sets it from the page's record count.
    VScroll1->setRange(1, 1);

    buildBottom();
    buildHiddenControls();
}

void QuotesBoardWindow::buildStrip()
{
    // The fifth caption starts empty; Form_Load fills it with the abbreviation of the main
    // window's current company.
    const QString captions[] = {QStringLiteral("Mercado Continuo"), QStringLiteral("IBEX 35"),
                                QStringLiteral("Tolvena "), QStringLiteral("En Seguimiento"), QString()};
    // Each tab has three widgets on one rectangle: the Pestana frame that carries the tab colour,
    // the caption label pestana[10+i], and an empty label pestana[i] created last, so it stacks
    // above the caption. Both labels are wired to the same tab.
    for (int i = 1; i <= 5; ++i) {
        const QRect at = twipsRect(300 + (i - 1) * 2160, 630, 2100, 420);
        Pestana[i] = named(new QFrame(this), QStringLiteral("Pestana"), i);
        Pestana[i]->setGeometry(at);
        setBack(Pestana[i], i == 1 ? kTabSelected : kTabOther);
        pestana[10 + i] = labelButton(this, QStringLiteral("pestaña"), 10 + i, captions[i - 1], at);
        pestana[10 + i]->setFont(windowFont(9, true));
        pestana[10 + i]->setAlignment(Qt::AlignCenter);
        pestana[10 + i]->setForeColor(i == 1 ? Qt::white : Qt::black);
        pestana[i] = labelButton(this, QStringLiteral("pestaña"), i, QString(), at);
    }
    // Tapadillo is a strip in the selected-tab colour just below the tabs; pestana_Click moves it
    // under whichever tab is chosen.
    Tapadillo = named(new QFrame(this), QStringLiteral("Tapadillo"));
    Tapadillo->setGeometry(twipsRect(310, 1020, 2080, 75));
    setBack(Tapadillo, kTabSelected);
    // The hover underline; hidden until hoverTab places and shows it.
    Subralla[1] = named(new LineShape(this), QStringLiteral("Subralla"), 1);
    Subralla[1]->hide();
}

void QuotesBoardWindow::buildHeaders()
{
    // The frame behind headers and viewport is lowered so it never covers the controls created
    // before it.
    auto *panel = named(new QFrame(this), QStringLiteral("Marco"));
    panel->setGeometry(twipsRect(150, 1080, 11700, 7140));
    setBack(panel, kTabSelected);
    panel->lower();
    // Index 0 is a placeholder so that the column number k indexes both this array and kColumns
    // directly.
    QMap<int, LabelButton *> *headers[] = {nullptr, &Titulo_Valor, &Titulo_Anterior, &Titulo_Ultimo,
                                           &Titulo_Diferencia, &Titulo_Volumen, &Titulo_Maximo, &Titulo_Minimo,
                                           &Titulo_Efectivo};
    const char *names[] = {"", "Titulo_Valor", "Titulo_Anterior", "Titulo_Ultimo", "Titulo_Diferencia",
                           "Titulo_Volumen", "Titulo_Maximo", "Titulo_Minimo", "Titulo_Efectivo"};
    // For each column, h[0] is the coloured box, h[1] the caption on the same rectangle, and
    // Image0[k] the sort-arrow cell at the column's right end (left + width - 255 twips).
    for (int k = 1; k <= 8; ++k) {
        const QRect at = twipsRect(kViewportLeft + kColumns[k].left, 1140, kColumns[k].width, 315);
        auto &h = *headers[k];
        h[0] = labelButton(this, QString::fromLatin1(names[k]), 0, QString(), at);
        h[0]->setFrameShape(QFrame::Box);
        h[0]->setBackColor(colorFromNumber(kHeader));
        h[1] = labelButton(this, QString::fromLatin1(names[k]), 1, QString::fromUtf8(kColumns[k].caption), at);
        h[1]->setAlignment(Qt::AlignCenter);
        h[1]->setForeColor(Qt::white);
        h[1]->setFont(windowFont(8, true));
        Image0[k] = labelButton(this, QStringLiteral("Image0"), k, QString(),
                                twipsRect(kViewportLeft + kColumns[k].left + kColumns[k].width - 255, 1155, 240, 285));
        Image0[k]->setFrameShape(QFrame::NoFrame);
        Image0[k]->setForeColor(Qt::white);
        Image0[k]->setAlignment(Qt::AlignCenter);
    }
}

void QuotesBoardWindow::buildBottom()
{
    // One entry per counter: caption index in Label1, caption text, where to store the value
    // label, its object name, and the left edge in twips; value labels sit 1080 twips right of
    // their captions.
    const struct {
        int index;
        const char *caption;
        QLabel **count;
        const char *name;
        int left;
    } counts[] = {{21, "Suben :", &Suben, "Suben", 300},
                  {22, "Bajan :", &Bajan, "Bajan", 2460},
                  {23, "Repiten :", &Repiten, "Repiten", 4620}};
    for (const auto &c : counts) {
        Label1[c.index] = named(new QLabel(QString::fromLatin1(c.caption), this), QStringLiteral("Label1"), c.index);
        Label1[c.index]->setGeometry(twipsRect(c.left, 8400, 1050, 300));
        Label1[c.index]->setFrameShape(QFrame::Panel);
        Label1[c.index]->setFont(windowFont(8, true));
        setBack(Label1[c.index], kCountCaption);
        *c.count = named(new QLabel(boardCountText(0), this), QString::fromLatin1(c.name));
        (*c.count)->setGeometry(twipsRect(c.left + 1080, 8400, 900, 300));
        (*c.count)->setFrameShape(QFrame::Box);
        (*c.count)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*c.count)->setFont(windowFont(8, true));
        setBack(*c.count, kCount);
    }

    // The button is kept in AddVal, and connectHandlers casts that member back to QPushButton to
    // reach its clicked signal.
    auto *add = named(new QPushButton(QStringLiteral("Añadir"), this), QStringLiteral("AddVal"));
    add->setGeometry(twipsRect(7050, 8370, 1200, 360));
    add->setFont(windowFont(8));
    AddVal = add;
    Command1 = labelButton(this, QStringLiteral("Command1"), -1, QStringLiteral("<<"), twipsRect(8700, 8400, 450, 300));
    Fecha = named(new QLabel(this), QStringLiteral("Fecha"));
    Fecha->setGeometry(twipsRect(9210, 8400, 1500, 300));
    Command2 = labelButton(this, QStringLiteral("Command2"), -1, QStringLiteral(">>"), twipsRect(10770, 8400, 450, 300));
    for (QLabel *l : {static_cast<QLabel *>(Command1), Fecha, static_cast<QLabel *>(Command2)}) {
        l->setFont(windowFont(10, true));
        l->setAlignment(Qt::AlignCenter);
        setFore(l, colorFromNumber(kTitle));
    }
    // With repeat clicks, holding the mouse on << or >> keeps stepping the date.
    Command1->setRepeatClicks(true);
    Command2->setRepeatClicks(true);

    // The range panel shows only in interval mode.
    Rango = named(new QFrame(this), QStringLiteral("Rango"));
    Rango->setGeometry(twipsRect(300, 8850, 5400, 360));
    Label6 = labelButton(Rango, QStringLiteral("Label6"), -1, QStringLiteral("Rango :"), twipsRect(0, 30, 900, 285));
    FechaIn = named(new QLabel(Rango), QStringLiteral("FechaIn"));
    FechaIn->setGeometry(twipsRect(1000, 30, 1500, 285));
    FechaFin = named(new QLabel(Rango), QStringLiteral("FechaFin"));
    FechaFin->setGeometry(twipsRect(2600, 30, 1500, 285));
    for (QLabel *l : {FechaIn, FechaFin})
        l->setFont(windowFont(8));
    Rango->hide();
}

// These controls are never shown; they hold state and serve as change triggers for their handlers.
void QuotesBoardWindow::buildHiddenControls()
{
    const auto box = [this](const QString &name, const QString &text) {
        auto *b = named(new QLineEdit(text, this), name);
        b->hide();
        return b;
    };
    // The board starts on the first tab's text and in last-day mode ("1"); Ordenar and desc start
    // from sort_'s defaults so the hidden state agrees with it.
    Valores = box(QStringLiteral("Valores"), QStringLiteral("Bolsa"));
    Intervalo = box(QStringLiteral("Intervalo"), QStringLiteral("1"));
    Ordenar = box(QStringLiteral("Ordenar"), sort_.ordenar());
    desc = box(QStringLiteral("desc"), sort_.desc());
    Text1 = box(QStringLiteral("Text1"), QString());
    // AddBoardRow writes the running row count here.
    NumReg = box(QStringLiteral("NumReg"), QStringLiteral("0"));

    Check1 = named(new QCheckBox(QStringLiteral("D"), this), QStringLiteral("Check1"));
    Check1->setChecked(sort_.descending());
    Check1->hide();
    // The keys are header column numbers with the same meaning (1 name, 4 difference, 5 volume, 8
    // effective), so sort_ can treat an option and a header click on the same column alike.
    const QMap<int, QString> options{{1, QStringLiteral("Nombre")},
                                     {4, QStringLiteral("Diferencia")},
                                     {5, QStringLiteral("Volumen")},
                                     {8, QStringLiteral("Efectivo")}};
    for (auto it = options.begin(); it != options.end(); ++it) {
        Option2[it.key()] = named(new QRadioButton(it.value(), this), QStringLiteral("Option2"), it.key());
        Option2[it.key()]->hide();
    }

    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    // Timer1 polls the shown date every 50 ms once Form_Load starts it.
    Timer1->setInterval(50);

    menu_cotizacion = named(new QMenu(QStringLiteral("&Cotización"), this), QStringLiteral("menu_cotizacion"));
    menu_seleccionar = named(menu_cotizacion->addAction(QStringLiteral("Seleccionar intervalo")),
                             QStringLiteral("menu_seleccionar"));
    menu_cotizacion->addSeparator();
    menu_ultimo = named(menu_cotizacion->addAction(QStringLiteral("Ultimo día")), QStringLiteral("menu_ultimo"));
    menu_ultimo->setCheckable(true);
    menu_ultimo->setChecked(true);
    menu_intervalo = named(menu_cotizacion->addAction(QStringLiteral("Intervalo")), QStringLiteral("menu_intervalo"));
    menu_intervalo->setCheckable(true);
    menu_cotizacion->addSeparator();
    menu_salir = named(menu_cotizacion->addAction(QStringLiteral("&Salir")), QStringLiteral("menu_salir"));
    menu_impresion = named(new QMenu(QStringLiteral("&Imprimir"), this), QStringLiteral("menu_impresion"));
    menu_imprimir = named(menu_impresion->addAction(QStringLiteral("&Imprimir")), QStringLiteral("menu_imprimir"));
}

void QuotesBoardWindow::connectHandlers()
{
    // Wraps each handler in guardedSlot with its ErrorPlace, so that a failure is reported against
    // the control that raised it.
    const auto onClick = [this](LabelButton *b, auto handler, double place) {
        connect(b, &LabelButton::clicked, this, guardedSlot(place, handler));
    };
    // Indices 1..5 are the overlay labels and 11..15 the captions; pestana_Click maps both to tab
    // 1..5.
    for (int i : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}) {
        onClick(pestana[i], [this, i] { pestana_Click(i); }, ErrorPlace::BoardTab);
        connect(pestana[i], &LabelButton::mouseMoved, this, [this, i] { hoverTab(i); });
    }
    QMap<int, LabelButton *> *headers[] = {nullptr, &Titulo_Valor, &Titulo_Anterior, &Titulo_Ultimo,
                                           &Titulo_Diferencia, &Titulo_Volumen, &Titulo_Maximo, &Titulo_Minimo,
                                           &Titulo_Efectivo};
    // The box, the caption and the arrow cell of a column all sort by that column and all trigger
    // its hover highlight.
    for (int k = 1; k <= 8; ++k) {
        for (LabelButton *b : {(*headers[k])[0], (*headers[k])[1], Image0[k]}) {
            onClick(b, [this, k] { Titulo_Click(k); }, ErrorPlace::BoardHeader);
            connect(b, &LabelButton::mouseMoved, this, [this, k] { hoverHeader(k); });
        }
    }
    for (auto it = Option2.begin(); it != Option2.end(); ++it) {
        const int k = it.key();
        connect(it.value(), &QRadioButton::clicked, this, guardedSlot(ErrorPlace::BoardSortOption, [this, k] { Option2_Click(k); }));
    }
    connect(Check1, &QCheckBox::clicked, this, guardedSlot(ErrorPlace::BoardSortDescending, [this] { Check1_Click(); }));
    connect(Valores, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::BoardValues, [this] { Valores_Change(); }));
    connect(Ordenar, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::BoardOrder, [this] { Ordenar_Change(); }));
    connect(desc, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::BoardDescending, [this] { desc_Change(); }));
    connect(Intervalo, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::BoardInterval, [this] { Intervalo_Change(); }));
    connect(Text1, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::BoardDate, [this] { Text1_Change(); }));
    onClick(Command1, [this] { Command1_Click(); }, ErrorPlace::BoardPrevious);
    onClick(Command2, [this] { Command2_Click(); }, ErrorPlace::BoardNext);
    connect(Timer1, &QTimer::timeout, this, guardedSlot(ErrorPlace::BoardTimer, [this] { Timer1_Timer(); }));
    connect(static_cast<QPushButton *>(AddVal), &QPushButton::clicked, this, guardedSlot(ErrorPlace::BoardAddCompany, [this] { AddVal_Click(); }));
    onClick(cerrar, [this] { cerrar_Click(); }, ErrorPlace::BoardClose);
    onClick(minimizar, [this] { minimizar_Click(); }, ErrorPlace::BoardMinimize);
    // Scrolling only moves Contenedor and toggles strip visibility; it reads no data.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    onClick(Label6, [this] { Label6_Click(); }, ErrorPlace::BoardLabel6);
    connect(menu_seleccionar, &QAction::triggered, this, guardedSlot(ErrorPlace::BoardMenuSelect, [this] { menu_seleccionar_Click(); }));
    connect(menu_ultimo, &QAction::triggered, this, guardedSlot(ErrorPlace::BoardMenuLast, [this] { menu_ultimo_Click(); }));
    connect(menu_intervalo, &QAction::triggered, this, guardedSlot(ErrorPlace::BoardMenuInterval, [this] { menu_intervalo_Click(); }));
    connect(menu_salir, &QAction::triggered, this, [this] { menu_salir_Click(); });
    connect(menu_imprimir, &QAction::triggered, this, [this] { menu_imprimir_Click(); });
    // Tracking on these labels reports moves over them without a pressed button, not just moves
    // over the bare window.
    for (QLabel *l : {Suben, Bajan, Repiten})
        l->setMouseTracking(true);
    for (QLabel *l : Label1)
        l->setMouseTracking(true);
}

// Runs after construction, in order: scale the layout, set the fifth tab, build the rows, load
// dates and interval bounds, show the newest date, start the timer, then draw.
void QuotesBoardWindow::Form_Load()
{
    guarded(ErrorPlace::BoardLoad, [this] {
        fillScreenArea(this);
        ScaleFormControls(this, 0);
        // Labels whose text changes keep their scaled boxes instead of
        // sizing to the first text.
        const double wr = width() / double(twipsToPixels(DesignWidthTwips));
        // wr and hr are actual size over design size; for a window 1.5 times the design width, wr
        // = 1.5 and a 7000-twip label gets 1.5 times its design pixel width.
        const double hr = height() / double(twipsToPixels(DesignHeightTwips));
        const auto place = [&](QWidget *w, double l, double t, double wd, double ht) {
            const QRect r = twipsRect(l, t, wd, ht);
            w->setGeometry(int(r.x() * wr), int(r.y() * hr), int(r.width() * wr), int(r.height() * hr));
        };
        place(Label1[20], 300, 90, 7000, 420);
        place(Fecha, 9210, 8400, 1500, 300);
        place(FechaIn, 1000, 30, 1500, 285);
        place(FechaFin, 2600, 30, 1500, 285);
        // Both tab labels copy the scaled frame's geometry, keeping the three widgets of a tab
        // exactly on top of each other.
        for (int i = 1; i <= 5; ++i) {
            pestana[10 + i]->setGeometry(Pestana[i]->geometry());
            pestana[i]->setGeometry(Pestana[i]->geometry());
        }
        for (int k = 1; k <= 8; ++k) {
            // Each caption takes the geometry of its scaled box so the two keep coinciding.
            header(k)->value(1)->setGeometry(header(k)->value(0)->geometry());
            place(Image0[k], kViewportLeft + kColumns[k].left + kColumns[k].width - 255, 1155, 240, 285);
        }
        // The floors of 4 and 3 pixels keep rows visible at tiny scales and keep the division in
        // sizeViewport away from zero.
        rowHeight_ = std::max(4, int(std::lround(twipsToPixels(kRowHeight) * hr)));
        rowPitch_ = std::max(3, int(std::lround(twipsToPixels(kRowHeight - kOverlap) * hr)));
    });

    // Tab 5: the company the main window shows.
    guarded(ErrorPlace::BoardLoad, [this] {
        // With no main window link the name is empty, and whatever code FindCompanyCode returns
        // for it is what the fifth tab shows.
        const QString name = mainWindowLink() ? mainWindowLink()->currentCompanyName() : QString();
        companyCode_ = FindCompanyCode(name, ByName);
        // The tag stores the code as text for later lookups.
        pestana[15]->setProperty("tag", QString::number(companyCode_));
        pestana[15]->setText(CompanyAbbrev11(companyCode_));
    });

    // The template row and 200 more; then the viewport.
    guarded(ErrorPlace::BoardLoad, [this] {
        // Slot 0 of every cell array is a null placeholder so that row n lives at index n.
        Valor.assign(1, nullptr);
        SubeBaja.assign(1, nullptr);
        for (auto *cells : {&Anterior, &Ultimo, &Dif, &Volumen, &Maximo, &minimo, &Efectivo})
            cells->assign(1, nullptr);
        for (int i = 1; i <= BoardMaxRows + 1; ++i)
            AddBoardRow();
        // Must follow row creation, since it ends by toggling the strips that AddBoardRow made.
        sizeViewport();
    });

    guarded(ErrorPlace::BoardLoad, [this] { dates_ = TradingDateCursor(boardTradingDates()); });
    guarded(ErrorPlace::BoardLoad, [this] { showIntervalBounds(); });
    // showDate writes the newest date into Fecha before Text1 is compared with it.
    showDate();
    // The timer starts only after Fecha holds a date, so its first tick sees real text.
    Timer1->start();
    // Applying the newest date draws the board; with no date at all the
    // board is drawn empty all the same.
    if (Text1->text() == Fecha->text())
        guarded(ErrorPlace::BoardLoad, [this] { Text1_Change(); });
    else
        Text1->setText(Fecha->text());
}

// Fits whole rows: rowsPerPage_ is the floor of height over rowHeight_, then the viewport is
// resized to rowsPerPage_+1 pitches. With a 400-pixel viewport, rowHeight_ 22 and rowPitch_ 21,
// that gives 18 rows and a height of 19*21 = 399.
void QuotesBoardWindow::sizeViewport()
{
    rowsPerPage_ = std::max(1, Picture1->height() / rowHeight_);
    Picture1->resize(Picture1->width(), (rowsPerPage_ + 1) * rowPitch_);
    // The scroll bar is shortened by the overlap so it ends level with the last row's border.
    VScroll1->setGeometry(VScroll1->x(), Picture1->y(), VScroll1->width(),
                          std::max(1, Picture1->height() - twipsToPixels(kOverlap)));
    showRowsInView();
}

// Maps a column number to its header pair; any number outside 1..8 gives null, so callers stay
// within 1..8.
QMap<int, LabelButton *> *QuotesBoardWindow::header(int column)
{
    switch (column) {
    case 1: return &Titulo_Valor;
    case 2: return &Titulo_Anterior;
    case 3: return &Titulo_Ultimo;
    case 4: return &Titulo_Diferencia;
    case 5: return &Titulo_Volumen;
    case 6: return &Titulo_Maximo;
    case 7: return &Titulo_Minimo;
    case 8: return &Titulo_Efectivo;
    }
    return nullptr;
}

// Writing only on a real change keeps textChanged, and the redraw behind it, from firing for an
// unchanged value.
void QuotesBoardWindow::setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

// ---- Tabs.

void QuotesBoardWindow::pestana_Click(int Index)
{
    // Caption indices 11..15 and overlay indices 1..5 both become tab 1..5; anything else is
    // ignored.
    const int tab = Index > 10 ? Index - 10 : Index;
    if (tab < 1 || tab > 5)
        return;
    for (int i = 1; i <= 5; ++i) {
        pestana[10 + i]->setForeColor(i == tab ? colorFromNumber(0xFFFFFF) : QColor(Qt::black));
        setBack(Pestana[i], i == tab ? kTabSelected : kTabOther);
    }
    const QRect shape = Pestana[tab]->geometry();
    // Ten design twips scaled to the current width, at least one pixel; Tapadillo is inset by that
    // on each side of the chosen tab.
    const int ten = std::max(1, twipsToPixels(10 * width() / double(twipsToPixels(DesignWidthTwips))));
    Tapadillo->setGeometry(shape.x() + ten, Tapadillo->y(), shape.width() - 2 * ten, Tapadillo->height());
    // The scroll is reset only after Valores is written, so the new tab's rows start from the top.
    setBoxText(Valores, boardTabText(BoardTab(tab)));
    VScroll1->setValue(1);
    Label1[20]->setText(QStringLiteral("Cotizaciones ") + pestana[10 + tab]->text());
}

// ---- Dates.

void QuotesBoardWindow::showDate() { Fecha->setText(dates_.text()); }

// At the first date previous() fails, the window beeps and the date stays; the board itself
// redraws only once the timer passes Fecha into Text1.
void QuotesBoardWindow::Command1_Click()
{
    if (!dates_.previous())
        services().beep();
    showDate();
}

void QuotesBoardWindow::Command2_Click()
{
    if (!dates_.next())
        services().beep();
    showDate();
}

void QuotesBoardWindow::Timer1_Timer()
{
    // Text1 is written only when tick yields a value, and only if it differs, so a stepped date
    // reaches the board through Text1_Change.
    if (const auto text = debounce_.tick(Fecha->text()))
        setBoxText(Text1, *text);
}

void QuotesBoardWindow::Text1_Change()
{
    // A date that does not parse leaves the trading date as it was, but the board is still
    // redrawn.
    const QDate date = readTypedDate(Fecha->text());
    if (date.isValid())
        setBoardTradingDate(date);
    dibujar();
}

// ---- Sorting.

void QuotesBoardWindow::Titulo_Click(int column)
{
    sort_.headerClick(column);
    applySort();
}

void QuotesBoardWindow::Option2_Click(int Index)
{
    sort_.selectOption(Index);
    applySort();
}

void QuotesBoardWindow::Check1_Click()
{
    // The box has toggled itself; the sort follows it.
    if (Check1->isChecked() != sort_.descending())
        sort_.toggleDirection();
    applySort();
}

// Mirrors sort_ into the hidden check box and radio buttons with their signals blocked, then
// redraws the header arrows and writes desc and Ordenar; each write whose text changed fires that
// edit's own handler.
void QuotesBoardWindow::applySort()
{
    {
        const QSignalBlocker blockCheck(Check1);
        Check1->setChecked(sort_.descending());
    }
    for (auto it = Option2.begin(); it != Option2.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(it.key() == sort_.selectedOption());
    }
    drawSortArrows();
    setBoxText(desc, sort_.desc());
    setBoxText(Ordenar, sort_.ordenar());
}

void QuotesBoardWindow::drawSortArrows()
{
    for (int k = 1; k <= 8; ++k) {
        switch (sort_.arrow(k)) {
        case BoardSort::Arrow::None: Image0[k]->clear(); break;
        case BoardSort::Arrow::Ascending: Image0[k]->setText(QStringLiteral("\u25B2")); break;
        case BoardSort::Arrow::Descending: Image0[k]->setText(QStringLiteral("\u25BC")); break;
        }
    }
}

// ---- Picking a company and the other commands.

void QuotesBoardWindow::Valor_Click(int Index)
{
    // Clicks on a missing index or an empty row do nothing.
    if (Index < 1 || Index >= int(Valor.size()) || Valor[Index]->text().isEmpty())
        return;
    // The tag holds the company code that ultimo_dia_Nuevo wrote when filling the row.
    const QString name = CompanyName(Valor[Index]->property("tag"));
    if (MainWindowLink *link = mainWindowLink())
        link->setCurrentCompanyName(name);
    // The window is hidden, not closed, after passing the company to the main window.
    hide();
}

void QuotesBoardWindow::AddVal_Click()
{
    AddCompanyDialog dialog(this);
    services().showModal(&dialog);
}

void QuotesBoardWindow::cerrar_Click()
{
    // The timer stops before close so no tick writes to Text1 afterwards.
    unloaded_ = true;
    Timer1->stop();
    close();
}

void QuotesBoardWindow::minimizar_Click() { showMinimized(); }

// ---- The interval mode, reached by no visible control.

void QuotesBoardWindow::menu_ultimo_Click() { setBoxText(Intervalo, QStringLiteral("1")); }

void QuotesBoardWindow::menu_intervalo_Click()
{
    // With no user in g(), a default-built CurrentUser supplies the interval dates.
    const std::shared_ptr<CurrentUser> user = g().usuario ? g().usuario : std::make_shared<CurrentUser>();
    setBoardIntervalDates(user->FechaInicial(), user->FechaFinal());
    // The redraw comes from Intervalo_Change, which runs only if the text actually changes from
    // its previous value.
    setBoxText(Intervalo, QStringLiteral("2"));
}

void QuotesBoardWindow::menu_seleccionar_Click() { showIntervalBounds(); }

void QuotesBoardWindow::showIntervalBounds()
{
    const std::shared_ptr<CurrentUser> user = g().usuario ? g().usuario : std::make_shared<CurrentUser>();
    FechaIn->setText(user->FechaInicial().toString(QStringLiteral("dd/MM/yyyy")));
    FechaFin->setText(user->FechaFinal().toString(QStringLiteral("dd/MM/yyyy")));
}

void QuotesBoardWindow::Intervalo_Change()
{
    // "2" means interval mode and "1" last-day mode; only interval mode shows the range panel.
    const bool interval = Intervalo->text() == QLatin1String("2");
    menu_ultimo->setChecked(!interval);
    menu_intervalo->setChecked(interval);
    Rango->setVisible(interval);
    dibujar();
}

// ---- Hover feedback: a back colour is set only when it changes.

void QuotesBoardWindow::hoverHeader(int column)
{
    // Column 0 means no header; repeated moves over the same column return here without touching
    // colours.
    if (hoveredHeader_ == column)
        return;
    hoveredHeader_ = column;
    for (int k = 1; k <= 8; ++k)
        header(k)->value(0)->setBackColor(colorFromNumber(k == column ? kHeaderHover : kHeader));
}

void QuotesBoardWindow::hoverTab(int Index)
{
    // Draws a line along the label's bottom edge in the label's text colour and raises it over the
    // tabs.
    LabelButton *label = pestana[Index];
    LineShape *line = Subralla[1];
    const QRect r = label->geometry();
    line->setBorderColor(label->foreColor());
    line->setPoints(r.left(), r.bottom() + 1, r.right() + 1, r.bottom() + 1);
    line->show();
    line->raise();
}

void QuotesBoardWindow::hoverNone()
{
    hoverHeader(0);
    Subralla[1]->hide();
}

void QuotesBoardWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moves that reach the window itself clear both hover effects before default handling.
    hoverNone();
    QDialog::mouseMoveEvent(event);
}
