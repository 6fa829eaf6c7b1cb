// Sorting the board by clicking its column headers. The window's hidden
// option buttons (one per sortable column) and its direction box are held
// here as plain state; a header click drives them as the clicks on them
// would, and the result says what the sort boxes and the arrow show.
#pragma once

#include <QString>

class BoardSort {
public:
    // The picture of the sort arrow of a column.
    enum class Arrow { None, Ascending, Descending };

    // A click on the header of column k (1 to 8). A click on the selected
    // column flips the direction; a click on another sortable column selects
    // it. Columns 2, 3, 6 and 7 do nothing.
    void headerClick(int column);
    // The clicks on the hidden controls themselves.
    void selectOption(int column); // Option2(k)
    void toggleDirection();        // Check1

    // True for the columns with an option button: 1, 4, 5 and 8.
    static bool sortable(int column);

    int selectedOption() const { return option_; } // 0 while none is selected
    bool descending() const { return descending_; }
    // The texts of the boxes `Ordenar` and `desc`.
    QString ordenar() const { return ordenar_; }
    QString desc() const { return desc_; }
    // The column whose header shows the arrow (0 before the first click),
    // and the arrow each column shows.
    int arrowColumn() const { return arrowColumn_; }
    Arrow arrow(int column) const;

private:
    int option_ = 0;
    bool descending_ = true; // ticked at design
    int arrowColumn_ = 0;
    QString ordenar_ = QStringLiteral("Valor");
    QString desc_ = QStringLiteral("desc");
};
