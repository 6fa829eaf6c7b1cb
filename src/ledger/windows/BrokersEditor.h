// The brokers and commission scales editor: the list of brokers, and the
// scale of the selected one in a grid of fifteen rows that is saved whole.
// Adding a broker takes a name typed under the list; deleting one goes
// through the list's pop-up menu.
#pragma once

#include "ledger/BrokerScales.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class LabelButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;

class BrokersEditor : public QWidget {
    Q_OBJECT
public:
    explicit BrokersEditor(QWidget *parent = nullptr);

    static constexpr int kRows = 15;

    // Refills the broker list and selects the same position (or the last).
    void cargar_operadores();
    // Loads the grid with the scale of the selected broker.
    void Cargar_comisiones();
    // Saves the grid as the scale of `broker`; false when nothing was saved.
    bool Grabar_comisiones(qint64 broker);
    // Asks to save a changed grid for the broker it shows; false when the
    // user wanted it saved and it could not be.
    bool ComprobarCambios();

    void List1_Click();
    void Text1_KeyPress_Enter();
    void menu_operador_Click();
    void Label3_Click();
    void Borrar_Click(int index);

    bool changed() const { return cambiado_; }
    // The broker whose scale the grid shows; none without brokers.
    std::optional<qint64> shownBroker() const { return mostrado_; }

    QLabel *Label1;
    QListWidget *List1;
    QLineEdit *Text1;
    QLabel *Label2;
    std::array<QLineEdit *, kRows + 1> NOMBRE{}, Tanto{}, minimo{}, desde{}, Hasta{};
    std::array<LabelButton *, kRows + 1> Borrar{}; // indexes 1 to 15
    LabelButton *Label3;                          // "Grabar"
    QMenu *menu_operadores;
    QAction *menu_add_operador;
    QAction *menu_operador;
    QAction *menu_volver;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Widens the number columns to their largest accepted value.
    void fitColumns();
    std::optional<qint64> selectedBroker() const;
    void selectRow(int row, bool quietly);

    std::vector<Broker> operadores_; // in list order
    bool cambiado_ = false;
    bool loading_ = false;
    std::optional<qint64> mostrado_;
};
