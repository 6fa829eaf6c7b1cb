// The main window's shell: the label buttons that open the other windows,
// the outside links, the pop-up and hidden menus with their shortcuts, and
// the hover feedback of the window's background and panels.
#include "widgets/EventHook.h"
#include "main/OutsideLinks.h"
#include "main/windows/MainWindow.h"
#include "main/windows/AboutBox.h"

#include "core/SlotGuard.h"
#include "core/windows/PurgeDialog.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/LineShape.h"
#include "widgets/WindowShortcuts.h"
#include "ledger/windows/BuyDialog.h"
#include "ledger/windows/SellDialog.h"
#include "platform/PictureBox.h"
#include "platform/Services.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

constexpr quint32 kButtonText = 0x00804000; // the window's title colour
// Colour of the link buttons: CompraVen, Invertia, BolsaMadrid and laWEB.
constexpr quint32 kLinkText = 0x00C00000;

// The given geometry sets the position. adjustSize then fits the size to the caption, so the line
// shown on hover matches the text.
LabelButton *labelButton(QWidget *parent, const QString &name, int index, const QString &caption, QRect geometry,
                         quint32 colour, double points, bool bold)
{
    auto *b = named(new LabelButton(caption, parent), name, index);
    b->setFont(windowFont(points, bold));
    b->setForeColor(colorFromNumber(colour));
    b->setGeometry(geometry);
    b->adjustSize(); // the line under it spans the caption
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Each panel has one hidden line, indexed like the member map Subralla. Se_Mueve is handed this
// line together with the button under the pointer.
LineShape *underline(QWidget *parent, int index)
{
    auto *line = named(new LineShape(parent), QStringLiteral("Subralla"), index);
    line->hide();
    return line;
}

} // namespace

