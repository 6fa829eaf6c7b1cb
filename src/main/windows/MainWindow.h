// The main window: the start-up form and the only window that is not modal.
// It fills the screen and scales its controls from the design size. This
// class holds the frame and the start-up, activation and close; the lists,
// the chart, the tabs and the shell fill in the handlers declared here.
#pragma once

#include "charts/MeasuringLine.h"
#include "charts/OperationMarkers.h"
#include "core/MainWindowLink.h"
#include "main/CompanyDispatcher.h"
#include "main/windows/HoverFeedback.h"
#include "main/SecurityLists.h"

#include <QDate>
#include <QMap>
#include <QWidget>
#include <memory>
#include <optional>

namespace News {
struct Headlines;
}

class ChatPanel;
class FilledCircle;
class LabelButton;
class LineShape;
class QAction;
class QMenu;
class PictureBox;
class PriceMarksLayer;
class ChartPanel;
struct ChartOptions;
struct ChartPanels;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class OnlineParts;

class MainWindow : public QWidget, public MainWindowLink {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up, activation and close.
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    // The code of a company quoted on the current trading date, at random;
    // 0 when that date has none.
    qint64 qualquier_valor();

    // The user's configuration string.
    void Cargar_configuracion();
    QString grabar_configuracion() const;

    // Shows a window modally over the main window; when it closes the main
    // window becomes active again, which runs Form_Activate.
    void mostrarModal(QWidget *window);

    // Handlers and procedures that the chart, the lists and the lower tabs
    // provide. Virtual so that the start-up can be tested on its own.
    virtual void DibujarGrafica();
    virtual void DefinirGraficas();
    virtual void Pestanas_Click(int Index);
    virtual void Text1_Change();
    virtual void Valores_Click();
    virtual void Check2_Click(int Index);
    virtual void Candle_Click();
    virtual void MostrarOperaciones_Click();
    virtual void Timer1_Timer();
    // The web download of daily closing prices (the file import while no
    // service is set), shown modally at start-up when the database holds no
    // trading date; the days it stores show at once.
    virtual void mostrarImportinet();
    // The login window, shown modally at the first activation; true when a
    // user logged in.
    virtual bool mostrarLogin();

    // MainWindowLink
    QString currentCompanyName() const override;
    void setCurrentCompanyName(const QString &name) override;
    QIcon windowIcon() const override;
    void setTimerEnabled(bool enabled) override;
    bool timerEnabled() const override;
    QWidget *widget() override { return this; }
    void setConfiguracion(const QString &text) override;

    // After the user stopped an import at another program's lock, the new
    // days wait for that lock to go: each tick of this timer shows them if
    // the quotes can be read by then, without waiting for the lock.
    QTimer *newDaysTimer = nullptr;
    void newDaysTimer_Timer();

    // Controls, named as the handlers name them.
    QTimer *Timer1 = nullptr;
    QMap<int, LabelButton *> titular;
    QLabel *Version = nullptr;
    QMap<int, LabelButton *> cerrar;
    QMap<int, LabelButton *> minimizar;
    LabelButton *Titul = nullptr;
    QComboBox *Valores = nullptr;
    QListWidget *List1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Configuracion = nullptr;
    LabelButton *Titulo = nullptr;
    QMap<int, QCheckBox *> Check2;
    QMap<int, QLineEdit *> Mediat;
    QCheckBox *Candle = nullptr;
    QMap<int, QCheckBox *> Splita;
    QCheckBox *Logaritmica = nullptr;
    QCheckBox *MostrarOperaciones = nullptr;
    PictureBox *Picture1 = nullptr;
    PictureBox *Picture2 = nullptr;
    PictureBox *Picture3 = nullptr;
    QWidget *Picture4 = nullptr;
    QMap<int, QWidget *> Marco;
    QMap<int, QWidget *> pestana; // pestaña(0, 1, 2, 6, 7)
    QMap<int, LabelButton *> Pestanas; // Pestañas(0..8)
    QMap<int, QFrame *> Pestana;       // the tab backgrounds
    QWidget *MarcoChat = nullptr;
    ChatPanel *chatPanel = nullptr; // the chat's controls inside MarcoChat
    QLineEdit *Pesta = nullptr;
    QPlainTextEdit *Noticias = nullptr;
    // The figures around the chart.
    QLabel *porciento = nullptr;
    QLabel *Ultimo_Cierre = nullptr;
    QLabel *Porciento_2 = nullptr;
    QLabel *Fecha_Inicio = nullptr;
    QLabel *Fecha_Fin = nullptr;
    QLabel *Etiqueta_Porcentaje_total = nullptr;
    QLabel *Etiqueta_Maximo = nullptr;
    QLabel *Etiqueta_Minimo = nullptr;
    QLabel *Tiempot = nullptr;

