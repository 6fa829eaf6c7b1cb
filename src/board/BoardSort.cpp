/*
 * Keeps the sort state as the hidden controls would. headerClick first flips the direction when
 * the clicked column is already selected. It then calls selectOption, which sets the option, the
 * arrow column and the sort text, and which ignores the already selected column.
 */
#include "board/BoardSort.h"

bool BoardSort::sortable(int column) { return column == 1 || column == 4 || column == 5 || column == 8; }

void BoardSort::headerClick(int column)
{
    if (!sortable(column))
        return;
    if (option_ == column)
        toggleDirection();
    selectOption(column);
}

void BoardSort::selectOption(int column)
{
    // An option button that is already the selected one raises no click.
    if (!sortable(column) || option_ == column)
        return;
    option_ = column;
    arrowColumn_ = column;
    switch (column) {
    case 1: ordenar_ = QStringLiteral("Valor"); break;
    case 4: ordenar_ = QStringLiteral("Dif"); break;
    case 5: ordenar_ = QStringLiteral("Volumen"); break;
    case 8: ordenar_ = QStringLiteral("efect"); break;
    }
}

void BoardSort::toggleDirection()
{
    descending_ = !descending_;
    // desc_ becomes "DESC" or empty. Either case of "desc" reads as descending in fromTexts.
    desc_ = descending_ ? QStringLiteral("DESC") : QString();
}

BoardSort::Arrow BoardSort::arrow(int column) const
{
    // Only the arrow column shows an arrow, and nothing shows one before the first selection.
    if (arrowColumn_ == 0 || column != arrowColumn_)
        return Arrow::None;
    return descending_ ? Arrow::Descending : Arrow::Ascending;
}
