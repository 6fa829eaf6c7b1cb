// Deleting one trading day's quotes: every row of that date, of every
// company and of the portfolio series alike, after the user confirms.
#pragma once

#include <QDate>
#include <QString>

class Database;

// "¿ Deseas borrar cotizaciones del día 05/01/2007 ?"
QString deleteDayQuestion(const QDate &day);
// Deletes the quote rows of the day in one transaction; returns how many
// went. When the day was the current trading date, the newest day left
// becomes the current one. A null date deletes nothing.
int deleteQuoteDay(Database &db, const QDate &day);
