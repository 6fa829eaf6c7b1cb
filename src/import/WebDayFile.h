// Reading one web day file of closing prices: a line per company,
// "ticker,YYYYMMDD,open,high,low,close,volume", decimal points. Reading only:
// no database, no dialog; storing the lines is WebDayFileImport's part.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Number of commas in a line.
int CuantasComas(const QString &line);
// Field n (from 1) of a comma-separated line, untrimmed; the last field for an
// n beyond it.
QString Enlacolumna(const QString &line, int n);

// One data line, with the values of its quote row.
struct WebDayLine {
    QString ticker; // trimmed of blanks
    double maximo = 0;
    double minimo = 0;
    double ultimo = 0;
    double volumen = 0;
    // The company the row goes to; 0 until resolved, and for a line to skip.
    qint64 company = 0;
};

// The most data lines a web day file may have; the lines past it are not read.
inline constexpr int WebDayFileMaxLines = 100000;

struct WebDayFile {
    // The data lines in file order, up to the first line that stops the
    // reading (another number of fields, another date, an overlong line, a
    // line beyond the 100,000th).
    QList<WebDayLine> lines;
    // True when the file was read to its end; false when a line stopped the
    // reading or the file could not be opened.
    bool wholeFile = false;
    // True when the reading stopped at the line limit.
    bool tooManyLines = false;
};

// Reads the file at `path` as the day file of `day`.
WebDayFile readWebDayFile(const QString &path, const QDate &day);
