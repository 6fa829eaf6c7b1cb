// The quote history export: the quote rows of one company written as a text
// file named after the text that another program hands to the main window's
// hook box `Tiker`. The rules of the names, the lines of the file and the
// choice of the company live here; the window only hands texts over.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace QuoteHistoryExport {

// Settings: the folder the files go to (a relative path is taken from the
// program folder; never created by the program), the local socket through
// which another program hands texts over (a relative path is taken from the
// program folder), and the milliseconds the batch waits for each hand-over.
inline constexpr const char *FolderKey = "export/quotes";
inline constexpr const char *ChannelKey = "export/requests";
inline constexpr const char *WaitKey = "export/wait";
inline constexpr int DefaultWaitMs = 60000;

// The box's texts: idle, and the request to go back to idle without export.
inline const QString Idle = QStringLiteral("TIKER");
inline const QString Reset = QStringLiteral("XXXXX");
// The box's text when the window opens.
inline const QString Initial = QStringLiteral("Tiker");

// A text that names a file inside the export folder: 1 to 200 characters,
// each an ASCII letter or digit, ".", "_" or "-", and no ".." anywhere.
bool isExportName(const QString &text);

// One quote row as the file shows it; an empty value stays empty, except the
// change, which is then 0.
struct QuoteLine {
    QString fecha; // ISO date as stored
    std::optional<double> anterior, ultimo, dif, maximo, minimo, volumen, efect;
};

// A number as the file writes it: plain decimal notation with a point,
// at most 15 significant digits, no grouping, no exponent, a 0 before the
// point of a value between -1 and 1: 12.34, -0.5, 1500, 0.
QString exportNumber(double v);
// The line of a row: "#YYYY-MM-DD#", previous close, close, change (0 when
// empty), 0, high, low, shares, turnover; commas without blanks; CRLF.
QByteArray exportLine(const QuoteLine &row);

// The quote rows of a company, oldest date first.
std::vector<QuoteLine> quoteLinesOf(qint64 code);
// The company whose ticker is the text (without regard to case; the lowest
// code when several share it), or else `current`; 0 for none.
qint64 exportCodeFor(const QString &text, qint64 current);

// The export folder as the settings give it.
QString exportFolder(const QString &programFolder);

enum class Result {
    Written,     // the file holds every row of the company
    Refused,     // the text names no file inside the export folder
    NoCompany,   // no company to export
    NoFolder,    // the export folder is missing
    WriteFailed, // the file could not be written; any earlier file of that name is kept
};

// Writes the file `text`.txt in the export folder with the quote rows of the
// company exportCodeFor(text, current) chooses, whole or not at all.
Result exportQuoteHistory(const QString &programFolder, const QString &text, qint64 current);

} // namespace QuoteHistoryExport
