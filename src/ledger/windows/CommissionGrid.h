// The commission grid of the buy and sell dialogs: a header row and four
// concept rows, in five label columns (concept, percent, minimum, amount,
// running total). Rows left over by a shorter computation are emptied.
#pragma once

#include "ledger/Commissions.h"

#include <QLabel>
#include <array>

class CommissionGrid {
public:
    // Builds the 25 labels on `form`, the top left corner at the given twips.
    CommissionGrid(QWidget *form, int leftTwips, int topTwips);

    void show(const Commissions &commissions, CommissionStyle style);
    // The captions of one row, in column order.
    std::array<QString, 5> rowTexts(int row) const;

    // The label arrays, indexes 0 (header) to 4.
    std::array<QLabel *, 5> Concepto{}, porciento{}, Min{}, Importe{}, totalcomision{};
};
