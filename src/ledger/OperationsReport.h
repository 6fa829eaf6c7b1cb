// The operations report historico.htm: the rows the history window lists,
// in its order and under its filter, as an HTML page in windows-1252 with
// CR LF line ends, written into the program folder and opened with the
// desktop.
#pragma once

#include "ledger/HistoryStore.h"

#include <QStringList>
#include <vector>

// The lines of the page. `generator` and `address` are the program's web
// site name and address.
QStringList operationsReportLines(const std::vector<HistoryLine> &rows, const QString &generator,
                                  const QString &address);

// The file's full path in the program folder.
QString operationsReportPath(const QString &programFolder);

// Writes the page for the rows into the program folder, replacing an earlier
// one, and opens it (a desktop that cannot open it has the user told where it
// is). A page that cannot be written is told to the user and nothing is
// opened; returns whether it was written.
bool InformeHtml(const QString &programFolder, const std::vector<HistoryLine> &rows);