    // The three chart panels: prices on Picture1, turnover on Picture2 and
    // the indicator on Picture3.
    ChartPanel &GraficaPrecios();
    ChartPanel &GraficaVolumen();
    ChartPanel &GraficaIndicador();
    // What the series boxes, the average boxes, Candle, Splita and the
    // indicator ask of the next drawing.
    ChartOptions chartOptions();

    // ---- The lists, the search, the current company, the watch list, the
    // notes, the lower tabs and the shell (MainWindowLists.cpp,
    // MainWindowCompany.cpp, MainWindowTabs.cpp, MainWindowShell.cpp).
    // List modes, categories and search.
    void todos();
    void LosqueSuben();
    void ibex();
    void Tolvena();
    void faboritos();
    void menu_todos_Click() { todos(); }
    void menu_massuben_Click() { LosqueSuben(); }
    void menu_ibex_Click() { ibex(); }
    void menu_ENtolvena_Click() { Tolvena(); }
    void menu_seguimiento_Click() { faboritos(); }
    void menu_categorias_Globales_Click();
    void menu_categorias_personales_Click();
    void AnteriorCategoria();
    void SiguienteCategoria();
    void MismaCategoria();
    void borrar_lista();
    // The mode whose menu item carries the check mark; none before the first.
    std::optional<ListMode> modoMarcado() const;
    void buscar_KeyPress(int KeyAscii);
    void buscar_Change();
    // The current company.
    void List1_Click();
    void List1_MouseDown(Qt::MouseButton Button, const QPoint &at);
    CompanyDispatcher Seleccion; // CodigoActual, PaginaEmpresa, PaginaBolsa
    qint64 CodigoActual() const { return Seleccion.CodigoActual; }
    // Watch list and notes.
    void menu_add_faboritos_Click();
    void menu_quitar_faboritos_Click();
    void Boton_Favorito_Click(int Index);
    void PonerQuitarF();
    void CargarComentario(qint64 codigo);
    void GrabarComentario();
    qint64 CodigoComentario = 0;
    // Lower tabs.
    void Pesta_Change();
    void DibuGrafi3(const QString &caption);
    void Pestanas_DblClick(int Index);
    int PestanaActual = 0;
    // Shell.
    void acerca_de_Click();
    void bTolvena_Click() { mostrarTolvena11(); }
    void menu_comprar_Click();
    void menu_vender_Click();
    void menu_cotizaciones_Click() { mostrarCotizaciones(); }
    void menu_importar_Click() { mostrarImportinet(); }
    void CorregirCotizaciones_Click();
    void CompraVen_Click() { Pestanas_Click(6); }
    void Invertia_Click();
    void BolsaMadrid_Click();
    void laWEB_Click();
    void titular_Click();
    void Sugiere_Click();
    void MailClosingPrices();
    void menu_salir_Click();
    void menu_encierra_Click();
    // Another login; the user who logs in gets that user's settings and list.
    void Titulo_DblClick();
    void Titulo_MouseDown(Qt::MouseButton Button, const QPoint &at);
    void Titul_MouseDown(Qt::MouseButton Button, const QPoint &at);
    void Se_Mueve(const QString &tag, QWidget *label, QWidget *line) { Hover.Se_Mueve(tag, label, line); }
    HoverFeedback Hover; // UltimaLinea and the highlights

