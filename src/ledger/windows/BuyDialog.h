// The buy dialog: date, quantity, company, price and broker; it shows the
// gross amount, the broker's commissions and the total, and "Aceptar"
// posts the buy to the holdings and the history.
#pragma once

#include "ledger/windows/TradeForm.h"

class BuyDialog : public TradeForm {
    Q_OBJECT
public:
    explicit BuyDialog(QWidget *parent = nullptr);

    LabelButton *Aceptar;
    LabelButton *Label11;
    LabelButton *Label8;
    LabelButton *Label9;

    void Form_Load();
    void Aceptar_Click();
    void Cancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void brokerPicked() override { Combo2_Click(); }

private:
    void loadCompanies();
    void confirm();
    void Precio_total_Change();
    void Combo2_Click();
};