void MainWindow::buildShell()
{
    // Buttons of the top bar, served by the line Subralla(1).
    Subralla[1] = underline(this, 1);
    // Each row fills either a member map at its index or a single member, through pointers to the
    // window's own members. Index -1 marks the single ones.
    const struct {
        QMap<int, LabelButton *> *array;
        LabelButton **single;
        const char *name;
        int index;
        const char *caption;
        int left;
    } top[] = {
        {&bTolvena, nullptr, "bTolvena", 0, "Tolvena", 4500},
        {&boton_cotizaciones, nullptr, "boton_cotizaciones", 1, "Cotizaciones", 5550},
        {&boton_Importar, nullptr, "boton_Importar", 1, "Importar", 7000},
        {nullptr, &Sugiere, "Sugiere", -1, "Enviar Sugerencia", 8100},
        {&acerca_de, nullptr, "acerca_de", 1, "Acerca de", 10050},
    };
    for (const auto &t : top) {
        // Every top button starts as a bold 9-point caption at top 120, in a 1200-twip-wide box at
        // the listed left.
        LabelButton *b = labelButton(this, QString::fromLatin1(t.name), t.index, QString::fromUtf8(t.caption),
                                     twipsRect(t.left, 120, 1200, 285), kButtonText, 9, true);
        if (t.array)
            (*t.array)[t.index] = b;
        else
            *t.single = b;
        // b is captured by value, so each button hands itself and the top-bar line Subralla[1] to
        // Se_Mueve.
        connect(b, &LabelButton::mouseMoved, this, [this, b] { Se_Mueve(QStringLiteral("Subrallame"), b, Subralla[1]); });
    }
    // The indices here match those in the table: bTolvena uses 0, and the other maps use 1.
    connect(bTolvena[0], &LabelButton::clicked, this, guardedSlot(ErrorPlace::TolvenaButton, [this] { bTolvena_Click(); }));
    connect(boton_cotizaciones[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::OpenQuotesBoard, [this] { menu_cotizaciones_Click(); }));
    connect(boton_Importar[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::OpenImport, [this] { menu_importar_Click(); }));
    connect(Sugiere, &LabelButton::clicked, this, guardedSlot(ErrorPlace::Suggest, [this] { Sugiere_Click(); }));
    connect(acerca_de[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::OpenAbout, [this] { acerca_de_Click(); }));

    // The home panel: buy and sell, the operations tab, the links of the
    // current company, served by the line Subralla(0).
    QWidget *home = pestana[7];
    // This line belongs to the home panel, so it serves only buttons placed there.
    Subralla[0] = underline(home, 0);
    boton_Comprar[1] = labelButton(home, QStringLiteral("boton_Comprar"), 1, QStringLiteral("Comprar"),
                                   twipsRect(450, 300, 1500, 400), kButtonText, 14, true);
    boton_Vender[1] = labelButton(home, QStringLiteral("boton_Vender"), 1, QStringLiteral("Vender"),
                                  twipsRect(450, 900, 1500, 400), kButtonText, 14, true);
    CompraVen = labelButton(home, QStringLiteral("CompraVen"), -1, QStringLiteral("(Ver Operaciones)"),
                            twipsRect(480, 1500, 2000, 285), kLinkText, 8, false);
    Invertia = labelButton(home, QStringLiteral("Invertia"), -1, QStringLiteral("Invertía"),
                           twipsRect(3600, 360, 1500, 285), kLinkText, 9, true);
    BolsaMadrid = labelButton(home, QStringLiteral("BolsaMadrid"), -1, QStringLiteral("La Bolsa"),
                              twipsRect(3600, 780, 1500, 285), kLinkText, 9, true);
    // The company's own site follows the chart's title (placed with it).
    laWEB = labelButton(this, QStringLiteral("laWEB"), -1, QStringLiteral("(Visitar Web)"),
                        twipsRect(3600, 765, 1800, 285), kLinkText, 9, true);
    // Unlike the other home buttons, it gets no hover connection below, so no line is drawn under
    // it.
    CorregirCotizaciones = labelButton(home, QStringLiteral("CorregirCotizaciones"), -1,
                                       QStringLiteral("Corregir Cotizaciones"), twipsRect(6600, 360, 2400, 285),
                                       kButtonText, 8, false);
    // Each of these home buttons passes itself and the panel's line Subralla[0] to Se_Mueve.
    for (LabelButton *b : {boton_Comprar[1], boton_Vender[1], CompraVen, Invertia, BolsaMadrid})
        connect(b, &LabelButton::mouseMoved, this, [this, b] { Se_Mueve(QStringLiteral("Subrallame"), b, Subralla[0]); });
    // laWEB sits on the window, not on the home panel, so it uses the top-bar line.
    connect(laWEB, &LabelButton::mouseMoved, this, [this] { Se_Mueve(QStringLiteral("Subrallame"), laWEB, Subralla[1]); });
    for (LabelButton *b : {Invertia, BolsaMadrid, laWEB})
        b->hide(); // until a company is shown
    // Comprar and Vender open the same dialogs as their menu items.
    connect(boton_Comprar[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::OpenBuy, [this] { menu_comprar_Click(); }));
    connect(boton_Vender[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::OpenSell, [this] { menu_vender_Click(); }));
    connect(CompraVen, &LabelButton::clicked, this, guardedSlot(ErrorPlace::BuySellButton, [this] { CompraVen_Click(); }));
    connect(Invertia, &LabelButton::clicked, this, guardedSlot(ErrorPlace::InformationSite, [this] { Invertia_Click(); }));
    connect(BolsaMadrid, &LabelButton::clicked, this, guardedSlot(ErrorPlace::ExchangeSite, [this] { BolsaMadrid_Click(); }));
    connect(laWEB, &LabelButton::clicked, this, guardedSlot(ErrorPlace::ProgramSite, [this] { laWEB_Click(); }));
    connect(CorregirCotizaciones, &LabelButton::clicked, this, guardedSlot(ErrorPlace::CorrectQuotes, [this] { CorregirCotizaciones_Click(); }));

    // A control dropped on "La Bolsa" gives it its caption.
    BolsaMadrid->setAcceptDrops(true);
    // Only text is accepted, but the event is consumed either way.
    EventHook::on(BolsaMadrid, QEvent::DragEnter, [](QEvent *e) {
        auto *d = static_cast<QDragEnterEvent *>(e);
        if (d->mimeData()->hasText())
            d->acceptProposedAction();
        return true;
    });
    EventHook::on(BolsaMadrid, QEvent::Drop, [this](QEvent *e) {
        auto *d = static_cast<QDropEvent *>(e);
        // The label takes the dropped text as its caption and resizes to fit it.
        BolsaMadrid->setText(d->mimeData()->text());
        BolsaMadrid->adjustSize();
        d->acceptProposedAction();
        return true;
    });

    // The program's name: the product's web site; the edition's bar under it.
    Shape111 = named(new LineShape(this), QStringLiteral("Shape111"));
    Shape111->setBorderWidth(2);
    {
        // The bar runs one pixel under the bottom edge of titular[1] and across its width, so
        // titular[1] must already be placed when this runs.
        const QRect r = titular[1]->geometry();
        Shape111->setPoints(r.left(), r.bottom() + 1, r.right(), r.bottom() + 1);
    }
    Shape111->hide();
    Hover.Shape111 = Shape111;
    // Every entry of titular opens the product site, and hovering any of them underlines
    // titular[1] with Shape111.
    for (auto it = titular.cbegin(); it != titular.cend(); ++it) {
        connect(it.value(), &LabelButton::clicked, this, guardedSlot(ErrorPlace::HolderButton, [this] { titular_Click(); }));
        connect(it.value(), &LabelButton::mouseMoved, this,
                [this] { Se_Mueve(QStringLiteral("Subrallame"), titular[1], Shape111); });
    }

    // The chart title: the action menu on a right press, the login on a double-click.
    connect(Titulo, &LabelButton::doubleClicked, this, guardedSlot(ErrorPlace::TitleDoubleClick, [this] { Titulo_DblClick(); }));
    // The press is passed on (false), so the title still receives it.
    EventHook::on(Titulo, QEvent::MouseButtonPress, [this](QEvent *e) {
        auto *m = static_cast<QMouseEvent *>(e);
        Titulo_MouseDown(m->button(), m->globalPosition().toPoint());
        return false;
    });

    menu_popup_Accion = named(new QMenu(QStringLiteral("Popup_Accion"), this), QStringLiteral("menu_popup_Accion"));
    // The handler is either a pointer to a member function or nullptr; an item with nullptr gets
    // no connection, as menu_intervalo does.
    const auto item = [this](QMenu *menu, const QString &name, const QString &caption, auto handler) {
        QAction *a = named(menu->addAction(caption), name);
        // if constexpr drops the connect at compile time when handler is nullptr, where a member
        // call through it would not compile.
        if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>)
            connect(a, &QAction::triggered, this, guardedSlot(ErrorPlace::ActionMenu, [this, handler] { (this->*handler)(); }));
        return a;
    };
    menu_popup_Comprar = item(menu_popup_Accion, QStringLiteral("menu_popup_Comprar"), QStringLiteral("Comprar"),
                              &MainWindow::menu_comprar_Click);
    menu_popup_vender = item(menu_popup_Accion, QStringLiteral("menu_popup_vender"), QStringLiteral("&Vender"),
                             &MainWindow::menu_vender_Click);
    menu_popup_Accion->addSeparator();
    menu_popup_add = item(menu_popup_Accion, QStringLiteral("menu_popup_add"), QStringLiteral("Añadir a &seguimiento"),
                          &MainWindow::menu_add_faboritos_Click);
    menu_popup_quitar = item(menu_popup_Accion, QStringLiteral("menu_popup_quitar"),
                             QStringLiteral("&Quitar de seguimiento"), &MainWindow::menu_quitar_faboritos_Click);

    // Menus that are never displayed; their items keep their actions and
    // two of them their shortcuts, which work while the window is active.
    menu_archivo = named(new QMenu(QStringLiteral("&Archivo"), this), QStringLiteral("menu_archivo"));
    menu_importa = item(menu_archivo, QStringLiteral("menu_importa"), QStringLiteral("Importar Cotizaciones"),
                        &MainWindow::menu_importar_Click);
    menu_archivo->addSeparator();
    menu_salir = item(menu_archivo, QStringLiteral("menu_salir"), QStringLiteral("&Salir"), &MainWindow::menu_salir_Click);

    menu_cotizaciones_base = named(new QMenu(QStringLiteral("&Cotizaciones"), this), QStringLiteral("menu_cotizaciones_base"));
    menu_cotizaciones = item(menu_cotizaciones_base, QStringLiteral("menu_cotizaciones"), QStringLiteral("&Cotizaciones"),
                             &MainWindow::menu_cotizaciones_Click);
    // Ctrl+Z runs menu_cotizaciones_Click, the same handler as the top-bar button.
    menu_cotizaciones->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu_cotizaciones_base->addSeparator();
    menu_intervalo = item(menu_cotizaciones_base, QStringLiteral("menu_intervalo"), QStringLiteral("Seleccionar &Intervalo"),
                          nullptr);
    menu_cotizaciones_base->addSeparator();
    menu_importar = item(menu_cotizaciones_base, QStringLiteral("menu_importar"), QStringLiteral("&Importar cotizaciones"),
                         &MainWindow::menu_importar_Click);
    menu_importar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    menu_encierra = item(menu_cotizaciones_base, QStringLiteral("menu_encierra"), QStringLiteral("&Cerrar Sistema"),
                         &MainWindow::menu_encierra_Click);
    // The item stays in the menu, hidden, with its handler still connected.
    menu_encierra->setVisible(false);
    // The menus are never shown, so the actions are added to the window itself for their shortcuts
    // to fire. Qt::WindowShortcut limits them to this window.
    for (QAction *a : {menu_cotizaciones, menu_importar}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // Also while a text box (the search, a note, the chat line) has the focus.
    claimWindowShortcuts(this, {menu_cotizaciones, menu_importar});

    Menu_Tolvena_ = named(new QMenu(QStringLiteral("&Tolvena"), this), QStringLiteral("Menu_Tolvena_"));
    menu_comprar = item(Menu_Tolvena_, QStringLiteral("menu_comprar"), QStringLiteral("Comprar"), &MainWindow::menu_comprar_Click);
    menu_vender = item(Menu_Tolvena_, QStringLiteral("menu_vender"), QStringLiteral("Vender"), &MainWindow::menu_vender_Click);

    menu_configurar = named(new QMenu(QStringLiteral("Configurar"), this), QStringLiteral("menu_configurar"));
    // The submenu is made by addMenu, so its object name is set directly rather than through
    // named.
    QMenu *seguimiento = menu_configurar->addMenu(QStringLiteral("Valores en seguimiento"));
    seguimiento->setObjectName(QStringLiteral("menu_config_faboritos"));
    menu_add_faboritos = item(seguimiento, QStringLiteral("menu_add_faboritos"), QStringLiteral("Añadir valor a Seguimiento"),
                              &MainWindow::menu_add_faboritos_Click);
    menu_quitar_faboritos = item(seguimiento, QStringLiteral("menu_quitar_faboritos"),
                                 QStringLiteral("Quitar valor de seguimiento"), &MainWindow::menu_quitar_faboritos_Click);

    // Over the background, the list title and the chat panel the pointer
    // takes the line and the highlights away; over the chart it does too.
    for (QWidget *w : std::initializer_list<QWidget *>{this, MarcoChat, Picture1, Fecha_Inicio, Fecha_Fin}) {
        // A widget not yet created is null and skipped.
        if (!w)
            continue;
        // Tracking lets moves arrive without a button held.
        w->setMouseTracking(true);
        // Picture1 is tagged "Grafica"; every other widget passes an empty tag.
        const QString tag = w == static_cast<QWidget *>(Picture1) ? QStringLiteral("Grafica") : QString();
        EventHook::on(w, QEvent::MouseMove, [this, tag](QEvent *) {
            // titular[1] is passed as both the button and the line.
            Se_Mueve(tag, titular[1], titular[1]);
            return false;
        });
    }
}

