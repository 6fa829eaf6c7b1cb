// The main window: the start-up form and the only window that is not modal.
// It fills the screen and scales its controls from the design size. This
// class holds the frame and the start-up, activation and close; the lists,
// the chart, the tabs and the shell fill in the handlers declared here.
#pragma once

#include "core/MainWindowLink.h"

#include <QMap>
#include <QWidget>
#include <memory>

class LabelButton;
class PictureBox;
class grafica;
struct ChartOptions;
struct ChartPanels;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;

class Principal : public QWidget, public MainWindowLink {
    Q_OBJECT
public:
    explicit Principal(QWidget *parent = nullptr);
    ~Principal() override;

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
    // The web download of daily closing prices, shown modally at start-up
    // when the database holds no trading date.
    virtual void mostrarImportinet();
    // The login window, shown modally at the first activation.
    virtual void mostrarLogin();

    // MainWindowLink
    QString currentCompanyName() const override;
    void setCurrentCompanyName(const QString &name) override;
    QIcon windowIcon() const override;
    void setTimerEnabled(bool enabled) override;
    bool timerEnabled() const override;
    QWidget *widget() override { return this; }
    void setConfiguracion(const QString &text) override;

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
    grafica &GraficaPrecios();
    grafica &GraficaVolumen();
    grafica &GraficaIndicador();
    // What the series boxes, the average boxes, Candle, Splita and the
    // indicator ask of the next drawing.
    ChartOptions chartOptions();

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

    // The caption of the label Version.
    static QString versionCaption();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildTabPanel();
    void buildChart();
    void connectHandlers();
    // Runs one step of the load handler; a failure goes to the error
    // reporter and the load goes on with the next step.
    template <class Step> bool loadStep(Step &&step);
    bool closing_ = false;
    std::unique_ptr<ChartPanels> charts_;
};
