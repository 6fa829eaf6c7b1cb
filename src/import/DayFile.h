// Reading the program's own closing-price day file and the ticker list that
// may travel with it. Both read bytes from a device and nothing else: no
// database, no dialog; storing what they read is DayFileImport's part.
//
// Day file: the first line names the day ("tp" may stand in front of the
// date); every further line is one company,
// "company,previous,close,change,volume,high,low,turnover", decimal points.
// Ticker list: fields separated by commas or line ends, bare or in double
// quotes, taken two at a time as a short name and its ticker.
//
// Both are read as UTF-8 when the whole file is valid UTF-8 (with or without
// a byte-order mark) and as windows-1252 otherwise.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QIODevice;

// One company line of a day file, with the values of its quote row.
struct DayFileLine {
    // The first 11 characters of the company field, blanks kept.
    QString company;
    double anterior = 0;
    double ultimo = 0;
    double dif = 0;
    double volumen = 0;
    double maximo = 0;
    double minimo = 0;
    double efect = 0;
};

struct DayFile {
    // The day of the first line; invalid when the first line holds no date
    // (a foreign file: nothing of it is used).
    QDate day;
    // The company lines in file order.
    QList<DayFileLine> lines;
    // Lines passed over for another number of fields than eight (a blank
    // line, an overlong line included); each one is signalled to the user.
    int badLines = 0;
};

// Reads a day file. Reading stops after 100,000 company lines. The device
// is read twice, first to tell its encoding, so it should be a file or a
// buffer; one that cannot be read twice is read as windows-1252.
DayFile readDayFile(QIODevice &device);

struct TickerPair {
    QString shortName;
    QString ticker;
};

// The most bytes of a ticker list that are read: the first megabyte.
inline constexpr qint64 TickerListMaxBytes = 1 << 20;

// Reads a ticker list; a last short name without its ticker is dropped.
// At most the first `maxBytes` are read.
QList<TickerPair> readTickerList(QIODevice &device, qint64 maxBytes = TickerListMaxBytes);
