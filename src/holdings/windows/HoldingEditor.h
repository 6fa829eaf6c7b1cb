// The holding editor: the logged-in user's holdings one at a time, to
// correct, step through or delete, without touching the operations history.
// It opens on the holding chosen in the holdings window.
#pragma once

#include <QMap>
#include <QWidget>
#include <memory>

class HoldingRecords;
class LabelButton;
class QLabel;
class QLineEdit;

class HoldingEditor : public QWidget {
    Q_OBJECT
public:
    explicit HoldingEditor(QWidget *parent = nullptr);
    ~HoldingEditor() override;

    void Form_Load();
    void CargarTitulos();
    // Writes the boxes into the current holding; false when the date box
    // holds no date (the user is told and nothing is written).
    bool GrabarTitulos();
    void Aceptar_Click();
    void Cancelar_Click();
    void Eliminar_Click();
    void Label4_Click();
    void Label5_Click();
    void Label6_Click();

    QLineEdit *FechaCompra, *Cantidad, *Valor, *PrecioCompra, *CosteInversion;
    QLabel *Label2, *Label3;
    QMap<int, LabelButton *> Aceptar, Cancelar, Eliminar; // 0 the caption, 1 the grey area
    LabelButton *Label4, *Label5, *Label6;

private:
    std::unique_ptr<HoldingRecords> records_;
};
