// Reads one company's quote rows from the quotes table into an in-memory
// series, oldest first: only the columns the chart uses, through the index on
// (Valor, Fecha). A portfolio code (34000 plus the user) is read the same way.
#pragma once

#include <QString>

class Database;
class QuoteSeries;

// Sizes the series to the company's rows and fills rows 1 to n; returns n.
// Empty price columns read as 0, and the code is written as each row's Valor.
int loadQuoteSeries(Database &db, qint64 code, QuoteSeries &series);

// The statement that reads the rows, with the code as its one parameter.
const QString &quoteSeriesQuery();
