#include "main/CompanySearch.h"

#include "text/TextConversions.h"
#include "platform/Database.h"

// The text is tried first as an exact ticker and then as a folded substring of names. The result
// is shaped as none, one name or a list.
CompanySearchResult searchCompanies(Database &db, const QString &typed)
{
    CompanySearchResult result;
    // An empty text skips the ticker query. In the name query `instr` with an empty needle matches
    // every named company.
    if (!typed.isEmpty()) {
        Statement ticker = db.prepare(QStringLiteral(
            "SELECT NOMBRE FROM Codigo_Empresas WHERE ABREVIATURA3 = ? COLLATE NOCASE_ES ORDER BY Codigo LIMIT 1"));
        ticker.bindText(1, typed);
        if (ticker.step()) {
            result.kind = CompanySearchResult::One;
            result.name = NullToText(ticker.value(0));
            return result;
        }
    }
    // instr() finds the folded text as it stands: no character of it is a wildcard.
    Statement names = db.prepare(QStringLiteral(
        "SELECT Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3 FROM Codigo_Empresas "
        "WHERE NOMBRE IS NOT NULL AND instr(fold(NOMBRE), fold(?)) > 0 ORDER BY Codigo"));
    names.bindText(1, typed);
    while (names.step()) {
        // The name is overwritten on each row, so after a single match it holds that company's
        // name.
        result.name = NullToText(names.value(1));
        result.results.push_back({NullToText(names.value(2)) + QStringLiteral("  (") + NullToText(names.value(3)) +
                                      QLatin1Char(')'),
                                  names.int64(0)});
    }
    if (result.results.empty())
        return result;
    // With one match the kind is One and the list is emptied. With several, for example three
    // rows, the kind is Many and the name (the last row's) is cleared.
    if (result.results.size() == 1) {
        result.kind = CompanySearchResult::One;
        result.results.clear();
    } else {
        result.kind = CompanySearchResult::Many;
        result.name.clear();
    }
    return result;
}
