/*
 * Builds the main window from its design: a frameless window sized in twips, the title-bar labels,
 * the series list and chart controls, and the lower tab strip with its stacked panels, followed by
 * the parts other files build. The constructor runs the build steps in a fixed order and wires the
 * handlers once every control they reach exists. It then registers the window as the program's
 * main-window link, which the destructor clears only if the link still points here. Closing runs
 * the unload handler once, always accepts and ends the application.
 */
#include "main/windows/MainWindow.h"
#include "main/windows/ChatPanel.h"

#include "charts/ChartPanels.h"
#include "core/SlotGuard.h"
#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/ProgramPicture.h"
#include "platform/PictureBox.h"
#include "platform/Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Design colours of the window and of the lower tabs.
constexpr quint32 kFondo = 0x00FAF4F6;
constexpr quint32 kPanel = 0x00EAD1EA;        // a selected tab and the panels
constexpr quint32 kTabSelected = 0x00000008;  // caption of the selected tab
constexpr quint32 kTabOther = 0x00757575;     // caption of the other tabs
constexpr quint32 kShapeOther = 0x00FAF1FA;   // background of the other tabs
constexpr quint32 kTitleColor = 0x00804000;
// How often new days that another program's lock keeps out are tried again.
constexpr int kNewDaysTryMs = 1000;

// Unlike the hover setter, this always repaints; auto-fill is needed for the palette's window
// colour to be painted at all.
void setBack(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(QStringLiteral("Tolvena Pelmaro"));
    setWindowFlag(Qt::FramelessWindowHint);
    QWidget::setWindowIcon(programIcon());
    // The design size is kept in twips and converted here, as are all geometries below through
    // twipsRect.
    resize(twipsToPixels(12000), twipsToPixels(9750));
    setBack(this, kFondo);
    buildControls();
    buildTabPanel();
    buildChart();
    buildLists();
    buildCompany();
    buildTabs();
    buildShell();
    buildOnline();
    // ChatPanel takes the window by reference and puts its controls inside MarcoChat, so it must
    // come after buildTabPanel has made that frame.
    chatPanel = new ChatPanel(*this);
    buildOperations();
    buildZoom();
    buildMeasuring();
    // Runs after every build step: it dereferences Timer1, Text1, Valores, the Check2 boxes,
    // Candle, MostrarOperaciones, the tab captions and the title-bar labels, all null until built.
    connectHandlers();
    // The link is set only once every control exists.
    setMainWindowLink(this);
}

MainWindow::~MainWindow()
{
    // Clears the link only when it still names this window, so a window registered later keeps its
    // link.
    if (mainWindowLink() == this)
        setMainWindowLink(nullptr);
}

