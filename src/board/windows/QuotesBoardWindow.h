// The quotes board: a full-screen table of one trading day's quotes for the
// market, the index members, the user's holdings or watch list, or every
// stored day of one company. It steps through the trading dates with a
// delayed application of the chosen date, sorts by its column headers and
// hands a picked company to the main window. Picking hides it and keeps its
// state; only its close label unloads it.
#pragma once

#include "board/BoardQuery.h"
#include "board/BoardSort.h"
#include "board/DateDebounce.h"
#include "board/TradingDates.h"
#include "core/SlotGuard.h"

#include <QDialog>
#include <QMap>
#include <vector>

class BoardArrowCell;
class LabelButton;
class LineShape;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QTimer;

class QuotesBoardWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuotesBoardWindow(QWidget *parent = nullptr);
    ~QuotesBoardWindow() override;

    // The load handler: full screen, scaled controls, the company of tab 5
    // from the main window's current-company box, the row pool, the newest
    // trading date applied and drawn.
    void Form_Load();
    // True once the close label has unloaded the window; its owner then
    // drops it and the next opening loads a fresh one.
    bool unloaded() const { return unloaded_; }

    // The redraw of the current tab, mode, order and date, and the row fill.
    void dibujar();
    void rellenar_grid();
    void ultimo_dia_Nuevo();
    void AddBoardRow();

    // Handlers.
    void pestana_Click(int Index);
    void Titulo_Click(int column); // a header cell, its caption or its arrow image
    void Image0_Click(int Index) { Titulo_Click(Index); }
    void Option2_Click(int Index);
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();
    void Text1_Change();
    void Valores_Change() { dibujar(); }
    void Ordenar_Change() { dibujar(); }
    void desc_Change() { dibujar(); }
    void Intervalo_Change();
    void Valor_Click(int Index);
    void AddVal_Click();
    void cerrar_Click();
    void minimizar_Click();
    void VScroll1_Change();
    void menu_ultimo_Click();
    void menu_intervalo_Click();
    void menu_seleccionar_Click();
    void Label6_Click() { menu_seleccionar_Click(); }
    void menu_salir_Click() { cerrar_Click(); }
    void menu_imprimir_Click() {}
    // Hover feedback.
    void hoverHeader(int column);
    void hoverTab(int Index);
    void hoverNone();

    // Rows per page N and the created row count (NumReg).
    int rowsPerPage() const { return rowsPerPage_; }
    int rowCount() const { return int(Valor.size()) - 1; }
    // The rows the last redraw filled.
    int filledRows() const { return filled_; }
    int rowPitch() const { return rowPitch_; }
    const BoardSort &sorting() const { return sort_; }

    // Controls, named as the handlers name them; arrays by their indexes.
    QLineEdit *Valores = nullptr, *Intervalo = nullptr, *Ordenar = nullptr, *desc = nullptr, *Text1 = nullptr;
    QMap<int, QLabel *> Label1; // 20 the title; 21 to 23 "Suben :", "Bajan :", "Repiten :"
    QLabel *Label2 = nullptr;
    LabelButton *minimizar = nullptr, *cerrar = nullptr;
    QMap<int, LabelButton *> pestana; // pestaña(1..5) over the tabs, (11..15) their captions
    QMap<int, QFrame *> Pestana;      // the tab backgrounds
    QFrame *Tapadillo = nullptr;
    QMap<int, LineShape *> Subralla;
    // Column headers: index 0 the bordered cell, 1 the caption.
    QMap<int, LabelButton *> Titulo_Valor, Titulo_Anterior, Titulo_Ultimo, Titulo_Diferencia, Titulo_Volumen,
        Titulo_Maximo, Titulo_Minimo, Titulo_Efectivo;
    QMap<int, LabelButton *> Image0; // 1 to 8, the sort arrows
    QWidget *Picture1 = nullptr;      // the viewport
    QWidget *Contenedor = nullptr;    // the rows, moved by the scroll bar
    QScrollBar *VScroll1 = nullptr;
    QLineEdit *NumReg = nullptr;
    // The row cells, index = row number (1 the template).
    std::vector<LabelButton *> Valor;
    std::vector<BoardArrowCell *> SubeBaja;
    std::vector<QLabel *> Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efectivo;
    QLabel *Suben = nullptr, *Bajan = nullptr, *Repiten = nullptr;
    QWidget *AddVal = nullptr;
    LabelButton *Command1 = nullptr, *Command2 = nullptr;
    QLabel *Fecha = nullptr;
    QTimer *Timer1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QMap<int, QRadioButton *> Option2;
    QFrame *Rango = nullptr;
    LabelButton *Label6 = nullptr;
    QLabel *FechaIn = nullptr, *FechaFin = nullptr;
    QMenu *menu_cotizacion = nullptr, *menu_impresion = nullptr;
    QAction *menu_seleccionar = nullptr, *menu_ultimo = nullptr, *menu_intervalo = nullptr, *menu_salir = nullptr,
            *menu_imprimir = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildHeaders();
    void buildStrip();
    void buildBottom();
    void buildHiddenControls();
    void connectHandlers();
    void sizeViewport();
    void applySort();
    void drawSortArrows();
    void showDate();
    void showIntervalBounds();
    void clearRow(int i);
    void showRowsInView();
    QMap<int, LabelButton *> *header(int column);
    // Writes a state box; its change handler runs only when the text changes.
    static void setBoxText(QLineEdit *box, const QString &text);

    BoardSort sort_;
    BoardPage page_; // the result of the last redraw
    DateDebounce debounce_;
    TradingDateCursor dates_;
    qint64 companyCode_ = 0; // the tag of pestaña(15)
    int rowsPerPage_ = 20;
    int rowHeight_ = 22;  // pixels
    int rowPitch_ = 21;   // pixels: the row height less the overlap
    int filled_ = 0;      // rows that show a company
    int written_ = 0;     // rows that may still hold text
    std::vector<QWidget *> strips_; // the row strips, row 1 first
    int hoveredHeader_ = -1;
    bool unloaded_ = false;
};
