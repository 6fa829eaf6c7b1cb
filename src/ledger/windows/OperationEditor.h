// The operation editor: one operation of the history window's list (the row
// under the cursor of the shared history recordset) in boxes, the
// description rebuilt as the boxes change, and the row written back on
// "Aceptar". Holdings are not touched.
#pragma once

#include "ledger/BrokerScales.h"
#include "ledger/OperationEditing.h"

#include <QWidget>
#include <optional>

class LabelButton;
class LineShape;
class QLabel;
class QLineEdit;
class TypeAheadList;

class OperationEditor : public QWidget {
    Q_OBJECT
public:
    explicit OperationEditor(QWidget *parent = nullptr);

    void Form_Load();
    void LLenarCombos();
    void CambiarEtiqueta();
    void Aceptar_Click();
    void Cancelar_Click();

    // The boxes as texts.
    OperationForm form() const;

    QLabel *Label7;
    QLineEdit *Fecha;    // Fecha(1)
    TypeAheadList *Operacion;
    QLineEdit *Cantidad; // Cantidad(1)
    TypeAheadList *Valor;
    QLineEdit *Precio;   // Precio(1)
    QLineEdit *Importe;  // Importe(1)
    TypeAheadList *Entidad;
    QLabel *Descripcion;
    LabelButton *Aceptar;
    LabelButton *Cancelar;
    LineShape *Subralla;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    std::vector<Broker> operadores_;
    // The key of the operation shown; none without a current row.
    std::optional<qint64> id_;
};