void MainWindow::buildControls()
{
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Timer1 runs from construction, ticking every second; setTimerEnabled stops or restarts it
    // later.
    Timer1->start();
    // newDaysTimer is only configured here; nothing in this file starts it.
    newDaysTimer = new QTimer(this);
    newDaysTimer->setInterval(kNewDaysTryMs);

    // titular is a keyed map: 0 is the large title at the top left, 1 the small caption at the
    // bottom right.
    titular[0] = named(new LabelButton(QStringLiteral("Tolvena Pelmaro"), this), QStringLiteral("titular"), 0);
    titular[0]->setFont(windowFont(16, true));
    titular[0]->setForeColor(colorFromNumber(kTitleColor));
    titular[0]->setGeometry(twipsRect(150, 30, 4200, 420));
    titular[1] = named(new LabelButton(QStringLiteral("Tolvena Pelmaro 2.007"), this), QStringLiteral("titular"), 1);
    titular[1]->setFont(windowFont(7));
    titular[1]->setForeColor(colorFromNumber(kTabOther));
    titular[1]->setGeometry(twipsRect(9900, 9420, 1950, 240));
    titular[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Version = named(new QLabel(this), QStringLiteral("Version"));
    Version->setFont(windowFont(7));
    Version->setGeometry(twipsRect(150, 450, 4200, 240));

    // The title-bar labels draw a bar and a cross, as the symbol font did.
    minimizar[1] = named(new LabelButton(QStringLiteral("\u2014"), this), QStringLiteral("minimizar"), 1);
    minimizar[1]->setGeometry(twipsRect(11160, 45, 330, 330));
    cerrar[0] = named(new LabelButton(QStringLiteral("\u2715"), this), QStringLiteral("cerrar"), 0);
    cerrar[0]->setGeometry(twipsRect(11520, 45, 330, 330));
    for (LabelButton *b : {minimizar[1], cerrar[0]}) {
        b->setFont(windowFont(12, true));
        b->setAlignment(Qt::AlignCenter);
        b->setForeColor(colorFromNumber(kTitleColor));
    }

    Titul = named(new LabelButton(this), QStringLiteral("Titul"));
    Titul->setFont(windowFont(9, true));
    Titul->setGeometry(twipsRect(150, 780, 2700, 300));

    Valores = named(new QComboBox(this), QStringLiteral("Valores"));
    Valores->addItems({QStringLiteral("Todos"), QStringLiteral("Ibex"), QStringLiteral("En Tolvena"),
                       QStringLiteral("En Seguimiento")});
    Valores->setPlaceholderText(QStringLiteral("Seleccionar Valores"));
    // No entry is current at start, so the placeholder text shows until the user picks one.
    Valores->setCurrentIndex(-1);
    Valores->setGeometry(twipsRect(150, 1110, 2700, 330));

    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    List1->setGeometry(twipsRect(150, 1500, 2700, 5040));

    // Text1 and Configuracion stay hidden; currentCompanyName reads the company name from Text1,
    // whose changes run Text1_Change, and setConfiguracion writes into Configuracion.
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(3000, 360, 4000, 300));
    Text1->hide();
    Configuracion = named(new QLineEdit(this), QStringLiteral("Configuracion"));
    Configuracion->setGeometry(twipsRect(7100, 360, 1200, 300));
    Configuracion->hide();

    Titulo = named(new LabelButton(this), QStringLiteral("Titulo"));
    Titulo->setFont(windowFont(13, true));
    Titulo->setForeColor(colorFromNumber(kTitleColor));
    Titulo->setGeometry(twipsRect(3000, 720, 8850, 420));

    struct Box {
        int index;
        const char *caption;
        int left;
        int width;
    };
    // Check2 is keyed 1 to 6 from this table, with no key 0; left and width place each box on the
    // row at top 1170.
    const Box boxes[] = {{1, "Máximo", 3000, 900},  {2, "Mínimo", 3900, 900},   {3, "Cierre", 4800, 840},
                         {4, "30 días", 5640, 960}, {5, "9 días", 7020, 840}, {6, "Media dia", 8280, 1080}};
    for (const Box &b : boxes) {
        auto *c = named(new QCheckBox(QString::fromUtf8(b.caption), this), QStringLiteral("Check2"), b.index);
        c->setGeometry(twipsRect(b.left, 1170, b.width, 285));
        Check2[b.index] = c;
    }
    // Mediat[1] and Mediat[2] start at 30 and 9 and sit right after the "30 días" and "9 días"
    // boxes: for example 5640 + 960 = 6600 is Mediat[1]'s left.
    Mediat[1] = named(new QLineEdit(QStringLiteral("30"), this), QStringLiteral("Mediat"), 1);
    Mediat[1]->setGeometry(twipsRect(6600, 1155, 390, 300));
    Mediat[2] = named(new QLineEdit(QStringLiteral("9"), this), QStringLiteral("Mediat"), 2);
    Mediat[2]->setGeometry(twipsRect(7860, 1155, 390, 300));

    Candle = named(new QCheckBox(QStringLiteral("Candle sticks"), this), QStringLiteral("Candle"));
    Candle->setGeometry(twipsRect(9420, 1170, 1300, 285));
    MostrarOperaciones = named(new QCheckBox(QStringLiteral("Operaciones"), this), QStringLiteral("MostrarOperaciones"));
    MostrarOperaciones->setGeometry(twipsRect(10740, 1170, 1110, 285));
    Splita[0] = named(new QCheckBox(QStringLiteral("Splits"), this), QStringLiteral("Splita"), 0);
    Splita[0]->setGeometry(twipsRect(3000, 1470, 900, 285));
    Logaritmica = named(new QCheckBox(QStringLiteral("Logarítmica"), this), QStringLiteral("Logaritmica"));
    Logaritmica->setGeometry(twipsRect(3960, 1470, 1320, 285));

    Picture1 = named(new PictureBox(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(3000, 1800, 8850, 3600));
    Picture2 = named(new PictureBox(this), QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(3000, 5460, 8850, 1080));
}

void MainWindow::buildTabPanel()
{
    Marco[0] = named(new QWidget(this), QStringLiteral("Marco"), 0);
    Marco[0]->setGeometry(twipsRect(150, 6660, 11700, 2205));
    Marco[1] = named(new QWidget(Marco[0]), QStringLiteral("Marco"), 1);
    // Marco[0] is a 2205-twip-high view onto Marco[1], which holds the panels stacked 2250 apart.
    // At top -9000 the view shows the panel at 9000, pestaña(7), since -9000 + 9000 = 0; the other
    // panels fall outside and are clipped.
    Marco[1]->setGeometry(twipsRect(0, -9000, 11700, 11250));

    // Only keys 0, 1, 2, 6 and 7 get a panel; tabs 3, 4, 5 and 8 have none in this map.
    const int tops[][2] = {{0, 30}, {1, 2250}, {2, 4500}, {6, 6750}, {7, 9000}};
    for (const auto &t : tops) {
        auto *p = named(new QWidget(Marco[1]), QStringLiteral("pestaña"), t[0]);
        p->setGeometry(twipsRect(0, t[1], 11700, 2175));
        setBack(p, kPanel);
        pestana[t[0]] = p;
    }
    Noticias = named(new QPlainTextEdit(pestana[0]), QStringLiteral("Noticias"));
    Noticias->setGeometry(twipsRect(6000, 60, 5580, 2055));
    Picture3 = named(new PictureBox(pestana[2]), QStringLiteral("Picture3"));
    Picture3->setGeometry(twipsRect(60, 60, 11580, 2055));

    // MarcoChat takes the same rectangle as Marco[0] but is a separate, hidden child of the
    // window, so when shown it covers the stacked panels.
    MarcoChat = named(new QWidget(this), QStringLiteral("MarcoChat"));
    MarcoChat->setGeometry(twipsRect(150, 6660, 11700, 2205));
    setBack(MarcoChat, kPanel);
    MarcoChat->hide();

    Picture4 = named(new QWidget(this), QStringLiteral("Picture4"));
    Picture4->setGeometry(twipsRect(150, 8865, 11700, 450));
    setBack(Picture4, kFondo);

    // The strip shows the tabs left to right in this order.
    struct Tab {
        int index;
        const char *caption;
    };
    const Tab tabs[] = {{0, "Noticias"}, {8, "Charla"},      {1, "Notas"},       {2, "MaCD"},  {3, "Rsi"},
                        {4, "Momentum"}, {5, "Estocástico"}, {6, "Operaciones"}, {7, "Inicio"}};
    // Each tab is 1230 twips wide and the next starts 1290 further on, leaving 60 between them;
    // the ninth starts at 60 + 8 × 1290 = 10380 and ends at 11610, inside the 11700-wide strip.
    int left = 60;
    for (const Tab &t : tabs) {
        // Tab 7, Inicio, is drawn selected at start, matching the panel that Marco[1] shows.
        const bool selected = t.index == 7;
        auto *shape = named(new QFrame(Picture4), QStringLiteral("Pestana"), t.index);
        shape->setGeometry(twipsRect(left, 0, 1230, 420));
        shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #b8a8b8; border-top: none;"
                                            " border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;")
                                 .arg(colorFromNumber(selected ? kPanel : kShapeOther).name()));
        Pestana[t.index] = shape;
        auto *caption = named(new LabelButton(QString::fromUtf8(t.caption), Picture4), QStringLiteral("Pestañas"), t.index);
        caption->setFont(windowFont(8.25, true));
        caption->setAlignment(Qt::AlignCenter);
        caption->setForeColor(colorFromNumber(selected ? kTabSelected : kTabOther));
        // The caption covers its whole tab, centred, so that a click anywhere
        // on the tab selects it.
        caption->setGeometry(shape->geometry());
        Pestanas[t.index] = caption;
        left += 1290;
    }

    // Hidden, and it starts with the text 7, the tab drawn selected above.
    Pesta = named(new QLineEdit(QStringLiteral("7"), this), QStringLiteral("Pesta"));
    Pesta->setGeometry(twipsRect(8400, 360, 400, 300));
    Pesta->hide();
}

