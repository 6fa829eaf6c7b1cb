// Reading the program's own closing-price day file and the ticker list that
// may travel with it. Both read bytes and nothing else: no file, no
// database, no dialog; reading the file within its cap and storing what it
// holds is DayFileImport's part.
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
#include <QStringList>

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
    // line, an overlong line included).
    int badLines = 0;
    // True when the file went on past the most lines that are read.
    bool cutAtLineLimit = false;
};

// The most bytes of a day file that are read: a real one is a line of some
// eighty bytes per listed company, a few hundred lines; a larger file is not
// read at all.
inline constexpr qint64 DayFileMaxBytes = 4 * 1024 * 1024;
// The most lines after the first that are read, bad lines included.
inline constexpr int DayFileMaxLines = 100000;

// Reads a day file from its bytes.
DayFile readDayFile(const QByteArray &bytes);

struct TickerPair {
    QString shortName;
    QString ticker;
};

// The most bytes of a ticker list that are read: a real one is a pair per
// listed company, a few kilobytes; a larger list is not read at all.
inline constexpr qint64 TickerListMaxBytes = 1 << 20;
// The most pairs of a ticker list that are read: a real one holds a pair
// per listed company, a few hundred.
inline constexpr qsizetype TickerListMaxPairs = 5000;
// The longest ticker that is stored. A ticker is a few letters (the
// add-company box takes five); one longer than this is no ticker.
inline constexpr qsizetype TickerMaxChars = 20;

struct TickerList {
    // The pairs in list order, each ticker on one line (line breaks and tabs
    // as blanks, other control characters out).
    QList<TickerPair> pairs;
    // The pairs passed over for a ticker longer than TickerMaxChars; their
    // short names as read.
    QStringList refused;
    // True when the list went on past TickerListMaxPairs pairs.
    bool cut = false;
};

// Reads a ticker list from its bytes, up to TickerListMaxPairs pairs; a
// last short name without its ticker is dropped.
TickerList readTickerList(const QByteArray &bytes);
