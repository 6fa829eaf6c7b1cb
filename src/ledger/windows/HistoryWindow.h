// The operations history window: the logged-in user's operations as rows of
// sentences made at run time inside a container that a scroll bar moves,
// with a company filter, two orders, deleting one or every listed
// operation, the operation editor, the operations report and the portfolio
// series rebuild. The tax export and the before-2006 filter have hidden
// controls of their own that nothing shows.
#pragma once

#include "ledger/HistoryStore.h"

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class LabelButton;
class LineShape;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TypeAheadList;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(QWidget *parent = nullptr);

    // Rebuilds the portfolio value series (mode 0: from the whole history).
    // Set by whoever opens the window; the button does nothing without it.
    std::function<void(int &mode)> rebuildPortfolio;

    void Form_Load();
    void llenarfiltro();
    // Lists the user's operations under the filter; an order given becomes
    // the remembered one, and no order uses it.
    void Llenar_tabla(std::optional<HistoryOrder> order, const HistoryFilter &filter);
    void AgregarFila();
    void QuitarFila(int k);

    void Filtro_Click();
    void Option1_Click(int Index);
    void Command1_Click(int Index);
    void Command2_Click();
    void Borrar_Click(int Index);
    void Editar_Click(int Index);
    void BorrarTodo_Click();
    void NumReg_Change();
    void VScroll1_Change();
    void cerrar_Click();
    void InformeHtml();
    void ExportarRenta();

    // The row count that NumReg holds.
    int rowCount() const;
    // The texts of row k (1-based) with its commissions, and those of every
    // row shown.
    HistoryLine rowTexts(int k) const;
    std::vector<HistoryLine> shownRows() const;
    // The twips from one row's top to the next (the height of Ancho less 20).
    static constexpr int kRowPitch = 480;

    QMap<int, QLabel *> Label1;
    LabelButton *cerrar;
    QMap<int, LabelButton *> Command1;
    QPushButton *Command2;
    QLabel *Label3;
    QLineEdit *letra;
    QLabel *LabelValor;
    TypeAheadList *Filtro;
    QWidget *Picture1;
    QWidget *Contenedor;
    QLineEdit *Ancho;
    QScrollBar *VScroll1;
    QLineEdit *NumReg;
    LabelButton *BorrarTodo;
    QLabel *Label2;
    QMap<int, QRadioButton *> Option1;
    QMap<int, LineShape *> Subralla;

    // The row arrays; row k's elements carry index k.
    QMap<int, QLabel *> El_dia;
    QMap<int, QLineEdit *> Fecha;
    QMap<int, QLabel *> Operacion;
    QMap<int, QLineEdit *> Cantidad;
    QMap<int, QLabel *> Acciones;
    QMap<int, QLabel *> Valor;
    QMap<int, QLabel *> a;
    QMap<int, QLineEdit *> Precio;
    QMap<int, QLabel *> Por_un_total;
    QMap<int, QLineEdit *> Importe;
    QMap<int, QLabel *> Entidad;
    QMap<int, LabelButton *> Borrar;
    QMap<int, LabelButton *> Editar;
    QMap<int, QFrame *> Shape1;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createRow(int k);
    std::vector<QWidget *> rowWidgets(int k) const;
    void writeRow(int k, const HistoryLine &line);
    void setRowCount(int n);

    HistoryOrder orden_ = HistoryOrder::DateThenCompany;
    // The commissions of the rows shown, from their stored figures: row k's
    // at k - 1.
    QList<double> comisiones_;
    int contenedorTwips_ = 500;
};