void MainWindow::connectHandlers()
{
    // Every handler runs under the slot guard: a failure is reported and the
    // window goes on.
    connect(Timer1, &QTimer::timeout, this, guardedSlot(ErrorPlace::OnlineTimer, [this] { Timer1_Timer(); }));
    connect(newDaysTimer, &QTimer::timeout, this, guardedSlot(ErrorPlace::OpenImport, [this] { newDaysTimer_Timer(); }));
    connect(Text1, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::CompanyBox, [this] { Text1_Change(); }));
    // Every pick fills the list, also of the entry the box shows already.
    connect(Valores, &QComboBox::activated, this, guardedSlot(ErrorPlace::SeriesBox, [this] { Valores_Click(); }));
    // The index is captured by value, so each box's handler gets its own key in Check2.
    for (auto it = Check2.cbegin(); it != Check2.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QCheckBox::toggled, this, guardedSlot(ErrorPlace::SeriesChecks, [this, index] { Check2_Click(index); }));
    }
    connect(Candle, &QCheckBox::toggled, this, guardedSlot(ErrorPlace::CandleBox, [this] { Candle_Click(); }));
    connect(MostrarOperaciones, &QCheckBox::toggled, this, guardedSlot(ErrorPlace::TradeMarksBox, [this] { MostrarOperaciones_Click(); }));
    for (auto it = Pestanas.cbegin(); it != Pestanas.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &LabelButton::clicked, this, guardedSlot(ErrorPlace::LowerTab, [this, index] { Pestanas_Click(index); }));
    }
    // Closing and minimizing bypass the slot guard; close still reaches closeEvent, which guards
    // the unload handler itself.
    connect(cerrar[0], &LabelButton::clicked, this, [this] { close(); });
    connect(minimizar[1], &LabelButton::clicked, this, [this] { showMinimized(); });
}

