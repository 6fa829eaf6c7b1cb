// The texts and colours of one board row: the name cell, the arrow by the
// change in percent, and the seven number cells in their formats. The board
// always shows euros.
#pragma once

#include "board/BoardQuery.h"

#include <QColor>
#include <QString>

// The arrow glyph and its colour for a change in percent.
struct BoardArrow {
    QString glyph; // empty for an empty change
    QColor color;
};

// The arrow of a change d: up in RGB(0, g, 0) above 0, a flat bar in black at
// 0, down in RGB(r, 0, 0) below 0, with g (r) = |d| x 100 rounded half to
// even and held at 255, so 2.55 % and more is full green or red. Nothing for
// an empty change.
BoardArrow boardArrow(std::optional<double> dif);
// The glyphs of the three arrows.
QString boardArrowUp();
QString boardArrowFlat();
QString boardArrowDown();

// "###,###,##0.00 " of an amount.
QString visualizar(double amount);

struct BoardCells {
    qint64 code = 0;
    QString valor; // "  short name (ticker) ", or "  short name (dd/mm/yyyy) " on the company tab
    BoardArrow arrow;
    QString anterior, ultimo, dif, volumen, maximo, minimo, efectivo;
};

// The cells of a row; the short name and ticker come from the company
// look-ups. An empty amount gives an empty cell.
BoardCells boardCells(const BoardRow &row, bool companyTab);

// The back colours of the text cells of row i (1-based): odd rows &HC0FFFF,
// even rows &HC0FFC0.
QColor boardRowColor(int row);
