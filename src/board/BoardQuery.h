// The quotes board's query: which rows a tab shows in day or interval mode,
// in which order, and the counts of rising, unchanged and falling values.
// The window's state texts map onto fixed SQL fragments; the tab-5 company
// code is bound, and the day follows the current-state row.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The row set of a tab, by the text of the window's hidden box `Valores`.
enum class BoardTab { Market = 1, Index = 2, Holdings = 3, WatchList = 4, Company = 5 };
// Day mode ("1") shows the current trading date; interval mode ("2") one
// row per company over the interval of the current-state row.
enum class BoardMode { Day = 1, Interval = 2 };
// The sort column, by the text of the hidden box `Ordenar`.
enum class BoardSortColumn { Valor, Dif, Volumen, Efect };

// "Bolsa", "Ibex", "TOLVENA_actual", "Faboritos_actual", "Valor" for tabs 1 to 5.
QString boardTabText(BoardTab tab);
// The tab named by the text (the database compares names without regard to
// case); nothing for any other text.
std::optional<BoardTab> boardTabFromText(const QString &text);
// "Valor", "Dif", "Volumen", "efect".
QString boardSortText(BoardSortColumn column);
std::optional<BoardSortColumn> boardSortFromText(const QString &text);

struct BoardRequest {
    BoardTab tab = BoardTab::Market;
    BoardMode mode = BoardMode::Day;
    BoardSortColumn sort = BoardSortColumn::Valor;
    bool descending = true;
    qint64 companyCode = 0; // the company of tab 5

    // From the window's four state texts and the tab-5 code. An unknown
    // text keeps the initial value of its box; the direction word is
    // descending for "desc" in any case and ascending for anything else.
    static BoardRequest fromTexts(const QString &valores, const QString &intervalo, const QString &ordenar,
                                  const QString &desc, qint64 companyCode);
};

// The SQL of a request, built only from fixed fragments; tab 5 binds the
// company code as its one parameter. Codes from 34000 up never come back.
QString boardSql(const BoardRequest &request);

struct BoardRow {
    qint64 valor = 0;
    QDate fecha; // null in interval mode
    std::optional<double> anterior, ultimo, dif, volumen, maximo, minimo, efect;
};

// The board holds at most this many rows, and its scroll range stops there.
inline constexpr int BoardMaxRows = 200;

struct BoardPage {
    std::vector<BoardRow> rows; // the first BoardMaxRows rows of the result
    int recordCount = 0;        // every row of the result
    int rising = 0, unchanged = 0, falling = 0; // by Dif; an empty Dif counts in none
};

// Runs the request's query on the database and reads the whole result once:
// the counts cover every row, the page keeps the first 200.
BoardPage readBoard(Database &db, const BoardRequest &request);

// A count as the labels show it: a blank, the digits and a blank (" 12 ").
QString boardCountText(int count);

// Raises the value to 1 when below 1 and lowers it to 200 when above,
// writes it back and returns it.
int MinUno(int &value);
// The highest scroll position: the record count minus the rows per page,
// held between 1 and 200.
int boardScrollMax(int recordCount, int rowsPerPage);
