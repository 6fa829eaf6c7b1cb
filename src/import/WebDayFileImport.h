// Storing a web day file of closing prices in the quotes table. The file is
// read first (WebDayFile); the companies its tickers name are resolved,
// asking the caller about each unknown ticker in file order, before anything
// is written; then the rows of the day go in, in one transaction.
#pragma once

#include "import/WebDayFile.h"

#include <QDate>
#include <QString>
#include <functional>

// Asks the user to create the company of a ticker that the company table
// lacks. The window shows the add-company dialog with the ticker preset and
// returns true; afterwards the ticker is looked up again. False when the user
// was not asked (the line is skipped without a new look-up).
using CompanyAsker = std::function<bool(const QString &ticker)>;

// True when the quotes table holds a row of any company on `day`.
bool dayHasQuotes(const QDate &day);

// Sets the company of every line, in file order. A line whose ticker is not
// in the company table (and is not empty and does not end in ".D") is first
// offered to `ask`, once per such line, and looked up again on the reopened
// company table when the user was asked; a line still without a company, or with a portfolio code,
// keeps 0 and is skipped. Runs outside any transaction: nothing is held
// while the user reads a dialog.
void resolveCompanies(WebDayFile &file, const CompanyAsker &ask);

// Adds a quote row for `day` from every resolved line, in one transaction:
// the first line of a company counts, its later lines are skipped. Adds
// nothing and returns false when the day has quotes already, or when no line
// has a company (a day without rows is never counted as stored). A database
// failure rolls the whole day back and raises DatabaseError.
bool storeWebDay(const WebDayFile &file, const QDate &day);

// Imports the day file at `path` for `day` and deletes the file. True when the
// file was read to its end. False when it is missing, when the day already
// has quotes (the file is deleted unread, nobody is asked), when a line has
// another number of fields or another date (the rows before it are stored),
// or when no line gives a row (nothing is stored; `why`, when given,
// receives ImportNotices::noQuotesToStore). The file is deleted only once
// its rows are committed or none is left to store; a database failure keeps
// it and raises DatabaseError. The file is read anew at every call, so a
// call after a failure stores what the first would have. When the reading
// stopped at the line limit, `why` (when given) receives the reason to show
// with the day.
bool Importa_txt_inet(const QString &path, const QDate &day, const CompanyAsker &ask, QString *why = nullptr);
