// The sell dialog: date, quantity, company (among the user's holdings),
// price and broker; it shows the gross amount, the broker's commissions and
// the net proceeds, and "Aceptar" posts the sale. "Ver compras" brings into
// view the open purchases of the company, oldest first, with the pending
// sale matched against them and the gain it would realise.
#pragma once

#include "ledger/windows/TradeForm.h"

#include <array>

class LineShape;

class SellDialog : public TradeForm {
    Q_OBJECT
public:
    explicit SellDialog(QWidget *parent = nullptr);

    static constexpr int kPurchaseRows = 5; // rows 0 to 4; row 5 holds the totals

    LabelButton *Label3;  // "Aceptar"
    LabelButton *Label11;
    LabelButton *Label4;  // "Cancelar"
    LabelButton *Label10;
    LabelButton *Mostrar; // "Ver compras"
    LabelButton *Label18; // "Nota"
    LineShape *Line1;
    std::array<LineShape *, 1> Subralla{};
    // The purchases table, one array per column, indexes 0 to 5.
    std::array<QLineEdit *, 6> FechaCompra{}, CantidadCompra{}, PrecioCompra{}, TotalCompra{}, Vendidas{},
        Resultado{}, Tanto{};

    void Form_Load();
    void Aceptar_Click();
    void Cancelar_Click();
    void Mostrar_Click();
    void Label18_Click();
    // Fills the purchases table for the company in the company box.
    void VerCompras();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void brokerPicked() override { brokerAndNet(); }

private:
    void loadHoldings();
    void fillPurchases();
    void confirm();
    void brokerAndNet();
    void hover(LabelButton *label);
};
