// The growing grid of the statement import window: six columns of text
// boxes (Fecha, Cantidad, Operacion, Precio, Precio_total, Total) whose
// element 0 is designed and whose further elements are added while a
// listing is read, framed by the rectangle Shape1 that grows with them.
#pragma once

#include "import/StatementListing.h"

#include <QLineEdit>
#include <array>
#include <vector>

class QFrame;
class QWidget;

class StatementGrid {
public:
    // The arrays in the order rows are added and their columns stand.
    enum Column { Fecha, Cantidad, Operacion, Precio, Precio_total, Total };
    static constexpr int kColumns = 6;

    explicit StatementGrid(QWidget *window);

    // Adds one row below the last one, empty, and makes the frame taller.
    void AgregarFila();
    // Removes every row above 0, empties row 0 and gives the frame its
    // designed height again.
    void destruir();

    int rowCount() const { return int(columns_[0].size()); }
    // Fills row r, adding rows until it exists; a text longer than
    // ShownLength::ListingField is cut, "…" at its end.
    void setRow(int r, const StatementRow &row);
    // The texts of row r as they stand (the user may have typed into them).
    StatementRow row(int r) const;
    std::vector<StatementRow> rows() const;

    QLineEdit *box(Column column, int r) const { return columns_[size_t(column)][size_t(r)]; }
    QFrame *Shape1 = nullptr;

private:
    QWidget *window_;
    std::array<std::vector<QLineEdit *>, kColumns> columns_;
};
