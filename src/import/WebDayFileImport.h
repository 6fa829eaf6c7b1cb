// One web day file of closing prices into the quotes table: a line per
// company, "ticker,YYYYMMDD,open,high,low,close,volume", decimal points.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

// Number of commas in a line.
int CuantasComas(const QString &line);
// Field n (from 1) of a comma-separated line, untrimmed; the last field for an
// n beyond it.
QString Enlacolumna(const QString &line, int n);

// Adds the quote rows of the file at `path` for `day` and deletes the file.
// True when the file was read to its end. False when it is missing, when the
// day already has quotes (the file is deleted unread), or when a line has
// another number of fields or another date (the rows before it stay). The
// rows of one file are written in one transaction, and the file is deleted
// only once they are committed; a database failure rolls the file's rows
// back, keeps the file and raises DatabaseError.
bool Importa_txt_inet(const QString &path, const QDate &day);

// Asks the user to create the company of a ticker that the company table
// lacks; afterwards the ticker is looked up again. The program's form shows
// the add-company dialog with the ticker preset.
using CompanyCreator = std::function<void(const QString &ticker)>;
// Replaces the creator; returns the one in force. An empty function restores
// the program's form.
CompanyCreator setCompanyCreator(CompanyCreator creator);