QString MainWindow::versionCaption()
{
    return QStringLiteral("Tolvena Pelmaro 2.007 - Revisión ") + QStringLiteral(" 1");
}

void MainWindow::mostrarModal(QWidget *window)
{
    // Form_Activate is called once showModal returns, so the main window's activation work runs
    // after every modal window shown this way.
    services().showModal(window);
    Form_Activate();
}

QString MainWindow::currentCompanyName() const { return Text1->text(); }
void MainWindow::setCurrentCompanyName(const QString &name) { showBoxText(Text1, name); }
QIcon MainWindow::windowIcon() const { return QWidget::windowIcon(); }
void MainWindow::setTimerEnabled(bool enabled)
{
    if (enabled)
        Timer1->start();
    else
        Timer1->stop();
}
bool MainWindow::timerEnabled() const { return Timer1->isActive(); }
void MainWindow::setConfiguracion(const QString &text) { Configuracion->setText(text); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    // closing_ lets Form_QueryUnload run only for the first close event; any later close event
    // only accepts and quits again.
    if (!closing_) {
        closing_ = true;
        guarded(ErrorPlace::CloseWindow, [this] { Form_QueryUnload(); });
    }
    // The close is always accepted: a failure in Form_QueryUnload is reported by the guard and
    // does not keep the window open.
    event->accept();
    // Ends the program also when a hidden window is still loaded.
    QCoreApplication::quit();
}