    // Windows and procedures that other parts of the program bring; each
    // does nothing until they do (MainWindowPending.cpp).
    virtual void mostrarTolvena11();           // the holdings window
    virtual void mostrarCotizaciones();        // the quotes board
    virtual void mostrarHistorico();           // the operations history
    virtual void Yahoo_Click();                // the news headlines of the current company
    virtual void VerOperaciones(qint64 codigo); // the operations summary of a company
    virtual void QuitarVerOperaciones();       // removes the trade markers of the chart
    virtual void RebuildPortfolioSeries(int &mode); // brings the portfolio series up to date

    QMap<int, LabelButton *> boton_anterior;
    QMap<int, LabelButton *> boton_siguiente;
    QWidget *ResalteAnterior = nullptr;
    QWidget *ResalteSiguiente = nullptr;
    QLineEdit *buscar = nullptr;
    QMap<int, LabelButton *> Boton_Favorito;
    QPlainTextEdit *Comentario = nullptr;
    QMap<int, LabelButton *> acerca_de;
    QMap<int, LabelButton *> bTolvena;
    QMap<int, LabelButton *> boton_Comprar;
    QMap<int, LabelButton *> boton_Vender;
    QMap<int, LabelButton *> boton_cotizaciones;
    QMap<int, LabelButton *> boton_Importar;
    LabelButton *CorregirCotizaciones = nullptr;
    LabelButton *CompraVen = nullptr;
    LabelButton *Invertia = nullptr;
    LabelButton *BolsaMadrid = nullptr;
    LabelButton *laWEB = nullptr;
    LabelButton *Sugiere = nullptr;
    QMap<int, LineShape *> Subralla;
    LineShape *Shape111 = nullptr;
    // Menus: never shown as a bar; two open as pop-up menus.
    QMenu *menu_filtro = nullptr;
    QAction *menu_todos = nullptr, *menu_massuben = nullptr, *menu_ibex = nullptr, *menu_ENtolvena = nullptr,
            *menu_seguimiento = nullptr, *menu_categorias_personales = nullptr, *menu_categorias_Globales = nullptr;
    QMenu *menu_popup_Accion = nullptr;
    QAction *menu_popup_Comprar = nullptr, *menu_popup_vender = nullptr, *menu_popup_add = nullptr,
            *menu_popup_quitar = nullptr;
    QMenu *menu_archivo = nullptr, *menu_cotizaciones_base = nullptr, *Menu_Tolvena_ = nullptr,
          *menu_configurar = nullptr;
    QAction *menu_importa = nullptr, *menu_salir = nullptr, *menu_cotizaciones = nullptr, *menu_intervalo = nullptr,
            *menu_importar = nullptr, *menu_encierra = nullptr, *menu_comprar = nullptr, *menu_vender = nullptr,
            *menu_add_faboritos = nullptr, *menu_quitar_faboritos = nullptr;
    // ---- end of the lists and shell block.

