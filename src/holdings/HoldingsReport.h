// The holdings report tolvena.htm: the rows and totals exactly as the
// holdings window shows them (its order and currency), as an HTML page in
// windows-1252 with CRLF line ends, in the program folder.
#pragma once

#include "text/HtmlReport.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct HoldingsReportContent {
    QString usuario;  // the window's user label
    QDate today;      // the day the report is made
    QString siteName; // the generator line
    QString siteAddress; // the title link
    // Per listed holding, the texts of its cells: purchase date, shares,
    // company, share of the portfolio, price, close, cost, value, gain, gain %.
    std::vector<std::array<QString, 10>> rows;
    // Total cost, total value, total gain, total gain %.
    std::array<QString, 4> totals;
};

// The lines of the page, without line ends. Texts from the window are
// HTML-escaped; the fixed header words carry their accents as entities.
QStringList holdingsReportLines(const HoldingsReportContent &content);

// The name of the generator line and the address of the title link, from
// the setting "sites/program" (the name is the address's host).
void reportSite(QString *name, QString *address);

// Writes `folder`/tolvena.htm, replacing any earlier file as a whole. Returns
// the file's absolute path, or an empty text when it could not be written.
QString writeHoldingsReport(const QString &folder, const HoldingsReportContent &content);
