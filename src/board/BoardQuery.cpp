/*
 * Builds the board's SQL from fixed fragments chosen by a BoardRequest and reads the result into a
 * BoardPage. fromTexts maps the window's box texts to enum values through the two name tables.
 * boardSql joins a column list, a source table, an optional set join, the code filter and the
 * order. readBoard steps the statement once, counting every row but keeping only the first
 * BoardMaxRows. MinUno and boardScrollMax clamp the scroll range to that same cap.
 */
#include "board/BoardQuery.h"

#include "platform/Database.h"

#include <QStringList>

namespace {

// tabTexts is indexed by the tab's value minus 1 (Market = 1 gives "Bolsa"), and sortTexts by the
// sort value from 0. Both orders must match the enum declarations.
const char *const tabTexts[] = {"Bolsa", "Ibex", "TOLVENA_actual", "Faboritos_actual", "Valor"};
const char *const sortTexts[] = {"Valor", "Dif", "Volumen", "efect"};

// The columns of a quote row, as both modes read them.
const QString dayColumns = QStringLiteral("b.Valor, b.Anterior, b.Ultimo, b.Dif, b.Volumen, b.Maximo, b.minimo, "
                                          "b.Efect, b.Fecha");
// NULL fills the date slot, so both lists have nine columns in the same positions, and readBoard
// reads either list by index.
const QString intervalColumns = QStringLiteral("b.VALOR, b.ANTERIOR, b.ULTIMO, b.DIF, b.VOLUMEN, b.MAXIMO, "
                                               "b.MINIMO, b.EFECT, NULL");

// The stored set of codes that a tab joins with the quotes; none for the
// market and the company tabs.
QString joinedSet(BoardTab tab)
{
    // Market and Company give an empty name, and boardSql then adds no join.
    switch (tab) {
    case BoardTab::Index: return QStringLiteral("ibex");
    case BoardTab::Holdings: return QStringLiteral("TOLVENA_actual");
    case BoardTab::WatchList: return QStringLiteral("Faboritos_actual");
    default: return {};
    }
}

// The ORDER BY column comes only from this switch, never from a window text.
QString sortColumn(BoardSortColumn column)
{
    switch (column) {
    case BoardSortColumn::Valor: return QStringLiteral("Valor");
    case BoardSortColumn::Dif: return QStringLiteral("Dif");
    case BoardSortColumn::Volumen: return QStringLiteral("Volumen");
    case BoardSortColumn::Efect: return QStringLiteral("Efect");
    }
    return QStringLiteral("Valor");
}

// SQL NULL becomes an empty optional, so a missing amount stays apart from 0.
std::optional<double> number(const Statement &st, int i)
{
    if (st.isNull(i))
        return std::nullopt;
    return st.real(i);
}

} // namespace

// There is no range check: the tab must be 1 to 5.
QString boardTabText(BoardTab tab) { return QString::fromLatin1(tabTexts[int(tab) - 1]); }

std::optional<BoardTab> boardTabFromText(const QString &text)
{
    // The match ignores case, so "ibex" gives Index.
    for (int i = 0; i < 5; ++i)
        if (text.compare(QLatin1String(tabTexts[i]), Qt::CaseInsensitive) == 0)
            return BoardTab(i + 1);
    return std::nullopt;
}

QString boardSortText(BoardSortColumn column) { return QString::fromLatin1(sortTexts[int(column)]); }

std::optional<BoardSortColumn> boardSortFromText(const QString &text)
{
    for (int i = 0; i < 4; ++i)
        if (text.compare(QLatin1String(sortTexts[i]), Qt::CaseInsensitive) == 0)
            return BoardSortColumn(i);
    return std::nullopt;
}

BoardRequest BoardRequest::fromTexts(const QString &valores, const QString &intervalo, const QString &ordenar,
                                     const QString &desc, qint64 companyCode)
{
    BoardRequest r;
    // Unknown texts fall back to the boxes' initial values; for example, "xyz" gives the market
    // tab.
    r.tab = boardTabFromText(valores).value_or(BoardTab::Market);
    // Only "2" selects interval mode; the text is trimmed first, so " 2 " also does.
    r.mode = intervalo.trimmed() == QLatin1String("2") ? BoardMode::Interval : BoardMode::Day;
    r.sort = boardSortFromText(ordenar).value_or(BoardSortColumn::Valor);
    r.descending = desc.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    r.companyCode = companyCode;
    return r;
}

