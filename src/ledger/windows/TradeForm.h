// What the buy and the sell dialogs have in common: the input row (date,
// quantity, company, price, gross), the broker box with its editor button,
// the commission grid and the total, and the label buttons that confirm
// and cancel. Each dialog wires the handlers its own way.
#pragma once

#include "ledger/BrokerScales.h"
#include "ledger/windows/CommissionGrid.h"
#include "ledger/Postings.h"

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class TypeAheadList;
class LabelButton;

class TradeForm : public QWidget {
    Q_OBJECT
public:
    // Loads the broker box: every broker by name, the first one standing in
    // the box and resolved, so that the broker shown is the broker that
    // charges from the first gross on.
    void cargar_operadores();
    // Rewrites the commission grid for the broker code and the gross box.
    void Cargar_comisiones();

    qint64 brokerCode() const { return codigoOperador_; }
    double commissionTotal() const { return comisionTotal_; }

    // Controls, named as the dialogs name them.
    QLineEdit *Fecha;
    QLineEdit *Cantidad;
    TypeAheadList *Combo1;
    QLineEdit *Precio;
    QLineEdit *Precio_total;
    TypeAheadList *Combo2;
    std::array<LabelButton *, 2> EditarOperadores{};
    std::unique_ptr<CommissionGrid> grid;
    QLineEdit *Total;

protected:
    TradeForm(const QString &caption, const QString &priceHeader, CommissionStyle style, QWidget *parent);

    // The parts of the load that both dialogs run: the main window's icon,
    // the centring and today's date.
    void loadCommon();
    // The short name of the company the main window shows; empty for the
    // portfolio, which is no company to trade.
    static QString currentCompanyAbbrev();
    // Gross = quantity x price, both read with the regional settings.
    void updateGross();
    // The broker code of the name in the broker box, 0 when there is none.
    void resolveBroker();
    // What the dialog does when a broker is picked from the list: resolves it
    // and computes the commissions and the total again.
    virtual void brokerPicked() = 0;
    double gross() const;
    void openBrokersEditor();
    // The posting as the boxes give it, read the way the gross was computed
    // (so "1.000" posts the thousand shares the gross shows); no description.
    // None when the quantity, price, gross or total box holds text that is
    // no number: the user is told which box, and nothing is to be posted.
    std::optional<PostingValues> typedPosting() const;
    // A refused or failed posting is told and the dialog stays open; a
    // posted one closes it.
    void finishPosting(const PostingResult &result);
    // A label button with the area around it (a larger label behind it);
    // either of the two confirms or cancels.
    std::pair<LabelButton *, LabelButton *> makeButton(const QString &captionName, const QString &caption,
                                                       const QString &areaName, QRect twips, qint64 backColour);
    QLineEdit *makeBox(const QString &name, QRect twips);

    // The height of the window as first shown, in twips.
    static constexpr int kDesignHeight = 4080;

private:
    CommissionStyle style_;
    std::vector<Broker> operadores_;
    qint64 codigoOperador_ = 0;
    double comisionTotal_ = 0;
};

// Twips to pixels for a rectangle given as left, top, width, height.
QRect formRect(int left, int top, int width, int height);
