// The holdings window: every holding of the logged-in user valued at the
// current trading date, as a grid of rows made at run time with its totals
// and the day's change of the portfolio; sorted by one of four keys either
// way, in euros or pesetas. It opens the buy and sell dialogs, the holding
// editor, the operations history and (behind the access code) the bank
// statement import, and values the holdings again when each returns; it
// also writes the holdings report.
#pragma once

#include "holdings/HoldingsDisplay.h"
#include "holdings/HoldingsValuation.h"

#include <QMap>
#include <QWidget>
#include <array>

class LabelButton;
class LineShape;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

class HoldingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit HoldingsWindow(QWidget *parent = nullptr);

    // Loads the window: fills the screen, scales, values and shows the
    // holdings by gain ratio, descending, in euros.
    void Form_Load();
    void rellenar2();
    void AplicarOrden();
    void ver(SortKey key, bool descending);
    void AgregarFila();
    QString visualizar(double euros) const;

    void Command1_Click(int Index);
    void Valor_DblClick(int Index);
    void Importa_Click();
    void html_Click();
    void SSOption1_Click();
    void SSOption2_Click();
    void SSOption3_Click();
    void SSOption4_Click();
    void SSOption5_Click();
    void SSOption6_Click();
    void Euros_Click();
    void pesetas_Click();
    void Moneda_Change();
    void VScroll1_Change();
    void generar_valor_tolvena();

    // The windows that the history and statement-import buttons open; each
    // returns when its window closes.
    virtual void mostrarHistorico();
    virtual void mostrarImportarOp();

    int rowCount() const { return filas_; }
    int holdingCount() const { return cuantos_; }
    SortKey order() const { return orden_; }
    // The texts of grid row i (1-based), left to right.
    std::array<QString, GridColumnCount> rowTexts(int i) const;
    // The company code stored with grid row i (0 until it showed one).
    qint64 rowCode(int i) const;

    // Controls, named as the window's design names them.
    QMap<int, LabelButton *> Command1;
    QMap<int, LabelButton *> html;
    QLabel *Usuario = nullptr;
    LabelButton *minimizar = nullptr;
    LabelButton *cerrar = nullptr;
    QMap<int, LineShape *> Subralla;
    QMap<int, LabelButton *> fondo;
    QFrame *Picture1 = nullptr;
    QWidget *Contenedor = nullptr;
    QScrollBar *VScroll1 = nullptr;
    std::array<QLabel *, GridColumnCount> headers{};
    QMap<int, LabelButton *> FechaCompra, Dias, Titulos, Valor, TantoTolvena, PrecioCompra, Ultimo,
        CosteInversion, ValorActual, Beneficio, TantoGanancia;
    QMap<int, QLabel *> Label1; // totals: 1300 cost, 1400 value, 800 gain, 700 gain %
    QFrame *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr, *Picture5 = nullptr;
    QRadioButton *SSOption1 = nullptr, *SSOption2 = nullptr, *SSOption3 = nullptr, *SSOption4 = nullptr,
                 *SSOption5 = nullptr, *SSOption6 = nullptr, *Euros = nullptr, *pesetas = nullptr;
    QPushButton *Importa = nullptr;
    QLineEdit *desc = nullptr;
    QLineEdit *Moneda = nullptr;
    QLabel *Fecha = nullptr;
    QLabel *LabelDif = nullptr;
    QMap<int, QLabel *> TolvenaLabel;
    QLabel *TolvenaDif = nullptr;
    QLabel *TolvenaTanto = nullptr;
    QMenu *menu_tolvena = nullptr, *menu_valor_tolvena = nullptr;
    QAction *menu_comprar = nullptr, *menu_vender = nullptr, *menu_volver = nullptr,
            *menu_gerarar_valorTOlvena = nullptr;

private:
    void buildTopBar();
    void buildGrid();
    void buildBottom();
    void connectHandlers();
    LabelButton *makeCell(int column, int row);
    QMap<int, LabelButton *> &column(int c);
    const QMap<int, LabelButton *> &column(int c) const;
    int rowPitch() const;
    void writeTotals(const TotalsTexts &t);
    void blankRow(int i);
    void hideUnderline();
    void showModalThenValue(QWidget *window);
    void openEditor();

    int filas_ = 1;
    int cuantos_ = 0;
    SortKey orden_ = SortKey::Diferencial;
    ValuationTotals totals_;
    QMap<int, qint64> codes_;
};
