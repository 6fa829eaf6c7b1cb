// The company directory look-ups: a company's name, short name or ticker to
// its code, and a code to its name, short name, ticker, web site or quote
// page. They search the shared company recordset Globals::state().empresas
// and carry the rule of the portfolio pseudo-company: code 34000 plus the
// user number, named "TOLVENA " followed by the user name.
#pragma once

#include <QString>
#include <QVariant>

inline constexpr qint64 PortfolioCodeBase = 34000;

// Opens the shared company recordset again on the whole company table, so
// that companies added since are found. Throws DatabaseError without an open
// database.
void OpenCompanies();

// Whether the text's first seven characters are "TOLVENA" in any case: it
// names the users' portfolio series (codes from 34000 up), never a listed
// company.
bool NamesPortfolioSeries(const QString &text);

// Search fields of FindCompanyCode.
enum CompanySearchField { ByName = 1, ByShortName = 2, ByTicker = 3 };

// The code of the first company whose name, short name or ticker equals the
// text without regard to letter case (any Spanish letter); 0 when none does.
// A text whose first seven characters are "TOLVENA" in any case gives
// 34000 + the logged-in user's number without a search. A company found sets
// Globals invertia and abrev3 ("" for empty fields); otherwise they keep
// their values.
qint64 FindCompanyCode(const QString &text, int field);

// NOMBRE of the code; "TOLVENA " + the user's name for a code above 34000;
// "" for a null or empty value, one that is no number, or a code not in the
// table.
QString CompanyName(const QVariant &code);
// ABREVIATURA11 of the code; "TOLVENA" for a code above 34000; "" for a
// code not in the table. Never fails.
QString CompanyAbbrev11(qint64 code);
// ABREVIATURA3 of the code; "" for a code not in the table.
QString CompanyAbbrev3(qint64 code);
// The company's web-site hyperlink as stored ("text#address#"), found by
// joining its full name with the web-site table; "" when it has none.
QString CompanyWebSite(qint64 code);
// The company's page on the exchange's site: the "sites/exchange" setting,
// "/mercado/?s=" and the ticker, percent-encoded (nothing after "?s="
// without one).
QString EnlaceBolsa(qint64 code);
// True when the logged-in user's watch list holds the company; false for
// everyone while nobody is logged in.
bool IsFavourite(qint64 code);

// Adds a company named `name` (full and short name; no ticker) through the
// shared company recordset and returns its code: the highest code plus 1, 1
// for an empty table. Codes stay below 34000: when the highest code is
// 33999 the lowest free code is taken, and when none is left it throws
// std::overflow_error and adds nothing.
qint64 NewCompanyCode(const QString &name);