    // ---- The online indicator, the news tab and the quote history export
    // (MainWindowOnline.cpp, MainWindowNews.cpp, MainWindowExport.cpp).
    FilledCircle *IndicadorOnline = nullptr;
    QLabel *LabelOnline = nullptr;
    LabelButton *Yahoo = nullptr;
    QCheckBox *Yahoono = nullptr;
    QListWidget *YahooNoticias = nullptr;
    QListWidget *Yahoourl = nullptr;
    QLabel *Incidecaption = nullptr;
    void Yahoono_Click();
    void YahooNoticias_DblClick();
    // Fills the two lists with the headlines of the page just fetched.
    void obtenernoticias(const News::Headlines &found);
    QLineEdit *Tiker = nullptr;
    QPushButton *Command1 = nullptr;
    QTimer *EsperaTiker = nullptr; // the batch's time-out for one hand-over
    void Tiker_Change();
    void Command1_Click();
    void EsperaTiker_Timer();
    // Starts taking texts for Tiker from other programs of this user.
    bool listenForExportRequests();
    OnlineParts *online_ = nullptr; // a child of the window
    // ---- The chart's interaction: the operation markers and the operations
    // summary (MainWindowOperations.cpp); the zoom, the logarithmic box and
    // the day deletion (MainWindowZoom.cpp); the measuring line and the
    // title fitting (MainWindowMeasuring.cpp).
    void DrawTradeMarkers();
    void DrawAllTradeMarkers();
    void Compra_Click(int Index);
    void Lupa_Mas_Click();
    void Lupa_menos_Click();
    void Logaritmica_Click();
    // A control dropped on the bin; only the chart's end date acts.
    void Image1_DragDrop(QObject *source);
    void Picture1_MouseDown(int Button, double X, double Y);
    void Picture1_MouseMove(int Button, double X, double Y);
    void Picture1_MouseUp(int Button, double X, double Y);
    void Titulo_Change();
    LabelButton *Lupa_Mas = nullptr;
    LabelButton *Lupa_menos = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Operaciones = nullptr;
    TradeMarkers Marcas;             // PaloCompra and Compra, NumMarcas
    MeasuringLine Medida;            // Linea, Inicio, Fin, Circulo1, Circulo2, NumLineas
    PriceMarksLayer *MarcasPrecio = nullptr; // paints both over Picture1
    bool MarcaPulsada = false;       // a press on a marker label holds the mouse until its release
    // The newest day of the last chart drawn with rows; none before.
    std::optional<QDate> FechaDibujada;
    // ---- end of the chart's interaction.

    // Form-level state.
    int PrimeraVez = 0;
    bool Cargando = false;
    QString TipoIndicador = QStringLiteral("0");
    QWidget *ControlConFoco = nullptr;
    // The highest high and the lowest low of the last drawing.
    double MaximoGrafica = 0;
    double MinimoGrafica = 0;
    // True while a drawing runs: a drawing asked for meanwhile returns at once.
    bool Ocupado = false;
    // While set, a change of company leaves its chart to be drawn once the
    // window's events run again (the first chart, behind the login window).
    bool drawChartLater = false;

    // The caption of the label Version.
    static QString versionCaption();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Stores the logged-in user's configuration string and days shown in
    // the user's row (nothing with nobody logged in): at close, and before
    // another log-in replaces them.
    void storeUserSettings();
    // Draws the chart when the events run next, unless a drawing comes first.
    void scheduleChart();
    bool chartScheduled_ = false;

    void buildControls();
    void buildTabPanel();
    void buildChart();
    void buildLists();
    void buildCompany();
    void buildTabs();
    void buildShell();
    void buildOnline();
    void buildNews();
    void buildExport();
    void buildOperations();
    void buildZoom();
    void buildMeasuring();
    void showListMode(ListMode mode);
    void setTitul(const QString &caption);
    void showEntries(const ListEntries &entries);
    // The list mode whose entries the list shows; none while it shows search
    // results or a category, or nothing yet.
    std::optional<ListMode> listaMostrada_;
    // After an import stored days: draws again what shows quotes.
    void showNewDays();
    // Shows the new days now without waiting for another program's lock;
    // false, what shows quotes left as it stood, while the lock keeps them
    // out.
    bool showNewDaysWithoutWaiting();
    bool list1Pressing_ = false;
    void connectHandlers();
    // Runs one step of the load handler; a failure goes to the error
    // reporter and the load goes on with the next step.
    bool closing_ = false;
    std::unique_ptr<ChartPanels> charts_;
};