void MainWindow::acerca_de_Click()
{
    AboutBox box;
    mostrarModal(&box);
}

void MainWindow::menu_comprar_Click()
{
    BuyDialog dialog;
    mostrarModal(&dialog);
}

void MainWindow::menu_vender_Click()
{
    SellDialog dialog;
    mostrarModal(&dialog);
}

void MainWindow::CorregirCotizaciones_Click()
{
    PurgeDialog dialog;
    mostrarModal(&dialog);
}

// Each of these three links opens an address built from a field of the selected company in
// Seleccion.
void MainWindow::Invertia_Click() { openWebAddress(informationPageUrl(Seleccion.Invertia)); }
void MainWindow::BolsaMadrid_Click() { openWebAddress(webUrl(Seleccion.PaginaBolsa)); }
void MainWindow::laWEB_Click() { openWebAddress(companySiteUrl(Seleccion.PaginaEmpresa)); }
// The product site and the two mail addresses do not depend on the current company.
void MainWindow::titular_Click() { openWebAddress(productSiteUrl()); }
void MainWindow::Sugiere_Click() { openMailAddress(suggestionsMailUrl()); }
void MainWindow::MailClosingPrices() { openMailAddress(closingPricesMailUrl()); }

void MainWindow::menu_salir_Click()
{
    // The window is closed before the program is asked to exit with code 0.
    close();
    services().exitProgram(0);
}

// The desktop session ends; the window is not closed first.
void MainWindow::menu_encierra_Click() { services().logOff(); }

void MainWindow::Titulo_MouseDown(Qt::MouseButton Button, const QPoint &at)
{
    // Only a right press opens the action menu, at the given global position.
    if (Button == Qt::RightButton)
        menu_popup_Accion->popup(at);
}
