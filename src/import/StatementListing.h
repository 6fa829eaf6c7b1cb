// The bank's listings of securities operations: statement files (".SCL")
// and screen listings (".TXT"), read line by line into rows of six texts.
// Data begin after the header line; a line's word count picks its layout.
// The reading opens no dialog: it returns the rows, the messages the user
// is to see (in file order) and the company named by a marker line.
#pragma once

#include "platform/OutsideFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class StatementKind {
    Statement,     // ".SCL"
    ScreenListing, // ".TXT"
};

// One row of the import grid, the listing's words as they stand (only the
// price of a seven-word screen line is computed).
struct StatementRow {
    QString fecha;        // date of the operation
    QString operacion;    // operation text; its first word is the keyword
    QString cantidad;     // shares
    QString precio;       // unit price
    QString precioTotal;  // amount before charges ("Importe efectivo")
    QString total;        // amount after charges ("Importe líquido")

    bool operator==(const StatementRow &) const = default;
};

struct ListingRead {
    std::vector<StatementRow> rows;
    // "Linea error : " lines for the first few lines that fit no layout and
    // "... y N líneas más con error" for the rest, then "FICHERO NO VALIDO : "
    // when a statement file had no header; shown one box each, in this
    // order. The line and the name they quote are put on one line and cut
    // (ShownLengths.h).
    QStringList messages;
    // The lines that fit no layout, told or not.
    int lineErrors = 0;
    bool headerSeen = false;
    // A marker line after the header was read; `markerCompany` holds the
    // company of the last one, its underscores back to blanks.
    bool markerSeen = false;
    QString markerCompany;
};

// Words are runs of anything but the blank (a tab belongs to a word).
QStringList lineWords(const QString &line);
int ContarPalabras(const QString &line);
// Word n (from 1) unchanged, "" when the line has fewer words.
QString ExtraerPalabra(const QString &line, int n);

// The kind by the name's extension (letter case ignored); none for others.
std::optional<StatementKind> statementKindOf(const QString &fileName);

// Reads the lines of one listing; `fileName` names it in its messages.
ListingRead readListingLines(const QStringList &lines, StatementKind kind, const QString &fileName);
// The most bytes of a listing that are read: a real one holds a line of a
// few hundred bytes per operation, some hundreds of lines; a larger file is
// not read at all.
inline constexpr qint64 StatementListingMaxBytes = 1024 * 1024;

// Reads a listing file in windows-1252, its kind taken from its extension,
// when it holds at most StatementListingMaxBytes. Unreadable when the file
// cannot be read or is of neither kind; `read` is left as it was unless the
// file was read.
OutsideFile readListingFile(const QString &path, ListingRead *read);

// The listings of a folder as full paths: the ".SCL" files by name, then the
// ".TXT" files by name (extensions in any letter case); plain files only,
// no links.
QStringList statementFiles(const QString &folder);