QString boardSql(const BoardRequest &request)
{
    const QString direction = request.descending ? QStringLiteral(" DESC") : QString();
    const QString set = joinedSet(request.tab);
    // The set is joined on the code, so only quotes whose code is in the set remain.
    const QString join = set.isEmpty() ? QString() : QStringLiteral(" JOIN %1 s ON s.VALOR = b.Valor").arg(set);
    const bool company = request.tab == BoardTab::Company;

    if (request.mode == BoardMode::Interval) {
        // One company's interval row on tab 5; the sort column orders the others.
        return QStringLiteral("SELECT ") + intervalColumns + QStringLiteral(" FROM Valores_intervalo b") + join +
               QStringLiteral(" WHERE b.VALOR < 34000") + (company ? QStringLiteral(" AND b.VALOR = ?") : QString()) +
               QStringLiteral(" ORDER BY b.") + sortColumn(request.sort) + direction;
    }
    // In day mode the company tab orders by date in the requested direction.
    if (company) {
        // Every stored day of one company, by date; the sort column is not used.
        return QStringLiteral("SELECT ") + dayColumns +
               QStringLiteral(" FROM bolsa b WHERE b.Valor = ? AND b.Valor < 34000 ORDER BY b.Fecha") + direction;
    }
    // The current-state row leads the join, so the engine finds the day's
    // rows by the date index; left to itself it walks every quote by code
    // to spare the sort.
    return QStringLiteral("SELECT ") + dayColumns +
           QStringLiteral(" FROM Usuario_actual u CROSS JOIN bolsa b ON b.Fecha = u.fecha_Actual") + join +
           QStringLiteral(" WHERE b.Valor < 34000 ORDER BY b.") + sortColumn(request.sort) + direction;
}

BoardPage readBoard(Database &db, const BoardRequest &request)
{
    BoardPage page;
    // Only the company tab's SQL has a placeholder, so the code is bound as parameter 1 only then.
    Statement st = db.prepare(boardSql(request));
    if (request.tab == BoardTab::Company)
        st.bindInt64(1, request.companyCode);
    while (st.step()) {
        ++page.recordCount;
        // Dif is read before the cap check, so the rising, falling and unchanged counts cover
        // every row.
        const std::optional<double> dif = number(st, 3);
        if (dif) {
            if (*dif < 0)
                ++page.falling;
            else if (*dif > 0)
                ++page.rising;
            else
                ++page.unchanged;
        }
        // Past the cap, the loop keeps stepping to count the rows but builds no BoardRow.
        if (int(page.rows.size()) >= BoardMaxRows)
            continue;
        BoardRow row;
        row.valor = st.int64(0);
        row.anterior = number(st, 1);
        row.ultimo = number(st, 2);
        row.dif = dif;
        row.volumen = number(st, 4);
        row.maximo = number(st, 5);
        row.minimo = number(st, 6);
        row.efect = number(st, 7);
        if (!st.isNull(8))
            row.fecha = QDate::fromString(st.text(8).left(10), Qt::ISODate);
        page.rows.push_back(std::move(row));
    }
    return page;
}

QString boardCountText(int count) { return QStringLiteral(" %1 ").arg(count); }

// The lower bound is checked first: 0 becomes 1, and 250 becomes 200.
int MinUno(int &value)
{
    if (value < 1)
        value = 1;
    if (value > BoardMaxRows)
        value = BoardMaxRows;
    return value;
}

// With 20 rows per page: 50 records give 30; 10 records give -10, raised to 1; 500 records give
// 480, lowered to 200.
int boardScrollMax(int recordCount, int rowsPerPage)
{
    int top = recordCount - rowsPerPage;
    return MinUno(top);
}
